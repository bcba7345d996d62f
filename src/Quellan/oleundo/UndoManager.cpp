#include <Mordane/ComFactory.h>
#include <Mordane/Exception.h>

#include "oleundo/EnumOleUndoUnits.h"

namespace {

// Not connected to any document's history. It takes no units, so both its stacks stay empty.
class CUndoManager final : public TImplements<CComBase, IOleUndoManager> {
public:
    HRESULT Open(IOleParentUndoUnit* parent) override {
        return Guarded(IID_IOleUndoManager, [&] {
            if (!parent) WmxThrow(E_POINTER);
            const TComPtr<IOleParentUndoUnit> outer = m_openParents.empty() ? nullptr : m_openParents.back();
            m_openParents.emplace_back(parent);
            if (outer) Check(outer->Open(parent));
        });
    }

    HRESULT Close(IOleParentUndoUnit*, bool) override { return E_NOTIMPL; }
    HRESULT Add(IOleUndoUnit*) override { return E_NOTIMPL; }
    HRESULT GetOpenParentState(DWORD&) override { return E_NOTIMPL; }
    HRESULT DiscardFrom(IOleUndoUnit*) override { return E_NOTIMPL; }
    HRESULT UndoTo(IOleUndoUnit*) override { return E_NOTIMPL; }
    HRESULT RedoTo(IOleUndoUnit*) override { return E_NOTIMPL; }
    HRESULT EnumUndoable(IEnumOleUndoUnits** out) override { return Enumerate(m_undoStack, out); }
    HRESULT EnumRedoable(IEnumOleUndoUnits** out) override { return Enumerate(m_redoStack, out); }
    HRESULT GetLastUndoDescription(BSTR&) override { return E_NOTIMPL; }
    HRESULT GetLastRedoDescription(BSTR&) override { return E_NOTIMPL; }

    HRESULT Enable(bool enable) override {
        m_enabled = enable;
        return S_OK;
    }

    void DiscardRedoStack() { m_redoStack.clear(); }

private:
    HRESULT Enumerate(const UndoStack& stack, IEnumOleUndoUnits** out) const {
        return Guarded(IID_IOleUndoManager, [&] {
            if (out) *out = nullptr;
            if (!m_enabled) WmxThrow(E_UNEXPECTED);
            if (!out) WmxThrow(E_POINTER);
            *out = MakeObject<CEnumOleUndoUnits>(stack).Detach();
        });
    }

    UndoStack m_undoStack;
    UndoStack m_redoStack;
    std::vector<TComPtr<IOleParentUndoUnit>> m_openParents;  // innermost last
    bool m_enabled = true;
};

CComFactory g_factory(CLSID_UndoManager, CComFactory::Create<CUndoManager>, "corvath.undomanger",
                      "corvath.undomanger.1", "corvath undo manager component");

}  // namespace
