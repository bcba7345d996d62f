#pragma once

#include <platform/Window.h>

#include "manipulators/ManipulatorInterfaces.h"

enum class MouseButton : UINT { Left = MK_LBUTTON, Right = MK_RBUTTON };

// A loop that holds the mouse capture and takes a window's messages itself until a gesture is over. It lives on the
// stack of the press that starts it.
class CTracker {
public:
    virtual ~CTracker() = default;

protected:
    // Returns at once, after OnFinish, when another window holds the capture.
    void Track(HWND window);

    // Each of these answers true to end the loop. It also ends when the capture is lost or no button is held any more.
    virtual bool OnMouseMove(UINT flags, POINT point) = 0;
    virtual bool OnButtonDown(UINT flags, MouseButton button) = 0;
    virtual bool OnButtonUp() = 0;
    virtual bool OnEnter() { return true; }
    virtual bool OnEscape() { return true; }
    virtual bool OnDefaultKeyboardMsg(const platform::MSG& message) { return OnDefaultMsg(message); }

    // Called once, however the loop ended, before the capture is released.
    virtual void OnFinish() {}

private:
    void Loop(HWND window);
    bool Handle(const platform::MSG& message);
    bool OnKeyDown(const platform::MSG& message);
    static bool OnDefaultMsg(const platform::MSG& message);
};

// A drag. A release, Enter or a press of the other button completes it; any other ending aborts it.
class CSimpleTracker final : public CTracker {
public:
    CSimpleTracker(ITrackingSink& sink, MouseButton button) : m_sink(sink), m_button(button) {}

    using CTracker::Track;

private:
    bool OnMouseMove(UINT flags, POINT point) override;
    bool OnButtonDown(UINT flags, MouseButton button) override;
    bool OnButtonUp() override { return EndLoop(true); }
    bool OnEnter() override { return EndLoop(IsHeld(platform::GetModifierFlags())); }
    bool OnDefaultKeyboardMsg(const platform::MSG& message) override;
    void OnFinish() override;

    bool IsHeld(UINT flags) const { return (flags & static_cast<UINT>(m_button)) != 0; }
    bool EndLoop(bool completed);

    ITrackingSink& m_sink;
    MouseButton m_button;
    bool m_completed = false;
};

// Finds out what a press is the start of. The move that makes it a drag is used up.
class CClickOrDragTracker final : public CTracker {
public:
    enum class eType { Nothing, Click, Drag };

    explicit CClickOrDragTracker(POINT start) : m_start(start) {}

    eType Track(HWND window);

private:
    bool OnMouseMove(UINT flags, POINT point) override;
    bool OnButtonDown(UINT, MouseButton) override { return true; }
    bool OnButtonUp() override;

    POINT m_start;
    eType m_result = eType::Nothing;
};
