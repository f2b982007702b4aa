// The application's local high-score tables: a number of core tables of one
// length, table i kept in the settings tree as core table 0x6830 + i. A table
// that is not stored, or whose stored form fails its checks, starts from the
// default text in string resource resourceBase + i.
#pragma once

#include "KOR/vx_highscore_table.h"
#include "VXF/vxf_object.h"

class CVXFHighscores : public CVXFObject {
 public:
  // The core table id of table 0.
  enum : UInt16 { kFirstTableId = 0x6830 };

  explicit CVXFHighscores(CVXFObject* parent);
  // Saves and releases tables that are still held.
  ~CVXFHighscores() override;

  // Makes and loads the tables; 0, or vxErrNoMemory. reserved is kept only.
  VXStatus init(UInt16 tableCount, UInt16 entriesPerTable, UInt16 resourceBase, UInt16 reserved);

  // The entry, or null for a table or index out of range.
  VXHighscoreEntry* getEntry(UInt16 table, UInt16 index);
  // The position the score would take, -1 when it would not enter or the
  // table is out of range.
  Int16 findRank(UInt16 table, UInt32 score) const;
  // Inserts the score and saves that table at once; the position taken, or
  // -1 when the table is out of range or the score does not enter.
  Int16 insertScore(UInt16 table, UInt32 score, const char* name, UInt32 userData);

  // Refill from the default text; nothing is saved until the next save.
  void resetTable(UInt16 table);
  void resetAllTables();
  // From now on the table ranks the lowest score first; entries keep their
  // order and the flag reaches the store with the table's next save.
  void setSortDescending(UInt16 table);

  // Saves every table (stopping at the first failure), then releases them
  // all and sets the counts to 0.
  void saveAndFree();

  // Tells the platform when the table's best beats its default table's
  // best; always 0.
  VXStatus checkBeatsDefault(UInt16 table);

  UInt16 tableCount() const { return m_tableCount; }
  UInt16 entriesPerTable() const { return m_entriesPerTable; }
  UInt16 resourceBase() const { return m_resourceBase; }

 private:
  VXHighscoreTable* table(UInt16 index) const;
  void freeTables();

  UInt16 m_resourceBase = 0;
  UInt16 m_reserved = 0;
  UInt16 m_tableCount = 0;
  UInt16 m_entriesPerTable = 0;
  VXHighscoreTable** m_tables = nullptr;
};
