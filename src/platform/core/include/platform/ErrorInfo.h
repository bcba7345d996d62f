// The description that a failing component call leaves for its caller, one for each thread.
#pragma once

#include <platform/Guid.h>

namespace platform {

struct ErrorInfo {
    std::u16string description;
    IID source;  // the interface whose operation failed
    // What that operation returned, if known. It tells a description that nobody took from that of a later failure.
    std::optional<HRESULT> code;
};

CORVATH_API void SetErrorInfo(ErrorInfo info);

// Hands over the thread's error information, so that a second call finds none.
CORVATH_API std::optional<ErrorInfo> TakeErrorInfo();

}  // namespace platform
