// The general-purpose undo interfaces, offered to outside clients. Scene documents use IHistory instead.
#pragma once

#include <platform/Interfaces.h>
#include <platform/Variant.h>

inline constexpr CLSID CLSID_UndoManager = MakeGuid("{328B670C-6948-453D-8806-80F9C25D9B07}");
inline constexpr IID IID_IOleUndoManager = MakeGuid("{D001F200-EF97-11CE-9BC9-00AA00608E01}");
inline constexpr IID IID_IOleUndoUnit = MakeGuid("{894AD3B0-EF97-11CE-9BC9-00AA00608E01}");
inline constexpr IID IID_IOleParentUndoUnit = MakeGuid("{A1FAF330-EF97-11CE-9BC9-00AA00608E01}");
inline constexpr IID IID_IEnumOleUndoUnits = MakeGuid("{B3E7C340-EF97-11CE-9BC9-00AA00608E01}");

struct IOleUndoManager;

struct IOleUndoUnit : IUnknown {
    static constexpr const IID& kId = IID_IOleUndoUnit;

    virtual HRESULT Do(IOleUndoManager* manager) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetUnitType(CLSID& clsid, LONG& type) = 0;
    virtual HRESULT OnNextAdd() = 0;
};

// A unit that collects others while it is open.
struct IOleParentUndoUnit : IOleUndoUnit {
    static constexpr const IID& kId = IID_IOleParentUndoUnit;
    using Extends = IOleUndoUnit;

    virtual HRESULT Open(IOleParentUndoUnit* parent) = 0;
    virtual HRESULT Close(IOleParentUndoUnit* parent, bool commit) = 0;
    virtual HRESULT Add(IOleUndoUnit* unit) = 0;
    virtual HRESULT FindUnit(IOleUndoUnit* unit) = 0;
    virtual HRESULT GetParentState(DWORD& state) = 0;
};

using IEnumOleUndoUnits = TEnumerator<TComPtr<IOleUndoUnit>, IID_IEnumOleUndoUnits>;

// Our manager implements `Open`, `Enable` and the two enumerations; the rest is E_NOTIMPL.
struct IOleUndoManager : IUnknown {
    static constexpr const IID& kId = IID_IOleUndoManager;

    virtual HRESULT Open(IOleParentUndoUnit* parent) = 0;
    virtual HRESULT Close(IOleParentUndoUnit* parent, bool commit) = 0;
    virtual HRESULT Add(IOleUndoUnit* unit) = 0;
    virtual HRESULT GetOpenParentState(DWORD& state) = 0;
    virtual HRESULT DiscardFrom(IOleUndoUnit* unit) = 0;
    virtual HRESULT UndoTo(IOleUndoUnit* unit) = 0;
    virtual HRESULT RedoTo(IOleUndoUnit* unit) = 0;
    virtual HRESULT EnumUndoable(IEnumOleUndoUnits** out) = 0;
    virtual HRESULT EnumRedoable(IEnumOleUndoUnits** out) = 0;
    virtual HRESULT GetLastUndoDescription(BSTR& description) = 0;
    virtual HRESULT GetLastRedoDescription(BSTR& description) = 0;
    virtual HRESULT Enable(bool enable) = 0;
};
