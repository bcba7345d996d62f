#pragma once

#include <platform/Text.h>

#include <map>
#include <string_view>

namespace engine {

// The values of an INI text, which must outlive the object. Names ignore case, the first of two equal keys counts,
// lines may be of any length, and only whole lines are comments.
class cProfile {
public:
    explicit cProfile(std::string_view text);

    // Trimmed, and without enclosing quotation marks; empty when the key is missing.
    std::string_view Get(std::string_view section, std::string_view key) const;

private:
    template <class Value>
    using ByName = std::map<std::string_view, Value, platform::LessNoCase>;

    ByName<ByName<std::string_view>> m_sections;
};

}  // namespace engine
