#include "compiler/nodes/StatementNodes.h"

namespace gelvan {
namespace {

constexpr Marker kStatement{-1};
constexpr Marker kCondition{-1};
constexpr Marker kBody{-2};
constexpr Marker kElse{-3};
constexpr Marker kValue{-1};
constexpr Marker kTarget{-2};

}  // namespace

cBlockWriter::cBlockWriter(cBitWriter& writer) : m_block(writer, code::Block, MarkerWidth::Narrow) {}

void cBlockWriter::Append(const StatementList& statements) {
    for (const NodePtr& statement : statements) m_block.Child(kStatement, *statement);
}

void cCodeNode_BLOCK::Write(cBitWriter& writer) const {
    cBlockWriter block(writer);
    block.Append(m_statements);
    block.End();
}

void cCodeNode_IF::AddPart(NodePtr node, Part part) {
    (part == Part::Then ? m_then : part == Part::Else ? m_else : m_condition) = std::move(node);
}

void cCodeNode_IF::Write(cBitWriter& writer) const {
    cInstruction branch(writer, code::If, MarkerWidth::Wide);
    branch.Child(kCondition, *m_condition).Child(kBody, *m_then);
    if (m_else) branch.Child(kElse, *m_else);
    branch.End();
}

void cLoopNode::AddPart(NodePtr node, Part part) {
    (part == Part::Body ? m_body : m_condition) = std::move(node);
}

void cLoopNode::Write(cBitWriter& writer) const {
    cInstruction(writer, m_code, MarkerWidth::Narrow).Child(kCondition, *m_condition).Child(kBody, *m_body).End();
}

cCodeNode_LOOP::cCodeNode_LOOP() : cLoopNode(code::Loop) {}

void cCodeNode_RETURN::Write(cBitWriter& writer) const {
    cInstruction(writer, code::Return, MarkerWidth::Narrow).End();
}

void cCodeNode_BREAK::Write(cBitWriter& writer) const {
    cInstruction(writer, code::Break, MarkerWidth::Narrow).End();
}

tErrorID cCodeNode_ASSIGN::AddPart(ExpressionPtr node, Part part) {
    if (part != Part::Left && part != Part::Right) return errors::InvalidValue;
    if (part == Part::Left && !node->IsLValue()) return errors::NotAnLValue;
    (part == Part::Left ? m_target : m_value) = std::move(node);
    return errors::NoError;
}

void cCodeNode_ASSIGN::Write(cBitWriter& writer) const {
    cInstruction assignment(writer, code::Assign, MarkerWidth::Narrow);
    assignment.Open(kTarget);
    m_target->WriteLValue(writer);
    assignment.Child(kValue, *m_value).End();
}

}  // namespace gelvan
