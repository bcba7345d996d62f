// Raising the framework's exceptions.
#pragma once

#include <Surrow/IException.h>

#include "tools/String.h"

namespace Tools {

[[noreturn]] void Throw(std::string_view message, HRESULT code = E_FAIL, std::string_view description = {});
[[noreturn]] void ThrowOutOfMemory();
[[noreturn]] void ThrowNullReference();
// `lacking` is "interface" or "event".
[[noreturn]] void ThrowInvalidCast(std::string_view className, std::string_view lacking, const IID& iid);
[[noreturn]] void ThrowInvalidOperation(std::string_view text);
[[noreturn]] void ThrowArgument(std::string_view argument, std::string_view operation);
[[noreturn]] void ThrowArgumentNull(std::string_view argument, std::string_view operation);
[[noreturn]] void ThrowArgumentOutOfRange(std::string_view argument, std::string_view operation);
// Takes the thread's error information as its description.
[[noreturn]] void ThrowComError(HRESULT code, std::string_view message);
[[noreturn]] void ThrowFileError(const cString& path, const std::string& reason);
[[noreturn]] void ThrowFileNotFound(const cString& path);
[[noreturn]] void ThrowFileCancel(const cString& path);

// The exception being handled, whatever its type.
ExceptionPtr CurrentException();

// The boundary towards callers that expect a result code.
template <class Body>
HRESULT Guarded(Body body) noexcept {
    try {
        return body();
    } catch (...) {
        const HRESULT code = CurrentException()->GetCode();
        return Failed(code) ? code : E_FAIL;
    }
}

}  // namespace Tools
