/*
 * Holds an array of high-score tables between init and saveAndFree. Callers name a table by index,
 * and the private lookup turns that into a pointer or null, so the other methods do nothing for a
 * bad index or before init. The index also fixes the table's store id and its default text
 * resource. A non-null m_tables marks the object as holding tables, and freeTables is the one
 * place that drops them.
 */
#include "VXF/vxf_highscores.h"

#include <new>

#include "KOR/vx_settings.h"

namespace {
const char* const kFile = "vxf_highscores";
}  // namespace

CVXFHighscores::CVXFHighscores(CVXFObject* parent) : CVXFObject(parent) {
  setKind(vxfKindHighscores, this);
}

CVXFHighscores::~CVXFHighscores() {
  if (m_tables) saveAndFree();
}

VXStatus CVXFHighscores::init(UInt16 tableCount, UInt16 entriesPerTable, UInt16 resourceBase,
                              UInt16 reserved) {
  // Tables of an earlier init are kept in the store before they are dropped.
  if (m_tables) saveAndFree();
  // The trailing parentheses null every slot, so if a later table cannot be made, freeTables finds
  // null and not garbage in the unfilled slots.
  m_tables = new (std::nothrow) VXHighscoreTable*[tableCount == 0 ? 1 : tableCount]();
  if (!m_tables) return reportFailure(kFile, 27, vxErrNoMemory);
  m_tableCount = tableCount;
  m_resourceBase = resourceBase;
  m_reserved = reserved;
  m_entriesPerTable = entriesPerTable;

  // Every table is created before the first is loaded, so running out of memory never leaves some
  // tables filled and others absent.
  for (UInt16 i = 0; i < m_tableCount; ++i) {
    m_tables[i] = vxNewHighscoreTable(entriesPerTable, 0);
    if (!m_tables[i]) {
      freeTables();
      return reportFailure(kFile, 35, vxErrNoMemory);
    }
  }
  for (UInt16 i = 0; i < m_tableCount; ++i) {
    // Nothing stored, another length or version, or scores that fail their
    // check: the defaults (or the empty table when there are none).
    if (m_tables[i]->load(Int16(kFirstTableId + i)) < 0) {
      // With resourceBase 100, table 2 is looked up in the store as 0x6832 and falls back to
      // string resource 102.
      m_tables[i]->resetToDefault(UInt16(m_resourceBase + i));
    }
  }
  return vxErrNone;
}

VXHighscoreTable* CVXFHighscores::table(UInt16 index) const {
  if (!m_tables || index >= m_tableCount) return nullptr;
  return m_tables[index];
}

VXHighscoreEntry* CVXFHighscores::getEntry(UInt16 table, UInt16 index) {
  VXHighscoreTable* t = this->table(table);
  if (!t || index >= t->length) return nullptr;
  return &t->entries()[index];
}

Int16 CVXFHighscores::findRank(UInt16 table, UInt32 score) const {
  const VXHighscoreTable* t = this->table(table);
  return t ? t->findInsertPosition(score) : Int16(-1);
}

Int16 CVXFHighscores::insertScore(UInt16 table, UInt32 score, const char* name, UInt32 userData) {
  VXHighscoreTable* t = this->table(table);
  if (!t) return -1;
  const Int16 position = t->insert(score, name, userData);
  if (position >= 0) t->save(Int16(kFirstTableId + table));
  return position;
}

void CVXFHighscores::resetTable(UInt16 table) {
  VXHighscoreTable* t = this->table(table);
  if (t) t->resetToDefault(UInt16(m_resourceBase + table));
}

void CVXFHighscores::resetAllTables() {
  for (UInt16 i = 0; i < m_tableCount; ++i) resetTable(i);
}

void CVXFHighscores::setSortDescending(UInt16 table) {
  VXHighscoreTable* t = this->table(table);
  if (t) t->sortDescending = 1;
}

void CVXFHighscores::saveAndFree() {
  // A failed save ends only the saving; the tables after it are still freed, unsaved.
  for (UInt16 i = 0; i < m_tableCount && m_tables && m_tables[i]; ++i) {
    if (m_tables[i]->save(Int16(kFirstTableId + i)) < 0) break;
  }
  freeTables();
}

void CVXFHighscores::freeTables() {
  if (m_tables) {
    for (UInt16 i = 0; i < m_tableCount; ++i) vxFreeHighscoreTable(m_tables[i]);
  }
  delete[] m_tables;
  // The null pointer and zero counts make later lookups return null and a repeated call harmless.
  m_tables = nullptr;
  m_tableCount = 0;
  m_entriesPerTable = 0;
}

VXStatus CVXFHighscores::checkBeatsDefault(UInt16 table) {
  const VXHighscoreTable* t = this->table(table);
  if (!t || t->length == 0) return vxErrNone;
  VXHighscoreTable* defaults = vxNewHighscoreTableFromResource(UInt16(m_resourceBase + table));
  if (!defaults) return vxErrNone;
  if (defaults->length > 0) {
    // Entry 0 is taken as the best, which relies on the table being kept in rank order.
    const UInt32 best = t->entries()[0].score;
    const UInt32 defaultBest = defaults->entries()[0].score;
    // With sortDescending set, lower wins: 40 against a default of 50 is reported, 50 against 50
    // is not.
    const bool beats = t->sortDescending ? best < defaultBest : best > defaultBest;
    if (beats) vxReportHighscore();
  }
  vxFreeHighscoreTable(defaults);
  return vxErrNone;
}
