#include "platform/gsroot/ti.h"

#include <atomic>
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
Calendar utcCalendar(GSTime t) {
    // A 32-bit time lies within 1901-2038, so the days since 0000-03-01 are positive and small: the
    // arithmetic is done in unsigned 32 bits, where each division by a constant is a multiplication.
    const Int32 value = t;
    Int32 days = value / 86400;
    Int32 seconds = value % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    Calendar c{};
    const UInt32 s = UInt32(seconds);
    c.hour = int(s / 3600);
    c.minute = int(s / 60 % 60);
    c.second = int(s % 60);
    // Days since 0000-03-01, in eras of 400 years (146097 days), years starting in March.
    const UInt32 z = UInt32(days + 719468);
    c.dayOfWeek = int((z + 3) % 7); // 0000-03-01 was a Wednesday
    const UInt32 era = z / 146097;
    const UInt32 dayOfEra = z - era * 146097;
    const UInt32 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const UInt32 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const UInt32 monthFromMarch = (5 * dayOfYear + 2) / 153;
    c.day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    c.month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    c.year = int(yearOfEra + era * 400 + (c.month <= 2 ? 1 : 0));
    return c;
}

char* digits(char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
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
    char* p = digits(text, c.year, 4);
    *p++ = '-';
    p = digits(p, c.month, 2);
    *p++ = '-';
    p = digits(p, c.day, 2);
    if (flags & TI_TIME_FLAG) {
        *p++ = ' ';
        p = digits(p, c.hour, 2);
        *p++ = ':';
        p = digits(p, c.minute, 2);
        *p++ = ':';
        p = digits(p, c.second, 2);
    }
    *p++ = '\0';
    std::memcpy(buffer, text, std::size_t(p - text));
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
