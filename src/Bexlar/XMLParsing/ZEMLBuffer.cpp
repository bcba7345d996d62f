#include "XMLParsing/ZEMLBuffer.h"

#include <Bexlar/SceneErrors.h>
#include <Mordane/Exception.h>
#include <platform/Numbers.h>

#include <algorithm>
#include <utility>

#include "XMLParsing/MarkupText.h"

std::u16string FormatAttribute(std::u16string_view name, std::u16string_view markup) {
    return std::u16string(u" ").append(name).append(u" = \"").append(markup) + u'"';
}

void tZEMLBuffer::tCounts::Add(const tCounts& other) {
    length += other.length;
    lineBreaks += other.lineBreaks;
}

void tZEMLBuffer::tCounts::Subtract(const tCounts& other) {
    length -= other.length;
    lineBreaks -= other.lineBreaks;
}

tZEMLBuffer::tZEMLBuffer(std::u16string text, bool findMarkup) : m_ownText(std::move(text)) {
    Create(findMarkup);
}

tZEMLBuffer::tZEMLBuffer(tBorrowed text, bool findMarkup) : m_piece(text.piece) {
    Create(findMarkup);
}

void tZEMLBuffer::Create(bool findMarkup) {
    if (findMarkup) m_tagPosition = GetText().find(u'<');
    m_type = ReadType();
    m_subtree = CountOwnText();
}

tZEMLBuffer::~tZEMLBuffer() {
    // Left to themselves, the siblings would free each other recursively and overflow the stack.
    while (m_firstChild) m_firstChild = std::move(m_firstChild->m_next);
}

tZEMLBuffer* tZEMLBuffer::GetClosingTag() const {
    return m_type == eTagType::Opening ? GetNext() : nullptr;
}

void tZEMLBuffer::Prepare(tZEMLBuffer& parent, tZEMLBuffer* previous, bool indent) {
    m_parent = &parent;
    m_previous = previous;
    if (indent) FormatBuffer();
}

void tZEMLBuffer::FormatBuffer() {
    const std::size_t wanted = m_parent->GetBeginningTabs() + 1;
    const std::size_t present = GetBeginningTabs();
    if (present >= wanted) return;

    constexpr std::u16string_view kLineBreak = u"\r\n";
    for (auto at = m_ownText.find(kLineBreak); at != m_ownText.npos; at = m_ownText.find(kLineBreak, at)) {
        at += kLineBreak.size();
        m_ownText.insert(at, wanted - present, u'\t');
    }
    Create(m_type != eTagType::NoMarkup);
}

std::size_t tZEMLBuffer::GetBeginningTabs() const {
    if (m_type == eTagType::NoMarkup) return 0;
    const auto before = GetText().substr(0, m_tagPosition);
    const auto line = before.substr(before.rfind(u'\n') + 1);
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), u'\t'));
}

std::unique_ptr<tZEMLBuffer>& tZEMLBuffer::GetOwner() const {
    return m_previous ? m_previous->m_next : m_parent->m_firstChild;
}

void tZEMLBuffer::Add(std::unique_ptr<tZEMLBuffer> node) noexcept {
    for (auto* above = node->m_parent; above; above = above->m_parent) above->m_subtree.Add(node->m_subtree);
    auto& owner = node->GetOwner();
    (owner ? owner->m_previous : node->m_parent->m_lastChild) = node.get();
    node->m_next = std::move(owner);
    owner = std::move(node);
}

void tZEMLBuffer::SetAsFirstChild(std::unique_ptr<tZEMLBuffer> node, tZEMLBuffer& parent) {
    node->PrepareAsFirstChild(parent, false);
    Add(std::move(node));
}

void tZEMLBuffer::SetAsLastChild(std::unique_ptr<tZEMLBuffer> node, tZEMLBuffer& parent) {
    node->PrepareAsLastChild(parent, false);
    Add(std::move(node));
}

void tZEMLBuffer::SetAsNextSibling(std::unique_ptr<tZEMLBuffer> node, tZEMLBuffer& previous) {
    node->PrepareAsNextSibling(previous, false);
    Add(std::move(node));
}

std::unique_ptr<tZEMLBuffer> tZEMLBuffer::Remove() noexcept {
    for (auto* above = m_parent; above; above = above->m_parent) above->m_subtree.Subtract(m_subtree);
    (m_next ? m_next->m_previous : m_parent->m_lastChild) = m_previous;
    return std::exchange(GetOwner(), std::move(m_next));
}

void tZEMLBuffer::SerializeText(std::u16string& out) const {
    out += GetText();
    for (const auto* child = GetFirstChild(); child; child = child->GetNext()) child->SerializeText(out);
}

tZEMLBuffer::tCounts tZEMLBuffer::CountOwnText() const {
    return {GetText().size(), CountLineBreaks(GetText())};
}

tZEMLBuffer::tCounts tZEMLBuffer::CountBefore() const {
    tCounts counts;
    for (const auto* node = this; node->m_parent; node = node->m_parent) {
        for (const auto* before = node->m_previous; before; before = before->m_previous) counts.Add(before->m_subtree);
        counts.Add(node->m_parent->CountOwnText());
    }
    return counts;
}

std::size_t tZEMLBuffer::GetTagLineNumber() const {
    return GetLineNumber() + CountLineBreaks(GetText().substr(0, m_tagPosition));
}

tZEMLBuffer::eTagType tZEMLBuffer::ReadType() const {
    if (m_tagPosition == std::u16string::npos) return eTagType::NoMarkup;
    const auto markup = platform::Trim(GetText().substr(m_tagPosition));
    if (markup.starts_with(u"</")) return eTagType::Closing;
    if (markup.starts_with(u"<!--")) return eTagType::Comment;
    if (markup.starts_with(u"<!") || markup.starts_with(u"<?")) return eTagType::Declaration;
    return markup.ends_with(u"/>") ? eTagType::Empty : eTagType::Opening;
}

bool tZEMLBuffer::IsKindOf(std::u16string_view name) const {
    return m_type != eTagType::NoMarkup && GetNameTag() == name;
}

tDataInfo tZEMLBuffer::GetData(std::u16string_view name) const {
    const auto data = SearchName(name);
    if (!data) WmxThrow(SceneError::AttributeNotFound);
    return *data;
}

tHistoInfo tZEMLBuffer::Replace(std::size_t start, std::size_t end, std::u16string_view replacement) const {
    tHistoInfo history{std::u16string(GetText())};
    history.text.replace(start, end - start, replacement);
    return history;
}

tHistoInfo tZEMLBuffer::AddData(std::u16string_view name, std::u16string_view markup) const {
    const std::size_t end = ScanTag().SkipAttributes();
    return Replace(end, end, FormatAttribute(name, markup));
}

tHistoInfo tZEMLBuffer::SetData(std::u16string_view name, std::u16string_view markup) const {
    const tDataInfo data = GetData(name);
    const bool singleQuoted = GetText()[data.quotePosition] == u'\'';
    const auto value = singleQuoted ? platform::ReplaceAll(markup, u"'", u"&apos;") : std::u16string(markup);
    return Replace(data.quotePosition + 1, data.GetEnd() - 1, value);
}

tHistoInfo tZEMLBuffer::SetData(std::u16string_view name, std::int32_t value) const {
    return SetData(name, platform::ToUtf16(std::to_string(value)));
}

tHistoInfo tZEMLBuffer::SetData(std::u16string_view name, float value) const {
    constexpr int kDecimals = 6;
    return SetData(name, platform::ToUtf16(platform::ToFixed(value, kDecimals)));
}

tHistoInfo tZEMLBuffer::AddOrSetData(std::u16string_view name, std::u16string_view markup) const {
    return DataExists(name) ? SetData(name, markup) : AddData(name, markup);
}

// An attribute goes with the blank before it, as AddData writes one: taking away what was added gives back the tag.
tHistoInfo tZEMLBuffer::RemoveData(std::u16string_view name) const {
    const tDataInfo data = GetData(name);
    const std::u16string_view text = GetText();
    std::size_t start = data.namePosition;
    while (start > 0 && platform::IsSpace(text[start - 1])) --start;
    return Replace(start, data.GetEnd(), {});
}

void tZEMLBuffer::UndoRedo(tHistoInfo& history) noexcept {
    const tCounts before = CountOwnText();
    m_ownText.swap(history.text);
    m_type = ReadType();
    const tCounts after = CountOwnText();
    for (auto* node = this; node; node = node->m_parent) {
        node->m_subtree.Subtract(before);
        node->m_subtree.Add(after);
    }
}
