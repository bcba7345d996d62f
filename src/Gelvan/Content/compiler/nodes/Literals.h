#pragma once

#include "framework/streams/BitWriter.h"
#include "framework/values/WString.h"

// The operands whose value stands in the code itself.
namespace gelvan {

// What a literal operand holds, by the number that the player reads.
enum class LiteralType : std::uint8_t {
    Long = 1,
    Bool = 2,
    Float = 3,
    Object = 4,
    String = 6,
    Method = 7,
    Class = 9,
    View = 10,
    Bitmap = 11,
    Constant = 12,
    Null = 13,
};

// Any type but String. The value of a float is its bit pattern.
void WriteLiteral(cBitWriter& writer, LiteralType type, std::uint32_t value);

// A string is stored with one byte for each code unit, so it can hold no others.
constexpr bool IsStorableInString(char16_t unit) {
    return unit <= 0xFF;
}
void WriteStringLiteral(cBitWriter& writer, cWStringView text);

// The running object.
void WriteThis(cBitWriter& writer);

}  // namespace gelvan
