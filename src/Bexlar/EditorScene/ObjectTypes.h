#pragma once

#include <Bexlar/SceneExports.h>
#include <Mordane/Exception.h>

#include <span>
#include <string_view>
#include <vector>

// Everything that tells one object type from another. The rows are the very records that callers get copies of.
struct tObjTemplate {
    ObjectType type;
    std::u16string_view element;
    std::string_view addTrace;
    // Written even with its default value, as the name always is.
    AttributeId requiredAttribute;
    std::vector<tDefaultAttribute> attributes;
    std::vector<tEventExport> events;
    std::vector<tActionExport> actions;

    bool IsRequired(AttributeId id) const { return id == kNameAttribute || id == requiredAttribute; }

    // Null when there is no such row.
    const tDefaultAttribute* FindAttribute(std::string_view name) const;
    const tEventExport* FindEvent(std::string_view name) const;
};

// In the order of their type numbers.
const std::vector<tObjTemplate>& GetObjectTemplates();

// The methods of the global objects.
const std::vector<tActionExport>& GetSceneActions();
bool OwnsSceneActions(std::string_view object);

// By name or by label; null when there is none.
const tActionExport* FindAction(std::span<const tActionExport> actions, std::string_view name);

// Row `index` of a table; beyond its end raises E_INVALIDARG.
template <class Table>
auto& RowAt(Table& table, std::size_t index) {
    if (index >= table.size()) WmxThrow(E_INVALIDARG);
    return table[index];
}

// The outcome of a search that must succeed.
template <class Row>
Row& Required(Row* row, HRESULT errorIfMissing) {
    if (!row) WmxThrow(errorIfMissing);
    return *row;
}

inline const tObjTemplate& GetObjectTemplate(ObjectType type) {
    return RowAt(GetObjectTemplates(), static_cast<std::size_t>(type));
}
