#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/script/Columns.h"
#include "compiler/symbols/Version.h"
#include "framework/objects/Object.h"

namespace gelvan {

// The token codes that are not simply the delimiter's own character. Letters never delimit, so they are free to stand
// for the two-character operators.
namespace token {
inline constexpr char16_t End = 0;       // no token: nothing was read yet, or the text has ended
inline constexpr char16_t Blank = u' ';  // no delimiter: another word follows, or nothing does
inline constexpr char16_t LogicalAnd = u'a';
inline constexpr char16_t NotEqual = u'd';
inline constexpr char16_t Equal = u'e';
inline constexpr char16_t LessOrEqual = u'i';
inline constexpr char16_t LogicalOr = u'o';
inline constexpr char16_t GreaterOrEqual = u's';
inline constexpr char16_t LogicalXor = u'x';
}  // namespace token

// Why the lexer has no further token.
enum class EndSignal : std::uint32_t { EndOfText = 0, InComment = 1, InString = 2 };

// Cuts a Zelcode script of markup 1.1 into tokens. A token is a pair: a word (a name, a number or a string literal;
// possibly empty) and the code of the delimiter behind it, so "a==b;" is {a, token::Equal} and {b, ';'}.
// The text belongs to the caller and must outlive the reading. The lexer reports nothing itself.
class cScriptLexer : public TObject<InterfaceId::Lexer, InterfaceId::VersionInfo>, public tVersionInfo {
public:
    static constexpr ClassId kClassId = ClassId::ScriptLexer;

    cScriptLexer() : cScriptLexer(Markup::V11) {}

    // Starts over on `text`, ahead of its first token.
    void SetText(std::u16string_view text);

    // Reads the next token. False when there is none: the word is then empty, the code is token::End, the position is
    // the end of the text, and GetEndSignal tells why.
    [[nodiscard]] bool NextToken();
    // Reads on until the token code is ';', which it may be already. False when the text ends first.
    [[nodiscard]] bool SkipToSemicolon();
    EndSignal GetEndSignal() const { return m_endSignal; }
    // Where the string that the text ends inside opened, as an index into the text.
    std::size_t GetUnfinishedStringStart() const { return m_unfinishedString; }

    // The word as it is written in the text.
    std::u16string_view GetRawText() const { return m_state.word; }
    // The word with its escape pairs replaced. A string literal keeps its quotes.
    std::u16string GetTokenText() const;
    // The length of GetTokenText.
    std::size_t GetTokenLength() const { return m_state.word.size() - m_state.escapeCount; }
    char16_t GetTokenCode() const { return m_state.code; }

    // Where the next unread character stands, counted from 1.
    std::uint32_t GetLine() const { return m_state.line; }
    std::uint32_t GetColumn() const {
        return 1 + CountColumns(m_state.text.substr(m_state.lineStart, m_state.index - m_state.lineStart));
    }
    // Where the line of the next unread character begins, as an index into the text.
    std::size_t GetLineStart() const { return m_state.lineStart; }
    // The same place as an index into the text.
    std::size_t GetReadIndex() const { return m_state.index; }

    // Bookmarks for looking ahead, numbered from 1. Restoring one that was dropped does nothing.
    std::size_t SaveState();
    void RestoreState(std::size_t index);
    void DropState(std::size_t index);
    void FreeStates() { m_savedStates.clear(); }
    std::size_t GetStateCount() const { return m_savedStates.size(); }
    // Restore the first bookmark (behind `index`) that was not dropped, and give its number; 0 when there is none.
    std::size_t RestoreFirstState() { return RestoreNextState(0); }
    std::size_t RestoreNextState(std::size_t index);

protected:
    explicit cScriptLexer(Markup markup);

    void AddOperator(char16_t character);

private:
    struct tState {
        std::u16string_view text;
        std::size_t index = 0;
        std::size_t lineStart = 0;
        std::uint32_t line = 1;
        std::u16string_view word;
        std::size_t escapeCount = 0;
        char16_t code = token::End;
    };

    bool Is(char16_t character, std::uint8_t classes) const;
    char16_t Peek(std::size_t ahead = 0) const;
    void Consume();
    bool SkipComment();
    bool SkipWhiteSpace();
    void ScanDigits();
    void ScanNumber();
    void ScanName();
    bool ScanString();
    bool ScanDelimiter();
    bool SignalEnd(EndSignal signal);

    std::array<std::uint8_t, 256> m_classes{};
    tState m_state;
    EndSignal m_endSignal = EndSignal::EndOfText;
    std::size_t m_unfinishedString = 0;
    std::vector<std::optional<tState>> m_savedStates;
};

// The lexer of markup 1.2, where '%' is an operator and no longer part of a name.
class cLexer final : public cScriptLexer {
public:
    static constexpr ClassId kClassId = ClassId::Lexer;

    cLexer() : cScriptLexer(Markup::V12) { AddOperator(u'%'); }
};

}  // namespace gelvan
