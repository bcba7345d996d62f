#include "compiler/symbols/ClassLibrary.h"

#include <platform/Text.h>

#include <algorithm>

#include "compiler/symbols/Scope.h"
#include "framework/objects/Services.h"

namespace gelvan {
namespace {

constexpr std::size_t kItemKindCount = static_cast<std::size_t>(ItemKind::View) + 1;
// The ids below are the player's.
constexpr ItemId kFirstDeclaredId = 1024;
constexpr ItemId kHighIdBase = 0x3FFFF000;

constexpr cWStringView kReservedWords[] = {
    u"if",   u"else", u"for",  u"do",    u"while",  u"switch", u"case",   u"true",    u"false",        u"super",
    u"null", u"this", u"bool", u"float", u"handle", u"long",   u"string", u"variant", u"messageHandle"};

constexpr ItemId FirstIdOf(ItemKind kind) {
    return kind == ItemKind::View ? 1 : kFirstDeclaredId;
}

struct tItems {
    auto& operator[](ItemKind kind) { return tables[static_cast<std::size_t>(kind)]; }

    std::array<TList<tInterfacePtr<cItemDeclaration>>, kItemKindCount> tables;
    TNameMap<const cMessageDeclaration*> messagesBySignature;
};

struct tContents {
    TMap<cWString, tInterfacePtr<cScope>> scopes;
    tItems items;
};

}  // namespace

struct cClassLibrary::tState {
    tContents current;
    std::optional<tContents> saved;
    std::uint32_t key = 0;
    ItemId idBase = 0;
};

cClassLibrary::cClassLibrary()
    : tVersionInfo(Markup::V11), m_builtins(cBuiltinTables::For(Markup::V11)), m_state(std::make_shared<tState>()) {}

cClassLibrary::cClassLibrary(const cClassLibrary& inner, Markup markup)
    : tVersionInfo(markup), m_builtins(cBuiltinTables::For(markup)), m_state(inner.m_state) {}

cClassLibrary::~cClassLibrary() = default;

cClassLibraryProxy::cClassLibraryProxy() : cClassLibrary(GetService<cClassLibrary>(), Markup::V12) {}

tErrorID cClassLibrary::DeclareScope(cWStringView name) {
    if (HasScope(name)) return errors::SymbolAlreadyDefined;
    auto scope = CreateInstance<cScope>();
    scope->SetName(name);
    return m_state->current.scopes.Insert(cWString(name), std::move(scope));
}

tErrorID cClassLibrary::RemoveScope(cWStringView name) {
    auto& scopes = m_state->current.scopes;
    const auto found = scopes.find(name);
    if (found == scopes.end()) return errors::UnknownSymbol;
    found->second->Clear();
    scopes.erase(found);
    return errors::NoError;
}

cScope* cClassLibrary::FindScope(cWStringView name) const {
    const auto* scope = m_state->current.scopes.Lookup(name);
    return scope ? scope->Get() : nullptr;
}

const cMessageDeclaration* cClassLibrary::GetBuiltinOverload(cWStringView name, std::size_t index) const {
    const OverloadList overloads = m_builtins.GetBaseOverloads(name);
    return index >= 1 && index <= overloads.size() ? overloads[index - 1] : nullptr;
}

std::size_t cClassLibrary::CountBuiltinOverloads(cWStringView name, bool baseObjectOnly) const {
    return (baseObjectOnly ? m_builtins.GetBaseOverloads(name) : m_builtins.GetOverloads(name)).size();
}

const cMessageDeclaration* cClassLibrary::FindMessage(cWStringView name, ParameterList parameters) const {
    const cWString signature = MakeSignature(name, parameters);
    if (const cMessageDeclaration* builtin = m_builtins.FindMessage(signature)) return builtin;
    const auto* declared = Lookup(m_state->current.items.messagesBySignature, signature);
    return declared ? *declared : nullptr;
}

ItemId cClassLibrary::AddItem(ItemKind kind, cItemDeclaration& item) {
    tItems& items = m_state->current.items;
    if (kind == ItemKind::Message) {
        const auto& message = dynamic_cast<const cMessageDeclaration&>(item);
        items.messagesBySignature.emplace(message.GetSignature(), &message);
    }
    const tHandle handle = items[kind].Add(tInterfacePtr(&item));
    item.SetId(m_state->idBase + FirstIdOf(kind) + handle - 1);
    return item.GetId();
}

tHandle cClassLibrary::HandleOf(ItemKind kind, ItemId id) const {
    const ItemId first = m_state->idBase + FirstIdOf(kind);
    return id < first ? kNoHandle : id - first + 1;
}

void cClassLibrary::RemoveItem(ItemKind kind, ItemId id) {
    tItems& items = m_state->current.items;
    const auto item = items[kind].Remove(HandleOf(kind, id));
    if (item && kind == ItemKind::Message) {
        std::erase_if(items.messagesBySignature, [&](const auto& entry) { return entry.second == item->Get(); });
    }
}

cItemDeclaration* cClassLibrary::GetItem(ItemKind kind, ItemId id) const {
    const auto* item = m_state->current.items[kind].Get(HandleOf(kind, id));
    return item ? item->Get() : nullptr;
}

void cClassLibrary::SetHighIdBase(bool high) {
    m_state->idBase = high ? kHighIdBase : 0;
}

bool cClassLibrary::HasHighIdBase() const {
    return m_state->idBase != 0;
}

tNameCheck cClassLibrary::CheckNameForm(cWStringView name) {
    if (name.empty()) return {errors::EmptyName};
    if (platform::IsDigit(name.front())) return {errors::InvalidName, name.front()};
    for (const char16_t c : name) {
        if (!platform::IsLetter(c) && !platform::IsDigit(c) && c != u'_') return {errors::InvalidName, c};
    }
    const bool reserved = std::ranges::find(kReservedWords, name) != std::end(kReservedWords);
    return {reserved ? errors::ReservedKeyword : errors::NoError};
}

tNameCheck cClassLibrary::CheckDeclaredName(cWStringView name) const {
    return FindConstant(name) ? tNameCheck{errors::ReservedKeyword} : CheckNameForm(name);
}

bool cClassLibrary::IsOverridableName(cWStringView name) {
    return name != u"OnCreate" && name != u"OnDestroy" && name != u"super";
}

tResult<std::uint32_t> cClassLibrary::BeginChanges(bool copyContents) {
    if (!IsIdle()) return errors::ContentAlreadyLocked;
    m_state->saved = std::exchange(m_state->current, {});
    if (copyContents) m_state->current.items = m_state->saved->items;
    if (++m_state->key == 0) m_state->key = 1;
    return m_state->key;
}

tErrorID cClassLibrary::EndChanges(std::uint32_t key, bool commit) {
    if (IsIdle()) return errors::ContentAlreadyLocked;
    if (key != m_state->key) return errors::InvalidContentAccessKey;
    if (!commit) SwapToSaved();
    m_state->saved.reset();
    return errors::NoError;
}

void cClassLibrary::SwapToSaved() {
    if (!IsIdle()) std::swap(m_state->current, *m_state->saved);
}

void cClassLibrary::ResetContents() {
    for (const auto& [name, scope] : m_state->current.scopes) scope->Clear();
    m_state->current = {};
}

bool cClassLibrary::IsIdle() const {
    return !m_state->saved;
}

}  // namespace gelvan
