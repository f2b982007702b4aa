/*
 * Gives the framework free functions for settings, text, memory, time and device queries, many of
 * them a single call into the core or the C library. The text helpers that take a capacity cut
 * their result to fit and terminate it; strCat and the 64-bit number converters do so through
 * strCopy. The replacers on char buffers share replaceIn, which changes the text completely or not
 * at all. The settings functions fetch the tree on each call and keep no handle, so they fail only
 * while there is no tree or the tree itself fails.
 */
#include "VXF/vxf_system.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "KOR/vx_async_http.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_date_time.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_data_tree.h"
#include "KOR/vx_device_queries.h"
#include "KOR/vx_language.h"
#include "KOR/vx_random.h"
#include "KOR/vx_settings.h"
#include "KOR/vx_time.h"

VXStatus saveKeyStore(UInt32 forcePlain) {
  VXDataTree* tree = vxSettingsTree();
  return tree ? tree->save(forcePlain) : VXStatus(vxErrFailed);
}

VXStatus reopenKeyStore() {
  VXDataTree* tree = vxSettingsTree();
  return tree ? tree->verifyFile() : VXStatus(vxErrFailed);
}

VXDataNode* getAppDataNode() {
  VXDataTree* tree = vxSettingsTree();
  // The root and "VXF" handles are deleted on return; only the "app" handle passes to the caller.
  std::unique_ptr<VXDataNode> root(tree ? tree->root() : nullptr);
  std::unique_ptr<VXDataNode> vxf(root ? root->openGroup("VXF", VXDataNode::kOpenOrCreate) : nullptr);
  return vxf ? vxf->openGroup("app", VXDataNode::kOpenOrCreate) : nullptr;
}

char* strCopy(char* dst, UInt32 capacity, const char* src) {
  if (!dst || capacity == 0) return dst;
  // One byte is kept for the terminator: capacity 4 and "abcdef" give "abc". A null src gives an
  // empty text.
  size_t n = src ? strnlen(src, capacity - 1) : 0;
  // memcpy must not be given a null pointer even for 0 bytes, hence the empty literal.
  std::memcpy(dst, src ? src : "", n);
  dst[n] = 0;
  return dst;
}

char* strCat(char* dst, UInt32 capacity, const char* src) {
  if (!dst || capacity == 0) return dst;
  // Capping at capacity - 1 leaves strCopy at least one byte for the terminator, even when dst has
  // none. With capacity 4, "ab" plus "cde" has 2 bytes of room and becomes "abc".
  size_t used = strnlen(dst, capacity - 1);
  strCopy(dst + used, UInt32(capacity - used), src);
  return dst;
}

char* strNCopy(char* dst, const char* src, UInt32 n) { return std::strncpy(dst, src, n); }

UInt16 strLen(const char* text) { return UInt16(std::strlen(text)); }

Int16 strCompare(const char* a, const char* b) { return Int16(std::strcmp(a, b)); }

Int16 strNCompare(const char* a, const char* b, UInt32 n) { return Int16(std::strncmp(a, b, n)); }

Int32 strAToI(const char* text) { return Int32(std::strtol(text, nullptr, 10)); }

char* strIToA(char* dst, UInt32 capacity, Int32 value) {
  if (dst && capacity) std::snprintf(dst, capacity, "%d", int(value));
  return dst;
}

char* uint64ToText(char* dst, UInt32 capacity, uint64_t value) {
  if (!dst || capacity == 0) return dst;
  char digits[24];
  int n = 0;
  // The body runs before the test so that 0 yields "0". Digits come out lowest first and are
  // reversed below; the largest value has 20, so 24 bytes are enough.
  do {
    digits[n++] = char('0' + value % 10);
    value /= 10;
  } while (value);
  char text[24];
  for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
  text[n] = 0;
  // Cutting happens on the finished text, so the leading digits survive: 1234 with capacity 3
  // gives "12".
  return strCopy(dst, capacity, text);
}

char* int64ToText(char* dst, UInt32 capacity, int64_t value) {
  if (!dst || capacity == 0) return dst;
  // The magnitude of the most negative value does not fit the signed type.
  uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  char text[24];
  text[0] = '-';
  // A negative value puts its digits after the '-', a non-negative one overwrites it: -42 gives
  // "-42", 42 gives "42". The size is one less to allow for that shift.
  uint64ToText(text + (value < 0), sizeof text - 1, magnitude);
  return strCopy(dst, capacity, text);
}

char* strPrintF(char* dst, UInt32 capacity, const char* format, ...) {
  if (!dst || capacity == 0) return dst;
  va_list args;
  va_start(args, format);
  std::vsnprintf(dst, capacity, format, args);
  va_end(args);
  return dst;
}

void debugPrintF(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  // Messages longer than 1023 characters are cut.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  vxDebugOutput(buffer);
}

char* strToUpper(char* text) {
  for (char* p = text; p && *p; ++p) {
    // Only ASCII letters change; the test does not depend on the locale.
    if (*p >= 'a' && *p <= 'z') *p = char(*p - 32);
  }
  return text;
}

namespace {

// Replaces the first or every occurrence, each search starting after the
// last replacement; false (text unchanged) when the result would not fit.
bool replaceIn(char* text, UInt32 capacity, const char* token, const char* replacement, bool all) {
  if (!text || !token || !replacement || !*token || capacity == 0) return false;
  // Works on a copy, so text is still intact if the result turns out too long.
  std::string result(text, strnlen(text, capacity));
  const size_t tokenLength = std::strlen(token);
  const size_t replacementLength = std::strlen(replacement);
  size_t from = 0;
  bool changed = false;
  for (;;) {
    size_t at = result.find(token, from);
    if (at == std::string::npos) break;
    result.replace(at, tokenLength, replacement);
    // Replacing "a" by "aa" in "aba" moves from to 2, finds the next "a" at 3 and ends with
    // "aabaa". Searching from at again would never finish.
    from = at + replacementLength;
    changed = true;
    if (!all) break;
  }
  // The terminator counts too: "aabaa" needs a capacity of 6.
  if (!changed || result.size() + 1 > capacity) return false;
  std::memcpy(text, result.c_str(), result.size() + 1);
  return true;
}

}  // namespace

void strReplaceFirst(char* text, UInt32 capacity, const char* token, const char* replacement) {
  replaceIn(text, capacity, token, replacement, false);
}

void strReplaceAll(char* text, UInt32 capacity, const char* token, const char* replacement) {
  replaceIn(text, capacity, token, replacement, true);
}

void strReplaceFirst(std::string& text, const char* token, const char* replacement) {
  if (!token || !replacement || !*token) return;
  size_t at = text.find(token);
  // The string grows as needed, so this form has no capacity to check.
  if (at != std::string::npos) text.replace(at, std::strlen(token), replacement);
}

void* memMove(void* dst, const void* src, UInt32 n) { return std::memmove(dst, src, n); }

// count comes before value here, the reverse of std::memset; swapped arguments would still
// compile.
void* memSet(void* dst, UInt32 count, UInt8 value) { return std::memset(dst, value, count); }

void emptyTextHook(char*, const char*) {}

void sleepHundredths(UInt32 hundredths) { vxSleep(hundredths); }

// A bound of 0 is answered here and never reaches the core's generator.
UInt32 randomBelow(UInt32 n) { return n ? vxRandom(n) : 0; }

UInt16 getLanguage() { return vxGetLanguage(); }

void setLanguage(UInt16 language) { vxSetLanguage(language); }

bool getStatusFlag() {
  // Starts zeroed, so the answer is false if the core fills nothing in.
  VXStatusLevel status{};
  vxGetStatusLevel(&status);
  return status.state == 4;
}

UInt8 getStatusLevel() {
  VXStatusLevel status{};
  vxGetStatusLevel(&status);
  return status.level;
}

CVXAsyncHttp* newHttpClient() {
  const VXAsyncHttpFactory factory = vxGetAsyncHttpFactory();
  // Without a registered factory there is no client, so callers must test for null.
  return factory ? factory() : nullptr;
}

void formatBuildBanner(const char* first, const char* second) { vxFormatBuildBanner(first, second); }

Int16 notHandledHook() { return 2; }
void debugOutput(const char* text) { vxDebugOutput(text); }
void formatDate(char* buffer, UInt32 size, UInt16 day, UInt16 month, UInt16 year) {
  vxFormatDate(buffer, size, day, month, year);
}
void formatToday(char* buffer, UInt32 size) { vxFormatToday(buffer, size); }
void formatTime(char* buffer, UInt32 size, UInt8 withSeconds) { vxFormatTime(buffer, size, withSeconds); }
void getLocalDateTime(VXDateTime* out) { vxGetLocalDateTime(out); }
void getStatusRecord(VXStatusLevel* out) { vxGetStatusLevel(out); }
UInt32 getCreatorCode() { return vxGetCreatorCode(); }
UInt32 getAvailableMemory() { return vxGetAvailableMemory(); }
Int32 getDeviceClass() { return vxGetDeviceClass(); }
UInt32 getDeviceId() { return vxGetDeviceId(); }
