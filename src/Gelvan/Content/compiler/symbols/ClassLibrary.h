#pragma once

#include <memory>

#include "compiler/symbols/BuiltinTables.h"
#include "framework/values/Containers.h"
#include "framework/values/WString.h"

namespace gelvan {

class cScope;

// The kinds of declared item. Each kind is numbered apart.
enum class ItemKind { Class, Message, Object, Bitmap, View };

// The verdict on a name: NoError, EmptyName, ReservedKeyword, or InvalidName with the character at fault.
struct tNameCheck {
    tErrorID status;
    char16_t character = 0;
};

// Everything that the scripts of one compile may use: the player's built-ins of markup 1.1, and what the document
// declares. It gives the declared items the ids under which the stream knows them, and owns the documents' scopes.
// Like all of a compile it belongs to one thread.
class cClassLibrary : public cObject, public tVersionInfo {
public:
    static constexpr ClassId kClassId = ClassId::ClassLibrary;

    cClassLibrary();
    ~cClassLibrary() override;

    // SymbolAlreadyDefined when there is one of that name.
    tErrorID DeclareScope(cWStringView name);
    // UnknownSymbol when there is none.
    tErrorID RemoveScope(cWStringView name);
    cScope* FindScope(cWStringView name) const;
    bool HasScope(cWStringView name) const { return FindScope(name) != nullptr; }

    // Look-ups give null, or nothing, for what they do not know.
    cClassDeclaration* FindBuiltinClass(cWStringView name) const { return m_builtins.FindClass(name); }
    cObjectDeclaration* FindBuiltinObject(cWStringView name) const { return m_builtins.FindObject(name); }
    std::optional<std::uint32_t> FindConstant(cWStringView name) const { return m_builtins.FindConstant(name); }
    // One of the overloads that every object has, counted from 1.
    const cMessageDeclaration* GetBuiltinOverload(cWStringView name, std::size_t index) const;
    std::size_t CountBuiltinOverloads(cWStringView name, bool baseObjectOnly) const;

    // The message of that signature, of whichever class: a built-in one, else the first that was declared.
    const cMessageDeclaration* FindMessage(cWStringView name, ParameterList parameters = {}) const;
    const cMessageDeclaration* FindMessageByName(const cMessageDeclaration& message) const {
        return FindMessage(message.GetName(), message.GetParameters());
    }

    // Keeps the item and gives it the lowest free id of its kind: from 1024, or from 1 for a view.
    ItemId AddItem(ItemKind kind, cItemDeclaration& item);
    void RemoveItem(ItemKind kind, ItemId id);
    // Null for an id that no declared item has, such as a built-in one.
    cItemDeclaration* GetItem(ItemKind kind, ItemId id) const;

    // Moves the declared ids up to just below bit 30, out of the way of those of ordinary documents.
    void SetHighIdBase(bool high);
    bool HasHighIdBase() const;

    // Whether a document may give the name to something. The second form does not know the built-in constants.
    tNameCheck CheckDeclaredName(cWStringView name) const;
    static tNameCheck CheckNameForm(cWStringView name);
    // Whether messages of this name may have signatures other than the built-in one.
    static bool IsOverridableName(cWStringView name);

    // Sets the present contents aside and goes on with none, or with a copy of the items. Gives the key for EndChanges,
    // or ContentAlreadyLocked when a change set is open.
    tResult<std::uint32_t> BeginChanges(bool copyContents);
    // Drops the contents set aside, or without `commit` goes back to them. ContentAlreadyLocked when no change set is
    // open, InvalidContentAccessKey for another key.
    tErrorID EndChanges(std::uint32_t key, bool commit);
    // While a change set is open, both exchange the present contents with those set aside.
    void SwapToSaved();
    void SwapToCurrent() { SwapToSaved(); }
    void ResetContents();
    bool IsIdle() const;

protected:
    // Another view of what `inner` holds.
    cClassLibrary(const cClassLibrary& inner, Markup markup);

private:
    struct tState;

    tHandle HandleOf(ItemKind kind, ItemId id) const;

    const cBuiltinTables& m_builtins;
    std::shared_ptr<tState> m_state;
};

// The compile's class library as markup 1.2 sees it: the same declared items, and more built-ins.
class cClassLibraryProxy final : public cClassLibrary {
public:
    static constexpr ClassId kClassId = ClassId::ClassLibraryProxy;

    cClassLibraryProxy();
};

}  // namespace gelvan
