#pragma once

#include <platform/Guid.h>

// The compile callback of the editor. It answers ZSProgressNotificationCB and IObjectWithSite, and passes the stages
// and diagnostics of a compile to the views of its site's document as Hint::CompileProgress, on the compiling thread.
// The site is the document itself or offers it as SID_SDocument, and must not be changed while a compile runs.
inline constexpr CLSID CLSID_ProgressNotifier = MakeGuid("{1FDB7B1F-CA8C-4726-9097-7B824B6EDE5B}");
