// Shared by the <form> element and its gadget records: an element whose
// attributes are read by name, each at most once, so that an attribute no
// reader asked for can be reported as unknown, and the value syntaxes of
// the form manifests.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "KOR/vx_types.h"

class TiXmlElement;
class VXByteWriter;
struct VXFGadgetRecordHeader;
struct VXFRecordLayout;

class RcFormElement {
 public:
  RcFormElement(const TiXmlElement& element, std::string& error);

  const TiXmlElement& element() const { return m_element; }
  bool ok() const { return m_ok; }
  bool has(const char* name) const;
  // The attribute's text, marked as read; null when absent.
  const char* take(const char* name);
  // Fails the element with "<name> (line N): why"; the first failure stays.
  bool fail(const std::string& why);

  // A number (decimal or 0x hex) within [min, max]; fallback when absent.
  UInt32 number(const char* name, UInt32 min, UInt32 max, UInt32 fallback);
  // One of the words (index i gives values[i]) or a number within [0, max].
  UInt32 choice(const char* name, const char* const* words, const UInt32* values, size_t count, UInt32 max,
                UInt32 fallback);
  // Reports every attribute that nothing read; false when there was one.
  bool finish();

 private:
  const TiXmlElement& m_element;
  std::string& m_error;
  std::set<std::string> m_taken;
  bool m_ok = true;
};

// Parses "123" or "0x7B" into out; false for anything else.
bool rcParseNumber(const char* text, UInt32& out);
// Parses "#rrggbb" into 0xRRGGBB.
bool rcParseColour(const char* text, UInt32& out);
// Splits "a, b,c" at the commas, without the spaces.
std::vector<std::string> rcSplitList(const char* text);

// A size or position as a form author writes it: "12" or "[12]" a layout
// table entry, "50%" a percentage, "[12]%" an entry taken as a percentage.
struct RcMeasure {
  enum Unit { kEntry, kPercent, kEntryPercent } unit = kEntry;
  UInt32 value = 0;
};
bool rcParseMeasure(const char* text, RcMeasure& out);

// Checks the gadget ids of one form (each named id once).
struct RcFormIds {
  std::set<UInt32> ids;
};

// Appends the records of the gadget elements among element's children
// (other children must be one of the names in skip) and counts them.
bool rcWriteGadgetRecords(const TiXmlElement& parent, const std::vector<std::string>& skip, RcFormIds& ids,
                          VXByteWriter& out, UInt32& count, std::string& error);
// Reads the attributes of one record layout into values (its defaults
// first), as the fields of the layout say. Size fields set the unit bits of
// their axis in header; without a header a layout has none.
bool rcReadLayoutValues(RcFormElement& e, const VXFRecordLayout& layout, VXFGadgetRecordHeader* header,
                        std::vector<UInt32>& values);
