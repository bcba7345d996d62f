#include "compiler/nodes/TermNode.h"

#include <platform/Text.h>

#include <bit>

#include "compiler/symbols/ClassLibrary.h"
#include "compiler/symbols/Constant.h"
#include "compiler/symbols/Scope.h"
#include "compiler/symbols/SymbolTable.h"
#include "framework/values/NamedValueSet.h"
#include "xml/declarations/BitmapDeclaration.h"
#include "xml/declarations/ViewDeclaration.h"

namespace gelvan {
namespace {

cAttributeValue ValueOfLiteral(LiteralType literal, std::uint32_t bits, const cWString& word) {
    cAttributeValue value;
    switch (literal) {
        case LiteralType::Long: value.SetLong(static_cast<std::int32_t>(bits)); break;
        case LiteralType::Bool: value.SetBool(bits != 0); break;
        case LiteralType::Float: value.SetFloat(std::bit_cast<float>(bits)); break;
        case LiteralType::Object: value.SetTermText(ValueTag::ObjectName, word); break;
        case LiteralType::Method: value.SetTermText(ValueTag::Message, word); break;
        case LiteralType::View: value.SetTermText(ValueTag::View, word); break;
        case LiteralType::Bitmap: value.SetTermText(ValueTag::Bitmap, word); break;
        case LiteralType::Constant: value.SetTermText(ValueTag::Constant, word); break;
        // Null, and a class, which has no tag of its own.
        default: value.SetTermText(ValueTag::Keyword, word); break;
    }
    return value;
}

}  // namespace

tErrorID cCodeNode_TERM::SetText(cWStringView text, const tScriptServices& services) {
    const std::optional<cWString> replacement = FindNamedValue(text, services);
    return Classify(replacement ? *replacement : text, services);
}

void cCodeNode_TERM::SetVariable(const tVariable& variable) {
    m_kind = Kind::Variable;
    m_type = variable.declaration->GetType();
    m_variable = variable;
}

cAttributeValue cCodeNode_TERM::GetValue() const {
    cAttributeValue value;
    switch (m_kind) {
        case Kind::Literal: return ValueOfLiteral(m_literal, m_value, m_text);
        case Kind::String: value.SetString(m_text); break;
        case Kind::This: value.SetTermText(ValueTag::Keyword, m_text); break;
        case Kind::Variable: value.SetTermText(ValueTag::Variable, m_variable.declaration->GetName()); break;
    }
    return value;
}

void cCodeNode_TERM::Write(cBitWriter& writer) const {
    switch (m_kind) {
        case Kind::Literal: WriteLiteral(writer, m_literal, m_value); break;
        case Kind::String: WriteStringLiteral(writer, m_text); break;
        case Kind::This: WriteThis(writer); break;
        case Kind::Variable: WriteVariableReference(writer, m_variable, Access::Load); break;
    }
}

void cCodeNode_TERM::WriteLValue(cBitWriter& writer) const {
    if (!IsLValue()) throw errors::NotAnLValue;
    WriteVariableReference(writer, m_variable, Access::Store);
}

std::optional<cWString> cCodeNode_TERM::FindNamedValue(cWStringView text, const tScriptServices& services) {
    const cNamedValue* named = services.namedValues.IsEmpty() ? nullptr : services.namedValues.Find(text);
    if (!named) return std::nullopt;
    return named->flag == static_cast<std::uint8_t>(ValueTag::String) ? u'"' + named->value + u'"' : named->value;
}

tErrorID cCodeNode_TERM::Classify(cWStringView text, const tScriptServices& services) {
    const tErrorID asString = cConstant::CheckStringLiteral(text);
    if (asString == errors::UnterminatedString) return asString;
    if (!asString.Failed()) return SetString(text.substr(1, text.size() - 2));

    if (!BindValue(text, services) && !BindName(text, services)) return errors::UnknownScriptSymbol;
    if (m_kind != Kind::Variable) m_text = text;
    return errors::NoError;
}

tErrorID cCodeNode_TERM::SetString(cWStringView characters) {
    if (!std::ranges::all_of(characters, IsStorableInString)) return errors::UnexpectedCharacter;
    m_kind = Kind::String;
    m_type = Type::String;
    m_text = characters;
    return errors::NoError;
}

bool cCodeNode_TERM::BindValue(cWStringView text, const tScriptServices& services) {
    if (text.empty() || !platform::IsLetter(text.front())) return BindNumber(text, services);
    if (const auto truth = services.types.ParseBool(text)) return BindLiteral(LiteralType::Bool, *truth, Type::Bool);
    if (text == u"null") return BindLiteral(LiteralType::Null, 0, Type::Handle);
    if (text != u"this") return false;
    m_kind = Kind::This;
    m_type = Type::Handle;
    return true;
}

bool cCodeNode_TERM::BindNumber(cWStringView text, const tScriptServices& services) {
    if (const auto whole = services.types.ParseLong(text, /*allowSign=*/true)) {
        return BindLiteral(LiteralType::Long, static_cast<std::uint32_t>(*whole), Type::Long);
    }
    if (const auto real = services.types.ParseFloat(text, /*allowSign=*/true, /*allowPercent=*/true)) {
        return BindLiteral(LiteralType::Float, std::bit_cast<std::uint32_t>(*real), Type::Float);
    }
    return false;
}

bool cCodeNode_TERM::BindName(cWStringView name, const tScriptServices& services) {
    const cScope& scope = *services.symbols.GetCurrentScope();
    return BindConstant(name, services) || BindItem(scope.FindBitmap(name), LiteralType::Bitmap) ||
           BindVariable(name, services) || BindItem(scope.FindView(name), LiteralType::View);
}

bool cCodeNode_TERM::BindVariable(cWStringView name, const tScriptServices& services) {
    const std::optional<tVariable> variable = services.symbols.FindVariable(name);
    if (variable) SetVariable(*variable);
    return variable.has_value();
}

bool cCodeNode_TERM::BindConstant(cWStringView name, const tScriptServices& services) {
    const auto value = services.library.FindConstant(name);
    return value && BindLiteral(LiteralType::Constant, *value, Type::Handle);
}

bool cCodeNode_TERM::BindItem(const cItemDeclaration* item, LiteralType literal, Type type) {
    return item && BindLiteral(literal, item->GetId(), type);
}

bool cCodeNode_TERM::BindLiteral(LiteralType literal, std::uint32_t value, Type type) {
    m_kind = Kind::Literal;
    m_literal = literal;
    m_type = type;
    m_value = value;
    return true;
}

}  // namespace gelvan
