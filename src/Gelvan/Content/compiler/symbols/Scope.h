#pragma once

#include <platform/Types.h>

#include <map>
#include <memory>

#include "compiler/symbols/ClassLibrary.h"
#include "compiler/symbols/NameIndex.h"
#include "xml/VersionSelector.h"
#include "xml/declarations/ViewDeclaration.h"

namespace gelvan {

// The names that one document declares: four tables, so that a class, an object, a view and a bitmap may share a name.
// The class library owns the scope and numbers its items.
class cScope final : public cObject, private tVersionListener {
public:
    static constexpr ClassId kClassId = ClassId::Scope;

    cScope();
    ~cScope() override;

    const cWString& GetName() const { return m_name; }
    void SetName(cWStringView name) { m_name = name; }

    // Each gives the item its id, or fails with KeyAlreadyExists when its table has the name. The item must keep its
    // name for as long as it is declared.
    [[nodiscard]] tErrorID Declare(cClassDeclaration& item) { return Add(ItemKind::Class, m_classes, item); }
    [[nodiscard]] tErrorID Declare(cObjectDeclaration& item) { return Add(ItemKind::Object, m_objects, item); }
    [[nodiscard]] tErrorID Declare(cViewDeclaration& item) { return Add(ItemKind::View, m_views, item); }
    [[nodiscard]] tErrorID Declare(cBitmapDeclaration& item) { return Add(ItemKind::Bitmap, m_bitmaps, item); }

    // Each frees the item's name and id, and does nothing for an item that is not declared here.
    void Unregister(const cClassDeclaration& item) { Remove(ItemKind::Class, m_classes, item); }
    void Unregister(const cObjectDeclaration& item) { Remove(ItemKind::Object, m_objects, item); }
    void Unregister(const cViewDeclaration& item) { Remove(ItemKind::View, m_views, item); }
    void Unregister(const cBitmapDeclaration& item) { Remove(ItemKind::Bitmap, m_bitmaps, item); }

    // Null for an unknown name. The first two also know the built-ins of the markup version.
    cClassDeclaration* FindClass(cWStringView name) const;
    cObjectDeclaration* FindObject(cWStringView name) const;
    cViewDeclaration* FindView(cWStringView name) const;
    cBitmapDeclaration* FindBitmap(cWStringView name) const;

    // What the document declares, in the order of the names.
    std::vector<cClassDeclaration*> GetClasses() const { return Sorted<cClassDeclaration>(m_classes); }
    std::vector<cObjectDeclaration*> GetObjects() const { return Sorted<cObjectDeclaration>(m_objects); }
    std::vector<cViewDeclaration*> GetViews() const { return Sorted<cViewDeclaration>(m_views); }

    // Whether the document has had its one BACKGROUND.
    bool HasBackground() const { return m_hasBackground; }
    void SetHasBackground() { m_hasBackground = true; }

    // Counts the bytes of a picture that the document names, and gives the sum so far.
    std::uint64_t AddContentSize(std::uint64_t size) { return m_contentSize += size; }
    // The bytes of a picture as the document names it, read once however often it is named. Null until kept.
    std::shared_ptr<const platform::Bytes> FindContent(cWStringView name) const {
        const auto found = m_contents.find(name);
        return found != m_contents.end() ? found->second : nullptr;
    }
    void KeepContent(cWStringView name, std::shared_ptr<const platform::Bytes> content) {
        m_contents.emplace(name, std::move(content));
    }

    // Forgets all names.
    void Clear();

private:
    using Table = TNameIndex<tInterfacePtr<cItemDeclaration>>;

    void VersionChanged(Markup markup) override;
    tErrorID Add(ItemKind kind, Table& table, cItemDeclaration& item);
    void Remove(ItemKind kind, Table& table, const cItemDeclaration& item);

    template <class Item>
    static std::vector<Item*> Sorted(const Table& table) {
        std::vector<Item*> items;
        table.ForEachValue([&](const auto& item) { items.push_back(static_cast<Item*>(item.Get())); });
        std::ranges::sort(items, {}, &Item::GetName);
        return items;
    }

    cWString m_name;
    tInterfacePtr<cVersionSelector> m_selector;
    cClassLibrary* m_library;  // of the markup version, which the scope learns only after it was made
    tHandle m_listenerHandle;
    Table m_classes;
    Table m_objects;
    Table m_views;
    Table m_bitmaps;
    bool m_hasBackground = false;
    std::uint64_t m_contentSize = 0;
    std::map<cWString, std::shared_ptr<const platform::Bytes>, std::less<>> m_contents;
};

}  // namespace gelvan
