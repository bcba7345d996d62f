#include <platform/Desktop.h>
#include <platform/ScopeExit.h>

#include "WindowState.h"

namespace platform {
namespace {

constexpr LRESULT kCreationRefused = -1;

auto& Classes() {
    static std::map<std::string, WindowClass, std::less<>> classes;
    return classes;
}

bool SendCreationMessages(HWND window, const CREATESTRUCT& create) {
    if (SendMessage(window, WM_NCCREATE, 0, &create) == 0) return false;
    ApplyFrameChange(window);
    return SendMessage(window, WM_CREATE, 0, &create) != kCreationRefused && IsWindow(window);
}

void TakeOffScrollBars(HWND window, RECT& area) {
    const int thickness = GetDesktop().ScrollBarThickness();
    if (GetScrollBar(window, Bar::Vertical).shown) area.right -= thickness;
    if (GetScrollBar(window, Bar::Horizontal).shown) area.bottom -= thickness;
}

// The bars are the presenter's; this is the ground under them, of which the corner between the two stays in sight.
void PaintScrollBarGround(HWND window) {
    if (!GetScrollBar(window, Bar::Horizontal).shown && !GetScrollBar(window, Bar::Vertical).shown) return;
    const RECT client = GetClientArea(window);
    const COLORREF color = GetSysColor(SysColor::ButtonFace);
    WindowDc dc = GetWindowDC(window);
    const RECT whole = dc.ClipRect();
    dc.FillRect({client.right, client.top, whole.right, whole.bottom}, color);
    dc.FillRect({client.left, client.bottom, whole.right, whole.bottom}, color);
}

LRESULT HitTest(const RECT& client, POINT point) {
    if (PtInRect(client, point)) return HTCLIENT;
    if (point.x < client.left || point.y < client.top) return HTBORDER;
    return point.x >= client.right ? HTVSCROLL : HTHSCROLL;
}

}  // namespace

bool RegisterClass(const WindowClass& windowClass) {
    return Classes().try_emplace(windowClass.name, windowClass).second;
}

bool UnregisterClass(std::string_view name) {
    return Classes().erase(std::string(name)) != 0;
}

HWND CreateWindow(const CREATESTRUCT& create, SubclassHook hook) {
    const auto windowClass = Classes().find(create.className);
    if (windowClass == Classes().end()) return HWND::None;

    const auto window = WindowTable::Instance().Add();
    bool created = false;
    try {
        window->windowClass = windowClass->second;
        window->bounds = create.bounds;
        SubclassWindow(window->handle, std::move(hook));
        created = SendCreationMessages(window->handle, create);
    } catch (...) {
        DestroyWindow(window->handle);
        throw;
    }
    if (!created) DestroyWindow(window->handle);
    return created ? window->handle : HWND::None;
}

bool DestroyWindow(HWND handle) {
    const auto window = FindWindow(handle);
    if (!window || window->destroying) return false;
    window->destroying = true;
    const ScopeExit remove([&] {
        ForgetInputOf(handle);
        WindowTable::Instance().Remove(handle);
        window->object.reset();
    });
    SendMessage(handle, WM_DESTROY);
    SendMessage(handle, WM_NCDESTROY);
    return true;
}

bool IsWindow(HWND window) {
    return FindWindow(window) != nullptr;
}

void SubclassWindow(HWND handle, SubclassHook hook) {
    if (const auto window = FindWindow(handle)) {
        window->hook = hook ? std::make_shared<const SubclassHook>(std::move(hook)) : nullptr;
    }
}

std::shared_ptr<void> GetWindowObject(HWND handle) {
    const auto window = FindWindow(handle);
    return window ? window->object : nullptr;
}

void SetWindowObject(HWND handle, std::shared_ptr<void> object) {
    if (const auto window = FindWindow(handle)) window->object = std::move(object);
}

LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto window = FindWindow(handle);
    if (!window) return 0;
    if (message == WM_PAINT) window->clientInvalid = false;
    if (message == WM_NCPAINT) window->frameInvalid = false;
    if (const auto hook = window->hook) {
        if (const auto result = (*hook)(handle, message, wParam, lParam)) return *result;
    }
    return CallClassProc(handle, message, wParam, lParam);
}

LRESULT CallClassProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto window = FindWindow(handle);
    return window ? window->windowClass.procedure(handle, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: return 1;
        case WM_NCCALCSIZE: TakeOffScrollBars(window, *FromParam<RECT*>(lParam)); return 0;
        case WM_NCPAINT: PaintScrollBarGround(window); return 0;
        case WM_NCHITTEST: return HitTest(GetClientArea(window), PointFromParam(lParam));
        default: return 0;
    }
}

}  // namespace platform
