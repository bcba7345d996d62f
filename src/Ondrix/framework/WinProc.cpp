#include "framework/WinProc.h"

#include <Mordane/ErrorLog.h>

const tMessageMapEntry CWinProc::s_MessageMapEntries[] = {On<&CWinProc::OnPaintMessage>(WM_PAINT)};
const tMessageMap CWinProc::s_MessageMap{nullptr, s_MessageMapEntries};

LRESULT CWinProc::Dispatch(Creator create, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Held for the length of the handler, which may destroy the window.
    auto object = FromHandle(window);
    if (!object) object = Attach(create, window);
    return object ? object->WinProc(message, wParam, lParam) : ManageError(window, message, wParam, lParam);
}

std::shared_ptr<CWinProc> CWinProc::FromHandle(HWND window) {
    return std::static_pointer_cast<CWinProc>(platform::GetWindowObject(window));
}

std::shared_ptr<CWinProc> CWinProc::Attach(Creator create, HWND window) {
    try {
        std::shared_ptr<CWinProc> object(create(window), [](CWinProc* ending) {
            ending->OnDetaching();
            ending->InternalRelease();
        });
        platform::SetWindowObject(window, object);
        object->OnAttached();
        return object;
    } catch (const CWmxException&) {
        g_Log.Empty();
        platform::SetWindowObject(window, nullptr);
        return nullptr;
    }
}

// A window without an object is of no use, so its creation is refused.
LRESULT CWinProc::ManageError(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == WM_NCCREATE ? 0 : platform::DefWindowProc(window, message, wParam, lParam);
}

LRESULT CWinProc::WinProc(UINT message, WPARAM wParam, LPARAM lParam) {
    for (const tMessageMap* map = &GetMessageMap(); map; map = map->base) {
        const auto entry = std::ranges::find(map->entries, message, &tMessageMapEntry::message);
        if (entry != map->entries.end()) return entry->handler(*this, wParam, lParam);
    }
    return platform::DefWindowProc(m_hWnd, message, wParam, lParam);
}

void CWinProc::OnPaintMessage() {
    platform::WindowDc dc = platform::BeginPaint(m_hWnd);
    OnPaint(dc);
}
