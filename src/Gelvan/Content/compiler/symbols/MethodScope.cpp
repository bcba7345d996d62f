#include "compiler/symbols/MethodScope.h"

namespace gelvan {

bool cMethodScope::AddParameter(tInterfacePtr<cMemberDeclaration> parameter) {
    if (HasParameter(parameter->GetName())) return false;
    m_message.AddParameter(std::move(parameter));
    return true;
}

std::optional<tVariable> cMethodScope::FindParameter(std::u16string_view name) const {
    // There are few, and never more than the stream can number.
    std::uint32_t index = 0;
    for (const auto& parameter : m_message.GetParameters()) {
        ++index;
        if (parameter->GetName() == name) return tVariable{tVariable::Kind::Parameter, index, parameter.Get()};
    }
    return std::nullopt;
}

std::optional<tVariable> cMethodScope::AddLocal(std::u16string_view name, Type type, std::u16string_view className,
                                                bool isArray) {
    auto local = MakeObject<cMemberDeclaration12>();
    local->SetName(name);
    local->SetType(type);
    local->SetClassName(className);
    local->SetArray(isArray);

    const tVariable variable{tVariable::Kind::Local, GetNextIndex(), local.Get()};
    if (!m_locals.Insert(local->GetName(), variable).second) return std::nullopt;
    m_localRecords.push_back(std::move(local));
    ++m_localCount;
    return variable;
}

std::optional<tVariable> cMethodScope::FindLocal(std::u16string_view name) const {
    const tVariable* local = m_locals.Find(name);
    return local ? std::optional(*local) : std::nullopt;
}

void cMethodScope::ForgetLocalNames() {
    m_locals = {};
    m_localRecords = decltype(m_localRecords)();
}

}  // namespace gelvan
