#pragma once

#include <vector>

#include "manipulators/Manipulator.h"

// Owns the mouse tools, enables those of the editing mode, and offers them events in a fixed order. It provides the
// scene-area and the guide manipulator as services, and fires IRedrawSink when the mode has changed.
class CManipulatorMgr final : public TImplements<CSceneObjectBase, ISceneRedraw, IServiceProvider, IModeChangeSink> {
public:
    CManipulatorMgr();

    // The client area: a move reaches every enabled tool, any other event only those up to the one that takes it.
    void OnMouseMove(UINT flags, POINT point);
    void Offer(MouseHandler handler, UINT flags, POINT point);
    void SetCursor(UINT flags, POINT point) { Offer(&IManipulator::SetCursor, flags, point); }

    // The rest of the window is the ruler manipulator's alone.
    void OnNcMouseMove(UINT flags, POINT point) { Ruler().OnMouseMove(flags, point); }
    void OfferNc(MouseHandler handler, UINT flags, POINT point) { (Ruler().*handler)(flags, point); }
    void SetNcCursor(UINT flags, POINT point) { OfferNc(&IManipulator::SetCursor, flags, point); }

    // Reaches every tool, enabled or not.
    void OnTimer(UINT id);

    void Draw(engine::IBitmap& target, platform::Dc& dc) override;
    HRESULT QueryService(const GUID& service, const IID& iid, void** out) override;
    void NotifyModeChange(eSceneMode mode) override;
    void Close(IUnknown* source) override { Disconnect(source); }

private:
    using ModeSet = unsigned;

    struct tSlot {
        TComPtr<CManipulator> manipulator;
        ModeSet modes;
        const GUID* service = nullptr;
    };

    void OnSiteChanged() override;
    void OnSiteRemoving() noexcept override;

    IManipulator& Ruler() const { return *m_slots.front().manipulator; }
    bool IsEnabled(const tSlot& slot) const { return (slot.modes & m_mode) != 0; }

    std::vector<tSlot> m_slots;
    ModeSet m_mode;  // a set of one
    CCnxRedraw m_redraw{*this};
};
