#pragma once

#include <optional>
#include <vector>

#include "compiler/symbols/BuiltinRecords.h"
#include "compiler/symbols/NameMap.h"
#include "xml/declarations/ObjectDeclaration.h"

namespace gelvan {

// The player's messages, classes, global objects and constants as declaration records, for one markup version.
// They are built once and never changed, so all compiles read them at once without a lock.
class cBuiltinTables {
public:
    static const cBuiltinTables& For(Markup markup);

    cBuiltinTables(const cBuiltinTables&) = delete;
    cBuiltinTables& operator=(const cBuiltinTables&) = delete;

    // The overloads of a name in all classes, and those of them that every object has.
    OverloadList GetOverloads(std::u16string_view name) const;
    OverloadList GetBaseOverloads(std::u16string_view name) const;

    // Null for what is not built in.
    const cMessageDeclaration* FindMessage(std::u16string_view signature) const;
    cClassDeclaration* FindClass(std::u16string_view name) const;
    cObjectDeclaration* FindObject(std::u16string_view name) const;
    std::optional<std::uint32_t> FindConstant(std::u16string_view name) const;

private:
    struct tOverloads {
        std::vector<const cMessageDeclaration*> all;  // those of every object come first
        std::size_t baseCount = 0;
    };

    explicit cBuiltinTables(Markup markup);

    void LoadMessages(builtin::Owner owner, cClassDeclaration* ownerClass, Markup markup);
    void LoadClass(const builtin::tClass& record, Markup markup);

    TNameMap<tInterfacePtr<cMessageDeclaration>> m_messagesBySignature;
    TNameMap<tOverloads> m_overloads;
    TNameMap<tInterfacePtr<cClassDeclaration>> m_classes;
    TNameMap<tInterfacePtr<cObjectDeclaration>> m_objects;
    TNameMap<std::uint32_t> m_constants;
};

}  // namespace gelvan
