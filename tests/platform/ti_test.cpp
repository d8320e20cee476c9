/*
 * Checks the conversion between 32-bit second counts and calendar fields or text, all in UTC. A
 * table of known instants is formatted, split into records and put together again by TIMakeTime. A
 * sweep then compares the results with gmtime_r for every day the type can hold. The remaining
 * tests show that the local zone has no influence, that the clock can be pinned to a fixed value
 * and released, and that a field beyond its range carries into the next.
 */
#include "platform/gsroot/ti.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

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
    // Counted from Sunday as 0, so the epoch, a Thursday, is 4.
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
        // Flags 0x222 and TI_TIME_FLAG both give date and time, while 0x810 and 0 give the date
        // alone.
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

// The calendar is worked out without the C library; it must agree with gmtime_r on every day of the
// 32-bit range, at both ends of the day and at times in between.
TEST(Time, AgreesWithTheCLibraryOverTheWholeRange) {
    // A fatal assertion in here leaves only the lambda, so the loop below has to ask
    // HasFatalFailure to stop at the first bad day.
    auto check = [](GSTime t) {
        const std::time_t value = t;
        std::tm c{};
        ASSERT_NE(gmtime_r(&value, &c), nullptr);
        char expected[80];
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02d %02d:%02d:%02d", c.tm_year + 1900,
                      c.tm_mon + 1, c.tm_mday, c.tm_hour, c.tm_min, c.tm_sec);
        ASSERT_EQ(timeText(t, TI_TIME_FLAG), expected) << t;
        // The first ten characters of the expected text are its date part.
        ASSERT_EQ(timeText(t, 0), std::string(expected, 10)) << t;
        GSTimeRecord r{};
        ASSERT_EQ(TIGetTimeRecord(t, &r, 0), NoError);
        ASSERT_EQ(r.year, c.tm_year + 1900) << t;
        ASSERT_EQ(r.month, c.tm_mon + 1) << t;
        ASSERT_EQ(r.day, c.tm_mday) << t;
        ASSERT_EQ(r.dayOfWeek, c.tm_wday) << t;
        ASSERT_EQ(r.hour, c.tm_hour) << t;
        ASSERT_EQ(r.minute, c.tm_min) << t;
        ASSERT_EQ(r.second, c.tm_sec) << t;
    };
    // Held in long long so that the walk can step outside the 32-bit range without overflow. The
    // remainder of first by 86400 is -11648, so subtracting it gives -2147472000, a midnight just
    // after first; taking off one more day starts the walk before the range.
    const long long first = -2147483647LL - 1, last = 2147483647LL;
    // Midnights are multiples of a day from the epoch, so the walk visits every day's first and last second.
    for (long long midnight = first - first % 86400 - 86400; midnight <= last; midnight += 86400) {
        // The three times are the last second of the day before, midnight itself and 12:34:56
        // (45296 seconds). Those outside the range are skipped.
        for (long long t : {midnight - 1, midnight, midnight + 45296})
            if (t >= first && t <= last) check(GSTime(t));
        if (::testing::Test::HasFatalFailure()) return;
    }
    // The range begins at 20:45:52 and ends at 03:14:07, times the daily walk never hits, so its
    // ends are checked on their own.
    for (long long t : {first, first + 1, last - 1, last})
        check(GSTime(t));
}

TEST(Time, IndependentOfTheLocalZone) {
    const char* saved = std::getenv("TZ");
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    // A POSIX zone string needs no zone files: five hours ahead of UTC.
    setenv("TZ", "XYZ-5", 1);
    // Makes the C library take up the changed TZ; the same is needed after TZ is restored below.
    tzset();
    EXPECT_EQ(timeText(1234567890, 0x222), "2009-02-13 23:31:30");
    // The third field, the day of the week, is 0 although this day is a Friday; TIMakeTime gives
    // the right value regardless.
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
    // Two separate clock readings may fall in different seconds, hence the tolerance.
    EXPECT_LE(std::abs(TIGetTime() - now), 2) << "the clock again";
}

TEST(Time, MakeTimeCarriesOver) {
    // 23:59:60 on the last day of 1999 is one second after 946684799, which is midnight of the new
    // year.
    GSTimeRecord r{1999, 12, 0, 31, 23, 59, 60, 0};
    EXPECT_EQ(TIMakeTime(r), 946684800) << "second 60 is the next minute";
}

} // namespace
