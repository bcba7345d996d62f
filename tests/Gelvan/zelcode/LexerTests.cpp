#include <platform/Text.h>

#include <gtest/gtest.h>

#include "compiler/script/ScriptLexer.h"

namespace gelvan {
namespace {

// Each token as "[word|code]", and then the end signal.
std::string Tokens(cScriptLexer&& lexer, std::u16string_view text) {
    std::u16string tokens;
    lexer.SetText(text);
    while (lexer.NextToken()) tokens += u'[' + lexer.GetTokenText() + u'|' + lexer.GetTokenCode() + u']';
    return platform::ToUtf8(tokens) + std::to_string(static_cast<int>(lexer.GetEndSignal()));
}

TEST(Lexer, CutsWordsAndDelimiters) {
    const std::pair<std::u16string_view, std::string_view> cases[] = {
        {u"", "0"},
        {u" \t\r\n// only a comment", "0"},
        {u"a==b;", "[a|e][b|;]0"},
        {u"(x)", "[|(][x|)]0"},
        {u"a != b && c <= d >= e ^^ f || g", "[a|d][b|a][c|i][d|s][e|x][f|o][g| ]0"},
        {u"a= =b&|", "[a|=][|=][b|&][||]0"},
        {u"long @é_1\n;", "[long| ][@é_1|;]0"},
        {u"12.5% 3. 1.2.3 4x 5_", "[12.5%| ][3.| ][1.2|.][3| ][4| ][x| ][5|_]0"},
        {u"a//c\rb/*/ */c/d", "[a| ][b| ][c|/][d| ]0"},
        {uR"(a"b\t\"\\\0//"c)", "[a| ][\"b\t\"\\\\0//\"| ][c| ]0"},
        {u"a; /* b *", "[a|;]1"},
        {uR"(a; "b\")", "[a|;]2"},
        {u"\"\\", "2"},
    };
    for (const auto& [text, tokens] : cases) {
        EXPECT_EQ(Tokens(cScriptLexer(), text), tokens);
        EXPECT_EQ(Tokens(cLexer(), text), tokens);
    }
}

TEST(Lexer, PercentIsAnOperatorOnlyInMarkup12) {
    EXPECT_EQ(Tokens(cScriptLexer(), u"a % b"), "[a| ][%| ][b| ]0");
    EXPECT_EQ(Tokens(cLexer(), u"a % b"), "[a|%][b| ]0");
}

TEST(Lexer, CountsLinesThroughCommentsAndStrings) {
    cLexer lexer;
    lexer.SetText(u"a /*\n*/ ;\"\n\"\n  b; c");
    const auto next = [&] {
        return lexer.NextToken() ? std::pair(lexer.GetLine(), lexer.GetColumn()) : std::pair(0U, 0U);
    };
    EXPECT_EQ(next(), std::pair(2U, 5U));
    EXPECT_EQ(next(), std::pair(4U, 3U));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(lexer.SkipToSemicolon());
        EXPECT_EQ(lexer.GetRawText(), u"b");
    }
    EXPECT_EQ(next(), std::pair(4U, 7U));
    EXPECT_FALSE(lexer.SkipToSemicolon());
}

TEST(Lexer, BookmarksKeepTheWholeToken) {
    cLexer lexer;
    lexer.SetText(uR"("a\n" + b + c)");
    while (lexer.NextToken()) lexer.SaveState();
    lexer.DropState(2);

    EXPECT_EQ(lexer.RestoreFirstState(), 1U);
    EXPECT_EQ(lexer.GetTokenText(), u"\"a\n\"");
    EXPECT_EQ(lexer.GetTokenLength(), 4U);
    lexer.RestoreState(2);
    EXPECT_EQ(lexer.GetColumn(), 8U);
    EXPECT_EQ(lexer.RestoreNextState(1), 3U);
    EXPECT_EQ(lexer.GetRawText(), u"c");
    EXPECT_EQ(lexer.RestoreNextState(3), 0U);
    lexer.FreeStates();
    EXPECT_EQ(lexer.GetStateCount(), 0U);
}

}  // namespace
}  // namespace gelvan
