#pragma once

#include <cstddef>
#include <span>

#include "framework/Errors.h"
#include "framework/values/WString.h"

namespace gelvan {

// Takes the text form of a document and its elements.
class tTextSink {
public:
    virtual ~tTextSink() = default;
    virtual void Write(cWStringView text) = 0;
    virtual tErrorID Finish() { return errors::NoError; }
};

// Passes a text that is not empty to the sink.
inline void WriteWStringText(tTextSink& sink, cWStringView text) {
    if (!text.empty()) sink.Write(text);
}

inline tTextSink& operator<<(tTextSink& sink, cWStringView text) {
    WriteWStringText(sink, text);
    return sink;
}

// A text sink that collects what it is given.
class cStringSink : public tTextSink {
public:
    void Write(cWStringView text) override { m_text += text; }
    const cWString& Text() const { return m_text; }

private:
    cWString m_text;
};

// Where values and strings are serialized. Both operations move all the bytes or throw a tErrorID.
class tArchive {
public:
    virtual ~tArchive() = default;
    virtual void WriteBytes(std::span<const std::byte> bytes) = 0;
    virtual void ReadBytes(std::span<std::byte> bytes) = 0;

    template <class Number>
    void Write(Number value) {
        WriteBytes(std::as_bytes(std::span(&value, 1)));
    }
    template <class Number>
    Number Read() {
        Number value{};
        ReadBytes(std::as_writable_bytes(std::span(&value, 1)));
        return value;
    }

    // The code units alone, with no length or terminator.
    void WriteCharacters(cWStringView text);
    cWString ReadCharacters(std::size_t count);
};

// A 32-bit length, then the characters.
void WriteWString(tArchive& archive, cWStringView text);
cWString ReadWString(tArchive& archive);

}  // namespace gelvan
