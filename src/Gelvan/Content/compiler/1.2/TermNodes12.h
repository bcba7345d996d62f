#pragma once

#include "compiler/nodes/TermNode.h"

namespace gelvan {

class cObjectDeclaration;

// A term of markup 1.2. It finds variables ahead of constants, and may also name an object, a class or a message.
class cCodeNode_TERM12 : public cCodeNode_TERM {
public:
    bool IsNotVariableOrObject() const { return !GetVariable() && !m_object; }

    cWStringView GetClassName() const override;
    bool IsArray() const override;

protected:
    bool BindName(cWStringView name, const tScriptServices& services) override;

private:
    const cObjectDeclaration* m_object = nullptr;
};

// One element of an array variable.
class cCodeNode_ARRAYITEM final : public cCodeNode_TERM12 {
public:
    // Takes the array's name. Fails with UnknownScriptSymbol or ArrayTypeRequired.
    [[nodiscard]] tErrorID SetText(cWStringView text, const tScriptServices& services) override;
    void SetIndex(ExpressionPtr index);

    bool IsArray() const override { return false; }
    void Write(cBitWriter& writer) const override { WriteElement(writer, Access::Load); }
    void WriteLValue(cBitWriter& writer) const override { WriteElement(writer, Access::Store); }

private:
    void WriteElement(cBitWriter& writer, Access access) const;

    ExpressionPtr m_index;
};

}  // namespace gelvan
