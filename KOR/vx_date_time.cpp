/*
 * Apart from vxFormatDate, whose date comes from the caller, the functions take a fresh clock
 * reading through localNow, so two calls in a row may fall on either side of a second or of
 * midnight. The texts all go through formatInto.
 */
#include "KOR/vx_date_time.h"

#include <time.h>

#include "KOR/vx_time.h"

namespace {

tm localNow() {
  const time_t now = time_t(vxGetClockTime().seconds);
  tm local{};
  localtime_r(&now, &local);
  return local;
}

void formatInto(char* buffer, UInt32 size, const char* format, const tm& when) {
  if (!buffer || size == 0) return;
  // strftime returns 0 when the text and its terminator do not fit, and the buffer's contents are
  // then unspecified.
  if (strftime(buffer, size, format, &when) == 0) buffer[0] = 0;
}

}  // namespace

void vxGetLocalDateTime(VXDateTime* out) {
  const tm local = localNow();
  out->year = UInt16(local.tm_year);
  out->month = UInt16(local.tm_mon + 1);
  out->day = UInt16(local.tm_mday);
  out->hour = UInt16(local.tm_hour);
  out->minute = UInt16(local.tm_min);
  out->second = UInt16(local.tm_sec);
  out->weekday = UInt32(local.tm_wday);
}

void vxFormatDate(char* buffer, UInt32 size, UInt16 day, UInt16 month, UInt16 year) {
  tm when{};
  when.tm_mday = day;
  when.tm_mon = month - 1;
  when.tm_year = year;
  formatInto(buffer, size, "%x", when);
}

void vxFormatToday(char* buffer, UInt32 size) { formatInto(buffer, size, "%x", localNow()); }

void vxFormatTime(char* buffer, UInt32 size, UInt8 withSeconds) {
  formatInto(buffer, size, withSeconds ? "%H:%M:%S" : "%H:%M", localNow());
}

Int32 vxGetTimeZoneOffset() { return Int32(localNow().tm_gmtoff); }
