#include "compiler/1.2/StatementNodes12.h"

#include "compiler/nodes/Instruction.h"

namespace gelvan {
namespace {

constexpr Marker kSelector{-1};
constexpr Marker kStatement{-2};
constexpr Marker kLabel{-3};
constexpr Marker kDefault{2};

constexpr Marker kLocalArray{2};
constexpr Marker kMemberArray{3};
constexpr Marker kNewSize{-1};

void WriteStatements(cInstruction& choice, const StatementList& statements) {
    for (const NodePtr& statement : statements) choice.Child(kStatement, *statement);
}

}  // namespace

StatementList& cCodeNode_SWITCH::AddCase(ExpressionPtr label) {
    m_cases.push_back({std::move(label), {}});
    return m_cases.back().statements;
}

void cCodeNode_SWITCH::Write(cBitWriter& writer) const {
    cInstruction choice(writer, code::Switch, MarkerWidth::Wide);
    choice.Child(kSelector, *m_selector);
    for (const tSwitchCase& branch : m_cases) WriteStatements(choice.Child(kLabel, *branch.label), branch.statements);
    if (!m_default.empty()) WriteStatements(choice.Open(kDefault), m_default);
    choice.End();
}

cCodeNode_DOWHILE::cCodeNode_DOWHILE() : cLoopNode(code::DoWhile) {}

void cCodeNode_REDIM::Write(cBitWriter& writer) const {
    cInstruction(writer, code::Redim, MarkerWidth::Wide)
        .Numbered(m_array.kind == tVariable::Kind::Member ? kMemberArray : kLocalArray, m_array.index)
        .Child(kNewSize, *m_size)
        .End();
}

}  // namespace gelvan
