#pragma once

#include <optional>
#include <vector>

#include "XMLParsing/ZEMLBuffer.h"

// One event of an object: a view of its SCRIPT element, which is the only place where the event is kept.
class tEvent {
public:
    static constexpr std::u16string_view kNameAttribute = u"event";
    static constexpr std::u16string_view kAtAttribute = u"at";

    // The events of an object's element, in document order.
    static std::vector<tEvent> AllOf(const tZEMLBuffer& element);
    // Those that have the name, in any case, and the position `at` unless that is empty. Only a hand-written file has
    // more than one.
    static std::vector<tEvent> FindAll(const tZEMLBuffer& element, std::string_view name, std::string_view at);
    // The first of those.
    static std::optional<tEvent> Find(const tZEMLBuffer& element, std::string_view name, std::string_view at);

    tZEMLBuffer& GetNode() const { return *m_node; }
    std::string GetName() const;
    // 0 without one.
    std::int32_t GetAt() const;
    std::vector<tZEMLBuffer*> GetInstructions() const;

private:
    explicit tEvent(tZEMLBuffer& node) : m_node(&node) {}

    tZEMLBuffer* m_node;
};
