// The framework's system layer: the settings entry points, small string,
// memory and number helpers, and thin forwards to the core's time, random,
// language and status functions.
//
// Every helper that writes into a caller's buffer is given its size: the
// forms taking a char array find it themselves, the others take it as an
// argument. None writes past it; texts are always terminated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "KOR/vx_types.h"

class CVXAsyncHttp;
struct VXDateTime;
struct VXStatusLevel;

class VXDataNode;

// Settings.
VXStatus saveKeyStore(UInt32 forcePlain);
VXStatus reopenKeyStore();
// The group "VXF"/"app" of the settings tree (opened or created); the caller
// deletes the handle. Null without a settings tree.
VXDataNode* getAppDataNode();

// Strings.
char* strCopy(char* dst, UInt32 capacity, const char* src);
char* strCat(char* dst, UInt32 capacity, const char* src);
// strncpy: at most n bytes, zero-padded, not terminated when src is longer.
char* strNCopy(char* dst, const char* src, UInt32 n);
UInt16 strLen(const char* text);
Int16 strCompare(const char* a, const char* b);
Int16 strNCompare(const char* a, const char* b, UInt32 n);
Int32 strAToI(const char* text);
char* strIToA(char* dst, UInt32 capacity, Int32 value);
char* int64ToText(char* dst, UInt32 capacity, int64_t value);
char* uint64ToText(char* dst, UInt32 capacity, uint64_t value);
char* strPrintF(char* dst, UInt32 capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void debugPrintF(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* strToUpper(char* text);
// Replace the first (or every) occurrence of token in place. Nothing changes
// when an argument is null, the token is empty or the result would not fit.
// strReplaceAll searches on after each replacement, so a replacement that
// contains the token is not replaced again.
void strReplaceFirst(char* text, UInt32 capacity, const char* token, const char* replacement);
void strReplaceAll(char* text, UInt32 capacity, const char* token, const char* replacement);
void strReplaceFirst(std::string& text, const char* token, const char* replacement);

template <size_t N>
char* strCopy(char (&dst)[N], const char* src) {
  return strCopy(dst, UInt32(N), src);
}
template <size_t N>
char* strCat(char (&dst)[N], const char* src) {
  return strCat(dst, UInt32(N), src);
}
template <size_t N>
char* strIToA(char (&dst)[N], Int32 value) {
  return strIToA(dst, UInt32(N), value);
}
template <size_t N>
char* int64ToText(char (&dst)[N], int64_t value) {
  return int64ToText(dst, UInt32(N), value);
}
template <size_t N>
char* uint64ToText(char (&dst)[N], uint64_t value) {
  return uint64ToText(dst, UInt32(N), value);
}
template <size_t N>
void strReplaceFirst(char (&text)[N], const char* token, const char* replacement) {
  strReplaceFirst(text, UInt32(N), token, replacement);
}
template <size_t N>
void strReplaceAll(char (&text)[N], const char* token, const char* replacement) {
  strReplaceAll(text, UInt32(N), token, replacement);
}

// Memory.
void* memMove(void* dst, const void* src, UInt32 n);
void* memSet(void* dst, UInt32 count, UInt8 value);
// The about screen calls it after copying a string resource; it does nothing.
void emptyTextHook(char* dst, const char* src);

// Time, randomness, language, platform.
void sleepHundredths(UInt32 hundredths);
UInt32 randomBelow(UInt32 n);
UInt16 getLanguage();
void setLanguage(UInt16 language);
bool getStatusFlag();
UInt8 getStatusLevel();
// The core's HTTP client factory: a new client the caller deletes, or null.
CVXAsyncHttp* newHttpClient();
// The core's build banner; it has no effect.
void formatBuildBanner(const char* first, const char* second);

// Forwards to the core for code that reaches it through the framework.
// 2 (not handled): the answer of a hook that is never set.
Int16 notHandledHook();
void debugOutput(const char* text);
void formatDate(char* buffer, UInt32 size, UInt16 day, UInt16 month, UInt16 year);
void formatToday(char* buffer, UInt32 size);
void formatTime(char* buffer, UInt32 size, UInt8 withSeconds);
void getLocalDateTime(VXDateTime* out);
void getStatusRecord(VXStatusLevel* out);
UInt32 getCreatorCode();
UInt32 getAvailableMemory();
Int32 getDeviceClass();
UInt32 getDeviceId();
