// A local high-score table: a fixed number of entries (score, short name, a
// value for the caller) in rank order, kept in the settings tree under "KOR"
// and guarded there by a check value over the scores. Tables are one block,
// the header and then the entries, made only by the functions below.
#pragma once

#include "KOR/vx_types.h"

struct VXHighscoreEntry {
  UInt32 score;
  char name[12];  // at most 11 characters and a terminator
  UInt32 userData;
};

// The largest number of entries a table holds.
constexpr UInt16 vxHighscoreMaxLength = 3274;

struct VXHighscoreTable {
  UInt16 length;
  Int16 lastHighscorePosition;  // -1 in a new table; kept, not used here
  char defaultName[2][11];
  UInt8 sortDescending;  // 0: highest score first; 1: lowest first
  UInt32 cs;             // check value over the scores
  UInt8 version;
  UInt8 encodingVersion;  // selects the check computation

  VXHighscoreEntry* entries() { return reinterpret_cast<VXHighscoreEntry*>(this + 1); }
  const VXHighscoreEntry* entries() const { return reinterpret_cast<const VXHighscoreEntry*>(this + 1); }

  // The index the score would take (after equal scores), or -1 when it does
  // not beat the last entry.
  Int16 findInsertPosition(UInt32 score) const;
  // Inserts the score (the last entry drops out); the index taken, or -1.
  Int16 insert(UInt32 score, const char* name, UInt32 userData);
  // Takes the entries of the default table in string resource stringId: 0,
  // -5 without the resource, -1 when its length differs.
  VXStatus resetToDefault(UInt16 stringId);
  // Writes the table to "KOR"/"hsTable-<n>" of the settings tree; 0, or -1
  // without a settings tree.
  VXStatus save(Int16 n);
  // Reads the table from "KOR"/"hsTable-<n>": 0; -14 when the stored length
  // differs (nothing read) or the version or encoding is not the configured
  // one; -13 when the scores do not match the check value; -1 without a
  // settings tree.
  VXStatus load(Int16 n);
  // Lays the entries out as rows (rank when rankX is not negative, name,
  // score), stopping after the first entry whose score is 0.
  void draw(Int32 rankX, Int32 nameX, Int32 scoreX, Int16 top, Int16 rowHeight, UInt16 font) const;

  // The check value of the current scores under encodingVersion; 0 for a
  // table without entries or with only zero scores.
  UInt32 checkValue() const;
  // A reversible scramble of the entry bytes meant for encoding 1; applying
  // it twice restores the entries.
  void scrambleEntries();
};

// A new zeroed table: lastHighscorePosition -1, the configured version,
// encoding 0, cs 0; null when out of memory or length is above the maximum.
VXHighscoreTable* vxNewHighscoreTable(UInt16 length, UInt8 sortDescending);
// Releases a table made here; 0.
VXStatus vxFreeHighscoreTable(VXHighscoreTable* table);
// A new table from the default table text of a string resource; null when
// the resource is missing or memory runs out.
VXHighscoreTable* vxNewHighscoreTableFromResource(UInt16 stringId);
// The same from a default table text: fields split by line breaks or "|",
// first the entry count, then per entry "name,score" or "name,score,value".
// Only the first 255 bytes are read, as from a string resource; a count
// that is not a number reads as 0. Null when the count is above the maximum
// or memory runs out.
VXHighscoreTable* vxNewHighscoreTableFromText(const char* text, UInt32 size);
