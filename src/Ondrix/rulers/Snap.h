#pragma once

#include <platform/Types.h>

#include <optional>

#include "framework/Axis.h"

// Finds what a scene coordinate snaps to: the nearest position offered that is within reach, and of equals the first.
class CSnap {
public:
    explicit CSnap(LONG from) : m_from(from) {}

    void Offer(LONG position) {
        const std::int64_t distance = Distance(position, m_from);
        if (distance >= m_distance) return;
        m_distance = distance;
        m_target = position;
    }

    std::optional<LONG> Target() const { return m_target; }

private:
    static constexpr LONG kReach = 15;  // scene pixels whatever the zoom, exclusive

    LONG m_from;
    std::int64_t m_distance = kReach;
    std::optional<LONG> m_target;
};
