#include "XMLParsing/MarkupText.h"

#include <Bexlar/SceneErrors.h>
#include <Mordane/Exception.h>
#include <platform/Numbers.h>

#include <algorithm>
#include <utility>

namespace {

constexpr std::pair<std::u16string_view, char16_t> kPredefinedEntities[] = {
    {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''},
};

constexpr std::pair<std::u16string_view, std::u16string_view> kOpaqueSections[] = {
    {u"<!--", u"-->"},
    {kCdataStart, u"]]>"},
    {u"<?", u"?>"},
};

std::optional<char32_t> ResolveReference(std::u16string_view name) {
    for (const auto& [entity, character] : kPredefinedEntities) {
        if (name == entity) return character;
    }
    if (!name.starts_with(u'#')) return std::nullopt;
    const bool isHex = name.starts_with(u"#x");
    const auto code = platform::ParseInteger(platform::ToUtf8(name.substr(isHex ? 2 : 1)), isHex ? 16 : 10);
    if (!code || !platform::IsXmlCharacter(*code)) return std::nullopt;
    return static_cast<char32_t>(*code);
}

std::u16string Escape(std::u16string_view text, char32_t highest, bool inAttribute) {
    std::u16string escaped;
    while (!text.empty()) {
        const char32_t c = platform::TakeCodePoint(text);
        if (!platform::IsXmlCharacter(c)) WmxThrow(SceneError::InvalidData);
        // A parser would make these into other white space.
        const bool isNormalized = c == u'\r' || c == u'\n' || (c == u'\t' && inAttribute);
        if (c == u'&') {
            escaped += u"&amp;";
        } else if (c == u'<') {
            escaped += u"&lt;";
        } else if (c == u'"' && inAttribute) {
            escaped += u"&quot;";
        } else if (c == u'>' && !inAttribute && escaped.ends_with(u"]]")) {
            escaped += u"&gt;";
        } else if (c > highest || isNormalized) {
            escaped += platform::ToUtf16("&#" + std::to_string(c) + ";");
        } else {
            platform::AppendCodePoint(escaped, c);
        }
    }
    return escaped;
}

}  // namespace

std::size_t CountLineBreaks(std::u16string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        ++count;
        const char16_t partner = text[i] == u'\r' ? u'\n' : u'\r';
        if (i + 1 < text.size() && text[i + 1] == partner) ++i;
    }
    return count;
}

std::size_t OpaqueSectionLength(std::u16string_view text) {
    if (!text.starts_with(u'<')) return 0;
    for (const auto& [start, end] : kOpaqueSections) {
        if (!text.starts_with(start)) continue;
        const auto position = text.find(end, start.size());
        return position == text.npos ? text.size() : position + end.size();
    }
    return 0;
}

std::u16string_view InternalSubsetOf(std::u16string_view doctype) {
    // The identifiers before it may hold a bracket too.
    for (auto at = doctype.find_first_of(u"[\"'"); at != doctype.npos; at = doctype.find_first_of(u"[\"'", at + 1)) {
        if (doctype[at] == u'[') return doctype.substr(at + 1, doctype.rfind(u']') - at - 1);
        at = std::min(doctype.find(doctype[at], at + 1), doctype.size());
    }
    return {};
}

std::optional<tReference> ReadReference(std::u16string_view text) {
    if (!text.starts_with(u'&')) return std::nullopt;
    const auto end = text.find_first_of(u";&<\"' \t\r\n", 1);
    if (end == text.npos || text[end] != u';') return std::nullopt;
    return tReference{end + 1, ResolveReference(text.substr(1, end - 1))};
}

std::optional<std::u16string> DecodeReferences(std::u16string_view text) {
    std::u16string decoded;
    for (auto start = text.find(u'&'); start != text.npos; start = text.find(u'&')) {
        const auto reference = ReadReference(text.substr(start));
        if (!reference || !reference->character) return std::nullopt;
        decoded += text.substr(0, start);
        platform::AppendCodePoint(decoded, *reference->character);
        text.remove_prefix(start + reference->length);
    }
    decoded += text;
    return decoded;
}

std::u16string EscapeAttribute(std::u16string_view text, char32_t highest) {
    return Escape(text, highest, true);
}

std::u16string EscapeScript(std::u16string_view text, char32_t highest) {
    return Escape(text, highest, false);
}
