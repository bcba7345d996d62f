#include "framework/streams/BitWriter.h"

#include <algorithm>
#include <cmath>

#include "framework/Errors.h"

namespace gelvan {
namespace {

// A number in one of two widths, behind a flag that is set for the short one.
struct tFlaggedForm {
    unsigned shortWidth;
    unsigned longWidth;

    bool IsShort(std::uint64_t value) const { return value >> shortWidth == 0; }
    unsigned WidthOf(std::uint64_t value) const { return IsShort(value) ? shortWidth : longWidth; }

    void Write(cBitWriter& writer, std::uint64_t value) const {
        writer.WriteFlag(IsShort(value));
        writer.WriteBitField(value, WidthOf(value));
    }
};

constexpr tFlaggedForm kSmallUnsigned{7, 15};
constexpr tFlaggedForm kUnsigned{11, 31};

constexpr unsigned kCountWidth = 5;

constexpr unsigned kAlignment = 32;
constexpr std::uint32_t kPaddingRecord = 0;
constexpr unsigned kPaddingHeaderBits = 1 + kSmallUnsigned.shortWidth + 1 + kUnsigned.shortWidth;

}  // namespace

tScaledFloat ScaleFloat(float value, unsigned exponentWidth) {
    double scaled = value;
    std::int32_t exponent = 0;
    for (unsigned doublings = 1; doublings < exponentWidth && std::fmod(scaled, 1.0) != 0.0; ++doublings) {
        scaled *= 2;
        --exponent;
    }
    const double up = std::ceil(scaled);
    const double down = std::floor(scaled);
    const double rounded = up - scaled <= scaled - down ? up : down;
    constexpr double kSaturation = 0x1p62;
    return {
        static_cast<std::int64_t>(std::isnan(rounded) ? kSaturation : std::clamp(rounded, -kSaturation, kSaturation)),
        exponent};
}

void cBitWriter::WriteSmallUnsigned(std::uint32_t value) {
    kSmallUnsigned.Write(*this, value);
}

void cBitWriter::WriteUnsigned(std::uint64_t value) {
    if (value > kMaxUnsigned) throw tOversizeError(value, kMaxUnsigned);
    kUnsigned.Write(*this, value);
}

void cBitWriter::WriteCountMinusOne(unsigned count) {
    WriteBitField(count - 1, kCountWidth);
}

void cBitWriter::WriteInstructionCode(tInstructionCode code) {
    WriteBitField(code.Bits(), kInstructionCodeBits);
}

void cBitWriter::WriteFloat(float value, unsigned mantissaWidth, unsigned exponentWidth) {
    const tScaledFloat scaled = ScaleFloat(value, exponentWidth);
    WriteBitField(scaled.mantissa, mantissaWidth);
    WriteBitField(scaled.exponent, exponentWidth);
}

void cBitWriter::AlignTo32Bits() {
    WritePadding(0);
}

void cBitWriter::PadTo8Past32Bits() {
    WritePadding(kBitsPerByte);
}

unsigned cBitWriter::SizeOfSmallUnsigned(std::uint32_t value) {
    return 1 + kSmallUnsigned.WidthOf(value);
}

unsigned cBitWriter::SizeOfUnsigned(std::uint64_t value) {
    return 1 + kUnsigned.WidthOf(value);
}

void cBitWriter::WritePadding(unsigned bitsPastWord) {
    if (GetBitCount() % kAlignment == 0) return;
    // Never empty: a header that ends just right is followed by a whole word of filler.
    const unsigned filler = kAlignment - (GetBitCount() + kPaddingHeaderBits - bitsPastWord) % kAlignment;
    WriteSmallUnsigned(kPaddingRecord);
    WriteUnsigned(filler);
    WriteBitField(0, filler);
}

}  // namespace gelvan
