#include "platform/gsroot/ti.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

std::atomic<bool> overridden{false};
std::atomic<GSTime> overrideValue{0};

bool utcCalendar(GSTime t, std::tm& out) {
    const std::time_t value = t;
    return gmtime_r(&value, &out) != nullptr;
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
    std::tm c{};
    utcCalendar(t, c); // a 32-bit time always has a calendar date
    // A 32-bit time has a four-digit year, so the text is at most "YYYY-MM-DD HH:MM:SS" (20 bytes); the
    // wide scratch buffer only keeps the compiler's worst case for int fields in range.
    char text[80];
    if (flags & TI_TIME_FLAG)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.tm_year + 1900, c.tm_mon + 1,
                      c.tm_mday, c.tm_hour, c.tm_min, c.tm_sec);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.tm_year + 1900, c.tm_mon + 1, c.tm_mday);
    std::memcpy(buffer, text, std::strlen(text) + 1);
    return NoError;
}

GSErrCode TIGetTimeRecord(GSTime t, GSTimeRecord* record, Int32 mode) {
    if (record == nullptr || mode != 0) return ErrParam;
    std::tm c{};
    if (!utcCalendar(t, c)) return ErrParam;
    record->year = UInt16(c.tm_year + 1900);
    record->month = UInt16(c.tm_mon + 1);
    record->dayOfWeek = UInt16(c.tm_wday);
    record->day = UInt16(c.tm_mday);
    record->hour = UInt16(c.tm_hour);
    record->minute = UInt16(c.tm_min);
    record->second = UInt16(c.tm_sec);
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
