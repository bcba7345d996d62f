#include "EditorScene/ChangeRecords.h"

#include <Mordane/ErrorLog.h>

#include <algorithm>

void tHSTHeader::Toggle() {
    BeginToggle();
    if (m_undone) {
        m_markup.Redo();
    } else {
        m_markup.Undo();
    }
    m_undone = !m_undone;
}

tHSTSceneObject::~tHSTSceneObject() {
    if (GetKeptObject()) m_objects.Free(m_object);
}

ObjectHandle tHSTSceneObject::GetKeptObject() const {
    return IsUndone() == (GetKind() == Kind::AddObject) ? m_object : ObjectHandle{};
}

void tHSTSceneObject::BeginToggle() {
    if (GetKeptObject()) {
        m_objects.Insert(m_object);
    } else {
        m_objects.Remove(m_object);
    }
}

void tHSTAttribute::BeginToggle() {
    std::swap(m_objects.GetListed(m_object).values[m_id], m_otherValue);
}

void tHSTRemoveEventFromObject::BeginToggle() {
    if (!IsUndone()) return;
    for (const char* step : {"Beginning of Redo", "Before Remove ActionNode", "pHistory", "Before No More Actions"}) {
        WmxTrace(__LINE__, __FILE__, step);
    }
    if (m_removesEvent) WmxTrace(__LINE__, __FILE__, "Redo before _RemoveEvent");
}

ChangeRecord CChangeRecords::Apply(std::unique_ptr<tHSTHeader> record) {
    const ChangeRecord handle{NewHandleId()};
    m_entries.emplace(handle, tEntry{std::move(record), m_newestStructural});
    try {
        Redo(handle);
    } catch (...) {
        m_entries.erase(handle);
        throw;
    }
    return handle;
}

void CChangeRecords::SetUndone(ChangeRecord record, bool undone) {
    if (!record) return;
    const auto found = m_entries.find(record);
    if (found == m_entries.end()) WmxThrow(E_INVALIDARG);
    const tEntry& entry = found->second;
    if (entry.record->IsUndone() == undone) return;

    const bool isStructural = entry.record->IsStructural();
    if (isStructural && m_newestStructural != (undone ? record : entry.predecessor)) WmxThrow(E_UNEXPECTED);
    entry.record->Toggle();
    ++m_revision;
    if (isStructural) m_newestStructural = undone ? entry.predecessor : record;
}

void CChangeRecords::Delete(ChangeRecord record) {
    if (record && m_entries.erase(record) == 0) WmxThrow(E_INVALIDARG);
}

void CChangeRecords::DeleteKeeperOf(ObjectHandle object) {
    const auto keeper = std::find_if(m_entries.begin(), m_entries.end(),
                                     [&](const auto& entry) { return entry.second.record->GetKeptObject() == object; });
    if (!object || keeper == m_entries.end()) WmxThrow(E_INVALIDARG);
    m_entries.erase(keeper);
}
