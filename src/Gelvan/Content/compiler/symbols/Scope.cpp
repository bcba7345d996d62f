#include "compiler/symbols/Scope.h"

#include "framework/objects/Services.h"
#include "xml/catalogs/ObjectCatalogs.h"

namespace gelvan {
namespace {

template <class Item>
Item* FindIn(const TNameIndex<tInterfacePtr<cItemDeclaration>>& table, cWStringView name) {
    const auto* item = table.Find(name);
    return item ? static_cast<Item*>(item->Get()) : nullptr;
}

}  // namespace

cScope::cScope()
    : m_selector(CreateInstance<cVersionSelector>()),
      m_library(&cCompilerObjectCatalog::GetClassLibrary()),
      m_listenerHandle(m_selector->AddListener(*this)) {}

cScope::~cScope() {
    m_selector->RemoveListener(m_listenerHandle);
}

void cScope::VersionChanged(Markup) {
    m_library = &cCompilerObjectCatalog::GetClassLibrary();
}

tErrorID cScope::Add(ItemKind kind, Table& table, cItemDeclaration& item) {
    if (!table.Insert(item.GetName(), tInterfacePtr(&item)).second) return errors::KeyAlreadyExists;
    m_library->AddItem(kind, item);
    return errors::NoError;
}

void cScope::Remove(ItemKind kind, Table& table, const cItemDeclaration& item) {
    if (FindIn<cItemDeclaration>(table, item.GetName()) != &item) return;
    // A change set may have put other contents in the library's place.
    if (m_library->GetItem(kind, item.GetId()) == &item) m_library->RemoveItem(kind, item.GetId());
    table.Remove(item.GetName());
}

cClassDeclaration* cScope::FindClass(cWStringView name) const {
    auto* declared = FindIn<cClassDeclaration>(m_classes, name);
    return declared ? declared : m_library->FindBuiltinClass(name);
}

cObjectDeclaration* cScope::FindObject(cWStringView name) const {
    auto* declared = FindIn<cObjectDeclaration>(m_objects, name);
    return declared ? declared : m_library->FindBuiltinObject(name);
}

cViewDeclaration* cScope::FindView(cWStringView name) const {
    return FindIn<cViewDeclaration>(m_views, name);
}

cBitmapDeclaration* cScope::FindBitmap(cWStringView name) const {
    return FindIn<cBitmapDeclaration>(m_bitmaps, name);
}

void cScope::Clear() {
    for (Table* table : {&m_classes, &m_objects, &m_views, &m_bitmaps}) *table = {};
}

}  // namespace gelvan
