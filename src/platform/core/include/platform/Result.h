// Result codes. A negative code is a failure.
#pragma once

#include <platform/Types.h>

constexpr bool Failed(HRESULT result) {
    return result < 0;
}
constexpr bool Succeeded(HRESULT result) {
    return result >= 0;
}

// Lets a code be written as its bits: `MakeResult(0xCD010200)`.
constexpr HRESULT MakeResult(std::uint32_t bits) {
    return static_cast<HRESULT>(bits);
}

// The numbers under which failures of the operating system are reported.
enum class SystemError : std::uint16_t {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6,
    InvalidData = 13,
    OutOfMemory = 14,
    WriteProtected = 19,
    GeneralFailure = 31,
    FileExists = 80,
    InvalidParameter = 87,
    BrokenPipe = 109,
    DiskFull = 112,
    ModuleNotFound = 126,
    ProcedureNotFound = 127,
    NameTooLong = 206,
    FileTooLarge = 223,
    MoreData = 234,
    NotAFolder = 267,
    IsAFolder = 336,
    ModuleInitFailed = 1114,
    DeviceFailure = 1117,
    ClassAlreadyExists = 1410,
};

constexpr HRESULT ToResult(SystemError error) {
    return error == SystemError::None ? 0 : MakeResult(0x80070000U | static_cast<std::uint16_t>(error));
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = MakeResult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = MakeResult(0x80004002);
inline constexpr HRESULT E_POINTER = MakeResult(0x80004003);
inline constexpr HRESULT E_ABORT = MakeResult(0x80004004);
inline constexpr HRESULT E_FAIL = MakeResult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = MakeResult(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = ToResult(SystemError::AccessDenied);
inline constexpr HRESULT E_HANDLE = ToResult(SystemError::InvalidHandle);
inline constexpr HRESULT E_OUTOFMEMORY = ToResult(SystemError::OutOfMemory);
inline constexpr HRESULT E_INVALIDARG = ToResult(SystemError::InvalidParameter);
inline constexpr HRESULT TYPE_E_CANTLOADLIBRARY = MakeResult(0x80029C4A);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = MakeResult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeResult(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeResult(0x80040154);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = MakeResult(0x80040200);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeResult(0x80040202);

namespace platform {

// The result code for the calling thread's errno; S_OK when that is 0.
CORVATH_API HRESULT LastSystemResult();

}  // namespace platform
