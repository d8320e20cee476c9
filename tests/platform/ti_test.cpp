#include "platform/gsroot/ti.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

std::string timeText(GSTime t, UInt32 flags) {
    char buffer[32] = "untouched";
    EXPECT_EQ(TIGetTimeString(t, buffer, flags), NoError);
    return buffer;
}

struct Instant {
    const char* name;
    GSTime t;
    const char* date;
    const char* time;
    UInt16 dayOfWeek;
};

const Instant instants[] = {
    {"epoch", 0, "1970-01-01", "00:00:00", 4},
    {"one before the epoch", -1, "1969-12-31", "23:59:59", 3},
    {"leap day", 951825600, "2000-02-29", "12:00:00", 2},
    {"end of 1999", 946684799, "1999-12-31", "23:59:59", 5},
    {"1234567890", 1234567890, "2009-02-13", "23:31:30", 5},
    {"single-digit fields", 1720083903, "2024-07-04", "09:05:03", 4},
    {"largest time", 2147483647, "2038-01-19", "03:14:07", 2},
    {"smallest time", -2147483647 - 1, "1901-12-13", "20:45:52", 5},
};

TEST(Time, TextsOfKnownInstants) {
    for (const Instant& i : instants) {
        EXPECT_EQ(timeText(i.t, 0x222), std::string(i.date) + " " + i.time) << i.name << ", flags 0x222";
        EXPECT_EQ(timeText(i.t, TI_TIME_FLAG), std::string(i.date) + " " + i.time) << i.name << ", time flag";
        EXPECT_EQ(timeText(i.t, 0x810), i.date) << i.name << ", flags 0x810";
        EXPECT_EQ(timeText(i.t, 0), i.date) << i.name << ", no flags";
    }
    EXPECT_NE(TIGetTimeString(0, nullptr, 0), NoError) << "null buffer";
}

TEST(Time, RecordsOfKnownInstants) {
    for (const Instant& i : instants) {
        GSTimeRecord r{};
        ASSERT_EQ(TIGetTimeRecord(i.t, &r, 0), NoError) << i.name;
        char date[32], time[32];
        std::snprintf(date, sizeof date, "%04u-%02u-%02u", r.year, r.month, r.day);
        std::snprintf(time, sizeof time, "%02u:%02u:%02u", r.hour, r.minute, r.second);
        EXPECT_STREQ(date, i.date) << i.name;
        EXPECT_STREQ(time, i.time) << i.name;
        EXPECT_EQ(r.dayOfWeek, i.dayOfWeek) << i.name;
        EXPECT_EQ(r.millisecond, 0) << i.name;
        EXPECT_EQ(TIMakeTime(r), i.t) << i.name << ": back to the time value";
    }
    GSTimeRecord r{};
    EXPECT_NE(TIGetTimeRecord(0, &r, 1), NoError) << "mode 1";
    EXPECT_NE(TIGetTimeRecord(0, &r, -1), NoError) << "mode -1";
    EXPECT_NE(TIGetTimeRecord(0, nullptr, 0), NoError) << "null record";
}

TEST(Time, IndependentOfTheLocalZone) {
    const char* saved = std::getenv("TZ");
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    // A POSIX zone string needs no zone files: five hours ahead of UTC.
    setenv("TZ", "XYZ-5", 1);
    tzset();
    EXPECT_EQ(timeText(1234567890, 0x222), "2009-02-13 23:31:30");
    GSTimeRecord r{2009, 2, 0, 13, 23, 31, 30, 0};
    EXPECT_EQ(TIMakeTime(r), 1234567890);
    if (before)
        setenv("TZ", before->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(Time, Override) {
    const GSTime fixed = 1234567890;
    TISetTimeOverride(&fixed);
    EXPECT_EQ(TIGetTime(), fixed);
    EXPECT_EQ(TIGetTime(), fixed) << "until cleared";
    TISetTimeOverride(nullptr);
    const GSTime now = GSTime(std::time(nullptr));
    EXPECT_LE(std::abs(TIGetTime() - now), 2) << "the clock again";
}

TEST(Time, MakeTimeCarriesOver) {
    GSTimeRecord r{1999, 12, 0, 31, 23, 59, 60, 0};
    EXPECT_EQ(TIMakeTime(r), 946684800) << "second 60 is the next minute";
}

} // namespace
