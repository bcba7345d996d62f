#include "compiler/script/ScriptLexer.h"

#include <platform/Text.h>

namespace gelvan {
namespace {

constexpr std::uint8_t kWhiteSpace = 1;
constexpr std::uint8_t kLineEnd = 2;
constexpr std::uint8_t kOperator = 4;
constexpr std::uint8_t kDigit = 8;
constexpr std::uint8_t kQuote = 16;

struct tCharacterClass {
    std::uint8_t bit;
    std::u16string_view members;
};

constexpr tCharacterClass kCharacterClasses[] = {
    {kWhiteSpace, u" \t\n\r"}, {kLineEnd, u"\n\r"}, {kOperator, u".(),;=+-*/&<>!|^:[]{}~"},
    {kDigit, u"0123456789"},   {kQuote, u"\""},
};

struct tOperatorPair {
    char16_t first;
    char16_t second;
    char16_t code;
};

constexpr tOperatorPair kOperatorPairs[] = {
    {u'!', u'=', token::NotEqual},       {u'&', u'&', token::LogicalAnd}, {u'<', u'=', token::LessOrEqual},
    {u'=', u'=', token::Equal},          {u'^', u'^', token::LogicalXor}, {u'|', u'|', token::LogicalOr},
    {u'>', u'=', token::GreaterOrEqual},
};

// What a back-slash and `character` stand for, or 0 when they are two ordinary characters (as "\0" is).
constexpr char16_t EscapeValue(char16_t character) {
    switch (character) {
        case u'n': return u'\n';
        case u't': return u'\t';
        case u'\\':
        case u'"': return character;
        default: return 0;
    }
}

}  // namespace

cScriptLexer::cScriptLexer(Markup markup) : tVersionInfo(markup) {
    for (const tCharacterClass& characterClass : kCharacterClasses) {
        for (const char16_t member : characterClass.members) m_classes[member] |= characterClass.bit;
    }
    AddOperator(0);
}

void cScriptLexer::AddOperator(char16_t character) {
    m_classes[character] |= kOperator;
}

void cScriptLexer::SetText(std::u16string_view text) {
    m_state = {};
    m_state.text = text;
    m_endSignal = EndSignal::EndOfText;
    m_unfinishedString = 0;
}

bool cScriptLexer::NextToken() {
    m_state.escapeCount = 0;
    if (!SkipWhiteSpace()) return SignalEnd(EndSignal::InComment);

    const std::size_t start = m_state.index;
    const char16_t first = Peek();
    // An unfinished comment or string stays the reason, however often the caller asks again.
    if (first == 0) return SignalEnd(m_endSignal);
    if (Is(first, kDigit)) {
        ScanNumber();
    } else if (!Is(first, kQuote)) {
        ScanName();
    } else if (!ScanString()) {
        m_unfinishedString = start;
        return SignalEnd(EndSignal::InString);
    }
    m_state.word = m_state.text.substr(start, m_state.index - start);
    return ScanDelimiter() || SignalEnd(EndSignal::InComment);
}

bool cScriptLexer::SkipToSemicolon() {
    while (m_state.code != u';') {
        if (!NextToken()) return false;
    }
    return true;
}

std::u16string cScriptLexer::GetTokenText() const {
    const std::u16string_view word = m_state.word;
    if (m_state.escapeCount == 0) return std::u16string(word);

    std::u16string text;
    text.reserve(GetTokenLength());
    for (std::size_t i = 0; i < word.size(); ++i) {
        // The closing quote is behind every back-slash, so there is always a next character.
        const char16_t escaped = word[i] == u'\\' ? EscapeValue(word[i + 1]) : char16_t{};
        text += escaped != 0 ? escaped : word[i];
        if (escaped != 0) ++i;
    }
    return text;
}

std::size_t cScriptLexer::SaveState() {
    m_savedStates.emplace_back(m_state);
    return m_savedStates.size();
}

void cScriptLexer::RestoreState(std::size_t index) {
    if (index == 0 || index > m_savedStates.size()) return;
    if (const std::optional<tState>& saved = m_savedStates[index - 1]) {
        m_state = *saved;
        m_endSignal = EndSignal::EndOfText;
    }
}

void cScriptLexer::DropState(std::size_t index) {
    if (index != 0 && index <= m_savedStates.size()) m_savedStates[index - 1].reset();
}

std::size_t cScriptLexer::RestoreNextState(std::size_t index) {
    while (index < m_savedStates.size()) {
        if (m_savedStates[index++]) {
            RestoreState(index);
            return index;
        }
    }
    return 0;
}

inline bool cScriptLexer::Is(char16_t character, std::uint8_t classes) const {
    return character < m_classes.size() && (m_classes[character] & classes) != 0;
}

inline char16_t cScriptLexer::Peek(std::size_t ahead) const {
    const std::size_t index = m_state.index + ahead;
    return index < m_state.text.size() ? m_state.text[index] : char16_t{};
}

inline void cScriptLexer::Consume() {
    if (m_state.text[m_state.index++] == u'\n') {
        ++m_state.line;
        m_state.lineStart = m_state.index;
    }
}

// False when the text ends inside a block comment.
bool cScriptLexer::SkipComment() {
    const bool lineComment = Peek(1) == u'/';
    m_state.index += 2;
    if (lineComment) {
        while (Peek() != 0 && !Is(Peek(), kLineEnd)) Consume();
        return true;
    }
    for (; Peek() != 0; Consume()) {
        if (Peek() == u'*' && Peek(1) == u'/') {
            m_state.index += 2;
            return true;
        }
    }
    return false;
}

// Comments count as white space. False when the text ends inside one.
inline bool cScriptLexer::SkipWhiteSpace() {
    for (;;) {
        const char16_t character = Peek();
        if (character == u' ') {
            ++m_state.index;
        } else if (Is(character, kWhiteSpace)) {
            Consume();
        } else if (character != u'/' || (Peek(1) != u'/' && Peek(1) != u'*')) {
            return true;
        } else if (!SkipComment()) {
            return false;
        }
    }
}

void cScriptLexer::ScanDigits() {
    while (Is(Peek(), kDigit)) ++m_state.index;
}

void cScriptLexer::ScanNumber() {
    ScanDigits();
    if (Peek() == u'.') {
        ++m_state.index;
        ScanDigits();
    }
    if (Peek() == u'%') ++m_state.index;
}

inline void cScriptLexer::ScanName() {
    const std::u16string_view text = m_state.text;
    std::size_t end = m_state.index;
    while (end < text.size() && !Is(text[end], kWhiteSpace | kOperator | kQuote)) ++end;
    m_state.index = end;
}

// False when the text ends before the closing quote.
bool cScriptLexer::ScanString() {
    for (Consume(); !Is(Peek(), kQuote); Consume()) {
        if (Peek() == 0) return false;
        if (Peek() == u'\\' && EscapeValue(Peek(1)) != 0) {
            Consume();
            ++m_state.escapeCount;
        }
    }
    Consume();
    return true;
}

// False when the text ends inside a comment behind the word.
inline bool cScriptLexer::ScanDelimiter() {
    const std::size_t wordEnd = m_state.index;
    if (!SkipWhiteSpace()) return false;

    const char16_t character = Peek();
    const bool adjacent = m_state.index == wordEnd;
    const bool beginsWord =
        adjacent ? platform::IsLetter(character) || Is(character, kQuote) : !Is(character, kOperator);
    if (character == 0 || beginsWord) {
        m_state.code = token::Blank;
        return true;
    }

    ++m_state.index;
    m_state.code = character;
    const char16_t second = Peek();
    if (!Is(second, kOperator)) return true;
    for (const tOperatorPair& pair : kOperatorPairs) {
        if (pair.second == second && pair.first == character) {
            ++m_state.index;
            m_state.code = pair.code;
            break;
        }
    }
    return true;
}

bool cScriptLexer::SignalEnd(EndSignal signal) {
    m_state.word = {};
    m_state.escapeCount = 0;
    m_state.code = token::End;
    m_endSignal = signal;
    return false;
}

}  // namespace gelvan
