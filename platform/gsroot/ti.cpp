#include "platform/gsroot/ti.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace {

std::atomic<bool> overridden{false};
std::atomic<GSTime> overrideValue{0};

struct Calendar {
    int year;
    int month; // 1-12
    int day;   // 1-31
    int hour;
    int minute;
    int second;
    int dayOfWeek; // 0 Sunday
};

// The UTC calendar of a time value, by the civil-from-days arithmetic (proleptic Gregorian, no leap
// seconds): gmtime_r gives the same fields, but takes the zone lock and looks at the zone on every call.
struct Day {
    int year;
    int month;
    int day;
    int dayOfWeek;
};

// The calendar day of a count of days since 1970-01-01. A 32-bit time lies within 1901-2038, so the
// days since 0000-03-01 are positive and small: the arithmetic is done in unsigned 32 bits, where each
// division by a constant is a multiplication.
Day civilDay(Int32 days) {
    // Days since 0000-03-01, in eras of 400 years (146097 days), years starting in March.
    const UInt32 z = UInt32(days + 719468);
    Day d;
    d.dayOfWeek = int((z + 3) % 7); // 0000-03-01 was a Wednesday
    const UInt32 era = z / 146097;
    const UInt32 dayOfEra = z - era * 146097;
    const UInt32 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const UInt32 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const UInt32 monthFromMarch = (5 * dayOfYear + 2) / 153;
    d.day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    d.month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    d.year = int(yearOfEra + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

// The UTC calendar of a time value, by the civil-from-days arithmetic (proleptic Gregorian, no leap
// seconds): gmtime_r gives the same fields, but takes the zone lock and looks at the zone on every call.
// The last day is kept, as a date's text and its record are mostly asked one after the other.
Calendar utcCalendar(GSTime t) {
    Int32 days = t / 86400;
    Int32 seconds = t % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    struct LastDay {
        Int32 days = INT32_MIN;
        Day day{};
    };
    thread_local LastDay last;
    if (last.days != days) {
        last.day = civilDay(days);
        last.days = days;
    }
    Calendar c;
    const UInt32 s = UInt32(seconds);
    c.hour = int(s / 3600);
    c.minute = int(s / 60 % 60);
    c.second = int(s % 60);
    c.year = last.day.year;
    c.month = last.day.month;
    c.day = last.day.day;
    c.dayOfWeek = last.day.dayOfWeek;
    return c;
}

// Two decimal digits of 0-99 at once.
char* twoDigits(char* out, int value) {
    static constexpr char pairs[] = "0001020304050607080910111213141516171819"
                                    "2021222324252627282930313233343536373839"
                                    "4041424344454647484950515253545556575859"
                                    "6061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    std::memcpy(out, pairs + 2 * value, 2);
    return out + 2;
}

} // namespace

GSTime TIGetTime() {
    if (overridden.load()) return overrideValue.load();
    return static_cast<GSTime>(std::time(nullptr));
}

void TISetTimeOverride(const GSTime* t) {
    if (t == nullptr) {
        overridden.store(false);
        return;
    }
    overrideValue.store(*t);
    overridden.store(true);
}

GSErrCode TIGetTimeString(GSTime t, char* buffer, UInt32 flags) {
    if (buffer == nullptr) return ErrParam;
    const Calendar c = utcCalendar(t);
    // A 32-bit time has a four-digit year (1901-2038), so the text is "YYYY-MM-DD" or
    // "YYYY-MM-DD HH:MM:SS", always with its leading zeros.
    char text[20];
    char* p = twoDigits(text, c.year / 100);
    p = twoDigits(p, c.year % 100);
    *p++ = '-';
    p = twoDigits(p, c.month);
    *p++ = '-';
    p = twoDigits(p, c.day);
    if (flags & TI_TIME_FLAG) {
        *p++ = ' ';
        p = twoDigits(p, c.hour);
        *p++ = ':';
        p = twoDigits(p, c.minute);
        *p++ = ':';
        p = twoDigits(p, c.second);
        *p = '\0';
        std::memcpy(buffer, text, 20);
    } else {
        *p = '\0';
        std::memcpy(buffer, text, 11);
    }
    return NoError;
}

GSErrCode TIGetTimeRecord(GSTime t, GSTimeRecord* record, Int32 mode) {
    if (record == nullptr || mode != 0) return ErrParam;
    const Calendar c = utcCalendar(t);
    record->year = UInt16(c.year);
    record->month = UInt16(c.month);
    record->dayOfWeek = UInt16(c.dayOfWeek);
    record->day = UInt16(c.day);
    record->hour = UInt16(c.hour);
    record->minute = UInt16(c.minute);
    record->second = UInt16(c.second);
    record->millisecond = 0;
    return NoError;
}

GSTime TIMakeTime(const GSTimeRecord& record) {
    std::tm c{};
    c.tm_year = int(record.year) - 1900;
    c.tm_mon = int(record.month) - 1;
    c.tm_mday = record.day;
    c.tm_hour = record.hour;
    c.tm_min = record.minute;
    c.tm_sec = record.second;
    return static_cast<GSTime>(timegm(&c));
}
