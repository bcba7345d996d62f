#pragma once

#include <platform/Geometry.h>
#include <platform/Types.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace platform {

enum class SysColor { Window, WindowText, Highlight, ButtonFace, ButtonShadow };

// How far the pointer may move, in pixels, before a press becomes a drag.
inline constexpr int kDragDistance = 4;

// What windows need of their surroundings: an event loop, a clock and a few measures. Qt's is used unless a test
// installs its own.
class CORVATH_API Desktop {
public:
    virtual ~Desktop() = default;

    // Lets input in, and blocks until something may have been queued. False: nothing more will come.
    virtual bool Pump() = 0;
    // Asks for a call of DispatchPending soon. Called from any thread.
    virtual void Wake() = 0;
    // Asks for a call of DispatchPending at that time, in place of the time asked for before.
    virtual void WakeAt(std::optional<std::chrono::milliseconds> time) = 0;
    virtual std::chrono::milliseconds Now() const = 0;

    virtual RECT WorkArea() const = 0;
    virtual int ScrollBarThickness() const = 0;
    virtual COLORREF Color(SysColor color) const = 0;
};

CORVATH_API Desktop& GetDesktop();
// The caller keeps `desktop` alive until it is replaced; null goes back to Qt's.
CORVATH_API void SetDesktop(Desktop* desktop);

inline COLORREF GetSysColor(SysColor color) {
    return GetDesktop().Color(color);
}

// Receives what a window procedure throws when it was called from Qt's event loop, which no exception may cross.
// Without a handler the exception is described on the standard error stream.
CORVATH_API void SetUnhandledExceptionHandler(std::function<void(std::exception_ptr)> handler);

}  // namespace platform
