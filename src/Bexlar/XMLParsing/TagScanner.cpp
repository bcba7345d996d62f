#include "XMLParsing/TagScanner.h"

#include <Bexlar/SceneErrors.h>
#include <Mordane/Exception.h>
#include <platform/Numbers.h>

#include "XMLParsing/MarkupText.h"

std::u16string tDataInfo::GetString() const {
    auto value = DecodeReferences(markup);
    if (!value) WmxThrow(SceneError::EntityNotSupported);
    return std::move(*value);
}

std::int32_t tDataInfo::GetLong() const {
    return platform::LeadingInteger(platform::ToUtf8(GetString()));
}

float tDataInfo::GetFloat() const {
    return static_cast<float>(platform::LeadingNumber(platform::ToUtf8(GetString())));
}

bool tDataInfo::GetBool() const {
    const std::u16string value = GetString();
    if (value != u"true" && value != u"false") WmxThrow(SceneError::InvalidData);
    return value == u"true";
}

CTagScanner::CTagScanner(std::u16string_view text, std::size_t tagPosition) : m_text(text) {
    const std::size_t start = tagPosition + (text.substr(tagPosition).starts_with(u"</") ? 2 : 1);
    m_name = ReadName(start);
    m_position = start + m_name.size();
}

std::u16string_view CTagScanner::ReadName(std::size_t position) const {
    const auto endsName = [](char16_t c) { return platform::IsSpace(c) || c == u'/' || c == u'>' || c == u'='; };
    std::size_t end = position;
    while (end < m_text.size() && !endsName(m_text[end])) ++end;
    return m_text.substr(position, end - position);
}

std::optional<tDataInfo> CTagScanner::Next() {
    tDataInfo data;
    data.namePosition = SkipWhiteSpace(m_text, m_position);
    data.name = ReadName(data.namePosition);
    const std::size_t equals = SkipWhiteSpace(m_text, data.namePosition + data.name.size());
    if (!m_text.substr(equals).starts_with(u'=')) return std::nullopt;

    data.quotePosition = SkipWhiteSpace(m_text, equals + 1);
    const std::u16string_view quoted = m_text.substr(data.quotePosition);
    if (!quoted.starts_with(u'"') && !quoted.starts_with(u'\'')) return std::nullopt;
    const auto closingQuote = quoted.find(quoted.front(), 1);
    if (closingQuote == quoted.npos) return std::nullopt;

    data.markup = quoted.substr(1, closingQuote - 1);
    m_position = data.GetEnd();
    return data;
}

std::optional<tDataInfo> CTagScanner::Find(std::u16string_view name) {
    while (const auto data = Next()) {
        if (data->name == name) return data;
    }
    return std::nullopt;
}

std::size_t CTagScanner::SkipAttributes() {
    while (Next()) continue;
    return m_position;
}
