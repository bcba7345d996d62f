#pragma once

#include "compiler/nodes/ExpressionNode.h"
#include "compiler/nodes/Literals.h"
#include "compiler/script/ScriptServices.h"
#include "compiler/symbols/Variable.h"
#include "framework/values/AttributeValue.h"

namespace gelvan {

class cItemDeclaration;

// A leaf of an expression: a literal, a keyword or a name. A name is bound when the term gets its text, so a local that
// is defined further down does not change what it means.
class cCodeNode_TERM : public cExpressionNode {
public:
    // Fails with UnknownScriptSymbol, with UnterminatedString, and with UnexpectedCharacter for a string that the
    // stream cannot hold.
    [[nodiscard]] virtual tErrorID SetText(cWStringView text, const tScriptServices& services);
    void SetVariable(const tVariable& variable);
    // Null when the term is anything else.
    const tVariable* GetVariable() const { return m_kind == Kind::Variable ? &m_variable : nullptr; }

    // A number, a bool or a string as such; anything else as its word, tagged with what that names.
    cAttributeValue GetValue() const;

    cWString GetName() const override { return GetValue().ToString(); }
    Type GetType() const override { return m_type; }
    bool IsLValue() const override { return m_kind == Kind::Variable; }
    void Write(cBitWriter& writer) const override;
    void WriteLValue(cBitWriter& writer) const override;

protected:
    // The text of the named value called `text`, if there is one, as a script would spell it.
    static std::optional<cWString> FindNamedValue(cWStringView text, const tScriptServices& services);

    // These answer whether they bound the term.
    virtual bool BindName(cWStringView name, const tScriptServices& services);
    bool BindVariable(cWStringView name, const tScriptServices& services);
    bool BindConstant(cWStringView name, const tScriptServices& services);
    bool BindItem(const cItemDeclaration* item, LiteralType literal, Type type = Type::Handle);

private:
    enum class Kind : std::uint8_t { Literal, String, This, Variable };

    tErrorID Classify(cWStringView text, const tScriptServices& services);
    tErrorID SetString(cWStringView characters);
    bool BindValue(cWStringView text, const tScriptServices& services);
    bool BindNumber(cWStringView text, const tScriptServices& services);
    bool BindLiteral(LiteralType literal, std::uint32_t value, Type type);

    Kind m_kind = Kind::Literal;
    LiteralType m_literal = LiteralType::Null;
    Type m_type = Type::None;
    std::uint32_t m_value = 0;
    tVariable m_variable{};
    cWString m_text;  // a string's characters; else the word, but for a variable, which has its record
};

using TermPtr = tInterfacePtr<cCodeNode_TERM>;

}  // namespace gelvan
