#pragma once

#include <utility>

#include "framework/streams/BitWriter.h"

namespace gelvan {

namespace code {
// Statements
inline constexpr tInstructionCode Assign{99, 1};
inline constexpr tInstructionCode Call{99, 2};
inline constexpr tInstructionCode Return{99, 3};
inline constexpr tInstructionCode Break{99, 4};
inline constexpr tInstructionCode Super{99, 5};
inline constexpr tInstructionCode Redim{99, 6};
inline constexpr tInstructionCode If{99, 7};
inline constexpr tInstructionCode Loop{99, 9};
inline constexpr tInstructionCode DoWhile{99, 10};
inline constexpr tInstructionCode Switch{99, 11};
inline constexpr tInstructionCode Block{99, 12};
// Expressions
inline constexpr tInstructionCode Literal{100, 1};
inline constexpr tInstructionCode LoadLocal{100, 2};
inline constexpr tInstructionCode LoadMember{100, 3};
inline constexpr tInstructionCode This{100, 4};
inline constexpr tInstructionCode BinaryOperator{100, 8};
inline constexpr tInstructionCode PrefixOperator{100, 9};
// Places to store into
inline constexpr tInstructionCode StoreLocal{101, 1};
inline constexpr tInstructionCode StoreMember{101, 2};
}  // namespace code

// Opens one part of an instruction. Its low bits are written; what it means depends on the instruction.
enum class Marker : std::int8_t {};

namespace marker {
inline constexpr Marker End{0};
inline constexpr Marker InlineValue{2};
}  // namespace marker

// The bits of each marker of one instruction.
enum class MarkerWidth : std::uint8_t { Narrow = 2, Wide = 4 };

// Writes the form that all instructions share: the code, one bit for the width of the markers, the parts, each opened
// by a marker, and the end marker. Most fields are a few bits, so it gathers them and hands them on together; the
// writer is up to date after Open, Child and End.
class cInstruction {
public:
    cInstruction(cBitWriter& writer, tInstructionCode code, MarkerWidth width) : m_writer(writer), m_width(width) {
        Gather(code.Bits(), cBitWriter::kInstructionCodeBits);
        Gather(width == MarkerWidth::Narrow, 1);
    }

    // The caller writes the part's own bits next.
    cInstruction& Open(Marker part) {
        GatherMarker(part);
        Flush();
        return *this;
    }

    template <class Node>
    cInstruction& Child(Marker part, const Node& child) {
        Open(part);
        child.Write(m_writer);
        return *this;
    }

    // A part that begins with a number from 0 to 255.
    cInstruction& Numbered(Marker part, std::uint32_t number) {
        GatherMarker(part);
        return SmallNumber(number);
    }

    // The three forms of a number: 0 to 255 in as few bits as it takes, 32 bits, and a single-precision pattern.
    cInstruction& SmallNumber(std::uint32_t number) {
        if (number >= kSmallFlag) return LongForm(Form::Byte, number, kByteBits);
        Gather(kSmallFlag | number, 1 + kSmallBits);
        return *this;
    }
    cInstruction& Integer(std::uint32_t number) { return LongForm(Form::Integer, number, kWordBits); }
    cInstruction& Float(std::uint32_t pattern) { return LongForm(Form::Float, pattern, kWordBits); }

    void End() { Open(marker::End); }

private:
    enum class Form : std::uint8_t { Byte = 0, Integer = 2, Float = 3 };

    static constexpr unsigned kFormBits = 2;
    static constexpr unsigned kSmallBits = 4;
    static constexpr std::uint32_t kSmallFlag = 1U << kSmallBits;
    static constexpr unsigned kByteBits = 8;
    static constexpr unsigned kWordBits = 32;

    // The flag for the small form is clear.
    cInstruction& LongForm(Form form, std::uint32_t number, unsigned width) {
        Gather(static_cast<std::uint32_t>(form), 1 + kFormBits);
        Gather(number, width);
        return *this;
    }

    void GatherMarker(Marker part) { Gather(static_cast<std::uint32_t>(part), static_cast<unsigned>(m_width)); }

    void Gather(std::uint32_t value, unsigned width) {
        if (m_gatheredWidth + width > kWordBits) Flush();
        m_gathered = m_gathered << width | (value & ((std::uint64_t{1} << width) - 1));
        m_gatheredWidth += width;
    }

    void Flush() { m_writer.WriteBitField(m_gathered, std::exchange(m_gatheredWidth, 0)); }

    cBitWriter& m_writer;
    MarkerWidth m_width;
    unsigned m_gatheredWidth = 0;
    std::uint64_t m_gathered = 0;
};

}  // namespace gelvan
