#include "framework/streams/MemoryBitStream.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "framework/Errors.h"

namespace gelvan {
namespace {

constexpr tByteCount kSmallestBuffer = 32;
// Far beyond any stream that the format can describe, and far from where sums of sizes would wrap.
constexpr tByteCount kLargestBuffer = tByteCount{1} << 36;

// A byte with its first `count` bits set.
constexpr std::uint8_t LeadingBits(tBitCount count) {
    return static_cast<std::uint8_t>(0xFF00 >> count);
}

// Copies bits that all fall into one destination byte, keeping that byte's other bits.
void MergeBits(std::uint8_t* destination, tBitCount to, const std::uint8_t* source, tBitCount from, tBitCount count) {
    if (count == 0) return;
    source += from / kBitsPerByte;
    const unsigned skipped = from % kBitsPerByte;
    unsigned bits = source[0] << skipped;
    if (skipped + count > kBitsPerByte) bits |= source[1] >> (kBitsPerByte - skipped);

    const unsigned offset = to % kBitsPerByte;
    const unsigned mask = LeadingBits(count) >> offset;
    std::uint8_t& byte = destination[to / kBitsPerByte];
    byte = static_cast<std::uint8_t>((byte & ~mask) | (bits >> offset & mask));
}

// Fills whole destination bytes from a source that starts `shift` bits into its first byte.
void CopyBytes(std::uint8_t* destination, const std::uint8_t* source, unsigned shift, tByteCount count) {
    if (shift == 0) {
        std::copy_n(source, count, destination);
        return;
    }
    const unsigned carry = kBitsPerByte - shift;
    tByteCount i = 0;
    for (std::uint64_t word; i + sizeof word <= count; i += sizeof word) {
        std::memcpy(&word, source + i, sizeof word);
        word = htobe64(be64toh(word) << shift | source[i + sizeof word] >> carry);
        std::memcpy(destination + i, &word, sizeof word);
    }
    for (; i < count; ++i) destination[i] = static_cast<std::uint8_t>(source[i] << shift | source[i + 1] >> carry);
}

void CopyBits(std::uint8_t* destination, tBitCount to, const std::uint8_t* source, tBitCount from, tBitCount count) {
    const tBitCount head = std::min(count, (kBitsPerByte - to % kBitsPerByte) % kBitsPerByte);
    const tByteCount wholeBytes = (count - head) / kBitsPerByte;
    const tBitCount beforeTail = head + wholeBytes * kBitsPerByte;
    MergeBits(destination, to, source, from, head);
    CopyBytes(destination + (to + head) / kBitsPerByte, source + (from + head) / kBitsPerByte,
              (from + head) % kBitsPerByte, wholeBytes);
    MergeBits(destination, to + beforeTail, source, from + beforeTail, count - beforeTail);
}

// How many of `count` bits from a position lie within a size.
tBitCount Clip(tBitCount count, tBitCount position, tBitCount size) {
    return position < size ? std::min(count, size - position) : 0;
}

}  // namespace

cMemoryBitStream::cMemoryBitStream(cMemoryBitStream&& other) noexcept {
    *this = std::move(other);
}

cMemoryBitStream& cMemoryBitStream::operator=(cMemoryBitStream&& other) noexcept {
    m_owned = std::exchange(other.m_owned, tStreamBytes());
    m_buffer = std::exchange(other.m_buffer, {});
    m_size = std::exchange(other.m_size, 0);
    return *this;
}

void cMemoryBitStream::Open(std::span<const std::uint8_t> buffer, tBitCount bits) {
    cMemoryBitStream copy;
    copy.Write(buffer, bits, 0);
    *this = std::move(copy);
}

void cMemoryBitStream::OpenInPlace(std::span<std::uint8_t> buffer, tBitCount bits) {
    if (BytesHolding(bits) > buffer.size()) throw errors::InvalidValue;
    *this = cMemoryBitStream();
    m_buffer = buffer.first(BytesHolding(bits));
    m_size = bits;
}

void cMemoryBitStream::Write(std::span<const std::uint8_t> source, tBitCount count, tBitCount position,
                             tBitCount sourcePosition) {
    if (Clip(count, sourcePosition, source.size() * kBitsPerByte) != count) throw errors::InvalidValue;
    if (position > std::numeric_limits<tBitCount>::max() - count) throw errors::MemoryFull;
    // Even no bits at all grow the stream to where they go.
    if (position + count > m_size) SetSize(position + count);
    if (count != 0) CopyBits(m_buffer.data(), position, source.data(), sourcePosition, count);
}

void cMemoryBitStream::WriteFrom(const cMemoryBitStream& source, tBitCount count, tBitCount position,
                                 tBitCount sourcePosition) {
    if (&source != this) return Write(source.GetBuffer(), count, position, sourcePosition);
    // Growing would move the bits that are being read.
    const std::span<const std::uint8_t> content = GetBuffer();
    Write(std::vector(content.begin(), content.end()), count, position, sourcePosition);
}

tBitCount cMemoryBitStream::Read(std::span<std::uint8_t> destination, tBitCount count, tBitCount position) const {
    count = std::min(Clip(count, position, m_size), destination.size() * kBitsPerByte);
    if (count != 0) CopyBits(destination.data(), 0, m_buffer.data(), position, count);
    return count;
}

tBitCount cMemoryBitStream::ReadInto(cMemoryBitStream& destination, tBitCount count, tBitCount position) const {
    count = Clip(count, position, m_size);
    destination.WriteFrom(*this, count, 0, position);
    return count;
}

void cMemoryBitStream::SetSize(tBitCount bits) {
    Reserve(BytesHolding(bits));
    const tBitCount kept = std::min(bits, m_size);
    if (kept % kBitsPerByte != 0) m_buffer[kept / kBitsPerByte] &= LeadingBits(kept % kBitsPerByte);
    std::ranges::fill(m_buffer.first(BytesHolding(bits)).subspan(BytesHolding(kept)), std::uint8_t{0});
    m_size = bits;
}

void cMemoryBitStream::Reserve(tByteCount bytes) {
    if (bytes <= m_buffer.size()) return;
    if (bytes > kLargestBuffer) throw errors::MemoryFull;
    try {
        tStreamBytes grown(std::max({bytes, 2 * m_buffer.size(), kSmallestBuffer}));
        std::copy_n(m_buffer.data(), GetBuffer().size(), grown.data());
        m_owned = std::move(grown);
        m_buffer = m_owned;
    } catch (const std::bad_alloc&) {
        throw errors::MemoryFull;
    }
}

tStreamBytes cMemoryBitStream::Detach() {
    if (m_owned.empty()) m_owned.assign(m_buffer.begin(), m_buffer.end());
    tStreamBytes bytes = std::move(m_owned);
    bytes.resize(BytesHolding(m_size));
    *this = cMemoryBitStream();
    return bytes;
}

}  // namespace gelvan
