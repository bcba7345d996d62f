#include <platform/ErrorInfo.h>
#include <platform/Result.h>

#include <pthread.h>

#include <cerrno>
#include <memory>
#include <new>
#include <tuple>
#include <utility>

namespace platform {
namespace {

SystemError FromErrno(int number) {
    switch (number) {
        case 0: return SystemError::None;
        case ENOENT: return SystemError::FileNotFound;
        case ENOTDIR: return SystemError::NotAFolder;
        case ELOOP: return SystemError::PathNotFound;
        case EMFILE:
        case ENFILE: return SystemError::TooManyOpenFiles;
        case EACCES:
        case EPERM: return SystemError::AccessDenied;
        case EISDIR: return SystemError::IsAFolder;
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
        case EPIPE: return SystemError::BrokenPipe;
        default: return SystemError::GeneralFailure;
    }
}

// Not a thread_local: the main thread's are destroyed before the exit handlers that detach the libraries, which may
// still fail.
pthread_key_t ErrorInfoKey() {
    static const pthread_key_t key = [] {
        pthread_key_t created{};
        const auto discard = [](void* info) { delete static_cast<ErrorInfo*>(info); };
        if (::pthread_key_create(&created, discard) != 0) throw std::bad_alloc();
        return created;
    }();
    return key;
}

}  // namespace

HRESULT LastSystemResult() {
    return ToResult(FromErrno(errno));
}

void SetErrorInfo(ErrorInfo info) {
    TakeErrorInfo();
    auto kept = std::make_unique<ErrorInfo>(std::move(info));
    if (::pthread_setspecific(ErrorInfoKey(), kept.get()) == 0) std::ignore = kept.release();
}

std::optional<ErrorInfo> TakeErrorInfo() {
    const std::unique_ptr<ErrorInfo> kept(static_cast<ErrorInfo*>(::pthread_getspecific(ErrorInfoKey())));
    if (!kept) return std::nullopt;
    ::pthread_setspecific(ErrorInfoKey(), nullptr);
    return std::move(*kept);
}

}  // namespace platform
