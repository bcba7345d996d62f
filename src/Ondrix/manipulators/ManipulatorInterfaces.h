#pragma once

#include <Ondrix/SceneMessages.h>
#include <platform/Unknown.h>

// What the mouse tools offer and are offered. Flags are MK flags. Points are in client coordinates, except those that
// reach the ruler manipulator, which are in window coordinates.

inline constexpr IID IID_IManipulator = MakeGuid("{540D2159-0A55-43CE-9DE6-9E70D6C84487}");
inline constexpr IID IID_ITrackingSink = MakeGuid("{BF48AD37-F4D3-42F2-A0E5-6F26BF4E350B}");
inline constexpr IID IID_IModeManager = MakeGuid("{429469DE-048E-4DBA-BD4B-BEA470F3B728}");

// The manipulator manager's service id, and the two services that it provides in turn.
inline constexpr IID IID_IManipulatorMgr = MakeGuid("{C8FE9DF7-85FE-4EF4-8772-73F8562D3A65}");
inline constexpr GUID SID_SSceneAreaManipulator = MakeGuid("{EB66FCF3-74CC-43D0-85C4-0BC6BFEDCD05}");
inline constexpr GUID SID_SGuideManipulator = MakeGuid("{312FAD7B-2205-4B2B-8DE3-5FBBFE26E7FB}");

// One gesture. An operation that answers true has taken the event; a press returns when its gesture is over.
struct IManipulator : IUnknown {
    static constexpr const IID& kId = IID_IManipulator;

    virtual void OnMouseMove(UINT flags, POINT point) = 0;
    virtual bool OnLButtonDown(UINT flags, POINT point) = 0;
    virtual bool OnLButtonUp(UINT flags, POINT point) = 0;
    virtual bool OnRButtonDown(UINT flags, POINT point) = 0;
    virtual bool OnRButtonUp(UINT flags, POINT point) = 0;
    virtual bool OnLButtonDblClk(UINT flags, POINT point) = 0;
    virtual bool OnRButtonDblClk(UINT flags, POINT point) = 0;
    virtual bool SetCursor(UINT flags, POINT point) = 0;
    virtual void OnTimer(UINT id) = 0;
};

// One of the operations above that a manipulator may take.
using MouseHandler = bool (IManipulator::*)(UINT flags, POINT point);

// Follows a drag, which closes with exactly one end or abort call, for the button that started it.
struct ITrackingSink : IUnknown {
    static constexpr const IID& kId = IID_ITrackingSink;

    virtual void OnMouseMoveTracking(UINT flags, POINT point) = 0;
    virtual void OnEndLeftTracking() = 0;
    virtual void OnAbortLeftTracking() = 0;
    virtual void OnEndRightTracking() = 0;
    virtual void OnAbortRightTracking() = 0;
    virtual void OnKeyDownTracking(UINT key, UINT repeatCount, UINT keyFlags) = 0;
    virtual void OnKeyUpTracking(UINT key, UINT repeatCount, UINT keyFlags) = 0;
};

// The editing mode, which a held key may override. Fires IModeChangeSink.
struct IModeManager : IUnknown {
    static constexpr const IID& kId = IID_IModeManager;

    virtual eSceneMode GetMode() const = 0;
    // Freezes the mode for a gesture; false when another gesture has done so. See CModeLock.
    virtual bool Lock() = 0;
    // The mode then follows the keys that are held.
    virtual void Unlock() = 0;
    // These answer whether the mode changed.
    virtual bool OnKeyDown(UINT key) = 0;
    virtual bool OnKeyUp(UINT key) = 0;
};

// Holds the mode manager's lock for a scope, if it is to be had.
class [[nodiscard]] CModeLock : platform::NonCopyable {
public:
    explicit CModeLock(IModeManager& modes) : m_modes(modes.Lock() ? &modes : nullptr) {}
    ~CModeLock() { Unlock(); }

    explicit operator bool() const { return m_modes != nullptr; }

    void Unlock() {
        if (m_modes) std::exchange(m_modes, nullptr)->Unlock();
    }

private:
    IModeManager* m_modes;
};
