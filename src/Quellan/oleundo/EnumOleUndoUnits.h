#pragma once

#include <Mordane/ComBase.h>
#include <Quellan/OleUndo.h>

#include <vector>

using UndoStack = std::vector<TComPtr<IOleUndoUnit>>;  // top first

// Walks a copy of a stack, one unit for each `Next`.
class CEnumOleUndoUnits final : public TImplements<CComBase, IEnumOleUndoUnits> {
public:
    explicit CEnumOleUndoUnits(UndoStack units, std::size_t position = 0)
        : m_units(std::move(units)), m_position(position) {}

    HRESULT Next(std::span<TComPtr<IOleUndoUnit>> slots, DWORD* fetched) override;
    HRESULT Skip(DWORD count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumOleUndoUnits** out) override;

private:
    const UndoStack m_units;
    std::size_t m_position;
};
