#pragma once

#include <platform/Result.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace platform {

// An open file, closed when the object goes. After a failed open errno says why.
class FileDescriptor : NonCopyable {
public:
    FileDescriptor(const std::string& path, int flags, mode_t mode = 0666)
        : m_descriptor(::open(path.c_str(), flags | O_CLOEXEC, mode)) {}
    // Takes over one that is open already, or none.
    explicit FileDescriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    ~FileDescriptor() { Close(); }

    explicit operator bool() const { return m_descriptor >= 0; }
    int Get() const { return m_descriptor; }
    // Gives it up without closing it.
    int Release() { return std::exchange(m_descriptor, -1); }
    bool Close() { return m_descriptor < 0 || ::close(std::exchange(m_descriptor, -1)) == 0; }

    // Fails unless the open succeeded and found a regular file.
    HRESULT StatRegular(struct stat& status) const {
        if (m_descriptor < 0 || ::fstat(m_descriptor, &status) != 0) return LastSystemResult();
        if (S_ISDIR(status.st_mode)) return ToResult(SystemError::IsAFolder);
        return S_ISREG(status.st_mode) ? S_OK : E_ACCESSDENIED;
    }

    HRESULT ReadAll(Bytes& content, std::uint64_t limit) const;

    // Does not wait for a writer when the path turns out to be a pipe.
    static constexpr int kRead = O_RDONLY | O_NONBLOCK;

private:
    int m_descriptor;
};

}  // namespace platform
