// The gadget records of <form> and of nested <handler> elements. Each record
// is written from the field table that sits beside its creator in
// VXF/gadgets, so the attribute names, the field order and the sizes are
// the reader's own; this file adds only the header and the value syntax.
#include <tinyxml.h>

#include <cstring>
#include <string>
#include <vector>

#include "KOR/vx_byte_writer.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_record_layout.h"
#include "rescomp_attributes.h"
#include "rescomp_forms.h"

namespace {

// Stands for "no value" in 16-bit fields: an absent id or link, "none", and "auto" all become
// 65535, so a layout entry can be at most 65534.
const UInt32 kNone = 0xFFFF;

// The first value index of the field of that kind, or -1.
int valueIndexOf(const VXFRecordLayout& layout, VXFFieldKind kind) {
  int index = 0;
  for (UInt16 i = 0; i < layout.fieldCount; ++i) {
    if (layout.fields[i].kind == kind) return index;
    // Values lie flat, one slot per element, so the value index runs ahead of the field index.
    // With field counts 1, 4 and 1, the third field's value is at index 5.
    index += layout.fields[i].count;
  }
  return -1;
}

// One element of a field from its text.
bool fieldValue(RcFormElement& e, const VXFRecordField& field, const std::string& text, VXFGadgetRecordHeader* header,
                UInt32& out) {
  const std::string name = field.name;
  switch (field.kind) {
    case vxfFieldU8:
    case vxfFieldU16:
    case vxfFieldU32: {
      // For a 32-bit field the range test below cannot fire, since rcParseNumber already refuses
      // anything larger than 0xFFFFFFFF.
      const UInt32 max = field.kind == vxfFieldU8 ? 0xFF : field.kind == vxfFieldU16 ? 0xFFFF : 0xFFFFFFFFu;
      if (field.kind == vxfFieldU16 && text == "none") {
        out = kNone;
        return true;
      }
      if (!rcParseNumber(text.c_str(), out) || out > max)
        return e.fail("attribute \"" + name + "\" must be a number from 0 to " + std::to_string(max) +
                      (field.kind == vxfFieldU16 ? " (or none)" : ""));
      return true;
    }
    case vxfFieldColour:
      if (!rcParseColour(text.c_str(), out)) return e.fail("attribute \"" + name + "\" must be a colour #rrggbb");
      return true;
    case vxfFieldEntry: {
      // "auto" is accepted only where 65535 is also the field's own default and the field may be
      // left out. Elsewhere the word falls through to rcParseMeasure and is refused.
      const bool mayBeAuto = field.fallback == kNone && !(field.options & vxfFieldRequired);
      if (mayBeAuto && text == "auto") {
        out = kNone;
        return true;
      }
      RcMeasure m;
      // This kind stores a bare number with no flag for its unit, so "12" and "[12]" pass but
      // "50%" does not. 65535 is refused because it would read back as auto.
      if (!rcParseMeasure(text.c_str(), m) || m.unit != RcMeasure::kEntry || m.value >= kNone)
        return e.fail("attribute \"" + name + "\" must be a layout entry from 0 to 65534" +
                      (mayBeAuto ? " or auto" : ""));
      out = m.value;
      return true;
    }
    case vxfFieldWideWidth:
    case vxfFieldWidth:
    case vxfFieldHeight: {
      // Rows are read without a header, so a size field in a row layout fails as soon as its
      // attribute is given.
      if (!header) return e.fail("attribute \"" + name + "\" has no axis here");
      if (text == "auto") {
        out = kNone;
        return true;
      }
      RcMeasure m;
      if (!rcParseMeasure(text.c_str(), m) || m.value >= kNone)
        return e.fail("attribute \"" + name + "\" must be auto, an entry (12), a percentage (50%) or an entry "
                      "as a percentage ([12]%)");
      out = m.value;
      // Both width kinds mark the horizontal flags and only the height marks the vertical ones. A
      // plain entry adds no bits, so it returns with the flags as readAxis left them.
      UInt8& flags = field.kind == vxfFieldHeight ? header->vFlags : header->hFlags;
      if (m.unit == RcMeasure::kEntry) return true;
      if (field.kind != vxfFieldWideWidth) {
        flags |= m.unit == RcMeasure::kPercent ? vxfSizePercent : vxfSizeEntryPercent;
        return true;
      }
      // The wide rule reads five bits, the anchor mode among them: a
      // percentage needs mode 0 and an entry as a percentage mode 1.
      const bool anchored = (flags & vxfAxisAnchored) != 0;
      const UInt8 mode = flags & vxfAxisModeMask;
      const UInt8 wanted = m.unit == RcMeasure::kPercent ? 0 : 1;
      // With xMode "centre" (1), "[12]%" is accepted and "50%" refused; with "left" (0) it is the
      // other way round. An axis without an anchor has no mode to contradict, so it takes either.
      if (anchored && mode != wanted)
        return e.fail("attribute \"" + name + "\": " +
                      (m.unit == RcMeasure::kPercent ? "a percentage" : "an entry as a percentage") +
                      " cannot be combined with anchor mode " + std::to_string(mode));
      flags = UInt8((flags & ~vxfAxisModeMask) | vxfSizePercent | wanted);
      return true;
    }
    default:
      return e.fail("attribute \"" + name + "\" is set by the element's children");
  }
}

// One axis of the header: the position (or anchor offset), the anchor and
// its mode.
bool readAxis(RcFormElement& e, bool vertical, UInt8& flags, UInt16& anchorId, UInt16& value) {
  const char* position = vertical ? "y" : "x";
  const char* anchorName = vertical ? "yAnchor" : "xAnchor";
  const char* modeName = vertical ? "yMode" : "xMode";
  // Clears the whole byte, which also receives the size bits of this axis. The header must
  // therefore be read before rcReadLayoutValues adds those bits, or they would be lost.
  flags = 0;
  if (e.has(anchorName)) {
    static const char* const xWords[] = {"left", "centre", "center", "right"};
    static const char* const yWords[] = {"top", "centre", "center", "bottom"};
    // Both spellings of centre give 1, but the far edge differs by axis: "right" is 2 and "bottom"
    // is 4.
    static const UInt32 xModes[] = {0, 1, 1, 2};
    static const UInt32 yModes[] = {0, 1, 1, 4};
    // A bad number or mode word marks e as failed and yields the fallback, so reading continues
    // and the e.ok() results below report it.
    anchorId = UInt16(e.number(anchorName, 0, 0xFFFF, kNone));
    const UInt32 mode = e.choice(modeName, vertical ? yWords : xWords, vertical ? yModes : xModes, 4, 7, 0);
    flags = UInt8(vxfAxisAnchored | mode);
    const char* text = e.take(position);
    if (!text) {
      // No offset: 0% is exactly 0 whatever the layout table holds.
      flags |= vxfAxisPercent;
      value = 0;
      return e.ok();
    }
    RcMeasure m;
    // Offsets up to 65535 are allowed here; the values kept for special positions are refused only
    // for a gadget without an anchor.
    if (!rcParseMeasure(text, m) || m.value > 0xFFFF)
      return e.fail(std::string("attribute \"") + position +
                    "\" of an anchored gadget is its offset: an entry (12), a percentage (50%) or an entry as a "
                    "percentage ([12]%)");
    value = UInt16(m.value);
    if (m.unit == RcMeasure::kPercent) flags |= vxfAxisPercent;
    if (m.unit == RcMeasure::kEntryPercent) flags |= vxfAxisEntryPercent;
    return e.ok();
  }
  // Without an anchor nothing takes the mode attribute, and finish() would call it unknown. This
  // message names the attribute that is missing instead.
  if (e.has(modeName)) return e.fail(std::string("attribute \"") + modeName + "\" needs " + anchorName);
  const char* text = e.take(position);
  // The special positions: 0xFFF0 is the near edge (0) whatever entry 0 is.
  const std::string t = text ? text : "";
  if (!text || t == (vertical ? "top" : "left")) {
    value = 0xFFF0;
    return true;
  }
  if (t == "centre" || t == "center") {
    value = vxfAxisCentre;
    return true;
  }
  if (t == (vertical ? "bottom" : "right")) {
    value = vertical ? vxfAxisFarY : vxfAxisFarX;
    return true;
  }
  RcMeasure m;
  const bool parsed = rcParseMeasure(text, m) && m.value <= 0xFFFF;
  // Only a plain entry clashes with the special positions from 0xFFF0 (65520) up: "65519" passes
  // and "65520" fails, while "65520%" passes because its flag tells it apart.
  if (!parsed || (m.unit == RcMeasure::kEntry && m.value >= 0xFFF0))
    return e.fail(std::string("attribute \"") + position + "\" must be " + (vertical ? "top" : "left") +
                  ", centre, " + (vertical ? "bottom" : "right") +
                  ", an entry below 65520 (12), a percentage (50%) or an entry as a percentage ([12]%)");
  value = UInt16(m.value);
  if (m.unit == RcMeasure::kPercent) flags |= vxfAxisPercent;
  if (m.unit == RcMeasure::kEntryPercent) flags |= vxfAxisEntryPercent;
  return true;
}

// Reads the attributes common to all gadgets. Returns early only for a repeated id or a failed
// axis; other errors stay recorded in e until the end.
bool readHeader(RcFormElement& e, UInt8 type, RcFormIds& ids, VXFGadgetRecordHeader& h) {
  h.type = type;
  h.id = UInt16(e.number("id", 0, 0xFFFF, kNone));
  // Gadgets without an id are not entered in the set, so a form may hold many of them. Nested
  // gadgets share the set, so a child of a handler cannot reuse an id from outside it.
  if (e.ok() && h.id != kNone && !ids.ids.insert(h.id).second)
    return e.fail("gadget id " + std::to_string(h.id) + " is used twice in this form");
  if (!readAxis(e, false, h.hFlags, h.hAnchorId, h.hValue)) return false;
  if (!readAxis(e, true, h.vFlags, h.vAnchorId, h.vValue)) return false;
  static const char* const words[] = {"left", "centre", "center", "right"};
  static const UInt32 values[] = {0, 1, 1, 2};
  h.alignment = UInt8(e.choice("align", words, values, 4, 2, 0));
  static const char* const links[] = {"linkUp", "linkRight", "linkDown", "linkLeft"};
  // An absent link is stored as 65535. The target is not looked up here, so a link may name a
  // gadget that comes later in the form.
  for (int i = 0; i < 4; ++i) h.links[i] = UInt16(e.number(links[i], 0, 0xFFFF, kNone));
  return e.ok();
}

// Finds a layout by comparing the element name, case included, with the layouts of types 1 to 16.
// A type above 16 needs a higher bound here and its name in the message of rcWriteGadgetRecords.
const VXFRecordLayout* layoutNamed(const char* name) {
  for (UInt32 type = 1; type <= 16; ++type) {
    const VXFRecordLayout* layout = vxfGadgetRecordLayout(type);
    if (layout && std::strcmp(layout->name, name) == 0) return layout;
  }
  return nullptr;
}

// Collects the whole gadget before touching out, so a refused gadget adds no bytes. Calls
// rcWriteGadgetRecords for nested gadgets, which calls this again for each child.
bool writeGadget(const TiXmlElement& element, const VXFRecordLayout& layout, RcFormIds& ids, VXByteWriter& out,
                 std::string& error) {
  RcFormElement e(element, error);
  VXFGadgetRecordHeader header;
  if (!readHeader(e, layout.type, ids, header)) return false;
  std::vector<UInt32> values;
  if (!rcReadLayoutValues(e, layout, &header, values)) return false;

  // Rows and children follow the fields in the record, but their count is one of those fields, so
  // they are gathered here until the count is known.
  VXByteWriter rows;
  VXByteWriter children;
  if (layout.rows) {
    UInt32 count = 0;
    for (const TiXmlElement* c = element.FirstChildElement(); c; c = c->NextSiblingElement()) {
      if (std::strcmp(c->Value(), layout.rows->name) != 0)
        return e.fail(std::string("<") + c->Value() + "> (line " + std::to_string(c->Row()) + ") is not a <" +
                      layout.rows->name + ">");
      if (++count > 255) return e.fail(std::string("more than 255 <") + layout.rows->name + "> elements");
      RcFormElement row(*c, error);
      std::vector<UInt32> rowValues;
      // Each row tracks its own attributes and needs its own finish(). A failure is recorded in
      // row, not in e, so it has to be returned at once.
      if (!rcReadLayoutValues(row, *layout.rows, nullptr, rowValues) || !row.finish()) return false;
      vxfWriteRecordFields(rows, *layout.rows, rowValues.data());
    }
    // rcReadLayoutValues left this slot alone; an element without rows stores 0.
    values[size_t(valueIndexOf(layout, vxfFieldRowCount))] = count;
  } else if (valueIndexOf(layout, vxfFieldChildCount) >= 0) {
    UInt32 count = 0;
    // The skip list is empty, so every element inside must be a gadget itself.
    if (!rcWriteGadgetRecords(element, {}, ids, children, count, error)) return false;
    values[size_t(valueIndexOf(layout, vxfFieldChildCount))] = count;
  } else if (const TiXmlElement* c = element.FirstChildElement()) {
    return e.fail(std::string("<") + c->Value() + "> (line " + std::to_string(c->Row()) + ") cannot be inside <" +
                  layout.name + ">");
  }
  // Has to follow the last attribute read, since whatever has not been taken by now counts as
  // unknown, and precede the first write to out.
  if (!e.finish()) return false;
  vxfWriteGadgetRecordHeader(out, header);
  vxfWriteRecordFields(out, layout, values.data());
  // At most one of the two buffers holds anything, because a layout with rows never reaches the
  // branch for children.
  out.bytes(rows.data().data(), rows.size());
  out.bytes(children.data().data(), children.size());
  return true;
}

}  // namespace

// Keeps references to both arguments, so the element and the error string must outlive this
// object. Several elements may share one error string, each with its own m_ok.
RcFormElement::RcFormElement(const TiXmlElement& element, std::string& error) : m_element(element), m_error(error) {}

// Does not mark the attribute as read: one that is only tested here is still reported by finish().
bool RcFormElement::has(const char* name) const { return m_element.Attribute(name) != nullptr; }

// Marking an absent name does no harm, since finish() walks only the attributes that are present.
const char* RcFormElement::take(const char* name) {
  m_taken.insert(name);
  return m_element.Attribute(name);
}

// Always returns false, so that a reader can report and leave in one statement.
bool RcFormElement::fail(const std::string& why) {
  if (m_ok) m_error = rcWhere(m_element) + ": " + why;
  m_ok = false;
  return false;
}

UInt32 RcFormElement::number(const char* name, UInt32 min, UInt32 max, UInt32 fallback) {
  const char* text = take(name);
  // After a failure the readers return their fallback without parsing, yet still mark the
  // attribute as read.
  if (!text || !m_ok) return fallback;
  UInt32 v = 0;
  if (!rcParseNumber(text, v) || v < min || v > max) {
    fail(std::string("attribute \"") + name + "\" must be a number from " + std::to_string(min) + " to " +
         std::to_string(max));
    return fallback;
  }
  return v;
}

UInt32 RcFormElement::choice(const char* name, const char* const* words, const UInt32* values, size_t count,
                             UInt32 max, UInt32 fallback) {
  const char* text = take(name);
  if (!text || !m_ok) return fallback;
  std::string list;
  for (size_t i = 0; i < count; ++i) {
    if (std::strcmp(text, words[i]) == 0) return values[i];
    // The words gathered here serve the error message, for example "must be left, centre, center,
    // right, or a number from 0 to 2".
    list += std::string(words[i]) + ", ";
  }
  UInt32 v = 0;
  if (rcParseNumber(text, v) && v <= max) return v;
  fail(std::string("attribute \"") + name + "\" must be " + list + "or a number from 0 to " + std::to_string(max));
  return fallback;
}

// Stops at the first unknown attribute in element order. An earlier failure gives false without
// looking further, so its message is kept.
bool RcFormElement::finish() {
  if (!m_ok) return false;
  for (const TiXmlAttribute* a = m_element.FirstAttribute(); a; a = a->Next()) {
    if (!m_taken.count(a->Name())) return fail(std::string("unknown attribute \"") + a->Name() + "\"");
  }
  return true;
}

// Accepts digits only: a sign, a space, a bare "0x" or trailing text fails, and out is then left
// unchanged.
bool rcParseNumber(const char* text, UInt32& out) {
  if (!text || !*text) return false;
  int base = 10;
  const char* p = text;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
    if (!*p) return false;
  }
  unsigned long long v = 0;
  for (; *p; ++p) {
    const char c = *p;
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    // "0x7B" runs 7, then 7 * 16 + 11 = 123. Checking the limit after each digit keeps the 64-bit
    // total from wrapping, however long the text is.
    v = v * UInt32(base) + UInt32(digit);
    if (v > 0xFFFFFFFFull) return false;
  }
  out = UInt32(v);
  return true;
}

bool rcParseColour(const char* text, UInt32& out) {
  if (!text || text[0] != '#' || std::strlen(text) != 7) return false;
  // Reuses the hex parser, which checks the six digits: "#10123a" is read as "0x10123a".
  return rcParseNumber((std::string("0x") + (text + 1)).c_str(), out);
}

// Text must not be null. There is always at least one part, and empty parts are kept: "1,,2" gives
// three, the middle one empty, which the value parsers then refuse.
std::vector<std::string> rcSplitList(const char* text) {
  std::vector<std::string> parts(1);
  for (const char* p = text; *p; ++p) {
    if (*p == ',')
      parts.emplace_back();
    else if (*p != ' ')
      parts.back() += *p;
  }
  return parts;
}

bool rcParseMeasure(const char* text, RcMeasure& out) {
  if (!text) return false;
  std::string t = text;
  RcMeasure m;
  bool percent = false;
  if (!t.empty() && t.back() == '%') {
    percent = true;
    t.pop_back();
  }
  bool bracketed = false;
  // The length test keeps a lone bracket from being cut. "[12]%" has lost its "%" above and leaves
  // "12" here; "[]" leaves nothing and fails as a number.
  if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
    bracketed = true;
    t = t.substr(1, t.size() - 2);
  }
  if (!rcParseNumber(t.c_str(), m.value)) return false;
  // Brackets matter only together with "%": "[12]" and "12" are the same entry.
  m.unit = percent ? (bracketed ? RcMeasure::kEntryPercent : RcMeasure::kPercent) : RcMeasure::kEntry;
  out = m;
  return true;
}

bool rcReadLayoutValues(RcFormElement& e, const VXFRecordLayout& layout, VXFGadgetRecordHeader* header,
                        std::vector<UInt32>& values) {
  // The defaults go in first, so an absent optional attribute simply keeps its default.
  values.assign(vxfRecordLayoutValueCount(layout), 0);
  vxfRecordLayoutDefaults(layout, values.data());
  size_t index = 0;
  for (UInt16 i = 0; i < layout.fieldCount; ++i) {
    const VXFRecordField& field = layout.fields[i];
    const size_t first = index;
    // Advances before any continue, so skipped and absent fields still occupy their slots.
    index += field.count;
    // writeGadget fills these counts from the children. An attribute of that name is not taken
    // here, so finish() reports it as unknown.
    if (field.kind == vxfFieldRowCount || field.kind == vxfFieldChildCount) continue;
    const char* text = e.take(field.name);
    if (!text) {
      if (field.options & vxfFieldRequired)
        return e.fail(std::string("attribute \"") + field.name + "\" is required");
      continue;
    }
    // A single value is passed on as written; only lists have their spaces removed.
    if (field.count == 1) {
      if (!fieldValue(e, field, text, header, values[first])) return false;
      continue;
    }
    const std::vector<std::string> parts = rcSplitList(text);
    if (parts.size() != field.count)
      return e.fail(std::string("attribute \"") + field.name + "\" must list " + std::to_string(field.count) +
                    " values separated by commas");
    for (size_t k = 0; k < parts.size(); ++k)
      if (!fieldValue(e, field, parts[k], header, values[first + k])) return false;
  }
  return e.ok();
}

// Writes the records in document order. On failure out may already hold the gadgets before the bad
// one, so the caller has to discard it, as writeGadget does with its children buffer.
bool rcWriteGadgetRecords(const TiXmlElement& parent, const std::vector<std::string>& skip, RcFormIds& ids,
                          VXByteWriter& out, UInt32& count, std::string& error) {
  count = 0;
  for (const TiXmlElement* c = parent.FirstChildElement(); c; c = c->NextSiblingElement()) {
    bool skipped = false;
    for (const std::string& name : skip) skipped = skipped || name == c->Value();
    if (skipped) continue;
    const VXFRecordLayout* layout = layoutNamed(c->Value());
    if (!layout) {
      // No RcFormElement exists for this child yet, so the message is set directly.
      error = rcWhere(*c) + ": not a gadget (button, label, graphic, divider, checkbox, slider, audioslider, "
                            "textentry, keyboard, list, table, scrolltext, spinner, timer, link or handler)";
      return false;
    }
    // Tested before the gadget is written, so the 65536th is refused and the count fits 16 bits.
    if (++count > 0xFFFF) {
      error = rcWhere(*c) + ": more than 65535 gadgets in one handler";
      return false;
    }
    if (!writeGadget(*c, *layout, ids, out, error)) return false;
  }
  return true;
}
