#pragma once

#include <platform/Files.h>

#include <memory>
#include <string>

#include "XMLParsing/FileEncoding.h"
#include "XMLParsing/ZEMLBuffer.h"

// The text of a scene: owns its tree, and knows how it is stored in a file.
class CSceneMarkup {
public:
    // No text at all.
    CSceneMarkup() = default;
    static CSceneMarkup CreateDefault();
    // Reads and validates a file; `read`, when given, is what was read.
    static CSceneMarkup ZEMLReadTree(const std::string& path, platform::FileState* read = nullptr);

    tZEMLBuffer& GetRoot() const { return *m_root; }

    // These raise SceneError::MarkupNotFound for a document that lacks the element.
    tZEMLBuffer& GetOpeningZEMLTag() const;
    tZEMLBuffer& GetBeginStreamTag() const;
    // The last node of the BEGIN_STREAM element: its only tag, or its closing tag.
    tZEMLBuffer& GetEndOfBeginStream() const;
    tZEMLBuffer& GetBeforeEndStreamTag() const;

    // A value as it must be written in this document.
    std::u16string EscapeAttribute(std::u16string_view value) const;
    std::u16string EscapeScript(std::u16string_view script) const;

    std::u16string GetText() const;
    std::u16string GetUTF16Text() const;
    std::size_t GetUTF16Length() const;

    // `written`, when given, is what was written.
    void ZEMLSerializeTree(const std::string& path, platform::FileState* written = nullptr) const;
    void ZEMLSerializeTreeOffline(const std::string& path) const;

private:
    CSceneMarkup(std::u16string text, CFileEncoding encoding);

    // The length of the document's own XML declaration, with the white space behind it.
    std::size_t GetDeclarationLength() const;
    // What the DOCTYPE declares between its brackets.
    std::u16string_view GetInternalSubset() const;

    std::unique_ptr<const std::u16string> m_source;  // the text as it was read, which the nodes point into
    std::unique_ptr<tZEMLBuffer> m_root = std::make_unique<tZEMLBuffer>();
    CFileEncoding m_encoding;
};
