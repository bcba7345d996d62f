#pragma once

#include <engine/MemoryProvider.h>
#include <platform/Files.h>
#include <platform/MappedFile.h>

#include <memory>
#include <stop_token>
#include <string>

namespace engine {

class IEngineCollection;

// The bytes of a file or, for a URL, of a download. The path is cleaned with `MakePathSuperPretty`.
//
// A file is read into memory, so that another program may rewrite it meanwhile. Raises error 17 with the cleaned
// path when the file cannot be opened or a URL is to be written, and error 18 when a URL cannot be read.
class cFileMapping final : public IMemoryProvider {
public:
    // A writable file is created if need be and has `size` bytes afterwards; reading needs no size.
    explicit cFileMapping(std::string_view path, std::size_t size = 0, bool writable = false);
    // Read-only, for a component: the base location is that of `engines`, and `stop` cuts a download short.
    cFileMapping(std::string_view path, IEngineCollection& engines, std::stop_token stop);

    using IMemoryProvider::Allocate;
    void* Allocate(std::size_t size, std::size_t offset) override { return m_source->Allocate(size, offset); }
    void Free(void* view) override { m_source->Free(view); }
    bool Check(void* view, std::uint32_t access) override { return view && m_source->Check(view, access); }
    std::size_t Size(void* view) override { return m_source->Size(view); }

    // The stamp of the file that was read, taken through the descriptor that read it; nothing for a URL or a file
    // opened for writing.
    const std::optional<platform::FileStamp>& Stamp() const { return m_stamp; }

private:
    void OpenForReading(const std::string& path, std::stop_token stop);
    void OpenForWriting(const std::string& path, std::size_t size);

    platform::Bytes m_content;
    std::optional<platform::FileStamp> m_stamp;
    platform::MappedView m_mapped;
    std::unique_ptr<IMemoryProvider> m_source;
};

}  // namespace engine
