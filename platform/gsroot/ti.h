// Time values and time texts of the host's base library: seconds since 1970 (UTC).
#pragma once

#include "platform/gsroot/gs_types.h"

using GSTime = Int32;

// Format flags of TIGetTimeString: the date is always written ("YYYY-MM-DD"); with
// TI_TIME_FLAG the time follows after a blank ("HH:MM:SS").
constexpr UInt32 TI_TIME_FLAG = 0x020;

struct GSTimeRecord {
    UInt16 year;
    UInt16 month;     // 1-12
    UInt16 dayOfWeek; // 0 Sunday
    UInt16 day;       // 1-31
    UInt16 hour;
    UInt16 minute;
    UInt16 second;
    UInt16 millisecond;
};

GSTime TIGetTime();
// Test hook: TIGetTime answers `t` until the override is cleared (nullptr).
void TISetTimeOverride(const GSTime* t);
// Writes the text into `buffer` (at least 32 bytes), in UTC. Answers NoError (ErrParam for a null buffer).
GSErrCode TIGetTimeString(GSTime t, char* buffer, UInt32 flags);
// mode 0: the UTC calendar record. Answers NoError, or ErrParam for an unknown mode or a null record.
GSErrCode TIGetTimeRecord(GSTime t, GSTimeRecord* record, Int32 mode);
// The time value of a UTC calendar record (dayOfWeek and millisecond are ignored; fields out of range
// carry over as timegm does).
GSTime TIMakeTime(const GSTimeRecord& record);
