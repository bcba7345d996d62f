#include "compiler/symbols/MethodScope.h"

namespace gelvan {
namespace {

std::optional<tVariable> FindIn(const TNameMap<tVariable>& variables, std::u16string_view name) {
    const tVariable* variable = Lookup(variables, name);
    return variable ? std::optional(*variable) : std::nullopt;
}

}  // namespace

bool cMethodScope::AddParameter(tInterfacePtr<cMemberDeclaration> parameter) {
    const tVariable variable{tVariable::Kind::Parameter, GetNextIndex(), parameter.Get()};
    if (!m_parameters.emplace(parameter->GetName(), variable).second) return false;
    m_message.AddParameter(std::move(parameter));
    return true;
}

std::optional<tVariable> cMethodScope::FindParameter(std::u16string_view name) const {
    return FindIn(m_parameters, name);
}

std::optional<tVariable> cMethodScope::AddLocal(std::u16string_view name, Type type, std::u16string_view className,
                                                bool isArray) {
    auto local = MakeObject<cMemberDeclaration12>();
    local->SetName(name);
    local->SetType(type);
    local->SetClassName(className);
    local->SetArray(isArray);

    const tVariable variable{tVariable::Kind::Local, GetNextIndex(), local.Get()};
    if (!m_locals.emplace(name, variable).second) return std::nullopt;
    m_localRecords.push_back(std::move(local));
    return variable;
}

std::optional<tVariable> cMethodScope::FindLocal(std::u16string_view name) const {
    return FindIn(m_locals, name);
}

}  // namespace gelvan
