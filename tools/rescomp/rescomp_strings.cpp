// <strings>: the indexed string tables (one vSTH id 0 and its vSTB tables),
// one set of tables per <language>; <string>: one vSTR or tSTR text.
#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "KOR/vx_resource.h"
#include "KOR/vx_resource_formats.h"
#include "rescomp.h"
#include "rescomp_attributes.h"

namespace {

// One <language> element as read. Its strings keep manifest order, and readLanguage lets each id
// in only once.
struct LanguageSet {
  UInt16 lcid = 0;
  UInt8 profile = 0;
  std::vector<VXTableString> strings;
};

// GetText gives null for an element with no text, so an empty <string> becomes an empty string
// here instead of a null handed to std::string.
std::string textOf(const TiXmlElement& e) {
  const char* t = e.GetText();
  return t ? t : "";
}

// Whether every table holds its share of every language's strings when the
// ids are spread over count tables.
bool fitsIn(const std::vector<LanguageSet>& sets, UInt32 count) {
  // Strings and bytes held by each table. Both are reset for each language, since languages do not
  // share tables.
  std::vector<UInt32> strings(count), bytes(count);
  for (const LanguageSet& set : sets) {
    std::fill(strings.begin(), strings.end(), 0);
    // A table is charged 1 byte to start with and 6 more per string on top of its text: texts of
    // 20 and 100 bytes in one table come to 1 + 26 + 106 = 133.
    std::fill(bytes.begin(), bytes.end(), 1);
    for (const VXTableString& s : set.strings) {
      // stringsElement splits by the same remainder, so the two must change together. With 3
      // tables, ids 4 and 7 both land in table 1.
      UInt32 t = s.id % count;
      bytes[t] += 6 + UInt32(s.text.size());
      if (++strings[t] > vxStringTableMaxStrings || bytes[t] > vxStringTableMaxBytes) return false;
    }
  }
  return true;
}

// Fills set from one <language>. On failure set may be half filled, and the caller drops it.
bool readLanguage(const TiXmlElement& e, LanguageSet& set, std::string& error) {
  long lcid, profile;
  if (!rcRangedAttribute(e, "lcid", 1, 65535, 0, true, lcid, error) ||
      !rcRangedAttribute(e, "profile", 0, 255, 0, false, profile, error))
    return false;
  // The ranges asked for above make these narrowing casts lossless.
  set.lcid = UInt16(lcid);
  set.profile = UInt8(profile);
  std::set<UInt16> seen;
  for (const TiXmlElement* s = e.FirstChildElement(); s; s = s->NextSiblingElement()) {
    if (std::strcmp(s->Value(), "string") != 0) {
      error = rcWhere(*s) + ": only <string> belongs in <language>";
      return false;
    }
    long id;
    if (!rcRangedAttribute(*s, "id", 0, 65534, 0, true, id, error)) return false;
    if (!seen.insert(UInt16(id)).second) {
      error = rcWhere(*s) + ": string " + std::to_string(id) + " appears twice in this language";
      return false;
    }
    set.strings.push_back({UInt16(id), textOf(*s)});
  }
  return true;
}

// Reads and checks all the languages before writing any table, because they share one table count:
// the header stores a single tableCount, and it must suit the largest language.
bool stringsElement(const TiXmlElement& element, const RcContext&, std::vector<RcResource>& out,
                    std::string& error) {
  long first, tables;
  if (!rcRangedAttribute(element, "first", 0, 65534, 1, false, first, error) ||
      !rcRangedAttribute(element, "tables", 1, 65535, 0, false, tables, error))
    return false;

  std::vector<LanguageSet> sets;
  std::set<std::pair<UInt16, UInt8>> seen;
  for (const TiXmlElement* e = element.FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::strcmp(e->Value(), "language") != 0) {
      error = rcWhere(*e) + ": only <language> belongs in <strings>";
      return false;
    }
    LanguageSet set;
    if (!readLanguage(*e, set, error)) return false;
    // The pair is the key, so one lcid may come again under another profile.
    if (!seen.insert({set.lcid, set.profile}).second) {
      error = rcWhere(*e) + ": language " + std::to_string(set.lcid) + " with profile " +
              std::to_string(set.profile) + " appears twice";
      return false;
    }
    sets.push_back(std::move(set));
  }
  if (sets.empty()) {
    error = rcWhere(element) + ": no <language>";
    return false;
  }

  // The fewest tables that hold every language, unless the manifest says.
  // Once there are more tables than the largest id, each string has a table
  // of its own, so the search ends there at the latest.
  UInt32 largestId = 0;
  for (const LanguageSet& set : sets)
    for (const VXTableString& str : set.strings) {
      largestId = std::max<UInt32>(largestId, str.id);
      // This is the cost fitsIn gives a string alone in its table. No table count can help a
      // string that fails here, so it is refused by id before the search.
      if (1 + 6 + str.text.size() > vxStringTableMaxBytes) {
        error = rcWhere(element) + ": string " + std::to_string(str.id) + " is longer than a table can hold";
        return false;
      }
    }
  UInt32 count = UInt32(tables);
  if (count == 0) {
    // Counts are tried one by one because a larger one can spread worse: ids 0, 3 and 6 fill two
    // tables at count 2 but all fall in table 0 at count 3. With a largest id of 5 the loop stops
    // at 6 at the latest, where id % 6 is the id itself.
    for (count = 1; count <= largestId && !fitsIn(sets, count); ++count) {
    }
  }
  // A count given in the manifest skipped the search and is tested only here.
  if (!fitsIn(sets, count)) {
    error = rcWhere(element) + ": the strings do not fit in " + std::to_string(count) + " tables";
    return false;
  }
  // The left side is the last table id used: first 1 with 3 tables for each of 2 languages ends at
  // 1 + 6 - 1 = 6. The UInt16 casts below rely on this check.
  if (UInt32(first) + count * sets.size() - 1 >= vxResNoId) {
    error = rcWhere(element) + ": the table ids run past 65534";
    return false;
  }

  VXStringTableHeader header;
  header.tableCount = UInt16(count);
  for (size_t k = 0; k < sets.size(); ++k) {
    // Each language takes a run of count consecutive ids: with first 1 and 3 tables, the second
    // language starts at 4.
    UInt16 firstTable = UInt16(first + k * count);
    header.entries.push_back({sets[k].lcid, sets[k].profile, firstTable});
    std::vector<std::vector<VXTableString>> split(count);
    for (const VXTableString& s : sets[k].strings) split[s.id % count].push_back(s);
    // Tables that received no string are written too, so every id from firstTable to firstTable +
    // count - 1 exists.
    for (UInt32 t = 0; t < count; ++t) {
      VXByteWriter w;
      if (vxWriteStringTable(w, split[t]) < 0) {
        error = rcWhere(element) + ": string table " + std::to_string(firstTable + t) + " overflows";
        return false;
      }
      out.push_back({vxResTypeStringTable, UInt16(firstTable + t), w.take()});
    }
  }
  // The header comes last because its entries are gathered while the tables are written.
  VXByteWriter w;
  vxWriteStringTableHeader(w, header);
  out.push_back({vxResTypeStringHeader, 0, w.take()});
  return true;
}

bool stringElement(const TiXmlElement& element, const RcContext&, std::vector<RcResource>& out,
                   std::string& error) {
  long id;
  if (!rcRangedAttribute(element, "id", 0, 65534, 0, true, id, error)) return false;
  // Without a type attribute the text becomes a vSTR.
  UInt32 type = vxResTypeString;
  if (element.Attribute("type") && (!rcTypeAttribute(element, "type", type) ||
                                    (type != vxResTypeString && type != vxResTypePalmString))) {
    error = rcWhere(element) + ": type must be vSTR or tSTR";
    return false;
  }
  VXByteWriter w;
  w.cString(textOf(element).c_str());
  out.push_back({type, UInt16(id), w.take()});
  return true;
}

RcElementRegistrar stringsRegistrar("strings", stringsElement);
RcElementRegistrar stringRegistrar("string", stringElement);

}  // namespace
