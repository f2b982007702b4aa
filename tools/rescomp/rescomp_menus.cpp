// <menu>: one "vMNU" resource, in any of its five layouts.
//
//   <menu id="20" kind="fullscreen" anchor="5" font="1100" panelColour="#102040" ...>
//     <item id="3" string="1201" flags="0x0004"/>
//   </menu>
//
// kind is quick, bar, popup, buttonbar or fullscreen (the kind byte 0 to 4).
// Every image, font and string attribute is a number; 65535 (the default)
// means none. Colours are "#rrggbb".
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "KOR/vx_byte_writer.h"
#include "rescomp.h"
#include "rescomp_attributes.h"

namespace {

const UInt32 kMenuType = vxFourCC("vMNU");
// Also the default of u16(), so an image, font or string attribute that is left out is written as
// none.
const long kNone = 0xFFFF;

// Reads the attributes of one element and remembers failure in ok. This lets a writer run through
// a long list of fields without testing each one, then check ok once; the bytes written after a
// failure are meaningless and the caller must drop them.
struct Reader {
  const TiXmlElement& element;
  std::string& error;
  bool ok = true;

  long number(const char* name, long min, long max, long fallback) {
    long v = fallback;
    // After the first failure nothing more is read, so the message in error stays the one about
    // the attribute that caused it.
    if (ok && !rcRangedAttribute(element, name, min, max, fallback, false, v, error)) ok = false;
    return v;
  }
  UInt16 u16(const char* name, long fallback = kNone) { return UInt16(number(name, 0, 65535, fallback)); }
  UInt8 u8(const char* name, long fallback = 255) { return UInt8(number(name, 0, 255, fallback)); }

  // "#rrggbb" as three bytes; black when absent.
  void colour(const char* name, VXByteWriter& w) {
    const char* text = element.Attribute(name);
    unsigned long rgb = 0;
    if (text) {
      char* end = nullptr;
      // "#102040" becomes 0x102040 and is written as 0x10, 0x20, 0x40. With a wrong length or no
      // '#', end stays null and the test below reports it.
      rgb = (text[0] == '#' && std::strlen(text) == 7) ? std::strtoul(text + 1, &end, 16) : 0;
      if (!end || *end) {
        fail(std::string("colour ") + name + " must be #rrggbb");
        return;
      }
    }
    w.u8(UInt8(rgb >> 16));
    w.u8(UInt8(rgb >> 8));
    w.u8(UInt8(rgb));
  }
  // A comma-separated list of exactly count numbers; all none when absent.
  void ids(const char* name, size_t count, VXByteWriter& w) {
    const char* text = element.Attribute(name);
    std::vector<UInt16> values;
    while (text && *text && ok) {
      char* end = nullptr;
      long v = std::strtol(text, &end, 0);
      // No digits or a value outside 0 to 65535 ends the list early; the count check after the
      // loop then turns the short list into an error.
      if (end == text || v < 0 || v > 65535) break;
      values.push_back(UInt16(v));
      text = (*end == ',') ? end + 1 : end;
      if (!*end) break;
    }
    // The count matters only when the attribute is present. An absent one leaves values empty, and
    // the loop below then writes none count times, so the field always takes the same room in the
    // record.
    if (element.Attribute(name) && values.size() != count) {
      fail(std::string(name) + " must list " + std::to_string(count) + " numbers separated by commas");
      return;
    }
    for (size_t i = 0; i < count; ++i) w.u16(i < values.size() ? values[i] : UInt16(kNone));
  }
  void fail(const std::string& why) {
    // Keeps the first message of this reader when a later field fails too.
    if (!ok) return;
    ok = false;
    error = rcWhere(element) + ": " + why;
  }
};

int kindOf(const char* name) {
  static const char* const kinds[] = {"quick", "bar", "popup", "buttonbar", "fullscreen"};
  // The position in kinds is the kind byte itself, so the order of the names is part of the file
  // format. A missing or unknown name gives -1.
  for (int i = 0; i < 5; ++i)
    if (name && std::strcmp(name, kinds[i]) == 0) return i;
  return -1;
}

// Kinds 1, 2 and 4: the shared header and 10-byte items.
bool writeList(const TiXmlElement& element, UInt8 kind, VXByteWriter& w, std::string& error) {
  // The fields have no tags, so their order here is the layout: 41 bytes of header, a two-byte
  // item count, then the items. Adding, dropping or moving a line shifts everything after it.
  Reader r{element, error};
  w.u8(kind);
  w.u8(r.u8("anchor", 0));
  w.u8(r.u8("panelAlpha"));
  r.colour("panelColour", w);
  w.u8(r.u8("highlightAlpha"));
  r.colour("highlightColour", w);
  w.u8(r.u8("veilAlpha", 128));
  r.colour("veilColour", w);
  w.u16(r.u16("font"));
  w.u8(r.u8("textAlpha"));
  w.u16(r.u16("disabledFont"));
  w.u8(r.u8("disabledTextAlpha", 128));
  r.ids("frame", 8, w);
  w.u8(r.u8("frameAlpha"));
  w.u16(r.u16("arrowSize"));
  w.u16(r.u16("arrow"));
  // The children are collected first because their count has to be written ahead of them.
  std::vector<const TiXmlElement*> items;
  for (const TiXmlElement* e = element.FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::strcmp(e->Value(), "item") != 0) {
      r.fail(std::string("<") + e->Value() + "> is not a menu item");
      return false;
    }
    items.push_back(e);
  }
  w.u16(UInt16(items.size()));
  for (const TiXmlElement* e : items) {
    // Each item has its own reader, so its errors name the item's row; its ok must be tested
    // separately, since r.ok knows nothing of it.
    Reader ir{*e, error};
    w.u16(ir.u16("id", 0));
    w.u16(ir.u16("string"));
    w.u16(ir.u16("flags", 0));
    w.u16(ir.u16("imageA"));
    w.u16(ir.u16("imageB"));
    if (!ir.ok) return false;
  }
  return r.ok;
}

bool writeQuick(const TiXmlElement& element, VXByteWriter& w, std::string& error) {
  Reader r{element, error};
  w.u8(0);
  w.u8(r.u8("anchor", 2));
  w.u16(r.u16("font"));
  // The layout has exactly two button records. Buttons fill them in document order, and a slot
  // without an element stays null.
  const TiXmlElement* buttons[2] = {nullptr, nullptr};
  int n = 0;
  for (const TiXmlElement* e = element.FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::strcmp(e->Value(), "button") != 0 || n == 2) {
      r.fail("a quick menu holds at most two <button> elements");
      return false;
    }
    buttons[n++] = e;
  }
  for (const TiXmlElement* b : buttons) {
    // The record is 11 bytes either way, which keeps the second button at a fixed offset. An
    // undefined button gets 0 for flags and both alphas, whereas a <button> without alpha
    // attributes gets 255.
    if (!b) {
      // An undefined button.
      w.u16(UInt16(kNone));
      w.u16(UInt16(kNone));
      w.zeros(1);
      w.u16(UInt16(kNone));
      w.zeros(1);
      w.u16(UInt16(kNone));
      w.zeros(1);
      continue;
    }
    Reader br{*b, error};
    w.u16(br.u16("text"));
    w.u16(br.u16("id"));
    w.u8(br.u8("flags", 0));
    w.u16(br.u16("pressedImage"));
    w.u8(br.u8("pressedAlpha"));
    w.u16(br.u16("image"));
    w.u8(br.u8("alpha"));
    if (!br.ok) return false;
  }
  return r.ok;
}

bool writeButtonBar(const TiXmlElement& element, VXByteWriter& w, std::string& error) {
  Reader r{element, error};
  // Kind 3 has a layout of its own: 11 bytes of header, a two-byte count, then 26 bytes for each
  // item, of which the two cap lists take six each.
  w.u8(3);
  w.u8(r.u8("anchor", 2));
  w.u8(r.u8("barAlpha"));
  w.u16(r.u16("barImage"));
  w.u8(r.u8("markerAlpha"));
  w.u16(r.u16("markerImage"));
  w.u16(r.u16("margin"));
  w.u8(r.u8("dimAlpha", 128));
  std::vector<const TiXmlElement*> items;
  for (const TiXmlElement* e = element.FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (std::strcmp(e->Value(), "item") != 0) {
      r.fail(std::string("<") + e->Value() + "> is not a button-bar item");
      return false;
    }
    items.push_back(e);
  }
  w.u16(UInt16(items.size()));
  for (const TiXmlElement* e : items) {
    Reader ir{*e, error};
    w.u16(ir.u16("id", 0));
    w.u16(ir.u16("text"));
    w.u16(ir.u16("flags", 0));
    w.u16(ir.u16("icon"));
    w.u8(ir.u8("iconAlpha"));
    w.u16(ir.u16("font"));
    w.u8(ir.u8("textAlpha"));
    ir.ids("caps", 3, w);
    w.u8(ir.u8("alpha"));
    ir.ids("pressedCaps", 3, w);
    w.u8(ir.u8("pressedAlpha"));
    if (!ir.ok) return false;
  }
  return r.ok;
}

bool menuElement(const TiXmlElement& element, const RcContext&, std::vector<RcResource>& out, std::string& error) {
  long id;
  // Stops at 65534 because 65535 stands for none wherever an id is referred to.
  if (!rcRangedAttribute(element, "id", 0, 65534, 0, true, id, error)) return false;
  int kind = kindOf(element.Attribute("kind"));
  if (kind < 0) {
    error = rcWhere(element) + ": kind must be quick, bar, popup, buttonbar or fullscreen";
    return false;
  }
  VXByteWriter w;
  // Kinds 0 and 3 have their own writers; 1, 2 and 4 share writeList and differ there only in the
  // kind byte. The resource joins out only after its writer succeeds, so a failed menu adds
  // nothing.
  bool ok = kind == 0 ? writeQuick(element, w, error)
                      : (kind == 3 ? writeButtonBar(element, w, error) : writeList(element, UInt8(kind), w, error));
  if (!ok) return false;
  out.push_back({kMenuType, UInt16(id), w.data()});
  return true;
}

RcElementRegistrar registrar("menu", menuElement);

}  // namespace
