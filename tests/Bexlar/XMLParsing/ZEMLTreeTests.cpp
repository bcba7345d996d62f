// The tree builder on texts that validation would have turned away: it must not depend on that for its safety.

#include <Bexlar/SceneErrors.h>
#include <support/Failures.h>

#include <gtest/gtest.h>

#include <random>

#include "XMLParsing/ZEMLTree.h"

TEST(ZEMLTree, RefusesMarkupThatDoesNotNest) {
    const auto codeOf = [](std::u16string_view text) { return test::RaisedCode([&] { ZEMLCreateDefaultTree(text); }); };
    EXPECT_EQ(codeOf(u"<A></A></A>"), SceneError::UnmatchedClosingMarkup);
    EXPECT_EQ(codeOf(u"<SCRIPT>a();"), SceneError::IncorrectStructure);
    EXPECT_EQ(codeOf(u"<A b='>"), SceneError::IncorrectStructure);
    EXPECT_EQ(codeOf(u""), S_OK);
}

TEST(ZEMLTree, PiecesJoinToAnyTextThatItAccepts) {
    constexpr std::u16string_view kFragments[] = {
        u"<SCRIPT>", u"</SCRIPT>", u"<SCRIPT/>", u"<A a='>'/>", u"<!--", u"-->", u"<![CDATA[", u"]]>",    u"<?",
        u"?>",       u"<",         u">",         u"\r\n",       u"\t",   u"a",   u";",         u"(",      u")",
        u"{",        u"}",         u"\"",        u"\\",         u"//",   u"/*",  u"&",         u"&quot;",
    };
    std::mt19937 random(1);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::u16string text;
        for (auto count = random() % 12; count > 0; --count) text += kFragments[random() % std::size(kFragments)];
        if (round % 2 == 0) text = u"<SCRIPT>" + text + u"</SCRIPT>";

        std::unique_ptr<tZEMLBuffer> root;
        if (test::Raised([&] { root = ZEMLCreateDefaultTree(text); })) continue;
        ++accepted;
        std::u16string joined;
        root->SerializeText(joined);
        ASSERT_EQ(joined, text);
        ASSERT_EQ(root->GetSize(), text.size());
    }
    EXPECT_GT(accepted, 2000);
}

TEST(ZEMLTree, TakesNewNodesAndTypedValues) {
    const auto root = ZEMLCreateDefaultTree(u"<A b='1'>;</A>");
    tZEMLBuffer& tag = *root->GetFirstChild();
    tZEMLBuffer::SetAsFirstChild(std::make_unique<tZEMLBuffer>(u"x", false), tag);
    tZEMLBuffer::SetAsNextSibling(std::make_unique<tZEMLBuffer>(u"y", false), *tag.GetFirstChild());
    std::u16string text;
    tag.GetLastChild()->GetRoot().SerializeText(text);
    EXPECT_TRUE(text == u"<A b='1'>xy;</A>");
    EXPECT_EQ(tag.GetLastChild()->GetZEMLScriptSize(), 12U);

    EXPECT_TRUE(tag.SetData(u"b", -5).text == u"<A b='-5'>");
    EXPECT_TRUE(tag.SetData(u"b", 0.5F).text == u"<A b='0.500000'>");
    EXPECT_TRUE(tag.SetData(u"b", false).text == u"<A b='false'>");
}

TEST(ZEMLTree, FreesAVeryLongDocumentWithoutRecursion) {
    std::u16string text;
    for (int i = 0; i < 300000; ++i) text += u"<A/>";
    EXPECT_EQ(ZEMLCreateDefaultTree(text)->GetLastChild()->GetOffset(), text.size() - 4);
}
