#include "framework/values/WString.h"

#include <platform/Text.h>

#include <algorithm>

namespace gelvan {

int CompareNoCase(cWStringView a, cWStringView b) {
    const auto folded = [](cWStringView text, std::size_t i) {
        return i < text.size() ? platform::UpperCase(text[i]) : 0;
    };
    for (std::size_t i = 0; i <= std::min(a.size(), b.size()); ++i) {
        if (const int difference = folded(a, i) - folded(b, i); difference != 0) return difference;
    }
    return 0;
}

cWString Mid(cWStringView text, std::size_t first, std::size_t count) {
    return cWString(text.substr(std::min(first, text.size()), count));
}

cWString Left(cWStringView text, std::size_t count) {
    return Mid(text, 0, count);
}

cWString Right(cWStringView text, std::size_t count) {
    return Mid(text, text.size() - std::min(count, text.size()));
}

cWString SpanIncluding(cWStringView text, cWStringView set) {
    return Left(text, text.find_first_not_of(set));
}

cWString SpanExcluding(cWStringView text, cWStringView set) {
    return Left(text, text.find_first_of(set));
}

bool HasAlphanumeric(cWStringView text) {
    return std::ranges::any_of(text, platform::IsAlphanumeric);
}

bool HasNonAlphanumeric(cWStringView text) {
    return !std::ranges::all_of(text, platform::IsAlphanumeric);
}

bool IsDecimalText(cWStringView text, bool allowSign) {
    if (allowSign && text.starts_with(u'-')) text.remove_prefix(1);
    return platform::AreDigits(text);
}

void MakeUpper(cWString& text) {
    text = platform::ToUpper(text);
}

void MakeLower(cWString& text) {
    text = platform::ToLower(text);
}

void MakeReverse(cWString& text) {
    std::ranges::reverse(text);
}

void CapitalizeFirst(cWString& text) {
    if (!text.empty()) text.front() = platform::UpperCase(text.front());
}

void TrimLeft(cWString& text, cWStringView set) {
    text.erase(0, text.find_first_not_of(set));
}

void TrimRight(cWString& text, cWStringView set) {
    const std::size_t last = text.find_last_not_of(set);
    text.resize(last == cWString::npos ? 0 : last + 1);
}

std::size_t Replace(cWString& text, char16_t from, char16_t to) {
    return from == to ? 0 : Replace(text, cWStringView(&from, 1), cWStringView(&to, 1));
}

std::size_t Replace(cWString& text, cWStringView from, cWStringView to) {
    if (from.empty()) return 0;
    std::size_t count = 0;
    for (std::size_t at = text.find(from); at != cWString::npos; at = text.find(from, at + from.size())) ++count;
    if (count != 0) text = platform::ReplaceAll(text, from, to);
    return count;
}

std::size_t Remove(cWString& text, char16_t character) {
    return std::erase(text, character);
}

std::size_t Insert(cWString& text, std::size_t index, cWStringView addition) {
    return text.insert(std::min(index, text.size()), addition).size();
}

std::size_t Delete(cWString& text, std::size_t index, std::size_t count) {
    const std::size_t length = text.size();
    if (index < length) text.erase(index, count);
    return length;
}

}  // namespace gelvan
