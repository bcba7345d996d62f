#include <Mordane/Exception.h>
#include <helpers/FileMapping.h>

#include <algorithm>

namespace {

auto StartsAt(const void* address) {
    return [address](const platform::MappedView& view) { return view.Data().data() == address; };
}

}  // namespace

CZFileMapping::CZFileMapping(std::string_view path, std::uint64_t size, bool write) {
    const HRESULT result = write ? m_file.Create(path, size) : m_file.Open(path);
    if (Failed(result)) WmxThrow(write ? result : kCannotOpen);
}

std::span<std::uint8_t> CZFileMapping::Allocate(std::uint64_t length, std::uint64_t offset) {
    if (length == 0 && offset < m_file.Size()) length = m_file.Size() - offset;
    platform::MappedView view;
    if (const HRESULT result = m_file.Map(offset, length, view); Failed(result)) WmxThrow(result);
    return m_views.emplace_front(std::move(view)).Data();
}

void CZFileMapping::Free(const void* view) {
    m_views.remove_if(StartsAt(view));
}

std::uint64_t CZFileMapping::Size(const void* view) const {
    if (!view) return m_file.Size();
    const auto found = std::ranges::find_if(m_views, StartsAt(view));
    return found == m_views.end() ? 0 : found->Data().size();
}
