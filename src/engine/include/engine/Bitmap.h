#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace engine {

// A picture that the engine reads into and draws on. Rows follow each other without padding, top row first. A 32-bit
// pixel is 0xAARRGGBB with straight alpha.
class IBitmap {
public:
    static constexpr std::uint32_t kTrueColorBits = 32;
    // Larger pictures are refused like a failed allocation.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 30;

    virtual ~IBitmap() = default;

    // Drops the pixels; the format stays.
    virtual void Free() = 0;
    // Replaces the pixels by new ones of the present format. Throws `std::bad_alloc`.
    virtual void Allocate(bool clear) = 0;

    // Drops the pixels and takes a new format.
    void SetFormat(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel = kTrueColorBits);
    // Becomes a 32-bit picture of that size. After `std::bad_alloc` for a size over the limit it is as it was.
    void Resize(std::uint32_t width, std::uint32_t height, bool clear = false);

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    std::uint32_t BitsPerPixel() const { return m_bitsPerPixel; }
    // Width x height x depth / 8. Throws `std::bad_alloc` when that is over the limit.
    std::size_t ByteCount() const;

    // The first byte of the pixels; null when there are none.
    std::uint8_t* Bits() { return m_bits; }
    const std::uint8_t* Bits() const { return m_bits; }
    // The pixels of a 32-bit picture; empty for any other.
    std::span<std::uint32_t> Pixels() { return {reinterpret_cast<std::uint32_t*>(m_bits), PixelCount()}; }
    std::span<const std::uint32_t> Pixels() const {
        return {reinterpret_cast<const std::uint32_t*>(m_bits), PixelCount()};
    }

protected:
    IBitmap() = default;
    IBitmap(const IBitmap&) = default;
    IBitmap& operator=(const IBitmap&) = default;

    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_bitsPerPixel = 0;
    std::uint8_t* m_bits = nullptr;

private:
    std::size_t PixelCount() const {
        return m_bits && m_bitsPerPixel == kTrueColorBits ? std::size_t{m_width} * m_height : 0;
    }
};

// A bitmap in plain memory, aligned to 16 bytes. Copying and clearing go through the current engine's standard
// procedures; moving needs no engine.
class cBitmap : public IBitmap {
public:
    cBitmap() = default;
    cBitmap(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel, bool allocate, bool clear);
    cBitmap(std::uint32_t width, std::uint32_t height, bool clear)
        : cBitmap(width, height, kTrueColorBits, true, clear) {}
    explicit cBitmap(const IBitmap& other);
    cBitmap(const cBitmap& other) : cBitmap(static_cast<const IBitmap&>(other)) {}
    cBitmap(cBitmap&& other) noexcept { Swap(other); }
    cBitmap& operator=(cBitmap other) noexcept;

    void Free() final;
    void Allocate(bool clear) final;

private:
    struct alignas(16) Paragraph {
        std::uint8_t bytes[16];
    };

    void Swap(cBitmap& other) noexcept;

    std::unique_ptr<Paragraph[]> m_block;
};

}  // namespace engine
