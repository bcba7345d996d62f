#pragma once

#include <platform/Result.h>

// The library's own error codes. Their texts are in OndrixApp.cpp.
namespace errors {

inline constexpr HRESULT EngineStartFailed = MakeResult(0xCD000200);
inline constexpr HRESULT BackgroundUnreadable = MakeResult(0xCD000201);
inline constexpr HRESULT BackgroundHasNoFile = MakeResult(0xCD000202);
inline constexpr HRESULT BackgroundUnexpected = MakeResult(0xCD000203);
inline constexpr HRESULT RegistryKeyUnreadable = MakeResult(0xCD010200);

}  // namespace errors
