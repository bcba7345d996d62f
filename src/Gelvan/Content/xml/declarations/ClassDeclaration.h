#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "compiler/symbols/NameIndex.h"
#include "compiler/symbols/Variable.h"
#include "xml/declarations/MessageDeclaration.h"

namespace gelvan {

class cBuiltinTables;

using OverloadList = std::span<const cMessageDeclaration* const>;

// The record of a class, built in or declared: its parent, its members and its messages. A class without a parent
// inherits the messages that the player gives to every object.
class cClassDeclaration final : public cItemDeclaration {
public:
    static constexpr ClassId kClassId = ClassId::ClassDeclaration;

    using Identity = std::array<std::uint8_t, 16>;

    // Inherited members count too: they share the range of indexes.
    static constexpr std::size_t kMaxMembers = kMaxVariableIndex + 1;

    // A class of the running compile, with the built-in messages of its markup version.
    cClassDeclaration();
    explicit cClassDeclaration(const cBuiltinTables& builtins) : m_builtins(builtins) {}
    ~cClassDeclaration() override;

    cClassDeclaration* GetParent() const { return m_parent.Get(); }
    bool HasParent() const { return GetParent() != nullptr; }
    // The parent must be complete, and this class still empty.
    void SetParent(cClassDeclaration& parent);
    // Whether this is `other` or one of its descendants.
    bool IsKindOf(const cClassDeclaration& other) const;

    // Fails with TooManyParametersInClass when the class is full, and with SymbolAlreadyDefined when it has a member of
    // that name itself. A member may hide an inherited one.
    [[nodiscard]] tErrorID AddMember(tInterfacePtr<cMemberDeclaration> member);
    // In the order of declaration.
    std::span<const tInterfacePtr<cMemberDeclaration>> GetOwnMembers() const { return m_members; }
    std::size_t GetOwnMemberCount() const { return m_members.size(); }
    std::size_t GetMemberCount() const { return m_inheritedMemberCount + m_members.size(); }
    bool HasOwnMember(std::u16string_view name) const { return m_memberPositions.Find(name) != nullptr; }
    // An own or an inherited member.
    std::optional<tVariable> FindMember(std::u16string_view name) const;
    // MemberNotInherited, MemberInherited or MemberNotDefined.
    tErrorID GetMemberStatus(std::u16string_view name) const;

    // The message must have all its parameters.
    void AddMessage(tInterfacePtr<cMessageDeclaration> message);
    // In the order of declaration.
    std::span<const tInterfacePtr<cMessageDeclaration>> GetOwnMessages() const { return m_messages; }
    std::size_t GetOwnMessageCount() const { return m_messages.size(); }
    bool HasOwnMessage(std::u16string_view name) const { return m_overloads.Find(name) != nullptr; }
    // What a call of that name can mean: the class's own overloads, then the inherited ones that these do not override.
    // Valid until the next AddMessage.
    OverloadList GetOverloads(std::u16string_view name) const;
    std::size_t GetOverloadCount(std::u16string_view name) const { return GetOverloads(name).size(); }
    // One of GetOverloads, counted from 1; null past the end.
    const cMessageDeclaration* GetMessage(std::u16string_view name, std::size_t index) const;
    // The position, from 1, of the own overload with the signature of `message`; 0 when there is none.
    std::size_t FindSameSignature(const cMessageDeclaration& message) const;
    // MethodOverridden, MethodNotInherited, MethodInherited or MethodNotDefined.
    tErrorID GetMethodStatus(std::u16string_view name) const;

    const Identity& GetClassIdentity() const { return m_identity; }
    void SetClassIdentity(const Identity& identity) { m_identity = identity; }
    bool IsSameClassIdentity(const cClassDeclaration& other) const { return m_identity == other.m_identity; }

private:
    struct tOverloads {
        std::vector<const cMessageDeclaration*> visible;  // the own ones come first
        std::size_t ownCount = 0;
    };

    const cBuiltinTables& m_builtins;
    tInterfacePtr<cClassDeclaration> m_parent;
    std::vector<tInterfacePtr<cMemberDeclaration>> m_members;
    TNameIndex<std::uint32_t> m_memberPositions;
    std::uint32_t m_inheritedMemberCount = 0;
    std::vector<tInterfacePtr<cMessageDeclaration>> m_messages;
    TNameIndex<tOverloads> m_overloads;
    Identity m_identity{};
};

}  // namespace gelvan
