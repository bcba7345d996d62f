#pragma once

#include <platform/Result.h>

// The library's own error codes. Their texts are in OndrixApp.cpp.
namespace errors {

constexpr HRESULT EngineStartFailed = MakeResult(0xCD000200);
constexpr HRESULT BackgroundUnreadable = MakeResult(0xCD000201);
constexpr HRESULT BackgroundHasNoFile = MakeResult(0xCD000202);
constexpr HRESULT BackgroundUnexpected = MakeResult(0xCD000203);
constexpr HRESULT RegistryKeyUnreadable = MakeResult(0xCD010200);

}  // namespace errors
