#include <engine/MemoryProvider.h>

#include <algorithm>

#include "memory/Range.h"

namespace engine {

cMemoryProvider::cMemoryProvider(std::size_t size, void* block)
    : m_ownBlock(block ? 0 : size),
      m_block(block ? static_cast<std::uint8_t*>(block) : m_ownBlock.data(), size),
      m_access(kRead | kWrite) {}

cMemoryProvider::cMemoryProvider(std::span<const std::uint8_t> block)
    : m_block(const_cast<std::uint8_t*>(block.data()), block.size()), m_access(kRead) {}

void* cMemoryProvider::Allocate(std::size_t size, std::size_t offset) {
    const auto length = ViewLength(size, offset, m_block.size());
    return length ? m_views.emplace_back(m_block.subspan(offset, *length)).data() : nullptr;
}

void cMemoryProvider::Free(void* view) {
    if (const auto found = FindView(view); found != m_views.end()) m_views.erase(found);
}

bool cMemoryProvider::Check(void* view, std::uint32_t access) {
    return (!view || FindView(view) != m_views.end()) && (access & ~m_access) == 0;
}

std::size_t cMemoryProvider::Size(void* view) {
    if (!view) return m_block.size();
    const auto found = FindView(view);
    return found != m_views.end() ? found->size() : 0;
}

cMemoryProvider::Views::iterator cMemoryProvider::FindView(const void* view) {
    return std::find_if(m_views.begin(), m_views.end(),
                        [&](std::span<std::uint8_t> known) { return known.data() == view; });
}

}  // namespace engine
