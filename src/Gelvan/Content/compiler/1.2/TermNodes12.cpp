#include "compiler/1.2/TermNodes12.h"

#include "compiler/nodes/Instruction.h"
#include "compiler/symbols/ClassLibrary.h"
#include "compiler/symbols/Scope.h"
#include "compiler/symbols/SymbolTable.h"
#include "xml/declarations/BitmapDeclaration.h"
#include "xml/declarations/ObjectDeclaration.h"
#include "xml/declarations/ViewDeclaration.h"

namespace gelvan {
namespace {

constexpr Marker kIndex{-1};

}  // namespace

cWStringView cCodeNode_TERM12::GetClassName() const {
    if (const tVariable* variable = GetVariable()) return variable->declaration->GetClassName();
    return m_object ? cWStringView(m_object->GetClass()->GetName()) : cWStringView();
}

bool cCodeNode_TERM12::IsArray() const {
    const tVariable* variable = GetVariable();
    return variable && variable->declaration->IsArray();
}

bool cCodeNode_TERM12::BindName(cWStringView name, const tScriptServices& services) {
    if (BindVariable(name, services) || BindConstant(name, services)) return true;
    const cScope& scope = *services.symbols.GetCurrentScope();
    m_object = scope.FindObject(name);
    return BindItem(m_object, LiteralType::Object, Type::Object) ||
           BindItem(scope.FindClass(name), LiteralType::Class) || BindItem(scope.FindView(name), LiteralType::View) ||
           BindItem(scope.FindBitmap(name), LiteralType::Bitmap) ||
           BindItem(services.library.FindMessage(name), LiteralType::Method, Type::MessageHandle);
}

tErrorID cCodeNode_ARRAYITEM::SetText(cWStringView text, const tScriptServices& services) {
    const std::optional<cWString> replacement = FindNamedValue(text, services);
    // The name of a message does not count as known here.
    if (!BindName(replacement ? *replacement : text, services) ||
        (!GetVariable() && GetType() == Type::MessageHandle)) {
        return errors::UnknownScriptSymbol;
    }
    return cCodeNode_TERM12::IsArray() ? errors::NoError : errors::ArrayTypeRequired;
}

void cCodeNode_ARRAYITEM::SetIndex(ExpressionPtr index) {
    CountOperand(*index);
    m_index = std::move(index);
}

void cCodeNode_ARRAYITEM::WriteElement(cBitWriter& writer, Access access) const {
    BeginVariableReference(writer, *GetVariable(), access).Child(kIndex, *m_index).End();
}

}  // namespace gelvan
