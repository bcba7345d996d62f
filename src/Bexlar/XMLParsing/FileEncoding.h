#pragma once

#include <string>
#include <string_view>

// How a document's text is stored in its file. A byte order mark belongs here, and is no part of the text.
class CFileEncoding {
public:
    // That of a new scene: ISO-8859-1.
    CFileEncoding() = default;
    // That of a file, from its first bytes and its XML declaration.
    explicit CFileEncoding(std::string_view content);

    // Raises SceneError::InvalidData for bytes that `Encode` would not give back. Validation alone does not see to
    // that: the parser overlooks a broken last character.
    std::u16string Decode(std::string_view content) const;
    std::string Encode(std::u16string_view text) const;

    // Characters above this one can only enter the text as references.
    char32_t GetHighestCharacter() const;

private:
    enum class Form {
        Latin1,
        OtherBytes,  // held a character to a byte, which keeps what is there; only ASCII can safely be added
        Utf8,
        Utf16Le,
        Utf16Be,
    };

    static Form FindDeclaredForm(std::string_view content);

    Form m_form = Form::Latin1;
    std::string_view m_mark;
};

// Whether the text begins with an XML declaration, and not just with some processing instruction.
bool StartsWithXmlDeclaration(std::u16string_view text);
