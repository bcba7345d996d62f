#pragma once

#include <Ondrix/SceneNotifications.h>
#include <platform/Window.h>

#include <span>

// Sends a record to the window that it comes from, where the host takes it. The host may answer with any message, so
// no item handle or pointer is safe across the call.
inline void SendNotification(const NMHDR& record) {
    platform::SendMessage(record.hwndFrom, WM_NOTIFY, 0, &record);
}

// Nothing is sent about no items.
inline void SendItemsNotification(HWND window, UINT code, std::span<const SCMNITEM> items) {
    if (items.empty()) return;
    SendNotification(SCMNITEMS{{window, 0, code}, static_cast<std::uint32_t>(items.size()), items.data()});
}
