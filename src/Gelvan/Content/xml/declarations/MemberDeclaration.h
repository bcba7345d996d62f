#pragma once

#include "compiler/symbols/Types.h"
#include "xml/declarations/Declaration.h"

namespace gelvan {

// The record of a member, a parameter or a local variable. One of markup 1.1 is never an array and names no class.
class cMemberDeclaration : public cDeclaration {
public:
    static constexpr ClassId kClassId = ClassId::MemberDeclaration;

    Type GetType() const { return m_type; }
    // For a parameter: the message hands a value back through it.
    bool IsByReference() const { return m_byReference; }
    bool IsArray() const { return m_array; }
    // The class of a Type::Object, else empty.
    const std::u16string& GetClassName() const { return m_className; }

    // Whether both would stand for the same parameter in a signature. Names take no part.
    bool IsSameAs(const cMemberDeclaration& other) const {
        return m_type == other.m_type && m_byReference == other.m_byReference && m_array == other.m_array &&
               (m_type != Type::Object || m_className == other.m_className);
    }

    void SetType(Type type) { m_type = type; }
    void SetByReference(bool byReference) { m_byReference = byReference; }

protected:
    void SetArray(bool array) { m_array = array; }
    void SetClassName(std::u16string_view className) { m_className = className; }

private:
    Type m_type = Type::None;
    bool m_byReference = false;
    bool m_array = false;
    std::u16string m_className;
};

// The record of markup 1.2, which has arrays and variables of a class.
class cMemberDeclaration12 final : public cMemberDeclaration {
public:
    static constexpr ClassId kClassId = ClassId::MemberDeclaration12;

    using cMemberDeclaration::SetArray;
    using cMemberDeclaration::SetClassName;
};

}  // namespace gelvan
