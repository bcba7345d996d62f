#pragma once

#include "compiler/nodes/ExpressionNode.h"
#include "compiler/nodes/Instruction.h"
#include "xml/declarations/MessageDeclaration.h"

namespace gelvan {

// A statement that calls a method. The compiler has checked the arguments, and adds one for each parameter. The
// method's record belongs to its class.
class cCallNode : public cCodeNode {
public:
    bool Implements(InterfaceId id) const override {
        return id == InterfaceId::CodeNodeCall || cCodeNode::Implements(id);
    }

    void SetMethod(const cMessageDeclaration& method);
    void AddArgument(ExpressionPtr argument) { m_arguments.push_back(std::move(argument)); }

protected:
    const cMessageDeclaration& GetMethod() const { return *m_method; }
    void WriteArguments(cBitWriter& writer, cInstruction& call) const;

private:
    const cMessageDeclaration* m_method = nullptr;
    std::vector<ExpressionPtr> m_arguments;
};

// A call on the running object, or on an object that is known by its number.
class cCodeNode_CALL : public cCallNode {
public:
    static constexpr ItemId kRunningObject = 0;

    void SetTarget(ItemId object) { m_target = object; }

    cWString GetName() const override { return GetMethod().GetName(); }
    void Write(cBitWriter& writer) const override;

protected:
    virtual void WriteTarget(cBitWriter& writer) const;

private:
    ItemId m_target = kRunningObject;
};

// In markup 1.2 the object may also be the value of an expression.
class cCodeNode_CALL12 final : public cCodeNode_CALL {
public:
    void SetTargetExpression(ExpressionPtr target) { m_targetExpression = std::move(target); }

private:
    void WriteTarget(cBitWriter& writer) const override;

    ExpressionPtr m_targetExpression;
};

// A call of the parent class's version of the running method.
class cCodeNode_SUPER final : public cCallNode {
public:
    void Write(cBitWriter& writer) const override;
};

}  // namespace gelvan
