#pragma once

#include <platform/MappedFile.h>
#include <platform/Result.h>

#include <list>

// Maps a file and hands out views of it as allocations, which end with the object at the latest.
class CZFileMapping {
public:
    // Raised for a file that cannot be read; each module gives it its own text.
    static constexpr HRESULT kCannotOpen = MakeResult(0xC0000200);

    // An existing file, read-only.
    explicit CZFileMapping(std::string_view path) : CZFileMapping(path, 0, false) {}
    // With `write`, a new or emptied file of `size` bytes.
    CZFileMapping(std::string_view path, std::uint64_t size, bool write);

    // A length of 0 means up to the end. Raises for a range that is empty or leaves the file.
    std::span<std::uint8_t> Allocate(std::uint64_t length, std::uint64_t offset = 0);
    void Free(const void* view);

    // Of a view, 0 for an unknown one; for null, of the file.
    std::uint64_t Size(const void* view = nullptr) const;

private:
    platform::MappedFile m_file;
    std::list<platform::MappedView> m_views;
};
