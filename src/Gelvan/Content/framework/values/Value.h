#pragma once

#include <variant>

#include "framework/objects/Object.h"
#include "framework/values/WString.h"

namespace gelvan {

class tArchive;

// The numbers are those of the serialized form.
enum class ValueTag : std::uint8_t {
    None = 0,
    Byte = 1,
    Short = 2,
    Bool = 3,
    Word = 4,
    Long = 5,
    Int64 = 6,
    Text = 7,
    Float = 10,
    String = 11,
    Object = 17,
    // The kinds of a script term's text.
    Keyword = 12,
    Constant = 13,
    Bitmap = 14,
    View = 15,
    Variable = 16,
    ObjectName = 19,
    Message = 20,
};

// Receives a value by its kind; see cValue::Write.
class tValueWriter {
public:
    virtual ~tValueWriter() = default;
    virtual void WriteByte(std::uint8_t value) = 0;
    virtual void WriteShort(std::int16_t value) = 0;
    virtual void WriteWord(std::uint16_t value) = 0;
    virtual void WriteBool(bool value) = 0;
    virtual void WriteLong(std::int32_t value) = 0;
    virtual void WriteInt64(std::int64_t value) = 0;
    virtual void WriteFloat(float value) = 0;
    virtual void WriteText(cWStringView value) = 0;
    virtual void WriteString(cWStringView value) = 0;
};

// One value of one of a fixed set of kinds. A getter of another kind than the one held gives zero, or empty.
class cValue {
public:
    ValueTag GetTag() const { return m_tag; }
    void Clear() { *this = cValue(); }

    void SetByte(std::uint8_t value) { Set(ValueTag::Byte, value); }
    void SetShort(std::int16_t value) { Set(ValueTag::Short, value); }
    void SetBool(bool value) { Set(ValueTag::Bool, value); }
    void SetWord(std::uint16_t value) { Set(ValueTag::Word, value); }
    void SetLong(std::int32_t value) { Set(ValueTag::Long, value); }
    void SetInt64(std::int64_t value) { Set(ValueTag::Int64, value); }
    void SetFloat(float value) { Set(ValueTag::Float, value); }
    void SetText(cWString text) { Set(ValueTag::Text, std::move(text)); }
    void SetString(cWString text) { Set(ValueTag::String, std::move(text)); }
    void SetTermText(ValueTag kind, cWString text) { Set(kind, std::move(text)); }
    void SetObject(tInterfacePtr<cObject> object) { Set(ValueTag::Object, std::move(object)); }

    std::uint8_t GetByte() const { return Get<std::uint8_t>(); }
    std::int16_t GetShort() const { return Get<std::int16_t>(); }
    bool GetBool() const { return Get<bool>(); }
    std::uint16_t GetWord() const { return Get<std::uint16_t>(); }
    std::int32_t GetLong() const { return Get<std::int32_t>(); }
    std::int64_t GetInt64() const { return Get<std::int64_t>(); }
    float GetFloat() const { return Get<float>(); }
    // The text of any kind that is one: Text, String or a term's.
    const cWString& GetString() const;
    const cWString& GetText() const { return GetString(); }
    const cWString& GetTermText() const { return GetString(); }
    cObject* GetObject() const { return Get<tInterfacePtr<cObject>>().Get(); }

    // Extends a Text or a String; leaves any other kind alone.
    void Append(cWStringView text);
    // Adds a value of the same kind: integers wrap in their width, texts and strings are joined.
    void AddValue(const cValue& other);

    // Term texts, objects and the empty value write nothing.
    void Write(tValueWriter& writer) const;
    void Serialize(tArchive& archive) const;
    // Throws errors::InvalidValue for an unknown tag.
    static cValue Deserialize(tArchive& archive);

    friend bool operator==(const cValue&, const cValue&) = default;

private:
    template <class T>
    void Set(ValueTag tag, T value) {
        m_held.template emplace<T>(std::move(value));
        m_tag = tag;
    }
    template <class T>
    T Get() const {
        const T* held = std::get_if<T>(&m_held);
        return held ? *held : T{};
    }

    ValueTag m_tag = ValueTag::None;
    std::variant<std::monostate, std::uint8_t, std::int16_t, bool, std::uint16_t, std::int32_t, std::int64_t, float,
                 cWString, tInterfacePtr<cObject>>
        m_held;
};

}  // namespace gelvan
