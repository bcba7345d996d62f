// Ids of classes, interfaces and services.
#pragma once

#include <platform/Types.h>

#include <compare>
#include <optional>
#include <string>

// The 32 hexadecimal digits of an id, in the order they are written.
struct GUID {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    friend constexpr auto operator<=>(const GUID&, const GUID&) = default;
};

using IID = GUID;
using CLSID = GUID;

namespace platform {

// Reads "{2F3A1D63-48F4-46F5-9578-919DF7418422}", in either case.
constexpr std::optional<GUID> ParseGuid(std::string_view text) {
    constexpr std::string_view kShape = "{........-....-....-....-............}";
    constexpr std::string_view kDigits = "0123456789abcdef0123456789ABCDEF";
    if (text.size() != kShape.size()) return std::nullopt;
    GUID id;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (kShape[i] != '.') {
            if (text[i] != kShape[i]) return std::nullopt;
            continue;
        }
        const std::size_t digit = kDigits.find(text[i]);
        if (digit == std::string_view::npos) return std::nullopt;
        id.high = id.high << 4 | id.low >> 60;
        id.low = id.low << 4 | digit % 16;
    }
    return id;
}

// The registry form: in braces, with upper-case digits.
CORVATH_API std::string ToText(const GUID& id);

}  // namespace platform

// `inline constexpr IID IID_IThing = MakeGuid("{...}");` A misshapen id does not compile.
consteval GUID MakeGuid(std::string_view text) {
    return platform::ParseGuid(text).value();
}
