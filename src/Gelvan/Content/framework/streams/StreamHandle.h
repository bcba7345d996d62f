#pragma once

#include "framework/streams/MemoryBitStream.h"

namespace gelvan {

// A bit stream as its writers hold it: a movable value that is appended to, and measured in bits or bytes. A new
// handle is an empty stream and costs no allocation. Fields are encoded into it by a cBitWriter.
class cStreamHandle : public cMemoryBitStream {
public:
    // Content of that many zero bytes.
    static cStreamHandle CreateWithSize(tByteCount bytes);
    static cStreamHandle CreateCopy(const cStreamHandle& other);
    // These two copy the buffer; OpenInPlace does not.
    static cStreamHandle CreateOnBuffer(std::span<const std::uint8_t> buffer);
    static cStreamHandle CreateOnBits(std::span<const std::uint8_t> buffer, tBitCount bits);

    void AppendBits(std::span<const std::uint8_t> source, tBitCount count) { Write(source, count, GetSize()); }
    void AppendBytes(std::span<const std::uint8_t> source) { AppendBits(source, source.size() * kBitsPerByte); }
    void AppendStream(const cStreamHandle& other) { WriteFrom(other, other.GetSize(), GetSize()); }

    tBitCount GetSizeInBits() const { return GetSize(); }
    // Rounded down.
    tByteCount GetSizeInBytes() const { return GetSize() / kBitsPerByte; }
    void SetSizeInBits(tBitCount bits) { SetSize(bits); }
    void SetSizeInBytes(tByteCount bytes);

    tStreamBytes DetachBuffer() { return Detach(); }
};

}  // namespace gelvan
