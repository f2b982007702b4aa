/*
 * Answers word-game queries from sorted word tables lent by language sources and gathers the words
 * found in one ordered map with a cursor. setLanguage picks the tag and, unless the caller
 * supplies the sources, replaces them through loadSources. A query turns two first letters and a
 * length into a table, goes through its records and hands matches to addResult, which applies the
 * filter and the limit. Queries add to the results already there, so maxCount bounds the total
 * until clearResults. Table bytes last only until the source's next getTable, so words are copied
 * into strings at once.
 */
#include "VXF/vxf_dict.h"

#include <cstring>
#include <iterator>
#include <new>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_language.h"
#include "KOR/vx_random.h"
#include "VXF/vxf_dict_source.h"
#include "VXF/vxf_dict_source_database.h"
#include "VXF/vxf_dict_source_resource.h"
#include "VXF/vxf_rsrc_database.h"

namespace {

const UInt32 kDictCreator = vxFourCC("VxED");
const UInt32 kDictType = vxFourCC("DICT");
const UInt16 kEnglish = 1033;
const UInt16 kTableHeader = 2;
const UInt32 kPrefixCount = 26 * 26;

// The letters fill the top 16 bits and leave the low 16 clear for a word's first two letters: 'e'
// and 'n' give 0x656E0000.
UInt32 makeTag(char a, char b) { return (UInt32(UInt8(a)) << 24) | (UInt32(UInt8(b)) << 16); }

struct LanguageTag {
  UInt16 lcid;
  char letters[3];
};
// Some tags follow the country and not the ISO language code, such as dk for 1030 and se for 1053,
// so they cannot be derived from such codes.
const LanguageTag kLanguageTags[] = {
    {1028, "zh"}, {1032, "zh"}, {1030, "dk"}, {1031, "de"}, {1033, "en"}, {1034, "es"}, {1035, "fi"},
    {1036, "fr"}, {1040, "it"}, {1041, "ja"}, {1042, "kr"}, {1043, "nl"}, {1046, "pt"}, {1053, "se"},
};

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

// '?' in the pattern stands for any letter.
bool matchesPattern(const UInt8* letters, const char* pattern, UInt32 n) {
  for (UInt32 i = 0; i < n; ++i) {
    if (pattern[i] != '?' && UInt8(pattern[i]) != letters[i]) return false;
  }
  return true;
}

bool patternAllows(char p, char letter) { return p == '?' || p == letter; }

}  // namespace

// B sits above A in the byte: 0x85 splits into A = 5 and B = 2. A minimum above its maximum lets
// nothing through.
bool CVXFDict::Filter::passes(UInt8 valueByte) const {
  const UInt8 a = valueByte & 0x3F;
  const UInt8 b = valueByte >> 6;
  return minA <= a && a <= maxA && minB <= b && b <= maxB;
}

// The cursor starts at the end, which currentResult reports as no word. Adding to a map leaves its
// iterators valid, so it stays there until a cursor method moves it.
CVXFDict::CVXFDict() : m_cursor(m_results.end()) {}

CVXFDict::~CVXFDict() {
  deleteSources();
  clearResults();
}

UInt32 CVXFDict::tagForLanguage(UInt16 lcid) {
  for (const LanguageTag& t : kLanguageTags) {
    if (t.lcid == lcid) return makeTag(t.letters[0], t.letters[1]);
  }
  return 0;
}

VXStatus CVXFDict::init(UInt32, UInt8 suppliedSources) {
  m_suppliedSources = suppliedSources;
  setLanguage(vxGetLanguage());
  return vxErrNone;
}

// The language and tag stay as they were, but queries come up empty until sources are loaded or
// added again.
VXStatus CVXFDict::reset() {
  deleteSources();
  clearResults();
  return vxErrNone;
}

// With supplied sources, one that has the language is enough: all of them get the tag, and the
// sources themselves are kept. Otherwise the sources are replaced, including any that came through
// addSource.
VXStatus CVXFDict::setLanguage(UInt16 lcid) {
  m_lcid = lcid;
  if (const UInt32 tag = tagForLanguage(lcid)) m_tag = tag;
  if (!m_suppliedSources) {
    // The sources found for the previous language would go on answering
    // first in that language.
    deleteSources();
    // If English is not found either, the dictionary is left without sources, yet reports language
    // 1033 and success.
    if (loadSources() == 0) {
      m_lcid = kEnglish;
      m_tag = makeTag('e', 'n');
      loadSources();
    }
    return vxErrNone;
  }
  bool found = false;
  for (CVXFDictSource* s : m_sources) {
    if (s->open(m_tag)) {
      found = true;
      break;
    }
  }
  if (!found) {
    m_lcid = kEnglish;
    m_tag = makeTag('e', 'n');
  }
  // table() reads the tag from the source and not from m_tag, so the new language takes effect
  // only once the sources have it.
  setTags();
  return vxErrNone;
}

void CVXFDict::setTags() {
  for (CVXFDictSource* s : m_sources) s->setTag(m_tag);
}

// The source's own tag is left alone, so with supplied sources setLanguage has to follow before
// lookups use the dictionary's language.
VXStatus CVXFDict::addSource(CVXFDictSource* source) {
  if (!source) return vxErrFailed;
  m_sources.push_back(source);
  return vxErrNone;
}

Int16 CVXFDict::loadSources() {
  CVXFRsrcDatabase scanner;
  char name[32] = {};
  bool restart = true;
  while (scanner.findDatabase(kDictCreator, kDictType, restart, name) == vxErrNone) {
    // Only the first call restarts the search; later ones go on past the databases already tried.
    restart = false;
    CVXFDictSourceDatabase* source = new (std::nothrow) CVXFDictSourceDatabase(this);
    if (!source) return 0;
    // The source is not yet in m_sources here, so a rejected one has to be deleted before the
    // search goes on.
    if (source->openDatabase(name, kDictCreator, kDictType) != vxErrNone || !source->open(m_tag)) {
      delete source;
      continue;
    }
    source->setTag(m_tag);
    m_sources.push_back(source);
    return 1;
  }
  CVXFDictSourceResource* own = new (std::nothrow) CVXFDictSourceResource(this);
  if (!own) return 0;
  if (!own->open(m_tag)) {
    delete own;
    return 0;
  }
  own->setTag(m_tag);
  m_sources.push_back(own);
  return 1;
}

// Table pointers got from these sources must not be used afterwards; the results hold their own
// copies and remain.
VXStatus CVXFDict::deleteSources() {
  for (CVXFDictSource* s : m_sources) delete s;
  m_sources.clear();
  return vxErrNone;
}

// Three five-letter words need 2 + 3 * 4 = 14 bytes; with fewer, the returned count of 0 makes the
// callers skip the table. The size product is at most 65535 * 65534, which still fits 32 bits.
CVXFDict::Table CVXFDict::table(CVXFDictSource* source, char first, char second, UInt16 length) {
  Table t;
  if (!source || length < 2) return t;
  // The tag's low half is clear, so the letters can be ORed in: tag "en" with first letters "CA"
  // gives 0x656E4341.
  const UInt32 type = source->tag() | (UInt32(UInt8(first)) << 8) | UInt8(second);
  UInt32 size = 0;
  const UInt8* data = source->getTable(type, length, &size);
  if (!data) return t;
  VXByteReader reader(data, size);
  const UInt16 count = reader.u16();
  // A table whose bytes do not hold its records is not trusted at all.
  if (!reader.ok() || !reader.has(UInt32(count) * UInt32(length - 1))) return t;
  t.data = data;
  t.count = count;
  t.recordSize = UInt16(length - 1);
  t.present = true;
  return t;
}

// The key needs recordSize - 1 readable bytes, and the records must be sorted in the order
// compareBytes uses, or the halving discards the wrong half.
UInt8 CVXFDict::findInTable(const UInt8* key, const UInt8* table, UInt32 tableSize, UInt16 recordSize,
                            UInt32* offset) {
  if (offset) *offset = kTableHeader;
  if (!table || recordSize == 0) return 0;
  VXByteReader reader(table, tableSize);
  const UInt16 count = reader.u16();
  if (!reader.ok() || !reader.has(UInt32(count) * recordSize) || count == 0) return 0;
  const UInt32 keySize = recordSize - 1u;
  auto at = [&](UInt32 i) { return kTableHeader + i * recordSize; };
  Int32 lo = 0;
  Int32 hi = Int32(count) - 1;
  // Record lo stays below the key unless lo is 0, and record hi stays above it unless hi is the
  // last. With 20 records and the key at 12, the middle 9 is too low and 14 too high, which leaves
  // 9 to 14 for the scan below. A gap above 5 keeps mid strictly between the ends, so the range
  // shrinks on each pass.
  while (hi > lo + 5) {
    const Int32 mid = (lo + hi) / 2;
    const Int16 c = compareBytes(table + at(UInt32(mid)), key, keySize);
    if (c == 0) {
      if (offset) *offset = at(UInt32(mid));
      return 1;
    }
    if (c > 0) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  for (Int32 i = lo; i <= hi; ++i) {
    const Int16 c = compareBytes(table + at(UInt32(i)), key, keySize);
    if (c == 0 || c > 0) {
      if (offset) *offset = at(UInt32(i));
      return c == 0 ? 1 : 0;
    }
  }
  // Reached when the key is greater than the last record. The offset is then just past the
  // records, so the return value must be checked before reading there.
  if (offset) *offset = at(UInt32(hi + 1));
  return 0;
}

UInt8 CVXFDict::isWordInSource(CVXFDictSource* source, const char* word) {
  if (!word) return 0;
  const size_t n = std::strlen(word);
  if (n < 2 || n > 0xFFFF) return 0;
  const Table t = table(source, word[0], word[1], UInt16(n));
  if (!t.present || t.count == 0) return 0;
  // Both letters are already in the table's type, so a record being there is the whole answer.
  if (n == 2) return 1;
  const UInt32 size = kTableHeader + UInt32(t.count) * t.recordSize;
  return findInTable(reinterpret_cast<const UInt8*>(word + 2), t.data, size, t.recordSize, nullptr);
}

UInt8 CVXFDict::isWord(const char* word) {
  for (CVXFDictSource* s : m_sources) {
    if (isWordInSource(s, word)) return 1;
  }
  return 0;
}

// A word met again keeps its first values, so earlier sources take precedence. Nothing else
// inserts into the map and maxCount has 16 bits, so the size fits the UInt16 that resultCount
// returns.
bool CVXFDict::addResult(const std::string& word, UInt8 valueByte, const Filter& filter,
                         UInt16 maxCount) {
  // Tested before the filter, so that a full map stops the callers' loops even on a word the
  // filter would refuse. A maxCount of 0 adds nothing.
  if (m_results.size() >= maxCount) return true;
  if (!filter.passes(valueByte)) return false;
  if (!m_results.emplace(word, Result{UInt8(valueByte & 0x3F), UInt32(valueByte >> 6)}).second) {
    return false;
  }
  return m_results.size() >= maxCount;
}

bool CVXFDict::randomWordFrom(CVXFDictSource* source, UInt16 minLength, UInt16 maxLength,
                              const Filter& filter) {
  // Guards the unsigned subtractions below, which would wrap to a huge span.
  if (maxLength < minLength) return false;
  const UInt32 span = UInt32(maxLength - minLength) + 1;
  char c1 = char('A' + vxRandom(26));
  char c2 = char('A' + vxRandom(26));
  for (UInt32 p = 0; p < kPrefixCount; ++p) {
    UInt32 length = minLength + vxRandom(UInt32(maxLength - minLength));
    for (UInt32 k = 0; k < span; ++k) {
      const Table t = length >= 2 ? table(source, c1, c2, UInt16(length)) : Table();
      if (t.present && t.count > 0) {
        const std::string prefix{c1, c2};
        const UInt16 start = UInt16(vxRandom(UInt32(t.count) - 1));
        // Going round from a random start visits each record once, so a passing word is found
        // wherever it lies in the table.
        for (UInt32 j = 0; j < t.count; ++j) {
          const UInt8* r = t.record(UInt16((start + j) % t.count));
          const UInt8 valueByte = r[t.recordSize - 1];
          if (!filter.passes(valueByte)) continue;
          // A word already among the results still ends the search with success, so the result
          // count may stay the same.
          addResult(prefix + std::string(reinterpret_cast<const char*>(r), t.recordSize - 1u), valueByte,
                    filter, 0xFFFF);
          return true;
        }
      }
      // Lengths go round within the range: from 6 in a range of 4 to 7, the order is 6, 7, 4, 5.
      length = length >= maxLength ? minLength : length + 1;
    }
    // The first letter advances fastest: ZB is followed by AC, and ZZ by AA.
    if (++c1 > 'Z') {
      c1 = 'A';
      if (++c2 > 'Z') c2 = 'A';
    }
  }
  return false;
}

VXStatus CVXFDict::randomWord(UInt16 minLength, UInt16 maxLength, UInt8 minB, UInt8 maxB, UInt8 minA,
                              UInt8 maxA) {
  const Filter filter{minB, maxB, minA, maxA};
  for (CVXFDictSource* s : m_sources) {
    if (randomWordFrom(s, minLength, maxLength, filter)) return vxErrNone;
  }
  return vxErrFailed;
}

VXStatus CVXFDict::findMatches(const char* pattern, UInt16 maxCount, UInt8 minB, UInt8 maxB, UInt8 minA,
                               UInt8 maxA) {
  if (!pattern) return vxErrNone;
  const size_t n = std::strlen(pattern);
  // Table lengths are 16 bits wide, so a longer pattern would be cut to a wrong length.
  if (n < 2 || n > 0xFFFF) return vxErrNone;
  const Filter filter{minB, maxB, minA, maxA};
  for (CVXFDictSource* s : m_sources) {
    if (m_results.size() >= maxCount) break;
    bool full = false;
    for (char a = 'A'; a <= 'Z' && !full; ++a) {
      if (!patternAllows(pattern[0], a)) continue;
      for (char b = 'A'; b <= 'Z' && !full; ++b) {
        if (!patternAllows(pattern[1], b)) continue;
        const Table t = table(s, a, b, UInt16(n));
        const std::string prefix{a, b};
        for (UInt16 i = 0; i < t.count && !full; ++i) {
          const UInt8* r = t.record(i);
          // Records of a two-letter table hold only a value byte and stand for the same word, so
          // the first one decides.
          if (n == 2) {
            full = addResult(prefix, r[0], filter, maxCount);
            break;
          }
          if (!matchesPattern(r, pattern + 2, UInt32(n - 2))) continue;
          full = addResult(prefix + std::string(reinterpret_cast<const char*>(r), n - 2), r[n - 2], filter,
                           maxCount);
        }
      }
    }
  }
  return vxErrNone;
}

VXStatus CVXFDict::findAnagrams(const char* letters, UInt16 maxCount, UInt16 minLength, UInt16 maxLength,
                                UInt8 minB, UInt8 maxB, UInt8 minA, UInt8 maxA) {
  if (!letters) return vxErrNone;
  const size_t n = std::strlen(letters);
  const UInt32 mask = letterMask(letters, UInt32(n));
  UInt16 counts[26] = {};
  for (size_t i = 0; i < n; ++i) {
    if (isCapital(letters[i])) ++counts[letters[i] - 'A'];
  }
  const size_t lo = minLength > 2 ? minLength : 2;
  const size_t hi = maxLength < n ? maxLength : n;
  const Filter filter{minB, maxB, minA, maxA};

  // The word's letters all come from the letters, each no more often.
  auto qualifies = [&](const std::string& word) {
    UInt16 used[26] = {};
    for (char c : word) {
      // The capital test also keeps the array index in range, since these bytes come from the
      // table.
      if (!isCapital(c) || !(mask & (1u << (c - 'A')))) return false;
      if (++used[c - 'A'] > counts[c - 'A']) return false;
    }
    return true;
  };

  for (CVXFDictSource* s : m_sources) {
    if (m_results.size() >= maxCount) break;
    // Repeated letters give the same pair more than once: in "AAB", AB arises from either A. Each
    // pair's tables are read once per source.
    bool seen[26][26] = {};
    bool full = false;
    for (size_t i = 0; i < n && !full; ++i) {
      for (size_t j = 0; j < n && !full; ++j) {
        const char a = letters[i], b = letters[j];
        if (i == j || !isCapital(a) || !isCapital(b) || seen[a - 'A'][b - 'A']) continue;
        seen[a - 'A'][b - 'A'] = true;
        const std::string prefix{a, b};
        for (size_t length = lo; length <= hi && !full; ++length) {
          const Table t = table(s, a, b, UInt16(length));
          for (UInt16 k = 0; k < t.count && !full; ++k) {
            const UInt8* r = t.record(k);
            const std::string word =
                prefix + std::string(reinterpret_cast<const char*>(r), length - 2);
            if (length == 2) {
              // The pair comes from two different positions, so its letters are known to be
              // available and qualifies is not needed.
              if (word != letters) full = addResult(word, r[0], filter, maxCount);
              break;
            }
            if (!qualifies(word) || word == letters) continue;
            full = addResult(word, r[length - 2], filter, maxCount);
          }
        }
      }
    }
  }
  return vxErrNone;
}

VXStatus CVXFDict::findInString(const char* text, UInt16 maxCount, Int16 minLength, UInt16 maxLength,
                                UInt8 minB, UInt8 maxB, UInt8 minA, UInt8 maxA) {
  if (!text) return vxErrNone;
  const size_t n = std::strlen(text);
  if (n < 3 || n > 0xFFFF) return vxErrNone;  // a word never spans the whole text
  // Compared while still signed, so a negative minimum becomes 2 and not a huge size.
  const size_t lo = minLength < 2 ? 2 : size_t(minLength);
  const Filter filter{minB, maxB, minA, maxA};
  for (CVXFDictSource* s : m_sources) {
    if (m_results.size() >= maxCount) break;
    bool full = false;
    for (size_t i = 0; i + 1 < n && !full; ++i) {
      size_t hi = maxLength;
      if (hi > n - 1) hi = n - 1;
      // Keeps the word inside the text, and with it the key bytes that findInTable reads.
      if (hi > n - i) hi = n - i;
      for (size_t length = lo; length <= hi && !full; ++length) {
        const Table t = table(s, text[i], text[i + 1], UInt16(length));
        if (!t.present || t.count == 0) continue;
        if (length == 2) {
          full = addResult(std::string(text + i, 2), t.record(0)[0], filter, maxCount);
          continue;
        }
        UInt32 offset = 0;
        const UInt32 size = kTableHeader + UInt32(t.count) * t.recordSize;
        if (!findInTable(reinterpret_cast<const UInt8*>(text + i + 2), t.data, size, t.recordSize, &offset)) {
          continue;
        }
        // The value byte follows the length - 2 letters: for a five-letter word it is at offset +
        // 3.
        full = addResult(std::string(text + i, length), t.data[offset + length - 2], filter, maxCount);
      }
    }
  }
  return vxErrNone;
}

// Clearing invalidates a cursor that stood on a word, so it has to be set again.
VXStatus CVXFDict::clearResults() {
  m_results.clear();
  m_cursor = m_results.end();
  return vxErrNone;
}

UInt16 CVXFDict::countResultsOfLength(UInt16 length) const {
  UInt16 n = 0;
  for (const auto& r : m_results) {
    if (r.first.size() == length) ++n;
  }
  return n;
}

VXStatus CVXFDict::firstResult() {
  m_cursor = m_results.begin();
  return m_results.empty() ? VXStatus(vxErrFailed) : VXStatus(vxErrNone);
}

VXStatus CVXFDict::lastResult() {
  if (m_results.empty()) {
    // An empty map has no last element, and std::prev on its end would be undefined.
    m_cursor = m_results.end();
    return vxErrFailed;
  }
  m_cursor = std::prev(m_results.end());
  return vxErrNone;
}

// On failure at the last word the cursor stays on it, so currentResult still works after a loop
// over the results.
VXStatus CVXFDict::nextResult() {
  if (m_cursor == m_results.end()) return vxErrFailed;
  if (++m_cursor == m_results.end()) {
    m_cursor = std::prev(m_results.end());
    return vxErrFailed;
  }
  return vxErrNone;
}

// From the end, where erasing the last word leaves the cursor, this steps back to the new last
// word.
VXStatus CVXFDict::previousResult() {
  if (m_cursor == m_results.begin()) return vxErrFailed;
  --m_cursor;
  return vxErrNone;
}

VXStatus CVXFDict::eraseResult() {
  if (m_cursor == m_results.end()) return vxErrFailed;
  m_cursor = m_results.erase(m_cursor);
  return vxErrNone;
}

bool CVXFDict::currentResult(std::string* word, UInt8* valueA, UInt32* valueB) const {
  if (m_cursor == m_results.end()) return false;
  if (word) *word = m_cursor->first;
  if (valueA) *valueA = m_cursor->second.valueA;
  if (valueB) *valueB = m_cursor->second.valueB;
  return true;
}

// Bit 0 is A and bit 25 is Z, so "CAB" gives 7; other characters are ignored. It stops at n or the
// terminator, and null gives 0.
UInt32 CVXFDict::letterMask(const char* word, UInt32 n) {
  UInt32 mask = 0;
  for (UInt32 i = 0; word && i < n && word[i]; ++i) {
    if (isCapital(word[i])) mask |= 1u << (word[i] - 'A');
  }
  return mask;
}

// Bytes compare unsigned, and the result is exactly -1, 0 or 1.
Int16 CVXFDict::compareBytes(const UInt8* a, const UInt8* b, UInt32 n) {
  for (UInt32 i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  }
  return 0;
}

// Each letter of the word uses up one of the supply: "NOON" from "NOO" fails when the second N
// takes its count to -1. Characters of every kind count, not just capitals, and an empty word can
// be formed.
UInt8 CVXFDict::canFormFrom(const char* word, const char* letters) {
  if (!word || !letters) return 0;
  Int32 counts[256] = {};
  for (const char* p = letters; *p; ++p) ++counts[UInt8(*p)];
  for (const char* p = word; *p; ++p) {
    if (--counts[UInt8(*p)] < 0) return 0;
  }
  return 1;
}

// An empty needle is found in any haystack, as strstr defines it; a null on either side gives 0.
UInt8 CVXFDict::contains(const char* needle, const char* haystack) {
  return needle && haystack && std::strstr(haystack, needle) ? 1 : 0;
}

// The caller frees the text with delete[]; it is null when the allocation fails.
char* CVXFDict::unsupportedMessage() {
  char* text = new (std::nothrow) char[30];
  if (text) {
    std::memset(text, 0, 30);
    std::strncpy(text, "An unsupported operation", 29);
  }
  return text;
}
