#pragma once

#include <algorithm>

#include "compiler/nodes/CodeNode.h"
#include "compiler/symbols/Types.h"

namespace gelvan {

// A code node that has a value.
class cExpressionNode : public cCodeNode {
public:
    bool Implements(InterfaceId id) const override {
        return id == InterfaceId::CodeNodeOperand || cCodeNode::Implements(id);
    }

    // Type::None when an operator does not take its operands.
    virtual Type GetType() const = 0;
    // The class of a Type::Object.
    virtual cWStringView GetClassName() const { return {}; }
    // Whether the value is a whole array.
    virtual bool IsArray() const { return false; }

    // Whether the node can be assigned to, or passed by reference.
    virtual bool IsLValue() const { return false; }
    // Writes the instruction that stores into the node. Throws errors::NotAnLValue unless it is one.
    virtual void WriteLValue(cBitWriter&) const { throw errors::NotAnLValue; }
    // A store is as long as the load of the same variable.
    tBitCount GetLValueSize() const { return IsLValue() ? GetSize() : 0; }

    // The levels of the tree below this node, itself included.
    unsigned GetDepth() const { return m_depth; }

protected:
    void CountOperand(const cExpressionNode& operand) { m_depth = std::max(m_depth, operand.m_depth + 1); }

private:
    unsigned m_depth = 1;
};

using ExpressionPtr = tInterfacePtr<cExpressionNode>;

}  // namespace gelvan
