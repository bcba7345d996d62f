#pragma once

#include <concepts>

#include "framework/streams/StreamHandle.h"

namespace gelvan {

// An instruction of the script code: a group from 99 to 102 and a number from 0 to 15.
struct tInstructionCode {
    std::uint8_t group;
    std::uint8_t number;

    // A 1, the group less 99 in 2 bits, the number in 4.
    constexpr std::uint32_t Bits() const { return 1U << 6 | (group - 99U) << 4 | number; }

    friend constexpr bool operator==(tInstructionCode, tInstructionCode) = default;
};

// A real number as the stream holds it: mantissa x 2^exponent.
struct tScaledFloat {
    std::int64_t mantissa;  // Saturated, so that a caller can see that it will not fit its field.
    std::int32_t exponent;  // 0 or less.
};

// Doubles the value until it is whole or the exponent's width allows no more; a tie rounds towards +infinity.
tScaledFloat ScaleFloat(float value, unsigned exponentWidth);

// The encoders of the ZRF format. Each appends one field, most significant bit first, to a stream that the writer
// does not own; a writer is no more than that reference. A field that cannot be written throws a tErrorID.
class cBitWriter {
public:
    static constexpr unsigned kInstructionCodeBits = 7;
    // The largest value of WriteUnsigned.
    static constexpr std::uint64_t kMaxUnsigned = 0x7FFFFFFF;

    explicit cBitWriter(cStreamHandle& sink) : m_sink(sink) {}

    // The low `width` bits (at most 32); a negative value comes out in two's complement.
    template <std::integral T>
    void WriteBitField(T value, unsigned width) {
        m_sink.AppendField(static_cast<std::uint32_t>(value), width);
    }
    void WriteFlag(bool flag) { WriteBitField(flag, 1); }
    // A 1 and 7 bits below 128, else a 0 and the low 15 bits.
    void WriteSmallUnsigned(std::uint32_t value);
    // A 1 and 11 bits below 2048, else a 0 and 31 bits. Throws tOversizeError above kMaxUnsigned.
    void WriteUnsigned(std::uint64_t value);
    // A count from 1 to 32, in 5 bits.
    void WriteCountMinusOne(unsigned count);
    void WriteInstructionCode(tInstructionCode code);
    // The mantissa and then the exponent of ScaleFloat, each cut to its width.
    void WriteFloat(float value, unsigned mantissaWidth, unsigned exponentWidth);

    // Both write nothing at a multiple of 32 bits, and otherwise a padding record of 21 to 52 bits.
    void AlignTo32Bits();
    void PadTo8Past32Bits();

    void WriteRawBits(std::span<const std::uint8_t> bytes) { m_sink.AppendBytes(bytes); }
    void WriteStream(const cStreamHandle& stream) { m_sink.AppendStream(stream); }

    // The bits that the encoder of that name writes for a value.
    static unsigned SizeOfSmallUnsigned(std::uint32_t value);
    static unsigned SizeOfUnsigned(std::uint64_t value);

    // The size of the stream so far.
    tBitCount GetBitCount() const { return m_sink.GetSizeInBits(); }
    tByteCount GetByteCount() const { return m_sink.GetSizeInBytes(); }
    cStreamHandle& GetSink() const { return m_sink; }

private:
    void WritePadding(unsigned bitsPastWord);

    cStreamHandle& m_sink;
};

}  // namespace gelvan
