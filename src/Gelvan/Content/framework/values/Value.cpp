#include "framework/values/Value.h"

#include <limits>

#include "framework/streams/Archive.h"

namespace gelvan {
namespace {

// In the serialized form these stand for a Text whose length takes one byte or two, in place of four.
constexpr ValueTag kByteLengthText{8};
constexpr ValueTag kWordLengthText{9};

class cArchiveWriter : public tValueWriter {
public:
    explicit cArchiveWriter(tArchive& archive) : m_archive(archive) {}

    void WriteByte(std::uint8_t value) override { Write(ValueTag::Byte, value); }
    void WriteShort(std::int16_t value) override { Write(ValueTag::Short, value); }
    void WriteWord(std::uint16_t value) override { Write(ValueTag::Word, value); }
    void WriteBool(bool value) override { Write(ValueTag::Bool, std::uint8_t{value}); }
    void WriteLong(std::int32_t value) override { Write(ValueTag::Long, value); }
    void WriteInt64(std::int64_t value) override { Write(ValueTag::Int64, value); }
    void WriteFloat(float value) override { Write(ValueTag::Float, value); }

    void WriteText(cWStringView text) override {
        if (text.size() < std::numeric_limits<std::uint8_t>::max()) {
            Write(kByteLengthText, static_cast<std::uint8_t>(text.size()));
        } else if (text.size() < std::numeric_limits<std::uint16_t>::max()) {
            Write(kWordLengthText, static_cast<std::uint16_t>(text.size()));
        } else {
            Write(ValueTag::Text, static_cast<std::uint32_t>(text.size()));
        }
        m_archive.WriteCharacters(text);
    }

    void WriteString(cWStringView text) override {
        m_archive.Write(ValueTag::String);
        WriteWString(m_archive, text);
    }

private:
    template <class Number>
    void Write(ValueTag tag, Number value) {
        m_archive.Write(tag);
        m_archive.Write(value);
    }

    tArchive& m_archive;
};

template <class Integer>
Integer WrappingSum(Integer a, Integer b) {
    return static_cast<Integer>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

}  // namespace

const cWString& cValue::GetString() const {
    static const cWString kEmpty;
    const cWString* text = std::get_if<cWString>(&m_held);
    return text ? *text : kEmpty;
}

void cValue::Append(cWStringView text) {
    if (m_tag == ValueTag::Text || m_tag == ValueTag::String) std::get<cWString>(m_held) += text;
}

void cValue::AddValue(const cValue& other) {
    if (other.m_tag != m_tag) return;
    switch (m_tag) {
        case ValueTag::Byte: return SetByte(WrappingSum(GetByte(), other.GetByte()));
        case ValueTag::Short: return SetShort(WrappingSum(GetShort(), other.GetShort()));
        case ValueTag::Word: return SetWord(WrappingSum(GetWord(), other.GetWord()));
        case ValueTag::Long: return SetLong(WrappingSum(GetLong(), other.GetLong()));
        case ValueTag::Int64: return SetInt64(WrappingSum(GetInt64(), other.GetInt64()));
        case ValueTag::Float: return SetFloat(GetFloat() + other.GetFloat());
        default: return Append(other.GetString());
    }
}

void cValue::Write(tValueWriter& writer) const {
    switch (m_tag) {
        case ValueTag::Byte: return writer.WriteByte(GetByte());
        case ValueTag::Short: return writer.WriteShort(GetShort());
        case ValueTag::Word: return writer.WriteWord(GetWord());
        case ValueTag::Bool: return writer.WriteBool(GetBool());
        case ValueTag::Long: return writer.WriteLong(GetLong());
        case ValueTag::Int64: return writer.WriteInt64(GetInt64());
        case ValueTag::Float: return writer.WriteFloat(GetFloat());
        case ValueTag::Text: return writer.WriteText(GetText());
        case ValueTag::String: return writer.WriteString(GetString());
        default: return;
    }
}

void cValue::Serialize(tArchive& archive) const {
    cArchiveWriter writer(archive);
    Write(writer);
}

cValue cValue::Deserialize(tArchive& archive) {
    cValue value;
    const auto tag = archive.Read<ValueTag>();
    if (tag == kByteLengthText || tag == kWordLengthText) {
        const std::size_t length =
            tag == kByteLengthText ? archive.Read<std::uint8_t>() : archive.Read<std::uint16_t>();
        value.SetText(archive.ReadCharacters(length));
        return value;
    }
    switch (tag) {
        case ValueTag::Byte: value.SetByte(archive.Read<std::uint8_t>()); break;
        case ValueTag::Short: value.SetShort(archive.Read<std::int16_t>()); break;
        case ValueTag::Word: value.SetWord(archive.Read<std::uint16_t>()); break;
        case ValueTag::Bool: value.SetBool(archive.Read<std::uint8_t>() != 0); break;
        case ValueTag::Long: value.SetLong(archive.Read<std::int32_t>()); break;
        case ValueTag::Int64: value.SetInt64(archive.Read<std::int64_t>()); break;
        case ValueTag::Float: value.SetFloat(archive.Read<float>()); break;
        case ValueTag::Text: value.SetText(ReadWString(archive)); break;
        case ValueTag::String: value.SetString(ReadWString(archive)); break;
        default: throw errors::InvalidValue;
    }
    return value;
}

}  // namespace gelvan
