// The user-interface library's start-up, shut-down and strings.
#pragma once

#include <Mordane/ModuleState.h>

#include <QString>

// Opens the library's error log and module record, and gives the application its style, icon and message boxes.
// Loading the library does none of this, because it needs the QApplication. After a failure the library is of no use.
[[nodiscard]] CORVATH_API HRESULT InitUserInterface();

// The reverse, once the last window is gone and while the QApplication still lives.
CORVATH_API void UninitUserInterface();

// While this record is current (WMX_MAINTAIN_STATE), WmxLoadString finds the library's strings before the caller's.
CORVATH_API WMX_MODULE_STATE* WmxGetResourceState();

// One of the library's own strings (Resource.h), whichever record is current.
CORVATH_API QString LoadResourceString(std::int32_t id);
