#include "EditorScene/SceneObjects.h"

#include <Bexlar/SceneErrors.h>

#include <atomic>

std::uintptr_t NewHandleId() {
    static std::atomic<std::uintptr_t> last;
    return ++last;
}

tSceneObject::tSceneObject(const tObjTemplate& objectTemplate, tZEMLBuffer& element)
    : type(objectTemplate), node(element) {
    values.reserve(type.attributes.size());
    for (const tDefaultAttribute& attribute : type.attributes) values.push_back(attribute.defaultValue);
}

ObjectHandle CSceneObjects::Adopt(tSceneObject object) {
    const auto position = m_unlisted.insert(m_unlisted.end(), std::move(object));
    m_entries.emplace(position->handle, tEntry{position});
    return position->handle;
}

void CSceneObjects::Insert(ObjectHandle object) {
    const tObjTemplate& type = Get(object).type;
    const bool isBackground = type.type == ObjectType::Background;
    if (isBackground && GetBackground()) WmxThrow(SceneError::TooManyTags, type.element);

    tEntry& entry = m_entries.at(object);
    auto place = entry.successor ? GetListedPosition(entry.successor) : m_listed.end();
    if (isBackground) place = m_listed.begin();
    m_listed.splice(place, m_unlisted, entry.position);
    entry.isListed = true;
}

void CSceneObjects::Remove(ObjectHandle object) {
    const ObjectHandle successor = GetNext(object);
    tEntry& entry = m_entries.at(object);
    m_unlisted.splice(m_unlisted.end(), m_listed, entry.position);
    entry.isListed = false;
    entry.successor = successor;
}

void CSceneObjects::Free(ObjectHandle object) noexcept {
    const auto entry = m_entries.find(object);
    m_unlisted.erase(entry->second.position);
    m_entries.erase(entry);
}

bool CSceneObjects::IsListed(ObjectHandle object) const {
    const auto entry = m_entries.find(object);
    return entry != m_entries.end() && entry->second.isListed;
}

const CSceneObjects::tEntry& CSceneObjects::GetEntry(ObjectHandle object) const {
    const auto entry = m_entries.find(object);
    if (entry == m_entries.end()) WmxThrow(E_INVALIDARG);
    return entry->second;
}

CSceneObjects::List::iterator CSceneObjects::GetListedPosition(ObjectHandle object) const {
    const tEntry& entry = GetEntry(object);
    if (!entry.isListed) WmxThrow(E_INVALIDARG);
    return entry.position;
}

ObjectHandle CSceneObjects::HandleAt(List::const_iterator position) const {
    return position == m_listed.end() ? ObjectHandle{} : position->handle;
}

ObjectHandle CSceneObjects::GetNext(ObjectHandle object) const {
    return HandleAt(std::next(GetListedPosition(object)));
}

ObjectHandle CSceneObjects::GetPrevious(ObjectHandle object) const {
    const auto position = GetListedPosition(object);
    return position == m_listed.begin() ? ObjectHandle{} : std::prev(position)->handle;
}

ObjectHandle CSceneObjects::GetBackground() const {
    return !m_listed.empty() && m_listed.front().type.type == ObjectType::Background ? GetFirst() : ObjectHandle{};
}

const tSceneObject* CSceneObjects::Find(std::string_view name) const {
    const CVariant wanted = CVariant::String(name);
    for (const tSceneObject& object : m_listed) {
        if (object.values[kNameAttribute] == wanted) return &object;
    }
    return nullptr;
}
