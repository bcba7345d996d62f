#include "compiler/nodes/Literals.h"

#include "compiler/nodes/Instruction.h"

namespace gelvan {
namespace {

constexpr Marker kCharacters{8};
constexpr std::size_t kFirstLongLength = 255;
constexpr unsigned kShortLengthBits = 8;
constexpr unsigned kLongLengthBits = 32;

cInstruction BeginLiteral(cBitWriter& writer, LiteralType type) {
    cInstruction literal(writer, code::Literal, MarkerWidth::Wide);
    literal.Numbered(marker::InlineValue, static_cast<std::uint32_t>(type));
    return literal;
}

}  // namespace

void WriteLiteral(cBitWriter& writer, LiteralType type, std::uint32_t value) {
    cInstruction literal = BeginLiteral(writer, type);
    switch (type) {
        case LiteralType::Bool: literal.SmallNumber(value); break;
        case LiteralType::Float: literal.Float(value); break;
        default: literal.Integer(value); break;
    }
    literal.End();
}

void WriteStringLiteral(cBitWriter& writer, cWStringView text) {
    cInstruction literal = BeginLiteral(writer, LiteralType::String);
    literal.Open(kCharacters);
    const bool isShort = text.size() < kFirstLongLength;
    writer.WriteFlag(isShort);
    writer.WriteBitField(text.size(), isShort ? kShortLengthBits : kLongLengthBits);
    for (const char16_t unit : text) writer.WriteBitField(unit, kBitsPerByte);
    literal.End();
}

void WriteThis(cBitWriter& writer) {
    cInstruction(writer, code::This, MarkerWidth::Narrow).End();
}

}  // namespace gelvan
