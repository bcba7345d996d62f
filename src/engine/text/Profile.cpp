#include "text/Profile.h"

#include <algorithm>

namespace engine {
namespace {

std::string_view Unquoted(std::string_view value) {
    const bool quoted = value.size() >= 2 && value.front() == value.back() && (value[0] == '"' || value[0] == '\'');
    return quoted ? value.substr(1, value.size() - 2) : value;
}

std::string_view TakeLine(std::string_view& text) {
    const std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    return platform::Trim(line);
}

}  // namespace

cProfile::cProfile(std::string_view text) {
    platform::TakePrefix(text, platform::kUtf8ByteOrderMark);
    std::string_view section;
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        if (line.starts_with('[')) {
            section = platform::Trim(line.substr(1, line.find(']') - 1));
        } else if (const std::size_t equals = line.find('='); equals != line.npos && !line.starts_with(';')) {
            m_sections[section].emplace(platform::Trim(line.substr(0, equals)),
                                        Unquoted(platform::Trim(line.substr(equals + 1))));
        }
    }
}

std::string_view cProfile::Get(std::string_view section, std::string_view key) const {
    const auto values = m_sections.find(section);
    if (values == m_sections.end()) return {};
    const auto value = values->second.find(key);
    return value == values->second.end() ? std::string_view() : value->second;
}

}  // namespace engine
