#include <platform/ErrorInfo.h>
#include <platform/Result.h>

#include <cerrno>
#include <utility>

namespace platform {
namespace {

SystemError FromErrno(int number) {
    switch (number) {
        case 0: return SystemError::None;
        case ENOENT: return SystemError::FileNotFound;
        case ENOTDIR:
        case ELOOP: return SystemError::PathNotFound;
        case EMFILE:
        case ENFILE: return SystemError::TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR: return SystemError::AccessDenied;
        case EBADF: return SystemError::InvalidHandle;
        case ENOMEM: return SystemError::OutOfMemory;
        case EROFS: return SystemError::WriteProtected;
        case EEXIST: return SystemError::FileExists;
        case EINVAL: return SystemError::InvalidParameter;
        case ENOSPC:
        case EDQUOT: return SystemError::DiskFull;
        case ENAMETOOLONG: return SystemError::NameTooLong;
        case EFBIG: return SystemError::FileTooLarge;
        case EIO: return SystemError::DeviceFailure;
        default: return SystemError::GeneralFailure;
    }
}

thread_local std::optional<ErrorInfo> t_errorInfo;

}  // namespace

HRESULT LastSystemResult() {
    return ToResult(FromErrno(errno));
}

void SetErrorInfo(ErrorInfo info) {
    t_errorInfo = std::move(info);
}

std::optional<ErrorInfo> TakeErrorInfo() {
    return std::exchange(t_errorInfo, std::nullopt);
}

}  // namespace platform
