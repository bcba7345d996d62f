// Texts that are found by number, and the inserts that go into them.
#pragma once

#include <platform/Types.h>

#include <concepts>
#include <optional>
#include <string>
#include <variant>

namespace platform {

// One row of a message table (the id is an error code) or of a string table.
struct TextEntry {
    std::int32_t id;
    std::string_view text;
};

using TextTable = std::span<const TextEntry>;

CORVATH_API std::optional<std::string_view> FindText(TextTable table, std::int32_t id);

// The platform's own text for one of the codes of Result.h.
CORVATH_API std::optional<std::string_view> SystemMessage(HRESULT code);

// A text or a number to be put into a message.
struct CORVATH_API Insert {
    Insert(const char* text) : value(text ? text : "") {}
    Insert(std::string text) : value(std::move(text)) {}
    Insert(std::string_view text) : value(std::string(text)) {}
    Insert(std::u16string_view text);
    Insert(const char16_t* text) : Insert(std::u16string_view(text ? text : u"")) {}
    Insert(const std::u16string& text) : Insert(std::u16string_view(text)) {}
    Insert(std::integral auto number) : value(static_cast<std::int64_t>(number)) {}

    std::variant<std::string, std::int64_t> value;
};

using Inserts = std::vector<Insert>;

// Replaces %1 to %99 by the inserts. A number may name its form, as in %1!d!, %1!u! or %2!08x!; "%%" is a percent sign.
// A marker without an insert stays as it is.
CORVATH_API std::string FormatMessage(std::string_view format, const Inserts& inserts);

}  // namespace platform
