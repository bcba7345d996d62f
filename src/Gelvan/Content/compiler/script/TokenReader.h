#pragma once

#include <algorithm>
#include <utility>

#include "compiler/job/CompileErrors.h"
#include "compiler/script/ScriptLexer.h"
#include "compiler/script/ScriptPlaces.h"

namespace gelvan {

// The two things that end a script early. They pass the statement loops, which catch only a tErrorID.
struct tEndOfScript {};  // the text ended inside a statement; this has been reported
struct tFatalFault {};   // going on is pointless or unsafe

// The compilers' place in a script, and their way to report a fault there. A token's word must be taken before its
// delimiter counts as punctuation, so that no word can be passed over in silence.
class cTokenReader {
public:
    cTokenReader(cScriptLexer& lexer, cCompileErrors& diagnostics) : m_lexer(lexer), m_diagnostics(diagnostics) {}

    // The places may be null, for a script that stands in no document.
    void SetText(cWStringView text, tGeneratedText generated, const tScriptPlaces* places) {
        m_lexer.SetText(text);
        m_text = text;
        m_generated = generated;
        m_places = places;
        m_word = {};
    }

    // Empty when the token has none, or it was taken. It points into the script.
    cWStringView Word() const { return m_word; }
    cWStringView TakeWord() { return std::exchange(m_word, {}); }
    // The same with the escape pairs of a string replaced.
    cWString TakeString() {
        m_word = {};
        return m_lexer.GetTokenText();
    }

    char16_t Delimiter() const { return m_lexer.GetTokenCode(); }
    bool At(char16_t punctuation) const { return m_word.empty() && Delimiter() == punctuation; }
    bool AtEnd() const { return Delimiter() == token::End; }

    // A place to come back to, to read a stretch of the script again.
    struct tMark {
        std::size_t state;
        cWStringView word;
    };
    tMark Mark() { return {m_lexer.SaveState(), m_word}; }
    void Return(const tMark& mark) {
        m_lexer.RestoreState(mark.state);
        m_word = mark.word;
    }
    void ForgetMarks() { m_lexer.FreeStates(); }

    // Moves to the next token, where the script may end.
    void StepOver() { m_word = m_lexer.NextToken() ? m_lexer.GetRawText() : cWStringView(); }
    // Moves to the next token, which must be there.
    void NextWord() {
        StepOver();
        RequireMore();
    }
    // Takes a keyword, and moves on only when a word follows it: punctuation behind it begins the next construct.
    void SkipKeyword() {
        m_word = {};
        if (At(token::Blank)) NextWord();
    }
    void RequireMore() {
        if (!AtEnd()) return;
        // A text that ends inside a string or a comment gets the report of that, and no other.
        if (m_lexer.GetEndSignal() == EndSignal::EndOfText) Report(errors::UnexpectedEndOfScript);
        throw tEndOfScript{};
    }
    // Reports a script that ended inside a comment or a string.
    void ReportEndSignal() {
        if (m_lexer.GetEndSignal() == EndSignal::InComment) Report(errors::EndOfScriptInComment);
        if (m_lexer.GetEndSignal() == EndSignal::InString) {
            m_diagnostics.Report(GetUnfinishedStringPosition(), errors::EndOfScriptInString);
        }
    }

    template <class... Insertions>
    void Report(tErrorID error, const Insertions&... insertions) {
        m_diagnostics.Report(GetPosition(), error, insertions...);
    }

    // Reports the error, skips to the end of the statement and throws the error.
    template <class... Insertions>
    [[noreturn]] void Fail(tErrorID error, const Insertions&... insertions) {
        Report(error, insertions...);
        // Should the text end first, the statement loop finds that out for itself.
        static_cast<void>(m_lexer.SkipToSemicolon());
        m_word = {};
        throw error;
    }

    // Fails unless the reader is at that punctuation. It stays there.
    void Require(char16_t punctuation, tErrorID error) {
        if (!At(punctuation)) Fail(error, Delimiter());
    }

private:
    // In the script as its author wrote it, and in the document.
    tScriptPlace GetPosition() const {
        const std::size_t index = m_lexer.GetReadIndex();
        const tSourcePosition script{
            m_lexer.GetLine(), m_lexer.GetColumn() - m_generated.ColumnsBetween(m_text, m_lexer.GetLineStart(), index)};
        return {script, m_places ? m_places->Locate(m_text, m_generated, index, script) : tSourcePosition{}};
    }

    // A string that runs on into text that no author wrote there, such as what an element made of an attribute,
    // stands in the document where it opened.
    tScriptPlace GetUnfinishedStringPosition() const {
        tScriptPlace position = GetPosition();
        if (!m_places || m_places->IsWritten(m_generated, m_lexer.GetReadIndex())) return position;

        const std::size_t opening = m_lexer.GetUnfinishedStringStart();
        const std::size_t lineStart = opening == 0 ? 0 : m_text.find_last_of(u'\n', opening - 1) + 1;
        const auto lines = static_cast<std::uint32_t>(std::ranges::count(m_text.substr(0, opening), u'\n'));
        const tSourcePosition script{lines + 1, 1 + CountColumns(m_text.substr(lineStart, opening - lineStart)) -
                                                    m_generated.ColumnsBetween(m_text, lineStart, opening)};
        position.document = m_places->Locate(m_text, m_generated, opening, script);
        return position;
    }

    cScriptLexer& m_lexer;
    cCompileErrors& m_diagnostics;
    cWStringView m_text;
    tGeneratedText m_generated;
    const tScriptPlaces* m_places = nullptr;
    cWStringView m_word;
};

}  // namespace gelvan
