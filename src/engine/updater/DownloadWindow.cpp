#include "updater/DownloadWindow.h"

#include <platform/Window.h>

#include <algorithm>

namespace engine {
namespace {

// Heights are measured up from the bottom of the host's client area.
constexpr int kStripHeight = 31;
constexpr int kTextTop = 28;
constexpr int kTrackTop = 15;
constexpr int kTrackBottom = 10;
constexpr int kMargin = 10;
constexpr int kFontHeight = 11;

constexpr COLORREF kTextColor = platform::MakeColor(94, 0, 150);
constexpr COLORREF kTrackColor = platform::MakeColor(200, 200, 200);
constexpr COLORREF kDoneColor = platform::MakeColor(115, 21, 171);

void Paint(HWND host, std::string_view text, float progress) {
    const RECT client = platform::GetClientRect(host);
    platform::WindowDc dc = platform::GetDC(host);
    dc.FillRect({0, client.bottom - kStripHeight, client.right, client.bottom}, platform::kWhite);

    dc.font.height = kFontHeight;
    dc.textColor = kTextColor;
    dc.TextOut({kMargin, client.bottom - kTextTop}, text);

    RECT bar{kMargin, client.bottom - kTrackTop, client.right - kMargin, client.bottom - kTrackBottom};
    if (bar.IsEmpty()) return;
    dc.FillRect(bar, kTrackColor);
    bar.right = bar.left + static_cast<std::int32_t>(static_cast<float>(bar.Width()) * progress);
    dc.FillRect(bar, kDoneColor);
}

// A component may be installed for the thread that loads a background, and that must not touch a window.
void OnWindowThread(HWND host, std::function<void()> call) {
    if (platform::IsUserInterfaceThread()) {
        call();
    } else {
        platform::PostCall(host, std::move(call));
    }
}

}  // namespace

cDownloadWindow::cDownloadWindow(HWND host) : m_host(host) {
    Repaint();
}

cDownloadWindow::~cDownloadWindow() {
    OnWindowThread(m_host, [host = m_host] { platform::InvalidateWindow(host); });
}

void cDownloadWindow::Update(std::string_view text) {
    m_text = text;
    Repaint();
}

void cDownloadWindow::Update(float progress) {
    m_progress = std::clamp(progress, 0.0F, 1.0F);
    Repaint();
}

void cDownloadWindow::Repaint() const {
    OnWindowThread(m_host, [host = m_host, text = m_text, progress = m_progress] { Paint(host, text, progress); });
}

}  // namespace engine
