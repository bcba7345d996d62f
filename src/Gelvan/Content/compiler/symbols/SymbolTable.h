#pragma once

#include "compiler/symbols/MethodScope.h"
#include "compiler/symbols/Scope.h"

namespace gelvan {

// Where one compile stands: in which document's scope, in which class and in which method. Each is null when there is
// none. The scope and the class are remembered by name too, so that they can be found again after a change set.
class cSymbolTable final : public cObject {
public:
    static constexpr ClassId kClassId = ClassId::SymbolTable;

    cSymbolTable();

    cScope* GetCurrentScope() const { return m_scope.Get(); }
    void SetCurrentScope(cScope& scope);
    // An empty name selects none.
    void SelectScope(cWStringView name);

    cClassDeclaration* GetCurrentClass() const { return m_class.Get(); }
    void SetCurrentClass(cClassDeclaration& currentClass);
    void SelectClass(cWStringView name);

    cMethodScope* GetCurrentMethod() const { return m_method ? m_method->GetMethodScope() : nullptr; }
    void SetCurrentMethod(const cMessageDeclaration& method) { m_method = tInterfacePtr(&method); }
    // An overload of the current class, counted from 1.
    void SelectMethod(cWStringView name, std::size_t index);

    void ClearClassAndMethod();
    // Looks the scope and the class up again by their names.
    void Reselect();

    // A local of the current method, else one of its parameters, else a member of the current class.
    std::optional<tVariable> FindVariable(cWStringView name) const;

private:
    const cClassLibrary& m_library;
    tInterfacePtr<cScope> m_scope;
    tInterfacePtr<cClassDeclaration> m_class;
    tInterfacePtr<const cMessageDeclaration> m_method;
    cWString m_scopeName;
    cWString m_className;
};

}  // namespace gelvan
