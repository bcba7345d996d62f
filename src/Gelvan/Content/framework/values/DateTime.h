#pragma once

#include <cstdint>
#include <ctime>

#include "framework/Errors.h"
#include "framework/values/WString.h"

namespace gelvan {

// Steps of 100 ns since 1601-01-01.
enum class FileTime : std::uint64_t {};

// A time read as a duration, in years of 365.25 days.
struct tTimeSpan {
    std::uint16_t years;
    std::uint16_t days;
    std::uint16_t hours;
    std::uint16_t minutes;
    std::uint32_t seconds;
};

// A point in time with its calendar fields, in local time or in UTC.
class cDateTime {
public:
    // The current local time.
    cDateTime();

    void Now();

    int GetYear() const;
    int GetMonth() const { return m_fields.tm_mon + 1; }
    int GetDay() const { return m_fields.tm_mday; }
    int GetHour() const { return m_fields.tm_hour; }
    int GetMinute() const { return m_fields.tm_min; }
    int GetSecond() const { return m_fields.tm_sec; }
    int GetMilliseconds() const { return m_milliseconds; }
    // 0 is Sunday.
    int GetWeekday() const { return m_fields.tm_wday; }
    // 0 is 1 January.
    int GetDayOfYear() const { return m_fields.tm_yday; }
    int GetWeekOfYear() const;
    // Seconds since 1970.
    std::int64_t GetTime() const { return m_time; }
    bool IsUTC() const { return m_utc; }
    // The minutes to add to local time to get UTC, as they were at construction.
    int GetBias() const { return m_bias; }
    // As "Thu May 10 00:00:00 2001\n", in local time.
    cWString GetTimeText() const;
    // The name of the local standard time; empty when it has none.
    static cWString GetTimeZoneName();

    void SetTime(std::int64_t seconds);
    void SetFrom(const cDateTime& other);
    // Clamps each field, the year to 1970 to 2038; what is still out of range rolls over.
    void Set(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour, std::uint16_t minute,
             std::uint16_t second, std::uint16_t milliseconds);
    // A field that is out of range rolls over into the next unit.
    void SetMonth(int month) { SetField(&std::tm::tm_mon, month - 1); }
    void SetDay(int day) { SetField(&std::tm::tm_mday, day); }
    void SetHour(int hour) { SetField(&std::tm::tm_hour, hour); }
    void SetMinute(int minute) { SetField(&std::tm::tm_min, minute); }
    void SetSecond(int second) { SetField(&std::tm::tm_sec, second); }
    void SetMilliseconds(std::uint16_t milliseconds) { m_milliseconds = milliseconds; }

    void ToLocal();
    void ToUTC();

    // This time less the other, in seconds.
    std::int64_t Difference(const cDateTime& other) const { return m_time - other.m_time; }
    tTimeSpan ToSpan() const;

    // These convert the calendar fields as they stand, whichever zone they are in.
    tResult<FileTime> ToFileTime() const;
    // Days since 1899-12-30, to the second; 0 for a date that this form cannot hold.
    double ToVariantTime() const;
    tErrorID FromFileTime(FileTime time);

private:
    void SetField(int std::tm::*field, int value);
    void Refresh();
    void Recompute();
    std::int64_t FieldsAsSeconds() const;

    std::tm m_fields{};
    std::int64_t m_time = 0;
    std::uint16_t m_milliseconds = 0;
    bool m_utc = false;
    int m_bias = 0;
};

// The status for a system error number as platform/core gives them.
tErrorID ErrorFromSystemCode(std::uint32_t code);

}  // namespace gelvan
