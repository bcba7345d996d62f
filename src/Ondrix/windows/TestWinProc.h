#pragma once

#include "framework/WinProc.h"

// The least a window class can be: it paints itself red.
class CTestWinProc final : public CWinProc {
public:
    using CWinProc::CWinProc;

private:
    void OnPaint(platform::Dc& dc) override {
        dc.FillRect(platform::GetClientRect(m_hWnd), platform::MakeColor(255, 0, 0));
    }
};
