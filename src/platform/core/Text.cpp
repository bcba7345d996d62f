#include <platform/Text.h>

#include <algorithm>
#include <bit>
#include <optional>
#include <utility>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogate = 0xD800;
constexpr char32_t kLowSurrogate = 0xDC00;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCharacter = 0x10FFFF;

bool IsSurrogate(char32_t c) {
    return c >= kHighSurrogate && c < 0xE000;
}

// Takes one byte only when the sequence is ill-formed.
std::optional<char32_t> DecodeUtf8(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;

    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, kFirstSupplementary};
    const auto trailing = static_cast<std::size_t>(std::countl_one(lead) - 1);
    if (trailing == 0 || trailing > 3 || text.size() < trailing) return std::nullopt;
    char32_t character = lead & (0x3FU >> trailing);
    for (const char byte : text.substr(0, trailing)) {
        if ((byte & 0xC0) != 0x80) return std::nullopt;
        character = character << 6 | (byte & 0x3F);
    }
    if (character < kSmallest[trailing] || character > kLastCharacter || IsSurrogate(character)) return std::nullopt;
    text.remove_prefix(trailing);
    return character;
}

template <class To, class Char>
To Transcode(std::basic_string_view<Char> text) {
    const auto firstWide = std::ranges::find_if(text, [](Char c) { return static_cast<char32_t>(c) >= 0x80; });
    To converted(text.begin(), firstWide);
    text.remove_prefix(converted.size());
    while (!text.empty()) AppendCodePoint(converted, TakeCodePoint(text));
    return converted;
}

template <class Char>
std::basic_string<Char> Mapped(std::basic_string_view<Char> text, Char (*map)(Char)) {
    std::basic_string<Char> mapped(text);
    std::ranges::transform(mapped, mapped.begin(), map);
    return mapped;
}

template <class View>
View Trimmed(View text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

template <class View>
auto Replaced(View text, View from, View to) {
    std::basic_string<typename View::value_type> result;
    for (auto at = text.find(from); !from.empty() && at != View::npos; at = text.find(from)) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    result.append(text);
    return result;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    return Transcode<std::string>(text);
}

std::u16string ToUtf16(std::string_view text) {
    return Transcode<std::u16string>(text);
}

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        if (!DecodeUtf8(text)) return false;
    }
    return true;
}

char32_t TakeCodePoint(std::string_view& text) {
    return DecodeUtf8(text).value_or(kReplacement);
}

char32_t TakeCodePoint(std::u16string_view& text) {
    const char32_t first = text.front();
    text.remove_prefix(1);
    if (!IsSurrogate(first)) return first;
    if (first >= kLowSurrogate || text.empty()) return kReplacement;
    const char32_t second = text.front();
    if (!IsSurrogate(second) || second < kLowSurrogate) return kReplacement;
    text.remove_prefix(1);
    return kFirstSupplementary + ((first - kHighSurrogate) << 10) + (second - kLowSurrogate);
}

void AppendCodePoint(std::string& text, char32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
        return;
    }
    constexpr unsigned kLeads[] = {0, 0xC0, 0xE0, 0xF0};
    int trailing = character < 0x800 ? 1 : character < kFirstSupplementary ? 2 : 3;
    text += static_cast<char>(kLeads[trailing] | character >> (6 * trailing));
    while (trailing-- > 0) text += static_cast<char>(0x80 | (character >> (6 * trailing) & 0x3F));
}

void AppendCodePoint(std::u16string& text, char32_t character) {
    if (character < kFirstSupplementary) {
        text += static_cast<char16_t>(character);
        return;
    }
    character -= kFirstSupplementary;
    text += static_cast<char16_t>(kHighSurrogate + (character >> 10));
    text += static_cast<char16_t>(kLowSurrogate + (character & 0x3FF));
}

std::string ToLower(std::string_view text) {
    return Mapped(text, LowerCase<char>);
}

std::u16string ToLower(std::u16string_view text) {
    return Mapped(text, LowerCase<char16_t>);
}

std::string ToUpper(std::string_view text) {
    return Mapped(text, UpperCase<char>);
}

std::u16string ToUpper(std::u16string_view text) {
    return Mapped(text, UpperCase<char16_t>);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return LowerCase(x) == LowerCase(y); });
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return LowerCase(x) == LowerCase(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool LessNoCase::operator()(std::string_view a, std::string_view b) const {
    return std::ranges::lexicographical_compare(
        a, b, [](unsigned char x, unsigned char y) { return UpperCase(x) < UpperCase(y); });
}

std::string_view Trim(std::string_view text) {
    return Trimmed(text);
}

std::u16string_view Trim(std::u16string_view text) {
    return Trimmed(text);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    pieces.push_back(text);
    return pieces;
}

std::vector<std::string> SplitWords(std::string_view line) {
    constexpr std::string_view kBlanks = " \t\n";
    constexpr std::string_view kEscapedInQuotes = "\\\"$`\n";
    std::vector<std::string> words;
    std::optional<std::string> word;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (kBlanks.find(c) != std::string_view::npos) {
            if (word) words.push_back(*std::exchange(word, std::nullopt));
            continue;
        }
        if (!word) word.emplace();
        if (c == '\'') {
            const std::size_t end = std::min(line.find('\'', at + 1), line.size());
            word->append(line.substr(at + 1, end - at - 1));
            at = end;
        } else if (c == '"') {
            for (++at; at < line.size() && line[at] != '"'; ++at) {
                const bool escape = line[at] == '\\' && at + 1 < line.size() &&
                                    kEscapedInQuotes.find(line[at + 1]) != std::string_view::npos;
                word->push_back(line[escape ? ++at : at]);
            }
        } else if (c == '\\' && at + 1 < line.size()) {
            word->push_back(line[++at]);
        } else {
            word->push_back(c);
        }
    }
    if (word) words.push_back(*word);
    return words;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    return Replaced(text, from, to);
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to) {
    return Replaced(text, from, to);
}

std::string EscapeMarkup(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace platform
