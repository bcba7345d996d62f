#include <platform/Desktop.h>
#include <platform/XorShape.h>

#include "WindowState.h"

namespace platform {
namespace {

// Made on first use, so that windows that never draw (the frames, the frame list) have none.
std::shared_ptr<Surface> SurfaceOf(HWND handle) {
    const auto window = FindWindow(handle);
    if (!window) return std::make_shared<Surface>();
    if (!window->surface) window->surface = std::make_shared<Surface>(window->bounds.Size());
    return window->surface;
}

}  // namespace

WindowDc::WindowDc(HWND window, std::shared_ptr<Surface> surface, const RECT& area)
    : Dc(surface->Pixels(), area), m_window(window), m_surface(std::move(surface)) {}

WindowDc::~WindowDc() {
    const auto window = FindWindow(m_window);
    if (window && window->presenter) window->presenter->SurfaceChanged();
}

WindowDc GetDC(HWND window) {
    return {window, SurfaceOf(window), GetClientArea(window)};
}

WindowDc BeginPaint(HWND handle) {
    if (const auto window = FindWindow(handle)) ++window->paintCount;
    return GetDC(handle);
}

WindowDc GetWindowDC(HWND window) {
    return {window, SurfaceOf(window), MakeRect(GetWindowRect(window).Size())};
}

void RedrawWindow(HWND window) {
    SendMessage(window, WM_PAINT);
}

void InvalidateWindow(HWND handle) {
    const auto window = FindWindow(handle);
    if (!window) return;
    window->clientInvalid = true;
    GetDesktop().Wake();
}

void PaintIfInvalid(WindowState& window) {
    if (window.frameInvalid) SendMessage(window.handle, WM_NCPAINT);
    if (window.clientInvalid) SendMessage(window.handle, WM_PAINT);
}

std::uint64_t GetPaintCount(HWND handle) {
    const auto window = FindWindow(handle);
    return window ? window->paintCount : 0;
}

void XorShape::Show(HWND window, Drawing drawing) {
    Hide();
    m_window = window;
    m_drawing = std::move(drawing);
    m_paintCount = GetPaintCount(window);
    WindowDc dc = GetDC(window);
    m_drawing(dc);
}

void XorShape::Hide() {
    if (IsShown()) {
        WindowDc dc = GetDC(m_window);
        m_drawing(dc);
    }
    m_drawing = nullptr;
}

bool XorShape::IsShown() const {
    return m_drawing && m_paintCount == GetPaintCount(m_window);
}

}  // namespace platform
