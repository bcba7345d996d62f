#pragma once

#include "framework/streams/BitWriter.h"

namespace gelvan {

// A stream is a row of records, each opened by its kind and the number of bits that follow.
enum class RecordKind : std::uint32_t {
    Object = 1,
    Bitmap = 7,
    View = 8,
    Class = 0x101,
    Options = 0x104,
    Header = 0x5A53,
    Trailer = 0x7FFF,
};

// The width of the counts in a record: of members, variables and materials.
inline constexpr unsigned kCountBits = 8;
inline constexpr std::size_t kMaxCount = (1U << kCountBits) - 1;

// Of a whole stream, in bytes: the compiler's callers are told its size in 32 bits.
inline constexpr tByteCount kMaxOutputSize = UINT32_MAX;

inline void BeginRecord(cBitWriter& writer, RecordKind kind, std::uint64_t length) {
    writer.WriteSmallUnsigned(static_cast<std::uint32_t>(kind));
    writer.WriteUnsigned(length);
}

}  // namespace gelvan
