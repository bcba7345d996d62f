#pragma once

#include "compiler/nodes/ExpressionNode.h"
#include "compiler/nodes/Instruction.h"

// The statements that both markup versions have, calls aside.
namespace gelvan {

// Writes a block whose statements come one by one.
class cBlockWriter {
public:
    explicit cBlockWriter(cBitWriter& writer);

    void Append(const StatementList& statements);
    void End() { m_block.End(); }

private:
    cInstruction m_block;
};

class cCodeNode_BLOCK final : public cCodeNode {
public:
    StatementList& GetStatements() { return m_statements; }
    void Write(cBitWriter& writer) const override;

private:
    StatementList m_statements;
};

class cCodeNode_IF final : public cCodeNode {
public:
    // The Condition, the Then branch or the Else branch, which alone may be left out.
    void AddPart(NodePtr node, Part part);
    void Write(cBitWriter& writer) const override;

private:
    NodePtr m_condition;
    NodePtr m_then;
    NodePtr m_else;
};

// What the two loops share. Both write their condition ahead of their body.
class cLoopNode : public cCodeNode {
public:
    // The Condition or the Body.
    void AddPart(NodePtr node, Part part);
    void Write(cBitWriter& writer) const override;

protected:
    explicit cLoopNode(tInstructionCode code) : m_code(code) {}

private:
    tInstructionCode m_code;
    NodePtr m_condition;
    NodePtr m_body;
};

// A loop that is tested before each pass.
class cCodeNode_LOOP final : public cLoopNode {
public:
    cCodeNode_LOOP();
};

class cCodeNode_RETURN final : public cCodeNode {
public:
    void Write(cBitWriter& writer) const override;
};

class cCodeNode_BREAK final : public cCodeNode {
public:
    void Write(cBitWriter& writer) const override;
};

class cCodeNode_ASSIGN final : public cCodeNode {
public:
    // The target is on the Left and the value on the Right. Fails with NotAnLValue for a target that is none, and with
    // InvalidValue for any other part.
    tErrorID AddPart(ExpressionPtr node, Part part);
    void Write(cBitWriter& writer) const override;

private:
    ExpressionPtr m_target;
    ExpressionPtr m_value;
};

}  // namespace gelvan
