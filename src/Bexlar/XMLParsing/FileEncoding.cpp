#include "XMLParsing/FileEncoding.h"

#include <Bexlar/SceneErrors.h>
#include <Mordane/Exception.h>

#include <algorithm>

#include "XMLParsing/MarkupText.h"
#include "XMLParsing/TagScanner.h"

using namespace std::string_view_literals;

namespace {

constexpr char32_t kHighestAscii = 0x7F;
constexpr char32_t kHighestLatin1 = 0xFF;
constexpr int kBitsPerByte = 8;

std::u16string WidenBytes(std::string_view bytes) {
    std::u16string text(bytes.size(), 0);
    std::transform(bytes.begin(), bytes.end(), text.begin(), [](unsigned char byte) { return byte; });
    return text;
}

// `lowByte` is the place, 0 or 1, of the low byte within a unit.
std::u16string JoinUnits(std::string_view bytes, std::size_t lowByte) {
    if (bytes.size() % 2 != 0) WmxThrow(SceneError::InvalidData);
    std::u16string text(bytes.size() / 2, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i + lowByte]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1 - lowByte]);
        text[i] = static_cast<char16_t>(high << kBitsPerByte | low);
    }
    return text;
}

std::string SplitUnits(std::u16string_view text, std::size_t lowByte) {
    std::string bytes(text.size() * 2, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i + lowByte] = static_cast<char>(text[i]);
        bytes[2 * i + 1 - lowByte] = static_cast<char>(text[i] >> kBitsPerByte);
    }
    return bytes;
}

}  // namespace

bool StartsWithXmlDeclaration(std::u16string_view text) {
    constexpr std::u16string_view kStart = u"<?xml";
    return text.starts_with(kStart) && SkipWhiteSpace(text, kStart.size()) > kStart.size();
}

CFileEncoding::CFileEncoding(std::string_view content) {
    for (const auto mark : {"\xFF\xFE"sv, "\xFE\xFF"sv, "\xEF\xBB\xBF"sv}) {
        if (content.starts_with(mark)) m_mark = mark;
    }
    if (m_mark == "\xFF\xFE" || content.starts_with("<\0"sv)) {
        m_form = Form::Utf16Le;
    } else if (m_mark == "\xFE\xFF" || content.starts_with("\0<"sv)) {
        m_form = Form::Utf16Be;
    } else {
        m_form = FindDeclaredForm(content.substr(m_mark.size()));
    }
}

CFileEncoding::Form CFileEncoding::FindDeclaredForm(std::string_view content) {
    const std::u16string firstMarkup = WidenBytes(content.substr(0, content.find('>')));
    const auto declared =
        StartsWithXmlDeclaration(firstMarkup) ? CTagScanner(firstMarkup, 0).Find(u"encoding") : std::nullopt;
    if (!declared) return Form::Utf8;

    const std::u16string name = platform::ToLower(declared->markup);
    if (name == u"utf-8" || name == u"utf8") return Form::Utf8;
    return name == u"iso-8859-1" || name == u"latin1" ? Form::Latin1 : Form::OtherBytes;
}

std::u16string CFileEncoding::Decode(std::string_view content) const {
    content.remove_prefix(m_mark.size());
    switch (m_form) {
        case Form::Utf8:
            if (!platform::IsValidUtf8(content)) WmxThrow(SceneError::InvalidData);
            return platform::ToUtf16(content);
        case Form::Utf16Le: return JoinUnits(content, 0);
        case Form::Utf16Be: return JoinUnits(content, 1);
        case Form::Latin1:
        case Form::OtherBytes: break;
    }
    return WidenBytes(content);
}

std::string CFileEncoding::Encode(std::u16string_view text) const {
    switch (m_form) {
        case Form::Utf8: return platform::ToUtf8(text).insert(0, m_mark);
        case Form::Utf16Le: return SplitUnits(text, 0).insert(0, m_mark);
        case Form::Utf16Be: return SplitUnits(text, 1).insert(0, m_mark);
        case Form::Latin1:
        case Form::OtherBytes: break;
    }
    return std::string(text.begin(), text.end()).insert(0, m_mark);
}

char32_t CFileEncoding::GetHighestCharacter() const {
    if (m_form == Form::OtherBytes) return kHighestAscii;
    return m_form == Form::Latin1 ? kHighestLatin1 : kHighestCharacter;
}
