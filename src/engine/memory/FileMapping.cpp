#include <engine/Error.h>
#include <engine/FileMapping.h>
#include <engine/Paths.h>
#include <engine/URLMapping.h>
#include <platform/Files.h>

namespace engine {

cFileMapping::cFileMapping(std::string_view path, std::size_t size, bool writable) {
    if (writable) {
        OpenForWriting(MakePathSuperPretty(path), size);
    } else {
        OpenForReading(MakePathSuperPretty(path), {});
    }
}

cFileMapping::cFileMapping(std::string_view path, IEngineCollection& engines, std::stop_token stop) {
    OpenForReading(MakePathSuperPretty(path, &engines), std::move(stop));
}

void cFileMapping::OpenForReading(const std::string& path, std::stop_token stop) {
    if (PathIsURL(path)) {
        m_source = std::make_unique<cURLMapping>(path, std::move(stop));
        return;
    }
    platform::FileStamp stamp;
    if (Failed(platform::ReadFile(path, m_content, platform::kDefaultReadLimit, stamp))) {
        Raise(errors::CannotMapFile, path);
    }
    m_stamp = stamp;
    m_source = std::make_unique<cMemoryProvider>(m_content);
}

void cFileMapping::OpenForWriting(const std::string& path, std::size_t size) {
    // Without a size there would be nothing to write to, and the file would only be emptied.
    platform::MappedFile file;
    if (PathIsURL(path) || size == 0 || Failed(file.OpenForWriting(path, size)) ||
        Failed(file.Map(0, size, m_mapped))) {
        Raise(errors::CannotMapFile, path);
    }
    m_source = std::make_unique<cMemoryProvider>(size, m_mapped.Data().data());
}

}  // namespace engine
