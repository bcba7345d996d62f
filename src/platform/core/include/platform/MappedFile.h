// Files mapped into memory. Touching a view faults once somebody shortens the file, so a file that another program may
// rewrite is read with `ReadFile` instead.
#pragma once

#include <platform/Result.h>

#include <memory>

namespace platform {

// A range of a file. It stays valid after its `MappedFile` has gone.
class CORVATH_API MappedView {
public:
    std::span<std::uint8_t> Data() const { return m_data; }

private:
    friend class MappedFile;

    std::shared_ptr<void> m_pages;
    std::span<std::uint8_t> m_data;
};

class CORVATH_API MappedFile : NonCopyable {
public:
    MappedFile();
    ~MappedFile();

    // An existing regular file, read-only.
    [[nodiscard]] HRESULT Open(std::string_view path);
    // A new or emptied file of that size, whose space is reserved at once.
    [[nodiscard]] HRESULT Create(std::string_view path, std::uint64_t size);
    // The same, but what the file already holds within that size is kept.
    [[nodiscard]] HRESULT OpenForWriting(std::string_view path, std::uint64_t size);

    std::uint64_t Size() const { return m_size; }

    // E_INVALIDARG for a range that is empty or leaves the file.
    [[nodiscard]] HRESULT Map(std::uint64_t offset, std::uint64_t length, MappedView& view) const;

private:
    HRESULT OpenWritable(std::string_view path, std::uint64_t size, int flags);

    std::unique_ptr<class FileDescriptor> m_file;
    std::uint64_t m_size = 0;
    bool m_writable = false;
};

}  // namespace platform
