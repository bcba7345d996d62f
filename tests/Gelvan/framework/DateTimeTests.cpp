#include <support/compiler/Statuses.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/values/DateTime.h"

namespace gelvan {
namespace {

class DateTime : public testing::Test {
protected:
    // An hour east of UTC, with summer time.
    static void SetUpTestSuite() {
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }

    cDateTime m_time;
};

TEST_F(DateTime, ClampsAndRollsOver) {
    m_time.Set(2001, 13, 0, 25, 61, 61, 1001);
    EXPECT_EQ(m_time.GetTimeText(), u"Sun Dec  2 01:01:00 2001\n");
    EXPECT_EQ(m_time.GetMilliseconds(), 1000);
    EXPECT_EQ(m_time.ToFileTime().Status().Code(), 0xC0010007);

    m_time.Set(2100, 11, 31, 0, 0, 0, 0);
    EXPECT_EQ(m_time.GetTimeText(), u"Wed Dec  1 00:00:00 2038\n");
    EXPECT_GT(m_time.GetTime(), INT32_MAX);
}

TEST_F(DateTime, KeepsItsFieldsAndItsTimeTogetherInBothZones) {
    EXPECT_EQ(m_time.GetBias(), -60);
    EXPECT_EQ(cDateTime::GetTimeZoneName(), u"CET");
    m_time.Set(2001, 7, 10, 12, 0, 0, 0);
    const cDateTime noon = m_time;
    m_time.ToUTC();
    EXPECT_EQ(m_time.GetHour(), 10);
    m_time.ToLocal();
    EXPECT_EQ(m_time.GetHour(), 12);

    // Fields set in UTC are converted as local time, so 10:30 in July is 08:30 UTC, and then the bias of winter is
    // taken off: 09:30 UTC, half an hour before noon.
    m_time.ToUTC();
    m_time.SetMinute(30);
    EXPECT_EQ(m_time.Difference(noon), -1800);
    m_time.ToLocal();
    EXPECT_EQ(std::pair(m_time.GetHour(), m_time.GetMinute()), std::pair(11, 30));

    // In winter the bias is the season's own: 11:30 in January taken as local time is 10:30 UTC, and 11:30 UTC with the
    // bias taken off.
    m_time.Set(2001, 1, 10, 12, 0, 0, 0);
    const cDateTime winterNoon = m_time;
    m_time.ToUTC();
    m_time.SetMinute(30);
    EXPECT_EQ(m_time.Difference(winterNoon), 1800);
}

TEST_F(DateTime, CountsWeeksAndSpans) {
    m_time.Set(2000, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(m_time.GetWeekOfYear(), 52);
    m_time.Set(2006, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(m_time.GetWeekOfYear(), 1);

    m_time.SetTime(2 * 31557600 + 86400 + 3600 + 60 + 1);
    const tTimeSpan span = m_time.ToSpan();
    EXPECT_EQ(Format(u"%d %d %d %d %d", span.years, span.days, span.hours, span.minutes, span.seconds), u"2 1 1 1 1");
}

TEST_F(DateTime, ConvertsToFileAndVariantTimes) {
    constexpr FileTime kSixInTheMorningOf1970{116444736000000000 + 6 * 36000000000 + 50000};
    EXPECT_EQ(m_time.FromFileTime(kSixInTheMorningOf1970), errors::NoError);
    EXPECT_EQ(m_time.GetTimeText(), u"Thu Jan  1 06:00:00 1970\n");
    EXPECT_EQ(m_time.ToFileTime().Value(), kSixInTheMorningOf1970);
    EXPECT_EQ(m_time.ToVariantTime(), 25569.25);
}

}  // namespace
}  // namespace gelvan
