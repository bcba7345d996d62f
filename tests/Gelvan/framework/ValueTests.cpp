#include <support/compiler/Statuses.h>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "compiler/symbols/Constant.h"
#include "framework/objects/Kernel.h"
#include "framework/objects/Services.h"
#include "framework/streams/Archive.h"
#include "framework/values/AttributeValue.h"

namespace gelvan {
namespace {

struct cQueueArchive : tArchive {
    void WriteBytes(std::span<const std::byte> source) override {
        bytes.insert(bytes.end(), source.begin(), source.end());
    }
    void ReadBytes(std::span<std::byte> destination) override {
        if (destination.size() > bytes.size()) throw errors::BufferUnderrun;
        for (std::byte& byte : destination) {
            byte = bytes.front();
            bytes.pop_front();
        }
    }

    std::deque<std::byte> bytes;
};

template <class T, class U>
cValue Holding(void (cValue::*set)(T), U content) {
    cValue value;
    (value.*set)(static_cast<T>(content));
    return value;
}

TEST(Value, AddsValuesOfItsOwnKind) {
    cValue sum = Holding(&cValue::SetByte, 200);
    sum.AddValue(Holding(&cValue::SetByte, 100));
    sum.AddValue(Holding(&cValue::SetLong, 1));
    EXPECT_EQ(sum.GetByte(), 44);

    const cValue source = Holding(&cValue::SetText, u"ab");
    cValue copy = source;
    copy.AddValue(copy);
    copy.Append(u"");
    EXPECT_EQ(copy.GetText() + u'|' + source.GetText(), u"abab|ab");

    copy.SetTermText(ValueTag::Variable, u"n");
    copy.Append(u"x");
    EXPECT_EQ(copy.GetTermText(), u"n");
}

TEST(Value, ComesBackFromAnArchive) {
    const auto text = [](std::size_t length) { return Holding(&cValue::SetText, cWString(length, u'x')); };
    const std::tuple<cValue, int, std::size_t> cases[] = {
        {Holding(&cValue::SetByte, 9), 1, 1},
        {Holding(&cValue::SetShort, -9), 2, 2},
        {Holding(&cValue::SetBool, true), 3, 1},
        {Holding(&cValue::SetWord, 65535), 4, 2},
        {Holding(&cValue::SetLong, -9), 5, 4},
        {Holding(&cValue::SetInt64, INT64_MIN), 6, 8},
        {Holding(&cValue::SetFloat, 0.5), 10, 4},
        {Holding(&cValue::SetString, u""), 11, 4},
        {text(254), 8, 1 + 2 * 254},
        {text(255), 9, 2 + 2 * 255},
        {text(65534), 9, 2 + 2 * 65534},
        {text(65535), 7, 4 + 2 * 65535},
    };
    for (const auto& [value, marker, size] : cases) {
        cQueueArchive archive;
        value.Serialize(archive);
        EXPECT_EQ(static_cast<int>(archive.bytes.front()), marker);
        EXPECT_EQ(archive.bytes.size(), 1 + size);
        EXPECT_TRUE(cValue::Deserialize(archive) == value) << marker;
    }
    cQueueArchive damaged;
    damaged.Write(UINT32_MAX);
    EXPECT_EQ(Thrown([&] { ReadWString(damaged); }), errors::BufferUnderrun);
}

cAttributeValue Bound(const cValue& held) {
    cAttributeValue attribute(held);
    attribute.SetIndexed();
    attribute.SetIndex(2);
    return attribute;
}

std::vector<cWString> Given(const char16_t* text) {
    return {u"another attribute", text};
}

TEST(AttributeValue, FallsBackOnWhatItHolds) {
    const cAttributeValue whole = Bound(Holding(&cValue::SetLong, 7));
    EXPECT_EQ(whole.GetLong(Given(u"42")), 42);
    for (const char16_t* text : {u"-5", u"4a", u""}) EXPECT_EQ(whole.GetLong(Given(text)), 7);
    EXPECT_EQ(whole.GetLong(), 7);
    EXPECT_EQ(whole.GetLongIfAbsent(Given(u"42")), 0);
    EXPECT_EQ(cAttributeValue(whole.GetValue()).GetLong(Given(u"42")), 7);

    const cAttributeValue real = Bound(Holding(&cValue::SetFloat, 7));
    const std::pair<const char16_t*, float> fractions[] = {
        {u"1.5", 1.5F},
        {u"-.25", -0.25F},
        {u"-50%", -50 * 0.01F},
        {u"12.5%", 0.125F},
        {u"5", 7},
        {u"1.2.3", 7},
        {u"", 7},
        {u"0.5000000000000000000000001", 0.5F},
    };
    for (const auto& [text, value] : fractions) EXPECT_EQ(real.GetFloat(Given(text)), value);
    // No percent is a plain zero, with or without its sign.
    for (const char16_t* text : {u"-%", u"-0%"}) {
        EXPECT_EQ(std::signbit(real.GetFloat(Given(text))), false) << platform::ToUtf8(text);
    }
    EXPECT_EQ(real.ToString(), u"7.000000");

    const cAttributeValue flag = Bound(Holding(&cValue::SetBool, false));
    EXPECT_TRUE(flag.GetBool(Given(u"true")));
    EXPECT_FALSE(flag.GetBool(Given(u"True")));
}

TEST(AttributeValue, TellsABadNumberFromNoNumber) {
    ASSERT_EQ(CreateKernel(), errors::NoError);
    const tLiteralChecker& checker = GetService<cConstant>();
    cAttributeValue attribute = Bound({});
    EXPECT_EQ(attribute.SetByte(u"255", checker), errors::NoError);
    EXPECT_EQ(attribute.SetByte(u"256", checker).Code(), 0xC0110002);
    EXPECT_EQ(attribute.SetByte(u"speed", checker).Code(), 0xC011000E);
    EXPECT_EQ(attribute.SetLong(u"1.5", checker).Code(), 0xC0110002);
    EXPECT_EQ(attribute.SetBool(u"yes", checker).Code(), 0xC0110002);
    EXPECT_EQ(attribute.GetByte(Given(u"256"), checker), 255);
    EXPECT_EQ(attribute.GetByte(Given(u"3"), checker), 3);
    EXPECT_EQ(attribute.SetFloat(u"-1.5", checker, {.allowSign = true}), errors::NoError);
    EXPECT_EQ(attribute.GetFloat(), -1.5F);
    CloseDefaultContext();
}

}  // namespace
}  // namespace gelvan
