#include "compiler/symbols/Variable.h"

#include "framework/BitWriter.h"

namespace gelvan {
namespace {

constexpr tInstructionCode kLoadLocal{100, 2};
constexpr tInstructionCode kLoadMember{100, 3};
constexpr tInstructionCode kStoreLocal{101, 1};
constexpr tInstructionCode kStoreMember{101, 2};

// The index is the instruction's one operand, framed as all operands are.
constexpr unsigned kNibbleBits = 4;
constexpr unsigned kOperandKind = 2;
constexpr unsigned kEndOfOperands = 0;
constexpr uint32_t kSmallIndexLimit = 1U << kNibbleBits;
constexpr unsigned kBytePrefixBits = 3;
constexpr unsigned kByteBits = 8;

}  // namespace

void WriteVariableReference(cBitWriter& writer, const tVariable& variable, Access access) {
    if (variable.kind == tVariable::Kind::Member) {
        writer.WriteInstructionCode(access == Access::Load ? kLoadMember : kStoreMember);
    } else {
        writer.WriteInstructionCode(access == Access::Load ? kLoadLocal : kStoreLocal);
    }
    writer.WriteFlag(false);
    writer.WriteBitField(kOperandKind, kNibbleBits);
    if (variable.index < kSmallIndexLimit) {
        writer.WriteFlag(true);
        writer.WriteBitField(variable.index, kNibbleBits);
    } else {
        writer.WriteBitField(0, kBytePrefixBits);
        writer.WriteBitField(variable.index, kByteBits);
    }
    writer.WriteBitField(kEndOfOperands, kNibbleBits);
}

std::size_t GetVariableReferenceSize(const tVariable& variable) {
    const unsigned index = variable.index < kSmallIndexLimit ? 1 + kNibbleBits : kBytePrefixBits + kByteBits;
    return cBitWriter::kInstructionCodeBits + 1 + kNibbleBits + index + kNibbleBits;
}

}  // namespace gelvan
