#include <support/compiler/InCompile.h>

#include "compiler/symbols/Constant.h"

namespace gelvan {
namespace {

using enum Type;

class Types : public InCompile {
protected:
    const cConstant& m_first = GetService<cConstant>();
    const cSymbol& m_second = GetService<cSymbol>();
};

TEST_F(Types, ClassifyLiterals) {
    const std::pair<cWStringView, Type> cases[] = {
        {u"", Long},      {u"-", Long},    {u"-12", Long},    {u"12%", Float},    {u"1.5%", Float},  {u"1%.5", Float},
        {u"1%2", String}, {u"true", Bool}, {u"null", Handle}, {u"1.2.3", String}, {u"True", String},
    };
    for (const auto& [text, type] : cases) EXPECT_EQ(cConstant::GuessLiteralType(text), type) << platform::ToUtf8(text);
}

// The first character and the last must be quotes, and a lone quote is both.
TEST_F(Types, CheckStringLiterals) {
    const std::pair<cWStringView, std::uint32_t> cases[] = {
        {u"\"a\"", 0}, {u"\"", 0}, {u"\"\"", 0}, {u"\"a", 0xC024A01B}, {u"a\"", 0xC0249017}, {u"", 0xC0249017},
    };
    for (const auto& [text, code] : cases) {
        EXPECT_EQ(cConstant::CheckStringLiteral(text).Code(), code) << platform::ToUtf8(text);
    }
}

TEST_F(Types, ReadWholeNumbersAndColours) {
    EXPECT_EQ(m_first.ParseLong(u"-5", false), std::nullopt);
    EXPECT_EQ(m_first.ParseLong(u"4294967297", true), 1);
    EXPECT_EQ(m_first.ParseLongInRange(u"4294967297", 0, 9, true), std::nullopt);
    EXPECT_EQ(m_first.ParseLongInRange(u"-5", -10, 10, true), -5);
    EXPECT_EQ(m_first.ParseLong(u"#00FF00", true), std::nullopt);
    EXPECT_EQ(m_second.ParseLong(u"#00ff00", true), 65280);
    EXPECT_EQ(m_second.ParseLong(u"-#10", true), -16);
    for (const cWStringView text : {u"#GG0000", u"#0000000", u"#-1"}) {
        EXPECT_EQ(m_second.ParseLong(text, true), std::nullopt);
    }
}

TEST_F(Types, ReadFractions) {
    EXPECT_EQ(m_first.ParseFloat(u"50%", false, true), 0.5F);
    EXPECT_EQ(m_first.ParseFloat(u"-3.", true, false), -3.0F);
    EXPECT_EQ(m_first.ParseFloat(u".25", true, false), 0.25F);
    for (const cWStringView text : {u"50%", u"-1", u"1.2.3", u"1e3", u".", u"inf"}) {
        EXPECT_EQ(m_first.ParseFloat(text, false, false), std::nullopt) << platform::ToUtf8(text);
    }
    EXPECT_EQ(m_first.ParseFloat(cWString(50, u'9'), true, true), std::nullopt);
    EXPECT_EQ(m_first.ParseFloatInRange(u"101%", 0, 1, true, true), std::nullopt);

    const std::pair<cWStringView, std::optional<std::int32_t>> scaled[] = {
        {u"200", 200},  {u"300", {}}, {u"50%", 127}, {u"0.5", 127},     {u"60%", 153},
        {u"100%", 255}, {u"1.5", {}}, {u"-0.5", {}}, {u"#0000FF", 255},
    };
    for (const auto& [text, value] : scaled) {
        EXPECT_EQ(m_second.ParseScaledInRange(text, true, 0, 255, true), value) << platform::ToUtf8(text);
    }
    EXPECT_EQ(m_second.ParseScaledInRange(u"0.5", false, 0, 255, true), std::nullopt);
}

TEST_F(Types, ConvertOnlyInMarkup12) {
    const std::tuple<Type, Type, tErrorID> cases[] = {
        {Long, Float, errors::ImplicitCast},       {Float, Long, errors::PrecisionLoss},
        {String, Bool, errors::PrecisionLoss},     {Bool, String, errors::ImplicitCast},
        {Bool, Long, errors::InvalidLocalType},    {Long, Bool, errors::InvalidLocalType},
        {Object, Handle, errors::NoError},         {Handle, MessageHandle, errors::NoError},
        {Class, Object, errors::InvalidLocalType},
    };
    for (const auto& [from, to, status] : cases) {
        EXPECT_EQ(m_second.CheckConversion(from, to), status);
        EXPECT_EQ(m_first.CheckConversion(from, to), errors::InvalidLocalType);
    }
    EXPECT_EQ(m_first.CheckConversion(Variant, Bool), errors::NoError);
}

TEST_F(Types, HaveNames) {
    EXPECT_EQ(cConstant::TypeFromName(u"handle"), Handle);
    EXPECT_EQ(cConstant::TypeFromName(u"Long"), None);
    EXPECT_EQ(cConstant::TypeFromName(u"messageHandle"), None);
    EXPECT_EQ(m_first.TypeName(Object), u"invalid type");
    EXPECT_EQ(m_second.TypeName(Object), u"handle");
    EXPECT_EQ(m_second.TypeText(String, true, true), u"byref string[]");
    EXPECT_EQ(cSymbol::SignatureCode(Long, true, true) + cSymbol::SignatureCode(Variant, false, false), u"Lav");

    ASSERT_EQ(Scope().Declare(*Named<cClassDeclaration>(u"A")), errors::NoError);
    EXPECT_EQ(m_first.TypeOfIdentifier(u"A"), Handle);
    EXPECT_EQ(m_second.ResolveTypeName(u"A"), Class);
    EXPECT_EQ(m_second.TypeOfIdentifier(u"Browser"), Handle);
    EXPECT_EQ(m_second.TypeOfIdentifier(u"gone"), None);
}

}  // namespace
}  // namespace gelvan
