#include "compiler/nodes/OperatorNodes.h"

#include "compiler/nodes/Instruction.h"

namespace gelvan {
namespace {

constexpr Marker kFirstOperand{-1};
constexpr Marker kSecondOperand{-2};

cInstruction BeginOperation(cBitWriter& writer, tInstructionCode code, const tOperator& row) {
    cInstruction instruction(writer, code, MarkerWidth::Wide);
    instruction.Numbered(marker::InlineValue, row.operation);
    return instruction;
}

constexpr Type When(bool accepted, Type result) {
    return accepted ? result : Type::None;
}

// Numbers and strings.
constexpr bool IsOrdered(Type type) {
    return type != Type::Bool && !IsHandle(type);
}

constexpr bool HasBits(Type type) {
    return type != Type::String && type != Type::Float && !IsHandle(type);
}

}  // namespace

void cCodeNode_UNARY::AddPart(ExpressionPtr operand, Part) {
    CountOperand(*operand);
    m_operand = std::move(operand);
}

void cCodeNode_UNARY::Write(cBitWriter& writer) const {
    BeginOperation(writer, code::PrefixOperator, GetOperator()).Child(kFirstOperand, *m_operand).End();
}

Type cCodeNode_UNARY12::GetType() const {
    return GetOperator().family == OperatorFamily::Conversion ? GetOperator().result : cCodeNode_UNARY::GetType();
}

void cCodeNode_OPERATOR::AddPart(ExpressionPtr operand, Part part) {
    CountOperand(*operand);
    (part == Part::Left ? m_left : m_right) = std::move(operand);
}

void cCodeNode_OPERATOR::Write(cBitWriter& writer) const {
    BeginOperation(writer, code::BinaryOperator, GetOperator())
        .Child(kFirstOperand, *m_left)
        .Child(kSecondOperand, *m_right)
        .End();
}

Type cCodeNode_OPERATOR::GetResultType(Type left, Type right) const {
    switch (GetOperator().family) {
        case OperatorFamily::Addition: return When(left != Type::Bool, left);
        case OperatorFamily::Arithmetic: return When(IsOrdered(left) && left != Type::String, left);
        case OperatorFamily::Order: return When(IsOrdered(left), Type::Bool);
        case OperatorFamily::Equality:
            return When(IsHandle(left) ? IsHandle(right) : left != Type::Bool || right == Type::Bool, Type::Bool);
        case OperatorFamily::Logical: return When(left != Type::String && !IsHandle(left), Type::Bool);
        default: return Type::None;
    }
}

Type cCodeNode_OPERATOR12::GetResultType(Type left, Type right) const {
    const Type sum = left == Type::Long && right == Type::Float ? Type::Float : left;
    switch (GetOperator().family) {
        case OperatorFamily::Addition: return When(IsOrdered(left), sum);
        case OperatorFamily::Arithmetic: return When(IsOrdered(left) && left != Type::String, sum);
        case OperatorFamily::Remainder: return When(left == Type::Long, left);
        case OperatorFamily::Order: return When(IsOrdered(left) && IsOrdered(right), Type::Bool);
        case OperatorFamily::Logical: return When(left == Type::Bool && right == Type::Bool, Type::Bool);
        case OperatorFamily::Bitwise: return When(HasBits(left) && HasBits(right), left);
        default: return cCodeNode_OPERATOR::GetResultType(left, right);
    }
}

}  // namespace gelvan
