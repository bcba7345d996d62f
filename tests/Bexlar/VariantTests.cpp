#include <Bexlar/Variant.h>
#include <support/Failures.h>

#include <gtest/gtest.h>

TEST(Variant, CopiesAreIndependent) {
    const CVariant first = CVariant::String("one");
    CVariant copy = first;
    copy.SetLong(5);
    EXPECT_EQ(first.GetTSTR(), "one");
    copy.SetInfiniteLong(5);
    EXPECT_EQ(copy.GetKind(), VariantKind::InfiniteLong);
}

TEST(Variant, TextForms) {
    const struct {
        CVariant value;
        TextFlags flags;
        std::string_view text;
    } cases[] = {
        {CVariant::Long(-1), 0, "-1"},           {CVariant::InfiniteLong(-1), 0, "infinite"},
        {CVariant::InfiniteLong(12), 0, "12"},   {CVariant::Bool(false), 0, "false"},
        {CVariant::Handle(u"é"), 0, "é"},        {CVariant::Percent(12.5F), 0, ""},
        {CVariant::Percent(12.5F), 1, "12%"},    {CVariant::Percent(12.5F), 2, "12.50%"},
        {CVariant::Percent(12.5F), 3, "12.50%"}, {CVariant::Percent(12.5F), 5, "12"},
        {CVariant::Percent(12.5F), 6, "12.50"},  {CVariant::Float(1), 0, "1.00"},
        {CVariant::Float(0.5F), 0, "0.5"},       {CVariant(), 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.GetTText(c.flags), c.text);
}

TEST(Variant, ReadsPercentagesAndFractions) {
    const std::pair<std::u16string_view, float> cases[] = {
        {u"50%", 50}, {u"-12.5%", -12.5F}, {u"0.5", 50}, {u"0.29", 29}, {u"1", 100}, {u"", 7},
    };
    for (const auto& [text, percent] : cases) {
        CVariant value = CVariant::Percent(7);
        value.SetPercent(text);
        EXPECT_EQ(value.GetPercent(), percent);
    }
}

TEST(Variant, HoldsWhatItsTextWouldGiveBack) {
    using namespace TextFlag;
    const std::tuple<CVariant, TextFlags, CVariant> cases[] = {
        {CVariant::Percent(12.9F), Integer, CVariant::Percent(12)},
        {CVariant::Percent(12.9F), Integer | NoPercentSign, CVariant::Percent(12)},
        {CVariant::Percent(-0.5F), Integer, CVariant::Percent(0)},
        {CVariant::Percent(33.333F), Decimal, CVariant::Percent(33.33F)},
        {CVariant::Percent(12.9F), Decimal, CVariant::Percent(12.9F)},
        {CVariant::Percent(12.9F), 0, CVariant::Percent(12.9F)},  // it has no text to go by
        {CVariant::Float(0.1F), Integer, CVariant::Float(0.1F)},
        {CVariant::Long(5), Integer, CVariant::Long(5)},
        {CVariant::String(u"12.9"), Integer, CVariant::String(u"12.9")},
    };
    for (const auto& [value, flags, held] : cases) {
        const CVariant written = value.AsWritten(flags);
        EXPECT_EQ(written.GetKind(), held.GetKind());
        EXPECT_EQ(written, held) << value.GetTText(Decimal) << " with " << flags;
    }
}

TEST(Variant, EqualityRespectsKinds) {
    EXPECT_EQ(CVariant::Long(5), CVariant::InfiniteLong(5));
    EXPECT_EQ(CVariant::String("a"), CVariant::Handle("a"));
    EXPECT_EQ(CVariant(), CVariant());
    EXPECT_NE(CVariant::Long(1), CVariant::Bool(true));
    EXPECT_NE(CVariant::Percent(1), CVariant::Float(1));
    EXPECT_NE(CVariant::String("0"), CVariant::Long(0));
    EXPECT_NE(CVariant::Long(0), CVariant());
    EXPECT_NE(CVariant(), CVariant::Long(0));
}

TEST(Variant, UnsetReadsAsNothingAndTheWrongKindRaises) {
    EXPECT_EQ(CVariant().GetLong(), 0);
    EXPECT_EQ(CVariant().GetTSTR(), "");
    EXPECT_FALSE(CVariant().IsSameType(u"1"));
    EXPECT_EQ(test::RaisedCode([] { CVariant::Percent(1).GetLong(); }), E_INVALIDARG);
    EXPECT_EQ(test::RaisedCode([] { CVariant::Float(1).GetPercent(); }), E_INVALIDARG);
}

TEST(Variant, KnowsTheFormOfItsKind) {
    const struct {
        CVariant value;
        std::vector<std::u16string_view> accepted;
        std::vector<std::u16string_view> refused;
    } cases[] = {
        {CVariant::Long(0), {u"12", u"-12"}, {u"", u"1-2", u"1.0"}},
        {CVariant::InfiniteLong(0), {u"12"}, {u"-12", u"infinite"}},
        {CVariant::String(""), {u"1 <"}, {u""}},
        {CVariant::Handle(""), {u"_ab1"}, {u"1ab", u"a-b"}},
        {CVariant::Bool(true), {u"true", u"false"}, {u"True", u"1"}},
        {CVariant::Percent(0), {u"12%", u"0.5", u"1.%"}, {u"%12", u"%", u"-50%", u".5", u"1%%", u"1.2.3"}},
        {CVariant::Float(0), {u"1.5"}, {u"1.5.2", u"1%"}},
    };
    for (const auto& c : cases) {
        for (const auto text : c.accepted) EXPECT_TRUE(c.value.IsSameType(text)) << testing::PrintToString(text);
        for (const auto text : c.refused) EXPECT_FALSE(c.value.IsSameType(text)) << testing::PrintToString(text);
    }
}
