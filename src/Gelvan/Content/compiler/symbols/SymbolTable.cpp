#include "compiler/symbols/SymbolTable.h"

#include "framework/objects/Services.h"

namespace gelvan {

cSymbolTable::cSymbolTable() : m_library(GetService<cClassLibrary>()) {}

void cSymbolTable::SetCurrentScope(cScope& scope) {
    m_scope = tInterfacePtr(&scope);
    m_scopeName = scope.GetName();
}

void cSymbolTable::SelectScope(cWStringView name) {
    m_scope = tInterfacePtr(name.empty() ? nullptr : m_library.FindScope(name));
    m_scopeName = name;
}

void cSymbolTable::SetCurrentClass(cClassDeclaration& currentClass) {
    m_class = tInterfacePtr(&currentClass);
    m_className = currentClass.GetName();
}

void cSymbolTable::SelectClass(cWStringView name) {
    m_class = tInterfacePtr(m_scope ? m_scope->FindClass(name) : nullptr);
    m_className = name;
}

void cSymbolTable::SelectMethod(cWStringView name, std::size_t index) {
    m_method = tInterfacePtr(m_class ? m_class->GetMessage(name, index) : nullptr);
}

void cSymbolTable::ClearClassAndMethod() {
    m_class = nullptr;
    m_method = nullptr;
}

void cSymbolTable::Reselect() {
    if (!m_scopeName.empty()) SelectScope(m_scopeName);
    if (m_class) SelectClass(m_className);
}

std::optional<tVariable> cSymbolTable::FindVariable(cWStringView name) const {
    if (const cMethodScope* method = GetCurrentMethod()) {
        if (const auto local = method->FindLocal(name)) return local;
        if (const auto parameter = method->FindParameter(name)) return parameter;
    }
    return m_class ? m_class->FindMember(name) : std::nullopt;
}

}  // namespace gelvan
