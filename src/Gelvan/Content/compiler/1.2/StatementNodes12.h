#pragma once

#include "compiler/nodes/StatementNodes.h"
#include "compiler/symbols/Variable.h"

// The statements that came with markup 1.2.
namespace gelvan {

class cCodeNode_SWITCH final : public cCodeNode {
public:
    void SetSelector(ExpressionPtr selector) { m_selector = std::move(selector); }
    // Opens a case and answers its statements, which stay in place until the next case is added.
    StatementList& AddCase(ExpressionPtr label);
    // Written behind all cases, wherever the script has them.
    StatementList& GetDefaultStatements() { return m_default; }

    void Write(cBitWriter& writer) const override;

private:
    struct tSwitchCase {
        ExpressionPtr label;
        StatementList statements;
    };

    ExpressionPtr m_selector;
    std::vector<tSwitchCase> m_cases;
    StatementList m_default;
};

// A loop that is tested after each pass.
class cCodeNode_DOWHILE final : public cLoopNode {
public:
    cCodeNode_DOWHILE();
};

// Gives an array a new size.
class cCodeNode_REDIM final : public cCodeNode {
public:
    void SetArray(const tVariable& array) { m_array = array; }
    void SetSize(ExpressionPtr size) { m_size = std::move(size); }

    void Write(cBitWriter& writer) const override;

private:
    tVariable m_array{};
    ExpressionPtr m_size;
};

}  // namespace gelvan
