#include <engine/Strings.h>
#include <platform/Text.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view kVariantMarker = "%v";

std::optional<std::size_t> Found(std::size_t position) {
    return position == npos ? std::nullopt : std::optional(position);
}

std::optional<std::string> ReplaceVariant(std::string_view format, std::string_view conversion) {
    const std::size_t marker = format.find(kVariantMarker);
    if (marker == npos) return std::nullopt;
    return std::string(format).replace(marker, kVariantMarker.size(), conversion);
}

}  // namespace

StrBlock StrAlloc(std::size_t length) {
    return std::make_unique<char[]>(length + 1);
}

void StrFree(StrBlock& block) {
    block.reset();
}

StrBlock StrDup(std::string_view text) {
    StrBlock block = StrAlloc(text.size());
    text.copy(block.get(), text.size());
    return block;
}

std::size_t StrLen(const char* text) {
    return text ? std::strlen(text) : 0;
}

void StrCpy(std::span<char> destination, std::string_view source) {
    StrCpyN(destination, source, source.size());
}

void StrCpyN(std::span<char> destination, std::string_view source, std::size_t count) {
    if (destination.empty()) return;
    destination[source.copy(destination.data(), count < destination.size() ? count : 0)] = '\0';
}

void StrCat(std::string& destination, std::string_view source) {
    destination += source;
}

void StrAppend(StrBlock& block, std::string_view more) {
    block = StrDup(platform::Concat(block ? block.get() : "", more));
}

std::string StrUCase(std::string_view text) {
    return platform::ToUpper(text);
}

std::string StrLCase(std::string_view text) {
    return platform::ToLower(text);
}

std::string_view StrTrim(std::string_view text) {
    return StrLTrim(StrRTrim(text));
}

std::string_view StrLTrim(std::string_view text) {
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string_view StrRTrim(std::string_view text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

int StrCmp(std::string_view a, std::string_view b) {
    const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<signed char>(inA == a.end() ? 0 : *inA) - static_cast<signed char>(inB == b.end() ? 0 : *inB);
}

int StrCmpI(std::string_view a, std::string_view b) {
    return StrCmp(StrUCase(a), StrUCase(b));
}

int StrCmpN(std::string_view a, std::string_view b, std::size_t count) {
    if (a.size() < count) return -1;
    if (b.size() < count) return 1;
    return StrCmp(a.substr(0, count), b.substr(0, count));
}

int StrCmpNI(std::string_view a, std::string_view b, std::size_t count) {
    return StrCmpN(StrUCase(a), StrUCase(b), count);
}

std::optional<std::size_t> StrStr(std::string_view text, std::string_view find, std::size_t end) {
    return find.empty() ? std::nullopt : Found(text.substr(0, end).find(find));
}

std::optional<std::size_t> StrChrI(std::string_view text, char character) {
    return Found(StrUCase(text).find(platform::UpperCase(character)));
}

bool ChecknCharExist(std::string_view text, std::size_t count, char character) {
    return text.substr(0, count).find(character) != npos;
}

bool StrIsNum(std::string_view text, bool minusAllowed) {
    return platform::AreDigits(text.substr(minusAllowed && text.starts_with('-') ? 1 : 0));
}

std::int32_t StrToInt(std::string_view text, bool minusAllowed) {
    if (!StrIsNum(text, minusAllowed)) return 0;
    const bool negative = text.starts_with('-');
    std::uint32_t value = 0;
    for (const char digit : text.substr(negative ? 1 : 0)) value = value * 10 + (digit - '0');
    return static_cast<std::int32_t>(negative ? 0 - value : value);
}

bool IsLong(std::string_view text) {
    return !text.empty() && platform::AreDigits(text);
}

bool IsFloat(std::string_view text) {
    const std::size_t point = text.find('.');
    return IsLong(text.substr(0, point)) && (point == npos || IsLong(text.substr(point + 1)));
}

bool IsPercent(std::string_view text) {
    return text.ends_with('%') && IsLong(text.substr(0, text.size() - 1));
}

bool IsHexa(std::string_view) {
    return false;
}

bool IsBool(std::string_view text) {
    return text == "TRUE" || text == "FALSE";
}

bool StringIsIP(std::string_view text) {
    constexpr int kDots = 3;
    return text.find_first_not_of("0123456789. ") == npos && std::count(text.begin(), text.end(), '.') == kDots;
}

std::optional<std::string> MakeVariantParameterLong(std::string_view format) {
    return ReplaceVariant(format, "%ld");
}

std::optional<std::string> MakeVariantParameterFloat(std::string_view format) {
    return ReplaceVariant(format, "%f");
}

std::optional<std::string> MakeVariantParameterString(std::string_view format) {
    return ReplaceVariant(format, "%s");
}

std::optional<std::string> MakeVariantParameterBool(std::string_view format) {
    return ReplaceVariant(format, "%s");
}

std::optional<std::string> MakeVariantParameterHandle(std::string_view format) {
    return ReplaceVariant(format, "%x");
}

std::string RemoveAllVariantParameters(std::string_view format) {
    return platform::ReplaceAll(format, kVariantMarker, "%%");
}

}  // namespace engine
