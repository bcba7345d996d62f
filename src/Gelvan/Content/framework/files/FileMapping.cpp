#include "framework/files/FileMapping.h"

#include <platform/Files.h>
#include <platform/Paths.h>
#include <platform/Text.h>
#include <platform/Transfer.h>

#include <algorithm>

namespace gelvan {
namespace {

// `bytes` is left alone unless the whole content arrived.
tErrorID Download(const std::string& url, platform::Bytes& bytes) {
    platform::Bytes received;
    platform::TransferListener listener;
    listener.onData = [&](platform::ByteSpan data) {
        received.insert(received.end(), data.begin(), data.end());
        return true;
    };
    const platform::TransferOptions options{.schemes = "http,https,ftp", .maxBytes = kMaxContentSize};
    switch (platform::Download(url, options, listener).status) {
        case platform::TransferStatus::Complete: bytes = std::move(received); return errors::NoError;
        case platform::TransferStatus::TooLarge: return errors::ContentTooLarge;
        default: return errors::UrlNotFound;
    }
}

// Where a name leads: a URL, or the file to open.
struct tLocation {
    std::string text;
    bool remote;
};

tLocation Locate(cWStringView name, cWStringView baseFolder) {
    const std::string written = platform::ToUtf8(name);
    const std::string base = platform::ToUtf8(baseFolder);
    if (IsUrl(name)) return {written, true};
    if (IsUrl(baseFolder) && !platform::IsAbsolutePath(written)) {
        return {platform::ReplaceAll(platform::JoinPath(base, written), "\\", "/"), true};
    }
    return {platform::ResolvePath(written, base), false};
}

tErrorID ReadLocalFile(const std::string& path, platform::Bytes& bytes) {
    const HRESULT result = platform::ReadFile(path, bytes, kMaxContentSize);
    if (result == ToResult(SystemError::FileTooLarge)) return errors::ContentTooLarge;
    return Failed(result) ? errors::FileNotFound : errors::NoError;
}

}  // namespace

bool IsUrl(cWStringView name) {
    const std::size_t colon = name.find(u':');
    return colon != cWStringView::npos && name.substr(colon).starts_with(u"://") &&
           !HasNonAlphanumeric(name.substr(0, colon));
}

std::uint8_t* cMemoryContent::Allocate(std::size_t size, std::size_t offset) {
    if (offset >= m_bytes.size() || size > m_bytes.size() - offset) return nullptr;
    m_views.emplace_back(&m_bytes[offset], size != 0 ? size : m_bytes.size() - offset);
    return &m_bytes[offset];
}

void cMemoryContent::Free(const void* view) {
    if (const auto found = FindView(view); found != m_views.end()) m_views.erase(found);
}

bool cMemoryContent::Check(const void* view, unsigned access) const {
    return FindView(view) != m_views.end() && (access & ~m_allowedAccess) == 0;
}

std::size_t cMemoryContent::Size(const void* view) const {
    if (!view) return m_bytes.size();
    const auto found = FindView(view);
    return found != m_views.end() ? found->size() : 0;
}

void cMemoryContent::SetContent(std::vector<std::uint8_t> bytes, unsigned allowedAccess) {
    m_views.clear();
    m_bytes = std::move(bytes);
    m_allowedAccess = allowedAccess;
}

std::vector<std::span<const std::uint8_t>>::const_iterator cMemoryContent::FindView(const void* view) const {
    return std::ranges::find_if(m_views, [&](std::span<const std::uint8_t> known) { return known.data() == view; });
}

tErrorID cURLMapping::Open(cWStringView url) {
    platform::Bytes bytes;
    const tErrorID status = Download(platform::ToUtf8(url), bytes);
    SetContent(std::move(bytes), kReadAccess | kWriteAccess);
    return status;
}

tErrorID cFileMapping::Open(cWStringView name, cWStringView baseFolder) {
    if (const tErrorID closed = Close(); closed.Failed()) return closed;
    const tLocation location = Locate(name, baseFolder);
    platform::Bytes bytes;
    const tErrorID status = location.remote ? Download(location.text, bytes) : ReadLocalFile(location.text, bytes);
    if (status == errors::ContentTooLarge) {
        const auto stamp = location.remote ? std::nullopt : platform::StampOf(location.text);
        m_refusedSize = stamp ? stamp->size : kMaxContentSize + 1;
    }
    m_wasEmpty = !status.Failed() && bytes.empty();
    if (status.Failed()) return status;
    if (m_wasEmpty) return errors::FileNotFound;
    SetContent(std::move(bytes), kReadAccess);
    return errors::NoError;
}

tErrorID cFileMapping::OpenForWriting(cWStringView name, std::size_t size, cWStringView baseFolder) {
    if (const tErrorID closed = Close(); closed.Failed()) return closed;
    const tLocation location = Locate(name, baseFolder);
    if (location.remote) return errors::FileNotFound;
    if (size > kMaxContentSize) return errors::ContentTooLarge;

    platform::Bytes bytes;
    const bool exists = platform::StampOf(location.text).has_value();
    const tErrorID read = exists ? ReadLocalFile(location.text, bytes) : errors::NoError;
    if (read.Failed()) return read;
    if (size != 0) bytes.resize(size);
    if (bytes.empty() || (!exists && Failed(platform::ReplaceFile(location.text, bytes)))) return errors::FileNotFound;
    SetContent(std::move(bytes), kReadAccess | kWriteAccess);
    m_pathToSave = location.text;
    return errors::NoError;
}

tErrorID cFileMapping::Close() {
    const bool lost = !m_pathToSave.empty() && Failed(platform::ReplaceFile(m_pathToSave, Content()));
    m_pathToSave.clear();
    SetContent({}, 0);
    return lost ? errors::InputOutputError : errors::NoError;
}

}  // namespace gelvan
