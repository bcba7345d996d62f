#include <platform/Guid.h>
#include <platform/Messages.h>
#include <platform/Numbers.h>
#include <platform/Text.h>

#include <gmock/gmock.h>

#include <limits>

namespace platform {
namespace {

TEST(Text, ConvertsBetweenUtf8AndUtf16) {
    EXPECT_EQ(ToUtf16("aé€😀"), u"aé€😀");
    EXPECT_EQ(ToUtf8(u"aé€😀"), "aé€😀");
    EXPECT_EQ(ToUtf8(std::u16string{0xD800, u'a', 0xDC00}), "\uFFFDa\uFFFD");
    for (const char* illFormed : {"\x80", "\xC0\xAF", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
        EXPECT_FALSE(IsValidUtf8(illFormed));
        EXPECT_EQ(ToUtf16(illFormed).front(), 0xFFFD);
    }
}

TEST(Text, SplitsWordsAsAShellWouldWithoutExpanding) {
    EXPECT_THAT(SplitWords(R"(  a "b c" 'd "e' f\ g "h\"\$\x" $HOME '')"),
                testing::ElementsAre("a", "b c", "d \"e", "f g", "h\"$\\x", "$HOME", ""));
}

TEST(Numbers, ReadsTheStartOfATextAndSaturates) {
    EXPECT_EQ(LeadingInteger(" -12px"), -12);
    EXPECT_EQ(LeadingInteger("-"), 0);
    EXPECT_EQ(LeadingInteger("99999999999"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(LeadingNumber("+.5%"), 0.5);
    EXPECT_EQ(LeadingNumber("nan"), 0);
    EXPECT_EQ(LeadingNumber("1e-999"), 0);
    EXPECT_EQ(LeadingNumber("-1e999"), std::numeric_limits<double>::lowest());
    EXPECT_EQ(ParseInteger("12x"), std::nullopt);
    EXPECT_EQ(ToFixed(2.5, 2), "2.50");
}

TEST(Guid, KeepsItsDigitsInOrder) {
    EXPECT_EQ(ToText(MakeGuid("{2f3a1d63-48F4-46F5-9578-019DF7418422}")), "{2F3A1D63-48F4-46F5-9578-019DF7418422}");
    EXPECT_EQ(ParseGuid("{2F3A1D63-48F4-46F5-9578-919DF741842G}"), std::nullopt);
}

TEST(FormatMessage, AppliesInserts) {
    const Inserts inserts = {"%2", -2, u"wide"};
    const std::pair<const char*, const char*> cases[] = {
        {"%3, %1.", "wide, %2."},       {"%2!d! %2!08x! %2!u!", "-2 fffffffe 4294967294"},
        {"%1! Stop!", "%2! Stop!"},     {"100%% %", "100% %"},
        {"%4 %0 %4!d!", "%4 %0 %4!d!"},
    };
    for (const auto& [format, expected] : cases) EXPECT_EQ(FormatMessage(format, inserts), expected);
}

}  // namespace
}  // namespace platform
