// Bases for the units of the undo manager. A derived class gives the description.
#pragma once

#include <Mordane/ComBase.h>
#include <Mordane/Exception.h>
#include <Quellan/OleUndo.h>

template <class Interface>
class TUndoUnit : public TImplements<CComBase, Interface> {
public:
    // Only hands the unit to the manager, if there is one.
    HRESULT Do(IOleUndoManager* manager) override {
        return Guarded(Interface::kId, [&] {
            if (manager) Check(manager->Add(this));
        });
    }

    HRESULT GetDescription(BSTR* description) final {
        return Guarded(Interface::kId, [&] {
            if (!description) WmxThrow(E_POINTER);
            *description = GetDescriptionText();
        });
    }

    HRESULT GetUnitType(CLSID& clsid, LONG& type) override {
        clsid = {};
        type = 0;
        return S_OK;
    }

    HRESULT OnNextAdd() override { return S_OK; }

protected:
    virtual std::u16string GetDescriptionText() const = 0;
};

using CUndoUnit = TUndoUnit<IOleUndoUnit>;

class CParentUndoUnit : public TUndoUnit<IOleParentUndoUnit> {
public:
    HRESULT Open(IOleParentUndoUnit*) override { return E_NOTIMPL; }
    HRESULT Close(IOleParentUndoUnit*, bool) override { return E_NOTIMPL; }
    HRESULT Add(IOleUndoUnit*) override { return E_NOTIMPL; }
    HRESULT FindUnit(IOleUndoUnit*) override { return E_NOTIMPL; }
    HRESULT GetParentState(DWORD&) override { return E_NOTIMPL; }
};
