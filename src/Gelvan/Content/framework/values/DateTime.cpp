#include "framework/values/DateTime.h"

#include <platform/Result.h>
#include <platform/Text.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace gelvan {
namespace {

constexpr int kBaseYear = 1900;
constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;
constexpr std::int64_t kYear = 36525 * kDay / 100;
constexpr int kDaysInWeek = 7;
constexpr int kWeeksInYear = 52;
constexpr int kMillisecondsInSecond = 1000;

constexpr std::int64_t kTicksInMillisecond = 10'000;
constexpr std::int64_t kTicksInSecond = kTicksInMillisecond * kMillisecondsInSecond;
constexpr std::int64_t kFileTimeEpoch = -134'774 * kDay;  // 1601-01-01
constexpr int kFirstFileTimeYear = 1601;
constexpr int kLastFileTimeYear = 30827;
constexpr std::int64_t kVariantTimeEpoch = -25'569 * kDay;  // 1899-12-30
constexpr int kFirstVariantYear = 100;
constexpr int kLastVariantYear = 9999;

struct tSystemErrorRow {
    std::uint32_t code;
    tErrorID status;
};

constexpr tSystemErrorRow kSystemErrors[] = {
    {0, errors::NoError},          {1, errors::InvalidFunction},     {2, errors::FileNotFound},
    {3, errors::PathNotFound},     {5, errors::AccessDenied},        {8, errors::MemoryFull},
    {32, errors::FileAlreadyOpen}, {145, errors::DirectoryNotEmpty}, {183, errors::FileAlreadyExists},
};

tErrorID InvalidTime() {
    return ErrorFromSystemCode(static_cast<std::uint32_t>(SystemError::InvalidParameter));
}

// The C library reads the time zone again at every conversion, into variables that all threads share.
std::mutex g_timeZoneMutex;

std::time_t MakeLocalTime(std::tm& fields) {
    const std::lock_guard lock(g_timeZoneMutex);
    return std::mktime(&fields);
}

std::tm BreakDown(std::time_t time, bool utc) {
    const std::lock_guard lock(g_timeZoneMutex);
    std::tm fields{};
    if (utc) {
        gmtime_r(&time, &fields);
    } else {
        localtime_r(&time, &fields);
    }
    return fields;
}

}  // namespace

tErrorID ErrorFromSystemCode(std::uint32_t code) {
    const auto* row = std::ranges::find(kSystemErrors, code, &tSystemErrorRow::code);
    return row != std::end(kSystemErrors) ? row->status : errors::UnknownSystemError;
}

cDateTime::cDateTime() {
    Now();
    std::tm utcFields = BreakDown(m_time, true);
    m_bias = static_cast<int>((MakeLocalTime(utcFields) - m_time) / kMinute);
}

void cDateTime::Now() {
    using namespace std::chrono;
    const std::int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    m_milliseconds = static_cast<std::uint16_t>(now % kMillisecondsInSecond);
    SetTime(now / kMillisecondsInSecond);
}

int cDateTime::GetYear() const {
    return m_fields.tm_year + kBaseYear;
}

int cDateTime::GetWeekOfYear() const {
    const int day = GetDayOfYear() + 1;
    return day < GetWeekday() ? kWeeksInYear : (day - GetWeekday()) / kDaysInWeek + 1;
}

cWString cDateTime::GetTimeText() const {
    constexpr std::size_t kNameLength = 3;
    constexpr cWStringView kWeekdays = u"SunMonTueWedThuFriSat";
    constexpr cWStringView kMonths = u"JanFebMarAprMayJunJulAugSepOctNovDec";
    const std::tm local = BreakDown(m_time, false);
    return Format(u"%s %s %2d %02d:%02d:%02d %d\n", kWeekdays.substr(local.tm_wday * kNameLength, kNameLength),
                  kMonths.substr(local.tm_mon * kNameLength, kNameLength), local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec, local.tm_year + kBaseYear);
}

cWString cDateTime::GetTimeZoneName() {
    const std::lock_guard lock(g_timeZoneMutex);
    tzset();
    return tzname[0] ? platform::ToUtf16(tzname[0]) : cWString();
}

void cDateTime::SetTime(std::int64_t seconds) {
    m_time = seconds;
    Refresh();
}

void cDateTime::SetFrom(const cDateTime& other) {
    m_milliseconds = other.m_milliseconds;
    SetTime(other.m_time);
}

void cDateTime::Set(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                    std::uint16_t minute, std::uint16_t second, std::uint16_t milliseconds) {
    constexpr int kFirstYear = 1970, kLastYear = 2038, kLastMonth = 12, kLastDay = 31;
    m_fields.tm_year = std::clamp<int>(year, kFirstYear, kLastYear) - kBaseYear;
    m_fields.tm_mon = std::clamp<int>(month, 1, kLastMonth) - 1;
    m_fields.tm_mday = std::clamp<int>(day, 1, kLastDay);
    m_fields.tm_hour = std::min<int>(hour, kDay / kHour);
    m_fields.tm_min = std::min<int>(minute, kHour / kMinute);
    m_fields.tm_sec = std::min<int>(second, kMinute);
    m_milliseconds = std::min<std::uint16_t>(milliseconds, kMillisecondsInSecond);
    Recompute();
}

void cDateTime::ToLocal() {
    m_utc = false;
    Refresh();
}

void cDateTime::ToUTC() {
    m_utc = true;
    Refresh();
}

tTimeSpan cDateTime::ToSpan() const {
    const std::int64_t inYear = m_time % kYear;
    return {static_cast<std::uint16_t>(m_time / kYear), static_cast<std::uint16_t>(inYear / kDay),
            static_cast<std::uint16_t>(inYear % kDay / kHour), static_cast<std::uint16_t>(inYear % kHour / kMinute),
            static_cast<std::uint32_t>(inYear % kMinute)};
}

tResult<FileTime> cDateTime::ToFileTime() const {
    if (GetYear() < kFirstFileTimeYear || GetYear() > kLastFileTimeYear || m_milliseconds >= kMillisecondsInSecond) {
        return InvalidTime();
    }
    const std::int64_t ticks =
        (FieldsAsSeconds() - kFileTimeEpoch) * kTicksInSecond + m_milliseconds * kTicksInMillisecond;
    return static_cast<FileTime>(ticks);
}

double cDateTime::ToVariantTime() const {
    if (GetYear() < kFirstVariantYear || GetYear() > kLastVariantYear) return 0;
    const std::int64_t timeOfDay = GetHour() * kHour + GetMinute() * kMinute + GetSecond();
    const std::int64_t days = (FieldsAsSeconds() - timeOfDay - kVariantTimeEpoch) / kDay;
    // Before the epoch the days count backwards, while the time of day still counts away from zero.
    return static_cast<double>(days) + static_cast<double>(days < 0 ? -timeOfDay : timeOfDay) / kDay;
}

tErrorID cDateTime::FromFileTime(FileTime time) {
    const auto ticks = static_cast<std::int64_t>(time);
    if (ticks < 0) return InvalidTime();
    const std::tm fields = BreakDown(ticks / kTicksInSecond + kFileTimeEpoch, true);
    Set(fields.tm_year + kBaseYear, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec,
        ticks % kTicksInSecond / kTicksInMillisecond);
    return errors::NoError;
}

void cDateTime::SetField(int std::tm::*field, int value) {
    m_fields.*field = value;
    Recompute();
}

void cDateTime::Refresh() {
    m_fields = BreakDown(m_time, m_utc);
}

// In UTC the fields are still converted as local ones, less the bias that was taken when the value was made.
void cDateTime::Recompute() {
    m_fields.tm_isdst = -1;
    const std::int64_t local = MakeLocalTime(m_fields);
    SetTime(m_utc ? local - std::int64_t{m_bias} * kMinute : local);
}

std::int64_t cDateTime::FieldsAsSeconds() const {
    std::tm fields = m_fields;
    return timegm(&fields);
}

}  // namespace gelvan
