#pragma once

#include <list>

#include "framework/WinProc.h"

// The list of the program's top-level frames. It creates them on a cascade, and destroys those that outlive it.
class CMSDIManagerWndCls final : public CWinProc {
public:
    using CWinProc::CWinProc;

private:
    const tMessageMap& GetMessageMap() const override;

    bool OnNcCreate();
    void OnNcDestroy();
    HWND OnMsdiCreate(Unused, const CREATESTRUCT* frame);
    bool OnMsdiDestroy(HWND frame);
    std::size_t OnMsdiGetFrameCount();
    HWND OnMsdiGetFirstFrame();
    HWND OnMsdiGetNextFrame(HWND frame);

    std::list<HWND> m_frames;  // newest first
    RECT m_cascade;            // where the next frame goes
};
