#include <engine/Bitmap.h>
#include <engine/Wrappers.h>

#include <new>
#include <utility>

namespace engine {
namespace {

std::size_t CheckedByteCount(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel) {
    std::uint64_t bits = 0;
    if (__builtin_mul_overflow(std::uint64_t{width} * height, bitsPerPixel, &bits) || bits / 8 > IBitmap::kMaxBytes) {
        throw std::bad_alloc();
    }
    return bits / 8;
}

}  // namespace

void IBitmap::SetFormat(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel) {
    Free();
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
}

void IBitmap::Resize(std::uint32_t width, std::uint32_t height, bool clear) {
    CheckedByteCount(width, height, kTrueColorBits);  // while the old picture is still there
    SetFormat(width, height);
    Allocate(clear);
}

std::size_t IBitmap::ByteCount() const {
    return CheckedByteCount(m_width, m_height, m_bitsPerPixel);
}

cBitmap::cBitmap(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel, bool allocate, bool clear) {
    SetFormat(width, height, bitsPerPixel);
    if (allocate) Allocate(clear);
}

cBitmap::cBitmap(const IBitmap& other)
    : cBitmap(other.Width(), other.Height(), other.BitsPerPixel(), other.Bits() != nullptr, false) {
    if (m_bits) WStdProcedures()->Copy(m_bits, other.Bits(), ByteCount());
}

cBitmap& cBitmap::operator=(cBitmap other) noexcept {
    Swap(other);
    return *this;
}

void cBitmap::Free() {
    m_block.reset();
    m_bits = nullptr;
}

void cBitmap::Allocate(bool clear) {
    const std::size_t bytes = ByteCount();
    Free();
    m_block = std::make_unique_for_overwrite<Paragraph[]>(bytes / sizeof(Paragraph) + 1);
    m_bits = reinterpret_cast<std::uint8_t*>(m_block.get());
    if (clear) WStdProcedures()->Clear(m_bits, bytes);
}

void cBitmap::Swap(cBitmap& other) noexcept {
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_bitsPerPixel, other.m_bitsPerPixel);
    std::swap(m_bits, other.m_bits);
    std::swap(m_block, other.m_block);
}

}  // namespace engine
