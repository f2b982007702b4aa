/*
 * Builds ranked score tables in single heap blocks, inserts scores in order, and stores tables as
 * named values in the settings tree. A table starts blank or from a short text that is cut into
 * fields and parsed entry by entry. The check value is refreshed by insert and reset, written by
 * save as it stands, and recomputed by load to find a mismatch. Load fills a table in place, so
 * the caller must first allocate one of the stored length.
 */
#include "KOR/vx_highscore_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "KOR/vx_app_config.h"
#include "KOR/vx_byte_reader.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_data_tree.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_settings.h"
#include "KOR/vx_text.h"

namespace {

// Default table texts come from string resources read into this many bytes.
const UInt32 kDefaultTextBuffer = 256;

// Names are UTF-8: one that does not fit is cut before the character that
// would be split, so a table never holds half a letter.
void copyName(char* dest, UInt32 capacity, const char* name) {
  if (!name) name = "";
  UInt32 length = UInt32(std::strlen(name));
  // One byte is kept for the terminator, so a 12-byte field takes at most 11 bytes of text. The
  // capacity must be at least 1, because capacity - 1 is unsigned and would wrap.
  if (length > capacity - 1) length = vxUtf8CharStart(name, capacity - 1);
  std::memcpy(dest, name, length);
  dest[length] = 0;
}

// The archive group of table n: "KOR"/"hsTable-<n>", opened (or created)
// under the settings root, in the given mode; null without a settings tree.
std::unique_ptr<VXDataNode> openTableGroup(Int16 n, Int32 mode) {
  VXDataTree* tree = vxSettingsTree();
  if (!tree) return nullptr;
  // The root and "KOR" handles are deleted on return; only the table's own group passes to the
  // caller, who then owns it.
  std::unique_ptr<VXDataNode> root(tree->root());
  if (!root) return nullptr;
  std::unique_ptr<VXDataNode> kor(root->openGroup("KOR", VXDataNode::kOpenOrCreate));
  if (!kor) return nullptr;
  char name[24];
  std::snprintf(name, sizeof name, "hsTable-%d", int(n));
  return std::unique_ptr<VXDataNode>(kor->openGroup(name, mode));
}

// One field of a default table text: the bytes up to the next line break or
// "|", with empty fields (the gap inside "\r\n") skipped. False at the end.
bool nextField(VXByteReader& in, char* field, UInt32 capacity) {
  UInt32 used = 0;
  while (in.remaining() > 0) {
    const char c = char(in.u8());
    if (c == '\n' || c == '\r' || c == '|') {
      // A separator ends the field only once something has been collected. So "3\r\nAnn,50|Bob,40"
      // gives "3", "Ann,50" and "Bob,40" on three calls, the "\n" being skipped at the start of
      // the second.
      if (used > 0) break;
      continue;
    }
    // Characters that do not fit are still consumed, so the tail of a long field is not taken for
    // the next one.
    if (used + 1 < capacity) field[used++] = c;
  }
  field[used] = 0;
  return used > 0;
}

// Leading decimal digits of text as a number, saturating at 32 bits; the
// rest of the text is returned through end.
UInt32 parseDecimal(const char* text, const char** end) {
  uint64_t value = 0;
  while (*text >= '0' && *text <= '9') {
    value = value * 10 + uint64_t(*text - '0');
    // Clamping after each digit keeps value within 32 bits, so the next multiplication by ten
    // cannot overflow the 64-bit variable. Text without leading digits gives 0.
    if (value > 0xFFFFFFFFull) value = 0xFFFFFFFFull;
    ++text;
  }
  if (end) *end = text;
  return UInt32(value);
}

// "name,score" or "name,score,value" into entry.
void parseEntry(const char* field, VXHighscoreEntry& entry) {
  // "Ann,50,7" gives the name "Ann", score 50 and value 7; "Ann,50" gives value 0. Without a comma
  // only the name is set, and score and value keep what the entry held.
  const char* comma = std::strchr(field, ',');
  const size_t nameLength = comma ? size_t(comma - field) : std::strlen(field);
  const size_t keep = nameLength < sizeof entry.name - 1 ? nameLength : sizeof entry.name - 1;
  std::memcpy(entry.name, field, keep);
  entry.name[keep] = 0;
  if (!comma) return;
  const char* rest = nullptr;
  entry.score = parseDecimal(comma + 1, &rest);
  entry.userData = *rest == ',' ? parseDecimal(rest + 1, nullptr) : 0;
}

// Stands for the core's text drawing, which has no output on this platform.
void drawRowText(Int32 x, Int32 y, const char* text, UInt16 font) {
  (void)x;
  (void)y;
  (void)text;
  (void)font;
}

}  // namespace

VXHighscoreTable* vxNewHighscoreTable(UInt16 length, UInt8 sortDescending) {
  if (length > vxHighscoreMaxLength) return nullptr;
  // Header and entries share one block because entries() finds the first entry directly behind the
  // header.
  const size_t size = sizeof(VXHighscoreTable) + size_t(length) * sizeof(VXHighscoreEntry);
  void* block = std::calloc(1, size);
  if (!block) return nullptr;
  VXHighscoreTable* table = new (block) VXHighscoreTable();
  // Value-initialising each entry gives it a zero score and an empty name.
  for (UInt16 i = 0; i < length; ++i) new (table->entries() + i) VXHighscoreEntry();
  table->length = length;
  table->lastHighscorePosition = -1;
  table->sortDescending = sortDescending;
  table->version = gVXAppConfig.m_highscoreVersion;
  table->encodingVersion = 0;
  table->cs = 0;
  return table;
}

VXStatus vxFreeHighscoreTable(VXHighscoreTable* table) {
  // The block came from calloc, so it must go back through free and not delete. A null table is
  // accepted.
  std::free(table);
  return vxErrNone;
}

VXHighscoreTable* vxNewHighscoreTableFromText(const char* text, UInt32 size) {
  char buffer[kDefaultTextBuffer] = {};
  // Copying at most 255 bytes leaves a zero at the end of the buffer, which the strlen below
  // relies on. A zero byte inside the text ends it early.
  const UInt32 n = size < kDefaultTextBuffer - 1 ? size : kDefaultTextBuffer - 1;
  if (text && n > 0) std::memcpy(buffer, text, n);
  VXByteReader in(buffer, UInt32(std::strlen(buffer)));

  char field[kDefaultTextBuffer];
  const UInt32 count = nextField(in, field, sizeof field) ? parseDecimal(field, nullptr) : 0;
  // The range is tested before the count is narrowed to 16 bits; otherwise 65537 would turn into a
  // table of one entry.
  if (count > vxHighscoreMaxLength) return nullptr;
  VXHighscoreTable* table = vxNewHighscoreTable(UInt16(count), 0);
  if (!table) return nullptr;
  // Entries are taken in text order without sorting, so the text must already be ranked, highest
  // first, for later inserts to work. Entries the text does not reach stay zero.
  for (UInt16 i = 0; i < table->length && nextField(in, field, sizeof field); ++i) {
    parseEntry(field, table->entries()[i]);
  }
  return table;
}

VXHighscoreTable* vxNewHighscoreTableFromResource(UInt16 stringId) {
  if (!gVXResourceManager) return nullptr;
  VXResource* resource = gVXResourceManager->getString(stringId);
  if (!resource) return nullptr;
  char buffer[kDefaultTextBuffer] = {};
  resource->copyText(Int16(sizeof buffer), buffer);
  delete resource;
  return vxNewHighscoreTableFromText(buffer, UInt32(std::strlen(buffer)));
}

Int16 VXHighscoreTable::findInsertPosition(UInt32 score) const {
  if (length == 0) return -1;
  const VXHighscoreEntry* e = entries();
  // Comparing with the last entry alone decides whether the score enters, which relies on the
  // entries being in rank order. A score equal to the last one is refused.
  const bool enters = sortDescending ? score < e[length - 1].score : score > e[length - 1].score;
  if (!enters) return -1;
  // The search climbs from the second-last entry until one ranks at least as high. With 50, 40, 30
  // and a new 40, index 1 stops it and the result is 2, behind the older 40.
  for (Int32 i = Int32(length) - 2; i >= 0; --i) {
    const bool stops = sortDescending ? e[i].score <= score : e[i].score >= score;
    if (stops) return Int16(i + 1);
  }
  return 0;
}

Int16 VXHighscoreTable::insert(UInt32 score, const char* name, UInt32 userData) {
  const Int16 p = findInsertPosition(score);
  if (p < 0) return -1;
  VXHighscoreEntry* e = entries();
  // Entries from p on move down one place and the last is overwritten. The ranges overlap, hence
  // memmove; at the last position the count is zero.
  std::memmove(e + p + 1, e + p, size_t(length - 1 - p) * sizeof(VXHighscoreEntry));
  e[p].score = score;
  copyName(e[p].name, sizeof e[p].name, name);
  e[p].userData = userData;
  // The check value must follow every change of scores, or a saved table would fail the comparison
  // in load.
  cs = checkValue();
  return p;
}

// Only scores are covered, not names or caller values, and their order counts: under encoding 0,
// scores 0, 1 give 16777619, while 1, 0 multiply that once more. Arithmetic wraps at 32 bits.
UInt32 VXHighscoreTable::checkValue() const {
  // Both computations give 0 for all-zero scores, so a new table (cs 0) is
  // consistent from the start.
  UInt32 h = 0;
  const VXHighscoreEntry* e = entries();
  for (UInt16 i = 0; i < length; ++i) {
    if (encodingVersion == 0) {
      h = (h ^ e[i].score) * 16777619u;
    } else {
      h = ((h << 13) | (h >> 19)) + e[i].score * 2654435761u;
    }
  }
  return h;
}

void VXHighscoreTable::scrambleEntries() {
  UInt8* bytes = reinterpret_cast<UInt8*>(entries());
  const size_t size = size_t(length) * sizeof(VXHighscoreEntry);
  // The key sequence restarts from the same nonzero seed on each call and does not depend on the
  // data, so a second xor cancels the first. A zero seed would stay zero and change nothing.
  UInt32 key = 0x2545F491u;
  for (size_t i = 0; i < size; ++i) {
    key ^= key << 13;
    key ^= key >> 17;
    key ^= key << 5;
    bytes[i] ^= UInt8(key);
  }
}

VXStatus VXHighscoreTable::resetToDefault(UInt16 stringId) {
  VXHighscoreTable* defaults = vxNewHighscoreTableFromResource(stringId);
  if (!defaults) return vxErrNotFound;
  // Equal lengths keep the copy below inside both blocks.
  if (defaults->length != length) {
    vxFreeHighscoreTable(defaults);
    return vxErrFailed;
  }
  std::memcpy(entries(), defaults->entries(), size_t(length) * sizeof(VXHighscoreEntry));
  // The encoding must be set before checkValue runs, since it selects the computation. Sort order,
  // default names and last position are left as they were.
  encodingVersion = 1;
  version = defaults->version;
  cs = checkValue();
  vxFreeHighscoreTable(defaults);
  return vxErrNone;
}

VXStatus VXHighscoreTable::save(Int16 n) {
  std::unique_ptr<VXDataNode> group = openTableGroup(n, VXDataNode::kCreateAfresh);
  if (!group) return vxErrFailed;
  // Save and load use the same exchange calls and differ in direction, so a key or type changed
  // here must change in load too.
  group->setDirection(VXDataNode::kWrite);
  group->exchangeU16("length", &length, 0, 0);
  group->exchangeI16("lastHighscorePosition", &lastHighscorePosition, 0, 0);
  // The stored value is the one held in the table, not a fresh one; code that edits scores through
  // entries() must update cs before saving.
  group->exchangeU32("cs", &cs, 0, 0);
  group->exchangeU8("version", &version, 0, 0);
  group->exchangeU8("encodingVersion", &encodingVersion, 0, 0);
  group->exchangeBool("sortDescending", &sortDescending, 0, 0);

  std::unique_ptr<VXDataNode> names(group->openGroup("defaultName", VXDataNode::kOpenOrCreate));
  if (names) {
    names->setDirection(VXDataNode::kWrite);
    names->exchangeText("N0", defaultName[0], "", 0);
    names->exchangeText("N1", defaultName[1], "", 0);
  }
  std::unique_ptr<VXDataNode> table(group->openGroup("table", VXDataNode::kOpenOrCreate));
  if (!table) return vxErrNone;
  VXHighscoreEntry* e = entries();
  for (UInt16 i = 0; i < length; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "T%d", int(i));
    std::unique_ptr<VXDataNode> entry(table->openGroup(key, VXDataNode::kOpenOrCreate));
    if (!entry) continue;
    entry->setDirection(VXDataNode::kWrite);
    entry->exchangeText("scName", e[i].name, "", 0);
    entry->exchangeU32("score", &e[i].score, 0, 0);
    entry->exchangeU32("userData", &e[i].userData, 0, 0);
  }
  return vxErrNone;
}

VXStatus VXHighscoreTable::load(Int16 n) {
  std::unique_ptr<VXDataNode> group = openTableGroup(n, VXDataNode::kOpenOrCreate);
  if (!group) return vxErrFailed;
  group->setDirection(VXDataNode::kRead);
  // The stored length goes into a local because the table's own length describes its allocated
  // block and must not change.
  UInt16 storedLength = 0;
  group->exchangeU16("length", &storedLength, 0, 0);
  if (storedLength != length) return vxErrStreamVersion;

  // From here on the table is overwritten, even if a later test returns an error.
  group->exchangeI16("lastHighscorePosition", &lastHighscorePosition, 0, 0);
  group->exchangeU32("cs", &cs, 0, 0);
  group->exchangeU8("version", &version, 0, 0);
  group->exchangeU8("encodingVersion", &encodingVersion, 0, 0);
  group->exchangeBool("sortDescending", &sortDescending, 0, 0);

  // Missing groups read as their defaults without being created.
  std::unique_ptr<VXDataNode> names(group->openGroup("defaultName", VXDataNode::kOpenExisting));
  for (int k = 0; k < 2; ++k) {
    const char* key = k == 0 ? "N0" : "N1";
    if (names) {
      names->exchangeText(key, defaultName[k], "", 0);
    } else {
      defaultName[k][0] = 0;
    }
  }
  std::unique_ptr<VXDataNode> table(group->openGroup("table", VXDataNode::kOpenExisting));
  VXHighscoreEntry* e = entries();
  for (UInt16 i = 0; i < length; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "T%d", int(i));
    std::unique_ptr<VXDataNode> entry(table ? table->openGroup(key, VXDataNode::kOpenExisting) : nullptr);
    if (!entry) {
      // An entry without a group is cleared so that no earlier score survives the load.
      e[i] = VXHighscoreEntry();
      continue;
    }
    entry->exchangeText("scName", e[i].name, "", 0);
    entry->exchangeU32("score", &e[i].score, 0, 0);
    entry->exchangeU32("userData", &e[i].userData, 0, 0);
  }

  // The computation uses the encodingVersion just read. This test comes first, so a mismatch is
  // reported ahead of an outdated version.
  if (checkValue() != cs) return vxErrCheckMismatch;
  // The version must match exactly, while an encoding above the configured minimum is also
  // accepted.
  if (version == gVXAppConfig.m_highscoreVersion && encodingVersion >= gVXAppConfig.m_highscoreMinEncoding) {
    return vxErrNone;
  }
  return vxErrStreamVersion;
}

void VXHighscoreTable::draw(Int32 rankX, Int32 nameX, Int32 scoreX, Int16 top, Int16 rowHeight,
                            UInt16 font) const {
  const VXHighscoreEntry* e = entries();
  for (UInt16 i = 0; i < length; ++i) {
    // Row positions are computed in 32 bits: top 40 and row height 12 put the third row at 64.
    const Int32 y = Int32(top) + Int32(i) * rowHeight;
    char text[16];
    if (rankX >= 0) {
      std::snprintf(text, sizeof text, "%d", int(i) + 1);
      drawRowText(rankX, y, text, font);
    }
    drawRowText(nameX, y, e[i].name, font);
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(e[i].score));
    drawRowText(scoreX, y, text, font);
    if (e[i].score == 0) break;
  }
}
