#include "xml/declarations/ClassDeclaration.h"

#include <algorithm>

#include "compiler/symbols/BuiltinTables.h"
#include "framework/objects/Services.h"
#include "xml/VersionSelector.h"

namespace gelvan {

cClassDeclaration::cClassDeclaration()
    : cClassDeclaration(cBuiltinTables::For(GetService<cVersionSelector>().GetMarkup())) {}

cClassDeclaration::~cClassDeclaration() {
    // Left to itself, a long chain of ancestors would take one level of the stack for each.
    while (m_parent && !m_parent->IsShared()) {
        tInterfacePtr<cClassDeclaration> grandparent = std::move(m_parent->m_parent);
        m_parent = std::move(grandparent);
    }
}

void cClassDeclaration::SetParent(cClassDeclaration& parent) {
    m_parent = tInterfacePtr<cClassDeclaration>(&parent);
    m_inheritedMemberCount = static_cast<std::uint32_t>(parent.GetMemberCount());
}

bool cClassDeclaration::IsKindOf(const cClassDeclaration& other) const {
    for (const cClassDeclaration* owner = this; owner; owner = owner->GetParent()) {
        if (owner == &other) return true;
    }
    return false;
}

tErrorID cClassDeclaration::AddMember(tInterfacePtr<cMemberDeclaration> member) {
    if (GetMemberCount() >= kMaxMembers) return errors::TooManyParametersInClass;
    const auto position = static_cast<std::uint32_t>(m_members.size());
    if (!m_memberPositions.Insert(member->GetName(), position).second) return errors::SymbolAlreadyDefined;
    m_members.push_back(std::move(member));
    return errors::NoError;
}

std::optional<tVariable> cClassDeclaration::FindMember(std::u16string_view name) const {
    for (const cClassDeclaration* owner = this; owner; owner = owner->GetParent()) {
        if (const std::uint32_t* position = owner->m_memberPositions.Find(name)) {
            return tVariable{tVariable::Kind::Member, owner->m_inheritedMemberCount + *position,
                             owner->m_members[*position].Get()};
        }
    }
    return std::nullopt;
}

tErrorID cClassDeclaration::GetMemberStatus(std::u16string_view name) const {
    if (HasOwnMember(name)) return errors::MemberNotInherited;
    return FindMember(name) ? errors::MemberInherited : errors::MemberNotDefined;
}

void cClassDeclaration::AddMessage(tInterfacePtr<cMessageDeclaration> message) {
    const auto [entry, isFirst] = m_overloads.Insert(message->GetName(), {});
    auto& [visible, ownCount] = *entry;
    if (isFirst && m_parent) {
        const OverloadList inherited = m_parent->GetOverloads(message->GetName());
        visible.assign(inherited.begin(), inherited.end());
    }

    const auto ownEnd = static_cast<std::ptrdiff_t>(ownCount++);
    const auto isOverridden = [&](const cMessageDeclaration* other) { return message->IsSameSignature(*other); };
    visible.erase(std::remove_if(visible.begin() + ownEnd, visible.end(), isOverridden), visible.end());
    visible.insert(visible.begin() + ownEnd, message.Get());
    m_messages.push_back(std::move(message));
}

OverloadList cClassDeclaration::GetOverloads(std::u16string_view name) const {
    for (const cClassDeclaration* owner = this; owner; owner = owner->GetParent()) {
        if (const tOverloads* overloads = owner->m_overloads.Find(name)) return overloads->visible;
    }
    return m_builtins.GetBaseOverloads(name);
}

const cMessageDeclaration* cClassDeclaration::GetMessage(std::u16string_view name, std::size_t index) const {
    const OverloadList overloads = GetOverloads(name);
    return index >= 1 && index <= overloads.size() ? overloads[index - 1] : nullptr;
}

std::size_t cClassDeclaration::FindSameSignature(const cMessageDeclaration& message) const {
    if (const tOverloads* overloads = m_overloads.Find(message.GetName())) {
        for (std::size_t i = 0; i < overloads->ownCount; ++i) {
            if (message.IsSameSignature(*overloads->visible[i])) return i + 1;
        }
    }
    return 0;
}

tErrorID cClassDeclaration::GetMethodStatus(std::u16string_view name) const {
    const bool inherited = m_parent && m_parent->GetOverloadCount(name) != 0;
    if (HasOwnMessage(name)) return inherited ? errors::MethodOverridden : errors::MethodNotInherited;
    return inherited ? errors::MethodInherited : errors::MethodNotDefined;
}

}  // namespace gelvan
