#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The engine's rules for 8-bit text. Returned views point into the argument.

namespace engine {

// A terminated text in a block of its own.
using StrBlock = std::unique_ptr<char[]>;

// `length` + 1 zeros.
StrBlock StrAlloc(std::size_t length);
void StrFree(StrBlock& block);
StrBlock StrDup(std::string_view text);
// 0 for null.
std::size_t StrLen(const char* text);

// Copies and terminates; a destination that is too small is only terminated.
void StrCpy(std::span<char> destination, std::string_view source);
// The same for at most `count` characters; the destination must have room for all `count`.
void StrCpyN(std::span<char> destination, std::string_view source, std::size_t count);
void StrCat(std::string& destination, std::string_view source);
// Replaces the block by a longer one.
void StrAppend(StrBlock& block, std::string_view more);

std::string StrUCase(std::string_view text);
std::string StrLCase(std::string_view text);

// Only spaces are trimmed.
std::string_view StrTrim(std::string_view text);
std::string_view StrLTrim(std::string_view text);
std::string_view StrRTrim(std::string_view text);

// The difference of the first differing characters, taken as signed. The "I" forms compare in upper case.
int StrCmp(std::string_view a, std::string_view b);
int StrCmpI(std::string_view a, std::string_view b);
// -1 when `a` is shorter than `count`, else +1 when `b` is, even if they are equal; otherwise as `StrCmp`.
int StrCmpN(std::string_view a, std::string_view b, std::size_t count);
int StrCmpNI(std::string_view a, std::string_view b, std::size_t count);

// Where `find` first occurs before `end`. An empty text is never found.
std::optional<std::size_t> StrStr(std::string_view text, std::string_view find,
                                  std::size_t end = std::string_view::npos);
std::optional<std::size_t> StrChrI(std::string_view text, char character);
bool ChecknCharExist(std::string_view text, std::size_t count, char character);

// Only digits, or nothing at all, after an optional '-'.
bool StrIsNum(std::string_view text, bool minusAllowed);
// 0 for anything but a number. Values wrap at 32 bits.
std::int32_t StrToInt(std::string_view text, bool minusAllowed);
bool IsLong(std::string_view text);
bool IsFloat(std::string_view text);
bool IsPercent(std::string_view text);
// No text is.
bool IsHexa(std::string_view text);
bool IsBool(std::string_view text);
// Only digits, spaces and exactly three dots.
bool StringIsIP(std::string_view text);

// Replace the first "%v" of a format by the type's conversion; nothing when there is none.
std::optional<std::string> MakeVariantParameterLong(std::string_view format);
std::optional<std::string> MakeVariantParameterFloat(std::string_view format);
std::optional<std::string> MakeVariantParameterString(std::string_view format);
std::optional<std::string> MakeVariantParameterBool(std::string_view format);
std::optional<std::string> MakeVariantParameterHandle(std::string_view format);
// Every "%v" becomes "%%".
std::string RemoveAllVariantParameters(std::string_view format);

}  // namespace engine
