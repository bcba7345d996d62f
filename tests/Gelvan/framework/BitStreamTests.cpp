#include <support/Texts.h>
#include <support/compiler/Statuses.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "framework/streams/BitWriter.h"

namespace gelvan {
namespace {

std::string Bits(std::span<const std::uint8_t> bytes, tBitCount count) {
    std::string bits;
    for (tBitCount i = 0; i < count; ++i) bits += (bytes[i / 8] >> (7 - i % 8) & 1) != 0 ? '1' : '0';
    return bits;
}

std::string Bits(const cMemoryBitStream& stream) {
    return Bits(stream.GetBuffer(), stream.GetSize());
}

std::string Encoded(const std::function<void(cBitWriter&)>& encode, tBitCount start = 0) {
    cStreamHandle stream;
    stream.SetSizeInBits(start);
    cBitWriter writer(stream);
    encode(writer);
    return Bits(stream).substr(start);
}

TEST(BitWriter, EncodesEachField) {
    using W = cBitWriter&;
    const std::pair<std::function<void(W)>, const char*> cases[] = {
        {[](W w) { w.WriteBitField(0x1F5, 4); }, "0101"},
        {[](W w) { w.WriteBitField(-3, 4); }, "1101"},
        {[](W w) { w.WriteBitField(0x80000001U, 32); }, "10000000 00000000 00000000 00000001"},
        {[](W w) { w.WriteFlag(true), w.WriteFlag(false); }, "10"},
        {[](W w) { w.WriteSmallUnsigned(127); }, "1 1111111"},
        {[](W w) { w.WriteSmallUnsigned(128); }, "0 000000010000000"},
        {[](W w) { w.WriteUnsigned(2047); }, "1 11111111111"},
        {[](W w) { w.WriteUnsigned(2048); }, "0 0000000 00000000 00001000 00000000"},
        {[](W w) { w.WriteUnsigned(0x7FFFFFFF); }, "0 1111111 11111111 11111111 11111111"},
        {[](W w) { w.WriteCountMinusOne(1), w.WriteCountMinusOne(32); }, "00000 11111"},
        {[](W w) {
             w.WriteInstructionCode({100, 9});
         },
         "1 01 1001"},
        {[](W w) { w.WriteFloat(0.5F, 4, 2); }, "0001 11"},
        {[](W w) { w.WriteFloat(3, 4, 5); }, "0011 00000"},
        {[](W w) { w.WriteFloat(0.3F, 6, 5); }, "000101 11100"},
        {[](W w) { w.WriteFloat(-1.25F, 8, 2); }, "11111110 11"},
        {[](W w) { w.WriteFloat(1.25F, 8, 2); }, "00000011 11"},
        {[](W w) {
             w.WriteRawBits(std::vector<std::uint8_t>{0xA5, 0x01});
         },
         "10100101 00000001"},
    };
    for (const auto& [encode, bits] : cases) {
        for (const tBitCount start : {0, 7}) EXPECT_EQ(Encoded(encode, start), test::Unspaced(bits)) << start;
    }
}

TEST(BitWriter, Pads) {
    EXPECT_EQ(Encoded(&cBitWriter::AlignTo32Bits, 33),
              test::Unspaced("1 0000000 1 00000001011") + std::string(11, '0'));
    EXPECT_EQ(Encoded(&cBitWriter::PadTo8Past32Bits, 33),
              test::Unspaced("1 0000000 1 00000010011") + std::string(19, '0'));
    for (tBitCount start = 0; start <= 64; ++start) {
        const std::size_t aligned = Encoded(&cBitWriter::AlignTo32Bits, start).size();
        const std::size_t past = Encoded(&cBitWriter::PadTo8Past32Bits, start).size();
        if (start % 32 == 0) {
            EXPECT_EQ(aligned + past, 0U);
            continue;
        }
        EXPECT_EQ((start + aligned) % 32, 0U);
        EXPECT_EQ((start + past) % 32, 8U);
        EXPECT_GE(std::min(aligned, past), 21U);
        EXPECT_LE(std::max(aligned, past), 52U);
    }
}

TEST(BitWriter, FailsRatherThanDamageTheStream) {
    cStreamHandle stream;
    cBitWriter writer(stream);
    writer.WriteFlag(true);
    EXPECT_EQ(Thrown([&] { writer.WriteUnsigned(1ULL << 31); }).Code(), 0xC024B004);
    EXPECT_EQ(Thrown([&] { stream.SetSizeInBytes(1ULL << 61); }), errors::MemoryFull);
    EXPECT_EQ(Thrown([&] { stream.AppendBits(std::vector<std::uint8_t>{1}, 9); }), errors::InvalidValue);
    EXPECT_EQ(Bits(stream), "1");
    EXPECT_GT(ScaleFloat(3e38F, 5).mantissa, INT32_MAX);
}

TEST(BitStream, WritesAndReadsAtEveryOffsetLikeAPlainModel) {
    std::mt19937 random(1);
    std::vector<std::uint8_t> noise(64);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
    for (tBitCount to = 0; to < 17; ++to) {
        for (tBitCount from = 0; from < 9; ++from) {
            for (const tBitCount count : {0, 1, 5, 8, 9, 31, 64, 65, 79, 200}) {
                // Cut to size, so that the address sanitizer sees a read past the end.
                const std::vector source(noise.end() - BytesHolding(from + count), noise.end());
                const std::string piece = Bits(source, from + count).substr(from);
                for (const tBitCount size : {to, tBitCount{300}}) {
                    cStreamHandle stream = cStreamHandle::CreateOnBits(noise, size);
                    stream.Write(source, count, to, from);
                    ASSERT_EQ(Bits(stream), Bits(noise, size).replace(to, count, piece));

                    cStreamHandle back;
                    ASSERT_EQ(stream.ReadInto(back, count, to), count);
                    ASSERT_EQ(Bits(back), piece);
                }
            }
        }
    }
}

TEST(BitStream, AppendsFieldsOfEveryWidthAtEveryOffset) {
    std::mt19937 random(2);
    cStreamHandle stream;
    std::string model;
    for (unsigned width = 1; width <= 32; ++width) {
        for (unsigned offset = 0; offset < 8; ++offset) {
            for (; model.size() % 8 != offset; model += '1') stream.AppendField(1, 1);
            const auto value = static_cast<std::uint32_t>(random());
            stream.AppendField(value, width);
            for (unsigned bit = width; bit-- > 0;) model += (value >> bit & 1) != 0 ? '1' : '0';
        }
    }
    stream.AppendStream(cStreamHandle());
    stream.AppendStream(stream);
    EXPECT_EQ(Bits(stream), model + model);
}

TEST(BitStream, ReadsStayInsideTheContentAndNewBitsAreZero) {
    cStreamHandle stream = cStreamHandle::CreateOnBuffer(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF});
    stream.SetSizeInBits(12);
    EXPECT_EQ(stream.GetSizeInBytes(), 1U);
    std::vector<std::uint8_t> read(4);
    EXPECT_EQ(stream.Read(read, 100, 0), 12U);
    EXPECT_EQ(stream.Read(read, 12, 9), 3U);
    EXPECT_EQ(stream.Read(read, 1, 40), 0U);

    stream.SetSizeInBytes(3);
    EXPECT_EQ(stream.DetachBuffer(), (tStreamBytes{0xFF, 0xF0, 0}));
    EXPECT_EQ(stream.DetachBuffer().data(), nullptr);
    stream.AppendField(1, 2);
    EXPECT_EQ(Bits(stream), "01");
}

TEST(BitStream, GrowsToAWriteOfNoBitsPastItsEnd) {
    cMemoryBitStream stream;
    stream.Write(std::vector<std::uint8_t>{0xFF}, 0, 13);
    EXPECT_EQ(stream.GetSize(), 13U);
    stream.Write(std::vector<std::uint8_t>{0xFF}, 0, 5);
    EXPECT_EQ(stream.GetSize(), 13U);
    EXPECT_EQ(stream.Detach(), (tStreamBytes{0, 0}));
}

TEST(BitStream, LeavesTheCallersBufferWhenItGrows) {
    std::vector<std::uint8_t> buffer{0x00, 0xF0};
    cMemoryBitStream stream;
    stream.OpenInPlace(buffer, 16);
    stream.Write(std::vector<std::uint8_t>{0x80}, 1, 0);
    stream.AppendField(0xAB, 8);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0x80, 0xF0}));
    EXPECT_EQ(stream.Detach(), (tStreamBytes{0x80, 0xF0, 0xAB}));
}

}  // namespace
}  // namespace gelvan
