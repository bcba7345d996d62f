#pragma once

#include <platform/WindowInput.h>
#include <support/windows/ManualDesktop.h>

#include <gmock/gmock.h>

#include <map>
#include <vector>

// A class whose windows have a strip of 10 pixels at the left and top, record their messages, and do what a test asks.
class WindowFixture : public testing::Test {
protected:
    using Handler = std::function<void(const platform::MSG&)>;

    WindowFixture() {
        platform::RegisterClass({"probe", [this](auto... message) { return Procedure({message...}); }});
    }

    ~WindowFixture() override {
        handlers.clear();
        for (const HWND window : m_windows) platform::DestroyWindow(window);
        platform::UnregisterClass("probe");
    }

    HWND Create() { return m_windows.emplace_back(platform::CreateWindow({"probe", "", {0, 0, 110, 90}})); }

    // The messages since the last call, but for hit tests.
    std::vector<UINT> Take() { return std::exchange(m_seen, {}); }

    std::map<UINT, Handler> handlers;

private:
    LRESULT Procedure(const platform::MSG& message) {
        if (message.message != WM_NCHITTEST) m_seen.push_back(message.message);
        if (message.message == WM_NCCALCSIZE) {
            RECT& area = *platform::FromParam<RECT*>(message.lParam);
            area.left = area.top = 10;
        }
        if (handlers.contains(message.message)) handlers[message.message](message);
        return platform::DefWindowProc(message.hwnd, message.message, message.wParam, message.lParam);
    }

    std::vector<HWND> m_windows;
    std::vector<UINT> m_seen;
};
