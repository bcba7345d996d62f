#pragma once

#include <optional>
#include <vector>

#include "compiler/symbols/NameIndex.h"
#include "compiler/symbols/Variable.h"
#include "xml/declarations/MessageDeclaration.h"

namespace gelvan {

// The variables of one declared message: its parameters, and the locals that its script declares while it is compiled.
// It belongs to the MESSAGE element, which also reports when there are more of them than the stream can number.
class cMethodScope {
public:
    explicit cMethodScope(cMessageDeclaration& message) : m_message(message) {}

    const cMessageDeclaration& GetDeclaration() const { return m_message; }
    const std::u16string& GetName() const { return m_message.GetName(); }

    // Also adds it to the message's record. False when the name is taken. All parameters come before the first local.
    [[nodiscard]] bool AddParameter(tInterfacePtr<cMemberDeclaration> parameter);
    std::optional<tVariable> FindParameter(std::u16string_view name) const;
    bool HasParameter(std::u16string_view name) const { return FindParameter(name).has_value(); }

    // Nothing when a local has the name already. `className` goes with Type::Object.
    std::optional<tVariable> AddLocal(std::u16string_view name, Type type, std::u16string_view className = {},
                                      bool isArray = false);
    std::optional<tVariable> FindLocal(std::u16string_view name) const;
    std::size_t GetLocalCount() const { return m_localCount; }
    // Once the script is compiled only the number of the locals matters; this frees their names and records.
    void ForgetLocalNames();

    // Parameters and locals.
    std::size_t GetVariableCount() const { return m_message.GetParameterCount() + GetLocalCount(); }

private:
    std::uint32_t GetNextIndex() const { return static_cast<std::uint32_t>(GetVariableCount() + 1); }

    cMessageDeclaration& m_message;
    TNameIndex<tVariable> m_locals;
    std::vector<tInterfacePtr<cMemberDeclaration>> m_localRecords;
    std::size_t m_localCount = 0;
};

}  // namespace gelvan
