#pragma once

#include <vector>

#include "compiler/nodes/OperatorNodes.h"
#include "compiler/script/Nesting.h"

namespace gelvan {

// The operators of one expression that still wait for their right operand, and the open parentheses between them.
// Whatever completes an operator throws tFatalFault when the tree grows too deep.
class cOperatorStack {
public:
    // Works on top of what `storage` holds for the enclosing expressions, and leaves it as it was.
    explicit cOperatorStack(std::vector<OperatorPtr>& storage) : m_waiting(storage), m_bottom(storage.size()) {}
    ~cOperatorStack() { m_waiting.resize(m_bottom); }
    cOperatorStack(const cOperatorStack&) = delete;
    cOperatorStack& operator=(const cOperatorStack&) = delete;

    bool HasOpenParenthesis() const { return m_openParentheses != 0; }
    bool IsEmpty() const { return m_waiting.size() == m_bottom; }

    void PushPrefix(OperatorPtr prefix) { m_waiting.push_back(std::move(prefix)); }

    // Operators of equal precedence group from the left.
    void PushBinary(ExpressionPtr operand, OperatorPtr binary) {
        while (HasOperatorOnTop() && !binary->BindsTighterThan(*m_waiting.back())) operand = Reduce(std::move(operand));
        binary->AddPart(std::move(operand), Part::Left);
        m_waiting.push_back(std::move(binary));
    }

    void OpenParenthesis() {
        m_waiting.emplace_back();
        ++m_openParentheses;
    }

    // Both take the last operand and answer the finished tree: that of the parenthesis, and that of the expression.
    ExpressionPtr CloseParenthesis(ExpressionPtr operand) {
        operand = Finish(std::move(operand));
        m_waiting.pop_back();
        --m_openParentheses;
        return operand;
    }
    ExpressionPtr Finish(ExpressionPtr operand) {
        while (HasOperatorOnTop()) operand = Reduce(std::move(operand));
        return operand;
    }

private:
    bool HasOperatorOnTop() const { return m_waiting.size() > m_bottom && m_waiting.back(); }

    ExpressionPtr Reduce(ExpressionPtr operand) {
        OperatorPtr top = std::move(m_waiting.back());
        m_waiting.pop_back();
        top->AddPart(std::move(operand), Part::Right);
        if (top->GetDepth() > kMaxNesting) throw tFatalFault{};
        return top;
    }

    std::vector<OperatorPtr>& m_waiting;  // an empty entry is an open parenthesis
    const std::size_t m_bottom;
    std::size_t m_openParentheses = 0;
};

}  // namespace gelvan
