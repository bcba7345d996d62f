#include <platform/Desktop.h>
#include <platform/ScopeExit.h>

#include "WindowState.h"

namespace platform {
namespace {

constexpr int kPassesThatMayHideBars = 2;

RECT AskForClientArea(const WindowState& window) {
    const RECT whole = MakeRect(window.bounds.Size());
    RECT area = whole;
    SendMessage(window.handle, WM_NCCALCSIZE, 0, &area);
    area.right = std::max(area.left, area.right);
    area.bottom = std::max(area.top, area.bottom);
    return area;
}

void InvalidateAll(WindowState& window) {
    window.frameInvalid = true;
    InvalidateWindow(window.handle);
}

// A handler of WM_SIZE may ask for another layout. That becomes a further pass of this one, not a recursion.
void Layout(WindowState& window) {
    window.layoutAgain = true;
    if (window.layoutPass != 0) return;
    const ScopeExit done([&] { window.layoutPass = 0; });
    while (std::exchange(window.layoutAgain, false)) {
        ++window.layoutPass;
        const RECT area = AskForClientArea(window);
        if (area == window.client) continue;
        window.client = area;
        InvalidateAll(window);
        SendMessage(window.handle, WM_SIZE, 0, MakePointParam({area.Width(), area.Height()}));
    }
    if (window.presenter) window.presenter->ScrollBarsChanged();
}

}  // namespace

RECT GetWindowRect(HWND handle) {
    const auto window = FindWindow(handle);
    return window ? window->bounds : RECT{};
}

void MoveWindow(HWND handle, const RECT& bounds) {
    const auto window = FindWindow(handle);
    if (!window || std::exchange(window->bounds, bounds).Size() == bounds.Size()) return;
    window->surface.reset();
    ++window->paintCount;
    InvalidateAll(*window);
    Layout(*window);
}

RECT GetClientRect(HWND window) {
    return MakeRect(GetClientArea(window).Size());
}

RECT GetClientArea(HWND handle) {
    const auto window = FindWindow(handle);
    return window ? window->client.value_or(MakeRect(window->bounds.Size())) : RECT{};
}

void ApplyFrameChange(HWND handle) {
    if (const auto window = FindWindow(handle)) Layout(*window);
}

void SetScrollBars(HWND handle, const ScrollBar& horizontal, const ScrollBar& vertical) {
    const auto window = FindWindow(handle);
    if (!window) return;
    bool shownOrHidden = false;
    const auto set = [&](ScrollBar& bar, ScrollBar wanted) {
        if (window->layoutPass > kPassesThatMayHideBars) wanted.shown |= bar.shown;
        shownOrHidden |= wanted.shown != bar.shown;
        bar = wanted;
    };
    set(window->GetBar(Bar::Horizontal), horizontal);
    set(window->GetBar(Bar::Vertical), vertical);
    if (shownOrHidden) {
        Layout(*window);
    } else if (window->presenter) {
        window->presenter->ScrollBarsChanged();
    }
}

ScrollBar GetScrollBar(HWND handle, Bar bar) {
    const auto window = FindWindow(handle);
    return window ? window->GetBar(bar) : ScrollBar{};
}

void SetScrollPos(HWND handle, Bar bar, std::int32_t pos) {
    const auto window = FindWindow(handle);
    if (!window) return;
    window->GetBar(bar).pos = pos;
    if (window->presenter) window->presenter->ScrollBarsChanged();
}

}  // namespace platform
