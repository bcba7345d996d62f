#pragma once

#include "xml/declarations/ClassDeclaration.h"

namespace gelvan {

// The record of an object: one that the document declares, or one of the player's, whose id is that of its class.
class cObjectDeclaration final : public cItemDeclaration {
public:
    static constexpr ClassId kClassId = ClassId::ObjectDeclaration;

    cClassDeclaration* GetClass() const { return m_class.Get(); }
    void SetClass(cClassDeclaration& objectClass) { m_class = tInterfacePtr<cClassDeclaration>(&objectClass); }

    bool GetObjectFlag() const { return m_flag; }
    void SetObjectFlag(bool flag) { m_flag = flag; }

    bool HasName(std::u16string_view name) const { return name == GetName(); }
    bool IsSameAs(const cObjectDeclaration& other) const { return HasName(other.GetName()); }

private:
    tInterfacePtr<cClassDeclaration> m_class;
    bool m_flag = false;
};

}  // namespace gelvan
