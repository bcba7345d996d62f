#pragma once

#include <endian.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace gelvan {

using tBitCount = std::uint64_t;
using tByteCount = std::uint64_t;

inline constexpr tBitCount kBitsPerByte = 8;

// The bytes that it takes to hold so many bits.
constexpr tByteCount BytesHolding(tBitCount bits) {
    return bits / kBitsPerByte + (bits % kBitsPerByte != 0);
}

// Bytes that are not filled as they are made, so that the room that a growing stream keeps ahead takes no memory until
// it is written.
template <class T>
struct tUnfilledAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = tUnfilledAllocator<U>;
    };
    template <class U>
    void construct(U* place) {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Arguments>
    void construct(U* place, Arguments&&... arguments) {
        std::allocator_traits<std::allocator<T>>::construct(*this, place, std::forward<Arguments>(arguments)...);
    }
};
using tStreamBytes = std::vector<std::uint8_t, tUnfilledAllocator<std::uint8_t>>;

// A growable buffer addressed in bits; position 0 is the most significant bit of its first byte. It has no buffer
// until something is written. An operation that cannot grow it throws errors::MemoryFull and changes nothing.
class cMemoryBitStream {
public:
    cMemoryBitStream() = default;
    cMemoryBitStream(cMemoryBitStream&& other) noexcept;
    cMemoryBitStream& operator=(cMemoryBitStream&& other) noexcept;

    // Starts again with a copy of the buffer's first bits.
    void Open(std::span<const std::uint8_t> buffer, tBitCount bits);
    // Starts again on the caller's buffer, in place. The stream moves to a copy of its own when it has to grow.
    void OpenInPlace(std::span<std::uint8_t> buffer, tBitCount bits);

    // Copies bits of the source to a position, growing to hold them. errors::InvalidValue when the source is short.
    void Write(std::span<const std::uint8_t> source, tBitCount count, tBitCount position, tBitCount sourcePosition = 0);
    void WriteFrom(const cMemoryBitStream& source, tBitCount count, tBitCount position, tBitCount sourcePosition = 0);
    // Copies bits from a position to the start of the destination, and answers how many there were to copy.
    tBitCount Read(std::span<std::uint8_t> destination, tBitCount count, tBitCount position) const;
    tBitCount ReadInto(cMemoryBitStream& destination, tBitCount count, tBitCount position) const;

    // Appends the low `width` bits (0 to 32) of the value, most significant first.
    void AppendField(std::uint32_t value, unsigned width) {
        if (width == 0) return;
        const tByteCount byte = m_size / kBitsPerByte;
        if (byte + sizeof(std::uint64_t) > m_buffer.size()) Reserve(byte + sizeof(std::uint64_t));
        const unsigned used = m_size % kBitsPerByte;
        // The byte behind the content has not been written yet.
        const std::uint64_t kept =
            used == 0 ? 0 : std::uint64_t{m_buffer[byte]} << (kWordBits - kBitsPerByte) & ~(~std::uint64_t{0} >> used);
        const std::uint64_t word = htobe64(kept | std::uint64_t{value} << (kWordBits - width) >> used);
        std::memcpy(&m_buffer[byte], &word, sizeof word);
        m_size += width;
    }

    tBitCount GetSize() const { return m_size; }
    // New bits are zero, and only they. A smaller size keeps the buffer.
    void SetSize(tBitCount bits);
    void Reserve(tByteCount bytes);

    // The bytes that hold the content, the last perhaps in part.
    std::span<const std::uint8_t> GetBuffer() const { return m_buffer.first(BytesHolding(m_size)); }
    // Hands those bytes over and leaves the stream empty.
    tStreamBytes Detach();

private:
    static constexpr unsigned kWordBits = 64;

    tStreamBytes m_owned;
    std::span<std::uint8_t> m_buffer;  // All of m_owned, or the caller's buffer.
    tBitCount m_size = 0;
};

}  // namespace gelvan
