// The framework's word dictionary for word games: whether a string is a
// word, random words, and the words that match a pattern, that can be made
// from a set of letters or that occur inside a text. Words are capital
// letters A to Z, at least two long, kept in sorted tables per language,
// first two letters and length; each word carries a 6-bit value A and a
// 2-bit value B by which every query filters.
//
// A word table is the resource (tag + first two letters, id = length): a
// big-endian u16 count N, then N records sorted by their bytes, each the
// letters after the first two and one value byte (bits 0-5 A, bits 6-7 B).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "VXF/vxf_object.h"

class CVXFDictSource;

class CVXFDict : public CVXFObject {
 public:
  struct Result {
    UInt8 valueA;
    UInt32 valueB;
  };
  // The value bounds of a query, all inclusive.
  struct Filter {
    UInt8 minB, maxB, minA, maxA;
    bool passes(UInt8 valueByte) const;
  };

  CVXFDict();
  // Deletes every source.
  ~CVXFDict() override;

  // suppliedSources set: the caller adds the sources; clear: the dictionary
  // finds them itself. Then the core's language is set. 0.
  virtual VXStatus init(UInt32 reserved, UInt8 suppliedSources);
  virtual VXStatus reset();
  virtual UInt8 isWord(const char* word);
  // Adds one random word of a length in [minLength, maxLength] that passes
  // the filter; -1 when no source has one.
  virtual VXStatus randomWord(UInt16 minLength, UInt16 maxLength, UInt8 minB, UInt8 maxB, UInt8 minA,
                              UInt8 maxA);
  // '?' in the pattern matches any letter.
  virtual VXStatus findMatches(const char* pattern, UInt16 maxCount, UInt8 minB, UInt8 maxB,
                               UInt8 minA, UInt8 maxA);
  // Words made of the letters (each used at most as often as given), never
  // the letters themselves.
  virtual VXStatus findAnagrams(const char* letters, UInt16 maxCount, UInt16 minLength,
                                UInt16 maxLength, UInt8 minB, UInt8 maxB, UInt8 minA, UInt8 maxA);
  // Words that are runs of consecutive letters of text, never the whole text.
  virtual VXStatus findInString(const char* text, UInt16 maxCount, Int16 minLength, UInt16 maxLength,
                                UInt8 minB, UInt8 maxB, UInt8 minA, UInt8 maxA);

  // A Windows language id; an unknown one is kept but leaves the tag as it
  // was. A language no source has falls back to 1033 (English).
  VXStatus setLanguage(UInt16 lcid);
  UInt16 getLanguage() const { return m_lcid; }
  UInt32 languageTag() const { return m_tag; }
  // The dictionary takes ownership.
  VXStatus addSource(CVXFDictSource* source);
  // Appends the first dictionary database that has the language, else the
  // application's resources when they have it; 1 when one was added.
  Int16 loadSources();
  VXStatus deleteSources();
  const std::vector<CVXFDictSource*>& sources() const { return m_sources; }

  // The results, unique and in byte order of the words, and their cursor.
  VXStatus clearResults();
  UInt16 resultCount() const { return UInt16(m_results.size()); }
  UInt16 countResultsOfLength(UInt16 length) const;
  VXStatus firstResult();
  VXStatus lastResult();
  VXStatus nextResult();
  VXStatus previousResult();
  // Removes the result at the cursor, which moves to the next one; 0, or -1
  // when the cursor was at the end.
  VXStatus eraseResult();
  // The word and values at the cursor; false at the end.
  bool currentResult(std::string* word, UInt8* valueA, UInt32* valueB) const;
  const std::map<std::string, Result>& results() const { return m_results; }

  // Letter helpers, independent of the tables.
  static UInt32 letterMask(const char* word, UInt32 n);
  static Int16 compareBytes(const UInt8* a, const UInt8* b, UInt32 n);
  static UInt8 canFormFrom(const char* word, const char* letters);
  static UInt8 contains(const char* needle, const char* haystack);
  // The halving search over the records of a table (tableSize bytes, records
  // of recordSize bytes whose first recordSize - 1 bytes are compared with
  // key): 1 and the byte offset of the match, or 0 and the offset of the
  // first record greater than key (2 for an empty table). A table whose size
  // does not hold its records finds nothing.
  static UInt8 findInTable(const UInt8* key, const UInt8* table, UInt32 tableSize, UInt16 recordSize,
                           UInt32* offset);
  UInt8 isWordInSource(CVXFDictSource* source, const char* word);
  // A new[] 30-byte copy of "An unsupported operation".
  static char* unsupportedMessage();

  // The tag of a Windows language id, 0 for one not in the table.
  static UInt32 tagForLanguage(UInt16 lcid);

 private:
  // A word table checked against its size; empty when absent or short.
  struct Table {
    const UInt8* data = nullptr;
    UInt16 count = 0;
    UInt16 recordSize = 0;  // length - 1
    bool present = false;
    const UInt8* record(UInt16 i) const { return data + 2 + UInt32(i) * recordSize; }
  };
  Table table(CVXFDictSource* source, char first, char second, UInt16 length);
  // Offers a word: filtered, added once; true when the results are full.
  bool addResult(const std::string& word, UInt8 valueByte, const Filter& filter, UInt16 maxCount);
  bool randomWordFrom(CVXFDictSource* source, UInt16 minLength, UInt16 maxLength, const Filter& filter);
  void setTags();

  std::vector<CVXFDictSource*> m_sources;
  std::map<std::string, Result> m_results;
  std::map<std::string, Result>::iterator m_cursor;
  UInt16 m_lcid = 0;
  UInt32 m_tag = 0;
  UInt8 m_suppliedSources = 0;
};
