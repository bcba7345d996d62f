#include "framework/streams/StreamHandle.h"

namespace gelvan {

cStreamHandle cStreamHandle::CreateWithSize(tByteCount bytes) {
    cStreamHandle stream;
    stream.SetSizeInBytes(bytes);
    return stream;
}

cStreamHandle cStreamHandle::CreateCopy(const cStreamHandle& other) {
    return CreateOnBits(other.GetBuffer(), other.GetSizeInBits());
}

cStreamHandle cStreamHandle::CreateOnBuffer(std::span<const std::uint8_t> buffer) {
    return CreateOnBits(buffer, buffer.size() * kBitsPerByte);
}

cStreamHandle cStreamHandle::CreateOnBits(std::span<const std::uint8_t> buffer, tBitCount bits) {
    cStreamHandle stream;
    stream.Open(buffer, bits);
    return stream;
}

void cStreamHandle::SetSizeInBytes(tByteCount bytes) {
    Reserve(bytes);  // Refuses a count so large that its bits would wrap.
    SetSize(bytes * kBitsPerByte);
}

}  // namespace gelvan
