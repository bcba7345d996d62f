#pragma once

#include <Ondrix/PreviewMessages.h>

#include "framework/WinProc.h"

// Starts and stops a compiled stream in a player control that the sender hosts. It keeps nothing and draws nothing.
class CPlayerWndCls final : public CWinProc {
public:
    using CWinProc::CWinProc;

private:
    const tMessageMap& GetMessageMap() const override;

    HRESULT OnStart(IUnknown* control, const tPreviewStart* start);
    HRESULT OnStop(IUnknown* control);
};
