#pragma once

#include "compiler/nodes/ExpressionNode.h"
#include "compiler/nodes/Operators.h"

namespace gelvan {

// An operator with its operands. It reports nothing: operands that it does not take only leave it without a type.
class cOperatorNode : public cExpressionNode {
public:
    bool Implements(InterfaceId id) const override {
        return id == InterfaceId::CodeNodeOperator || cExpressionNode::Implements(id);
    }

    void SetOperator(const tOperator& row) { m_operator = &row; }
    int GetPrecedence() const { return m_operator->precedence; }
    bool BindsTighterThan(const cOperatorNode& other) const { return GetPrecedence() > other.GetPrecedence(); }

    virtual bool IsUnary() const = 0;
    // The Left or the Right operand. A prefix operator takes its one operand under either name.
    virtual void AddPart(ExpressionPtr operand, Part part) = 0;

protected:
    const tOperator& GetOperator() const { return *m_operator; }

private:
    const tOperator* m_operator = nullptr;
};

using OperatorPtr = tInterfacePtr<cOperatorNode>;

// A prefix operator. It has the type of its operand, whatever that is.
class cCodeNode_UNARY : public cOperatorNode {
public:
    bool IsUnary() const override { return true; }
    void AddPart(ExpressionPtr operand, Part part) override;
    Type GetType() const override { return m_operand->GetType(); }
    cWStringView GetClassName() const override { return m_operand->GetClassName(); }
    void Write(cBitWriter& writer) const override;

private:
    ExpressionPtr m_operand;
};

// In markup 1.2 it may also be a conversion.
class cCodeNode_UNARY12 final : public cCodeNode_UNARY {
public:
    Type GetType() const override;
};

// A binary operator of markup 1.1, where the left operand mostly decides the type alone.
class cCodeNode_OPERATOR : public cOperatorNode {
public:
    bool IsUnary() const override { return false; }
    void AddPart(ExpressionPtr operand, Part part) override;
    Type GetType() const override { return GetResultType(m_left->GetType(), m_right->GetType()); }
    void Write(cBitWriter& writer) const override;

protected:
    virtual Type GetResultType(Type left, Type right) const;

private:
    ExpressionPtr m_left;
    ExpressionPtr m_right;
};

// A binary operator of markup 1.2, which looks at both operands and gives the bit operators a type.
class cCodeNode_OPERATOR12 final : public cCodeNode_OPERATOR {
private:
    Type GetResultType(Type left, Type right) const override;
};

}  // namespace gelvan
