#pragma once

#include <Mordane/ComBase.h>
#include <platform/Window.h>

#include <span>

class CWinProc;

struct tMessageMapEntry {
    UINT message;
    LRESULT (*handler)(CWinProc&, WPARAM, LPARAM);
};

// A class's own entries are searched before those of its base.
struct tMessageMap {
    const tMessageMap* base;
    std::span<const tMessageMapEntry> entries;
};

// The object behind a window. It is made for the first message that reaches the window's class, and goes after
// WM_NCDESTROY, when the last of its running handlers has returned.
class CWinProc : public CComBase {
public:
    using Creator = CWinProc* (*)(HWND);

    explicit CWinProc(HWND window) : m_hWnd(window) {}

    static LRESULT Dispatch(Creator create, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // For a window of one of this library's classes.
    static std::shared_ptr<CWinProc> FromHandle(HWND window);

protected:
    // Once the window knows its object, so that this may send it messages. A CWmxException discards the object.
    virtual void OnAttached() {}
    // Before the object is released, also after a failed OnAttached.
    virtual void OnDetaching() noexcept {}

    virtual LRESULT WinProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual const tMessageMap& GetMessageMap() const { return s_MessageMap; }
    // Paints the whole client area.
    virtual void OnPaint(platform::Dc&) {}

    static const tMessageMap s_MessageMap;
    const HWND m_hWnd;

private:
    static std::shared_ptr<CWinProc> Attach(Creator create, HWND window);
    static LRESULT ManageError(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaintMessage();

    static const tMessageMapEntry s_MessageMapEntries[];
};

template <class Window>
LRESULT StaticWinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CWinProc::Dispatch([](HWND handle) -> CWinProc* { return new Window(handle); }, window, message, wParam,
                              lParam);
}

// The type of a message parameter that a handler does not read.
enum class Unused : std::uintptr_t {};

namespace detail {

template <class Result, class Window, class... Params>
LRESULT CallHandler(Result (Window::*handler)(Params...), CWinProc& object, WPARAM wParam, LPARAM lParam) {
    const auto call = [&]<std::size_t... kIndex>(std::index_sequence<kIndex...>) {
        [[maybe_unused]] const LPARAM params[] = {static_cast<LPARAM>(wParam), lParam};
        return (static_cast<Window&>(object).*handler)(platform::FromParam<Params>(params[kIndex])...);
    };
    if constexpr (std::is_void_v<Result>) {
        call(std::index_sequence_for<Params...>());
        return 0;
    } else {
        return platform::ToParam(call(std::index_sequence_for<Params...>()));
    }
}

}  // namespace detail

// A row of a message map. The handler takes nothing, wParam, or wParam and lParam, each as the pointer, enumerator,
// bool or integer that it is. It returns any such type too, or void for 0.
template <auto kHandler>
constexpr tMessageMapEntry On(UINT message) {
    return {message, [](CWinProc& object, WPARAM wParam, LPARAM lParam) {
                return detail::CallHandler(kHandler, object, wParam, lParam);
            }};
}
