#pragma once

#include "framework/BitWriter.h"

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
// by a marker, and the end marker.
class cInstruction {
public:
    cInstruction(cBitWriter& writer, tInstructionCode code, MarkerWidth width) : m_writer(writer), m_width(width) {
        writer.WriteInstructionCode(code);
        writer.WriteFlag(width == MarkerWidth::Narrow);
    }

    // The caller writes the part's own bits next.
    cInstruction& Open(Marker part) {
        m_writer.WriteBitField(static_cast<int>(part), static_cast<unsigned>(m_width));
        return *this;
    }

    template <class Node>
    cInstruction& Child(Marker part, const Node& child) {
        Open(part);
        child.Write(m_writer);
        return *this;
    }

    // The three forms of a number: 0 to 255 in as few bits as it takes, 32 bits, and a single-precision pattern.
    cInstruction& SmallNumber(std::uint32_t number) {
        const bool small = number < 1U << kSmallBits;
        m_writer.WriteFlag(small);
        if (!small) return LongForm(Form::Byte, number, kByteBits);
        m_writer.WriteBitField(number, kSmallBits);
        return *this;
    }
    cInstruction& Integer(std::uint32_t number) { return WordForm(Form::Integer, number); }
    cInstruction& Float(std::uint32_t pattern) { return WordForm(Form::Float, pattern); }

    void End() { Open(marker::End); }

private:
    enum class Form : std::uint8_t { Byte = 0, Integer = 2, Float = 3 };

    static constexpr unsigned kFormBits = 2;
    static constexpr unsigned kSmallBits = 4;
    static constexpr unsigned kByteBits = 8;
    static constexpr unsigned kWordBits = 32;

    cInstruction& WordForm(Form form, std::uint32_t number) {
        m_writer.WriteFlag(false);
        return LongForm(form, number, kWordBits);
    }

    cInstruction& LongForm(Form form, std::uint32_t number, unsigned width) {
        m_writer.WriteBitField(static_cast<unsigned>(form), kFormBits);
        m_writer.WriteBitField(number, width);
        return *this;
    }

    cBitWriter& m_writer;
    MarkerWidth m_width;
};

}  // namespace gelvan
