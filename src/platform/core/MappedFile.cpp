#include <platform/MappedFile.h>
#include <platform/Paths.h>

#include <sys/mman.h>

#include <cerrno>

#include "FileDescriptor.h"

namespace platform {

MappedFile::MappedFile() = default;

MappedFile::~MappedFile() = default;

HRESULT MappedFile::Open(std::string_view path) {
    auto file = std::make_unique<FileDescriptor>(ResolvePath(path), FileDescriptor::kRead);
    struct stat status {};
    if (const HRESULT result = file->StatRegular(status); Failed(result)) return result;
    m_file = std::move(file);
    m_size = static_cast<std::uint64_t>(status.st_size);
    m_writable = false;
    return S_OK;
}

HRESULT MappedFile::Create(std::string_view path, std::uint64_t size) {
    return OpenWritable(path, size, O_TRUNC);
}

HRESULT MappedFile::OpenForWriting(std::string_view path, std::uint64_t size) {
    return OpenWritable(path, size, 0);
}

HRESULT MappedFile::OpenWritable(std::string_view path, std::uint64_t size, int flags) {
    auto file = std::make_unique<FileDescriptor>(ResolvePathForWriting(path), O_RDWR | O_CREAT | flags);
    if (!*file || ::ftruncate(file->Get(), static_cast<off_t>(size)) != 0) return LastSystemResult();
    // A full disk is reported here; found while writing through a view it would be a fault.
    errno = size == 0 ? 0 : ::posix_fallocate(file->Get(), 0, static_cast<off_t>(size));
    if (errno != 0) return LastSystemResult();
    m_file = std::move(file);
    m_size = size;
    m_writable = true;
    return S_OK;
}

HRESULT MappedFile::Map(std::uint64_t offset, std::uint64_t length, MappedView& view) const {
    if (length == 0 || offset > m_size || length > m_size - offset) return E_INVALIDARG;
    const std::uint64_t lead = offset % static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const std::uint64_t span = lead + length;
    void* pages = ::mmap(nullptr, span, m_writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, m_file->Get(),
                         static_cast<off_t>(offset - lead));
    if (pages == MAP_FAILED) return LastSystemResult();
    view.m_pages = std::shared_ptr<void>(pages, [span](void* start) { ::munmap(start, span); });
    view.m_data = {static_cast<std::uint8_t*>(pages) + lead, length};
    return S_OK;
}

}  // namespace platform
