#pragma once

#include <cstdint>
#include <vector>

namespace components {

// A stretch of one axis. With a negative length it ends at `start` and runs backwards.
struct Extent {
    std::int64_t start;
    std::int64_t length;
};

enum class Sampling {
    Nearest,
    AverageWhenShrinking,
};

// For each destination pixel along one axis, the source pixels that it shows. Only pixels that lie in the destination
// bitmap and show some of the source bitmap are listed, so the cost does not grow with the scale.
struct AxisMap {
    // The source pixels from `begin` up to `end`; never empty.
    struct Run {
        std::uint32_t begin;
        std::uint32_t end;

        bool operator==(const Run&) const = default;
    };

    AxisMap(Extent to, std::uint32_t destinationSize, Extent from, std::uint32_t sourceSize, Sampling sampling);

    std::uint32_t first = 0;  // the destination pixel of the first run; the others follow without a gap
    std::vector<Run> runs;
    bool averages = false;  // whether a run may be longer than one pixel
};

}  // namespace components
