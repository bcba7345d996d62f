#include "oleundo/EnumOleUndoUnits.h"

#include <Mordane/Exception.h>

#include <algorithm>

HRESULT CEnumOleUndoUnits::Next(std::span<TComPtr<IOleUndoUnit>> slots, DWORD* fetched) {
    std::fill(slots.begin(), slots.end(), nullptr);
    const bool found = !slots.empty() && m_position < m_units.size();
    if (found) slots.front() = m_units[m_position++];
    if (fetched) *fetched = found ? 1 : 0;
    return found && slots.size() == 1 ? S_OK : S_FALSE;
}

HRESULT CEnumOleUndoUnits::Skip(DWORD count) {
    const std::size_t wanted = m_position + count;
    m_position = std::min(wanted, m_units.size());
    return m_position == wanted ? S_OK : S_FALSE;
}

HRESULT CEnumOleUndoUnits::Reset() {
    m_position = 0;
    return S_OK;
}

HRESULT CEnumOleUndoUnits::Clone(IEnumOleUndoUnits** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return Guarded(IID_IEnumOleUndoUnits, [&] { *out = MakeObject<CEnumOleUndoUnits>(m_units, m_position).Detach(); });
}
