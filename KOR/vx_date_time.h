// Local date and time of the device, and their texts in the local format.
#pragma once

#include "KOR/vx_types.h"

struct VXDateTime {
  UInt16 year;    // years since 1900, as the C library counts
  UInt16 month;   // 1 .. 12
  UInt16 day;     // day of the month, 1 .. 31
  UInt16 hour;
  UInt16 minute;
  UInt16 second;
  UInt32 weekday;  // 0 is Sunday
};

// Fills the record from the current local time.
void vxGetLocalDateTime(VXDateTime* out);

// The given date (year since 1900, month 1 .. 12, day) in the locale's date
// format ("%x") into a buffer of size bytes, always terminated.
void vxFormatDate(char* buffer, UInt32 size, UInt16 day, UInt16 month, UInt16 year);

// Today's date in the locale's date format.
void vxFormatToday(char* buffer, UInt32 size);

// The current local time as "HH:MM:SS", or "HH:MM" when withSeconds is 0.
void vxFormatTime(char* buffer, UInt32 size, UInt8 withSeconds);

// The local offset from UTC in seconds (east positive).
Int32 vxGetTimeZoneOffset();
