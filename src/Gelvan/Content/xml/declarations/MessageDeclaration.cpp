#include "xml/declarations/MessageDeclaration.h"

#include <algorithm>

#include "compiler/symbols/BuiltinRecords.h"

namespace gelvan {

std::u16string MakeSignature(std::u16string_view name, ParameterList parameters) {
    std::u16string signature(name);
    for (const auto& parameter : parameters) {
        signature += u'\0';  // which no name can hold
        signature += static_cast<char16_t>(u'A' + static_cast<int>(parameter->GetType()));
        signature += parameter->IsByReference() ? u'r' : u'v';
        signature += parameter->IsArray() ? u'a' : u's';
        if (parameter->GetType() == Type::Object) signature += parameter->GetClassName();
    }
    return signature;
}

const cMemberDeclaration* cMessageDeclaration::GetParameter(std::size_t index) const {
    return index < m_parameters.size() ? m_parameters[index].Get() : nullptr;
}

bool cMessageDeclaration::Matches(std::u16string_view name, ParameterList parameters) const {
    return name == GetName() && std::ranges::equal(m_parameters, parameters, [](const auto& own, const auto& other) {
               return own->IsSameAs(*other);
           });
}

bool cMessageDeclaration::IsExactVersion(const tVersionInfo& version) const {
    return m_versionMask == kAllVersions || m_versionMask == version.GetVersionMask();
}

std::u16string_view cMessageDeclaration::GetDeprecatedSince() const {
    return m_deprecationMask == builtin::kDeprecatedIn12 ? u"1.2" : u"";
}

void cMessageDeclaration::SetDefinition(tCodeBody* codeBody, cMethodScope* methodScope) {
    m_codeBody = codeBody;
    m_methodScope = methodScope;
}

}  // namespace gelvan
