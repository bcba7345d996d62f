#include "EditorScene/SceneMarkup.h"

#include <Bexlar/SceneErrors.h>
#include <Mordane/Exception.h>
#include <platform/Files.h>

#include "EditorScene/SceneTexts.h"
#include "XMLParsing/MarkupText.h"
#include "XMLParsing/SAXCheckXML.h"
#include "XMLParsing/ZEMLTree.h"

namespace {

// A scene names its pictures and holds none, so this is far beyond any real one.
constexpr std::uint64_t kMaximumFileSize = 256 << 20;

// Looks from `node` on, in the direction of `step`.
tZEMLBuffer& FindElement(tZEMLBuffer* node, tZEMLBuffer* (tZEMLBuffer::*step)() const, std::u16string_view name) {
    while (node && !node->IsOpeningTag(name)) node = (node->*step)();
    if (!node) WmxThrow(SceneError::MarkupNotFound);
    return *node;
}

void WriteFile(const std::string& path, std::string_view content, platform::FileState* written = nullptr) {
    const platform::ByteSpan bytes = platform::AsBytes(content);
    const HRESULT result =
        written ? platform::ReplaceFile(path, bytes, written->stamp) : platform::ReplaceFile(path, bytes);
    if (Failed(result)) WmxThrow(result);
    if (written) written->content = platform::DigestOfBytes(bytes);
}

}  // namespace

CSceneMarkup::CSceneMarkup(std::u16string text, CFileEncoding encoding)
    : m_source(std::make_unique<const std::u16string>(std::move(text))),
      m_root(ZEMLCreateDefaultTree(*m_source)),
      m_encoding(encoding) {
    GetOpeningZEMLTag();  // raises if there is none
}

CSceneMarkup CSceneMarkup::CreateDefault() {
    return {platform::ToUtf16(GetDefaultScene()), CFileEncoding()};
}

CSceneMarkup CSceneMarkup::ZEMLReadTree(const std::string& path, platform::FileState* read) {
    platform::Bytes bytes;
    platform::FileStamp stamp;
    const HRESULT result = read ? platform::ReadFile(path, bytes, kMaximumFileSize, stamp)
                                : platform::ReadFile(path, bytes, kMaximumFileSize);
    if (Failed(result)) WmxThrow(SceneError::CannotOpenFile);
    ZEMLSyntaxicalCheck(bytes);
    if (read) *read = {stamp, platform::DigestOfBytes(bytes)};

    const std::string_view content = platform::AsText(bytes);
    const CFileEncoding encoding(content);
    return {encoding.Decode(content), encoding};
}

tZEMLBuffer& CSceneMarkup::GetOpeningZEMLTag() const {
    return FindElement(m_root->GetFirstChild(), &tZEMLBuffer::GetNext, Element::Zeml);
}

tZEMLBuffer& CSceneMarkup::GetBeginStreamTag() const {
    return FindElement(GetOpeningZEMLTag().GetFirstChild(), &tZEMLBuffer::GetNext, Element::BeginStream);
}

tZEMLBuffer& CSceneMarkup::GetEndOfBeginStream() const {
    tZEMLBuffer& tag = GetBeginStreamTag();
    return tag.GetClosingTag() ? *tag.GetClosingTag() : tag;
}

tZEMLBuffer& CSceneMarkup::GetBeforeEndStreamTag() const {
    const tZEMLBuffer& tag =
        FindElement(GetOpeningZEMLTag().GetLastChild(), &tZEMLBuffer::GetPrevious, Element::EndStream);
    if (!tag.GetPrevious()) WmxThrow(SceneError::MarkupNotFound);
    return *tag.GetPrevious();
}

std::u16string CSceneMarkup::EscapeAttribute(std::u16string_view value) const {
    return ::EscapeAttribute(value, m_encoding.GetHighestCharacter());
}

std::u16string CSceneMarkup::EscapeScript(std::u16string_view script) const {
    return ::EscapeScript(script, m_encoding.GetHighestCharacter());
}

std::u16string CSceneMarkup::GetText() const {
    std::u16string text;
    text.reserve(m_root->GetSize() + kUtf16Declaration.size());
    m_root->SerializeText(text);
    return text;
}

std::size_t CSceneMarkup::GetDeclarationLength() const {
    const std::u16string_view first = m_root->GetFirstChild()->GetText();
    return StartsWithXmlDeclaration(first) ? first.size() : 0;
}

std::u16string_view CSceneMarkup::GetInternalSubset() const {
    for (const tZEMLBuffer* node = m_root->GetFirstChild(); node; node = node->GetNext()) {
        if (node->IsKindOf(u"!DOCTYPE")) return InternalSubsetOf(node->GetText());
    }
    return {};
}

std::u16string CSceneMarkup::GetUTF16Text() const {
    std::u16string text = GetText();
    if (!text.empty()) text.replace(0, GetDeclarationLength(), kUtf16Declaration);
    return text;
}

std::size_t CSceneMarkup::GetUTF16Length() const {
    return m_root->GetFirstChild() ? m_root->GetSize() - GetDeclarationLength() + kUtf16Declaration.size() : 0;
}

void CSceneMarkup::ZEMLSerializeTree(const std::string& path, platform::FileState* written) const {
    GetOpeningZEMLTag();  // a component without a document must not empty the file
    WriteFile(path, m_encoding.Encode(GetText()), written);
}

void CSceneMarkup::ZEMLSerializeTreeOffline(const std::string& path) const {
    const tZEMLBuffer& cut = GetEndOfBeginStream();
    const std::string tail = platform::ToUtf8(GetText().substr(cut.GetOffset() + cut.GetTagEnd()));
    WriteFile(path, GetOfflinePrologue(platform::ToUtf8(GetInternalSubset())) + tail);
}
