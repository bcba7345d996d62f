#include <gtest/gtest.h>

#include "framework/values/WString.h"

namespace gelvan {
namespace {

TEST(WString, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(CompareNoCase(u"abc", u"ABC"), 0);
    EXPECT_NE(CompareNoCase(u"é", u"É"), 0);
    EXPECT_EQ(CompareNoCase(u"ab", u"abc"), -'C');
    cWString text = u"été";
    MakeUpper(text);
    EXPECT_EQ(text, u"éTé");
}

TEST(WString, ClampsPositions) {
    EXPECT_EQ(Mid(u"abcdef", 5, 3), u"f");
    EXPECT_EQ(Mid(u"abcdef", 7), u"");
    EXPECT_EQ(Right(u"abc", 2) + Right(u"de", 9), u"bcde");
    EXPECT_EQ(SpanIncluding(u"12a3", u"123") + SpanExcluding(u"xy", u";"), u"12xy");

    cWString text = u"ab";
    EXPECT_EQ(Insert(text, 99, u"cdef"), 6U);
    EXPECT_EQ(Delete(text, 4, 10), 6U);
    EXPECT_EQ(Delete(text, 9, 1), 4U);
    EXPECT_EQ(text, u"abcd");
}

TEST(WString, ReplacesAndTrims) {
    cWString text = u" \taaaa \n";
    EXPECT_EQ(Replace(text, u"aa", u"b"), 2U);
    EXPECT_EQ(Replace(text, u"", u"b") + Replace(text, u'b', u'b'), 0U);
    TrimLeft(text);
    TrimRight(text);
    EXPECT_EQ(text, u"bb");
    TrimRight(text, u"b");
    EXPECT_EQ(text, u"");
}

TEST(WString, FormatsByTheTypesOfItsArguments) {
    const char16_t* const null = nullptr;
    EXPECT_EQ(Format(u"%s=%d%% %c %f", cWString(u"é"), -12, u'x', 0.5F), u"é=-12% x 0.500000");
    EXPECT_EQ(Format(u"%x %08X %#x %o %u", -1, 0xABCU, 255, 8, -1), u"ffffffff 00000ABC 0xff 10 4294967295");
    EXPECT_EQ(Format(u"[%5s|%-5s|%.2s|%05d|%+d|%*d]", u"a", u"b", u"cde", -42, 1, 3, 7),
              u"[    a|b    |cd|-0042|+1|  7]");
    EXPECT_EQ(Format(u"%.2e %g %I64d %ls", 1250.0, 0.25, INT64_MIN, null),
              u"1.25e+03 0.25 -9223372036854775808 (null)");
    EXPECT_EQ(Format(u"%f", -1e308).size(), 1U + 309 + 7);
    // The alternative forms: a prefix, a leading zero, a point that stays, zeros that stay.
    EXPECT_EQ(Format(u"%#x|%#o|%#.3o|%#o|%#x", 255, 8, 8, 0, 0), u"0xff|010|010|0|0");
    EXPECT_EQ(Format(u"%#.0f|%#g|%#g|%#.3g|%#g|%#.0e", 3.0, 1.5, 0.00123, 100.0, 0.0, 1.0),
              u"3.|1.50000|0.00123000|100.|0.00000|1.e+00");
    EXPECT_EQ(Format(u"%d %s|%n|%s|%", u"text", 5, 1), u"text 5|||");
}

}  // namespace
}  // namespace gelvan
