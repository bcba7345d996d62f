#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test::zrf {

// What the stream readers throw at bits that are not of the format.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the field encodings of a ZRF stream from a text of '0' and '1', which the caller keeps alive.
class BitReader {
public:
    explicit BitReader(std::string_view bits) : m_bits(bits) {}

    std::size_t Position() const { return m_position; }
    bool AtEnd() const { return m_position == m_bits.size(); }
    bool IsAt(std::string_view bits) const { return m_bits.substr(m_position).starts_with(bits); }
    std::string_view Since(std::size_t start) const { return m_bits.substr(start, m_position - start); }

    std::uint32_t Field(unsigned width) {
        Require(width <= m_bits.size() - m_position, "the stream ends early");
        std::uint32_t value = 0;
        while (width-- > 0) value = value << 1 | (m_bits[m_position++] == '1' ? 1U : 0U);
        return value;
    }

    std::int32_t SignedField(unsigned width) {
        const unsigned unused = 32 - width;
        return static_cast<std::int32_t>(Field(width) << unused) >> unused;
    }

    bool Flag() { return Field(1) == 1; }
    std::uint32_t SmallUnsigned() { return Field(Flag() ? 7 : 15); }
    std::uint32_t Unsigned() { return Field(Flag() ? 11 : 31); }
    unsigned CountMinusOne() { return Field(5) + 1; }

    void Require(bool condition, std::string_view problem) const {
        if (!condition) Fail(problem);
    }

    [[noreturn]] void Fail(std::string_view problem) const {
        throw FormatError(std::string(problem) + " at bit " + std::to_string(m_position));
    }

private:
    std::string_view m_bits;
    std::size_t m_position = 0;
};

}  // namespace test::zrf
