#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Tools {

// Narrow text whose copies share their storage until one of them is changed.
class cString {
public:
    cString() = default;
    cString(std::string_view text) : m_text(std::make_shared<const std::string>(text)) {}
    explicit cString(std::u16string_view text);

    // As printf writes it in the "C" locale.
    [[gnu::format(printf, 1, 2)]] static cString Format(const char* format, ...);

    const char* c_str() const { return m_text ? m_text->c_str() : ""; }
    std::string_view View() const { return m_text ? std::string_view(*m_text) : std::string_view(); }

    cString& operator+=(std::string_view text);

private:
    std::shared_ptr<const std::string> m_text;  // null for the empty string
};

}  // namespace Tools
