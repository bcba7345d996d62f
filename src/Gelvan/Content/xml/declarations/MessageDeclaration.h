#pragma once

#include <span>
#include <vector>

#include "compiler/symbols/Version.h"
#include "xml/declarations/MemberDeclaration.h"

namespace gelvan {

class cMethodScope;
class tCodeBody;

using ParameterList = std::span<const tInterfacePtr<cMemberDeclaration>>;

// A text that is equal for two messages exactly when they have one name and the same parameters.
// Without parameters it is the name.
std::u16string MakeSignature(std::u16string_view name, ParameterList parameters);

// The record of a message: a method or an event handler, built in or declared. Messages of one signature have one id,
// whatever their class.
class cMessageDeclaration final : public cItemDeclaration {
public:
    static constexpr ClassId kClassId = ClassId::MessageDeclaration;

    ParameterList GetParameters() const { return m_parameters; }
    std::size_t GetParameterCount() const { return m_parameters.size(); }
    // Counted from 0; null past the end.
    const cMemberDeclaration* GetParameter(std::size_t index) const;
    void AddParameter(tInterfacePtr<cMemberDeclaration> parameter) { m_parameters.push_back(std::move(parameter)); }

    std::u16string GetSignature() const { return MakeSignature(GetName(), m_parameters); }
    bool Matches(std::u16string_view name, ParameterList parameters) const;
    bool IsSameSignature(const cMessageDeclaration& other) const {
        return Matches(other.GetName(), other.m_parameters);
    }

    // The versions that brought the message.
    VersionMask GetVersionMask() const { return m_versionMask; }
    void SetVersionMask(VersionMask mask) { m_versionMask = mask; }
    bool IsExactVersion(const tVersionInfo& version) const;
    bool IsAvailableIn(const tVersionInfo& version) const { return IsAvailable(m_versionMask, version.GetMarkup()); }

    // The version bits in which the message is still current.
    VersionMask GetDeprecationMask() const { return m_deprecationMask; }
    void SetDeprecationMask(VersionMask mask) { m_deprecationMask = mask; }
    bool IsDeprecatedIn(Markup markup) const { return (static_cast<VersionMask>(markup) & ~m_deprecationMask) != 0; }
    // The version that the warning about a deprecated message names.
    std::u16string_view GetDeprecatedSince() const;

    // The script and the variables of a declared message. Both belong to its element. A built-in message has neither,
    // and one without CODE no script.
    tCodeBody* GetCodeBody() const { return m_codeBody; }
    cMethodScope* GetMethodScope() const { return m_methodScope; }
    void SetDefinition(tCodeBody* codeBody, cMethodScope* methodScope);

private:
    std::vector<tInterfacePtr<cMemberDeclaration>> m_parameters;
    VersionMask m_versionMask = kAllVersions;
    VersionMask m_deprecationMask = kAllVersions;
    tCodeBody* m_codeBody = nullptr;
    cMethodScope* m_methodScope = nullptr;
};

}  // namespace gelvan
