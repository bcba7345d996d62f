#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A source of bytes that hands out views. A view is good until it is freed or the provider is destroyed.
class IMemoryProvider {
public:
    // The bits of `Check`.
    static constexpr std::uint32_t kRead = 1;
    static constexpr std::uint32_t kWrite = 2;
    static constexpr std::uint32_t kExecute = 4;

    virtual ~IMemoryProvider() = default;

    // A view of `size` bytes, or of all the rest for 0; null when the range is not there.
    virtual void* Allocate(std::size_t size, std::size_t offset) = 0;
    void* Allocate(std::size_t size) { return Allocate(size, 0); }
    virtual void Free(void* view) = 0;
    // Whether the view is known and allows every access asked for.
    virtual bool Check(void* view, std::uint32_t access) = 0;
    // A view's size (0 for an unknown one), or the whole size for null.
    virtual std::size_t Size(void* view) = 0;
};

// Views straight into one block of memory.
class cMemoryProvider final : public IMemoryProvider {
public:
    // Over the caller's block, which must outlive the provider, or over a new one of its own when `block` is null.
    cMemoryProvider(std::size_t size, void* block);
    // Over the caller's constant bytes, such as a resource.
    explicit cMemoryProvider(std::span<const std::uint8_t> block);
    cMemoryProvider(const cMemoryProvider&) = delete;
    cMemoryProvider& operator=(const cMemoryProvider&) = delete;

    using IMemoryProvider::Allocate;
    void* Allocate(std::size_t size, std::size_t offset) override;
    void Free(void* view) override;
    bool Check(void* view, std::uint32_t access) override;
    std::size_t Size(void* view) override;

private:
    using Views = std::vector<std::span<std::uint8_t>>;

    Views::iterator FindView(const void* view);

    std::vector<std::uint8_t> m_ownBlock;
    std::span<std::uint8_t> m_block;
    std::uint32_t m_access;
    Views m_views;
};

}  // namespace engine
