// <form>: one "vFRM" resource, written by the framework's own form writer.
//
//   <form id="1200" core="standard" width="60%" height="auto" title="1201" padding="3">
//     <label id="1" x="centre" align="centre" text="1202" font="809"/>
//     <button id="2" xAnchor="1" yAnchor="1" yMode="bottom" text="1203"/>
//   </form>
//
// The core kind decides the flags and the core data: standard (a centred
// dialog), fullscreen (the standard core over the whole screen), fullform
// and iform (full-screen cores whose data are attributes of <form>; an iform
// takes up to two <item> children, its left and right title items). The
// other children are gadget records, in order (rescomp_forms_gadgets.cpp).
#include <tinyxml.h>

#include <cstring>
#include <string>
#include <vector>

#include "KOR/vx_byte_writer.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_form_core_full_form.h"
#include "VXF/vxf_form_core_iform.h"
#include "VXF/vxf_record_layout.h"
#include "rescomp.h"
#include "rescomp_attributes.h"
#include "rescomp_forms.h"

namespace {

const UInt32 kFormType = vxFourCC("vFRM");
const UInt32 kNone = 0xFFFF;
// The item-strip core has exactly two title items, left and right.
const UInt32 kIFormItems = 2;

enum Core { kStandard, kFullScreen, kFullForm, kIForm };

// The flags that select each core; the unit bits of the standard core's
// size fields are added to them.
const UInt16 kCoreFlags[] = {0x0000, 0x000C, 0x000B, 0x0007};

// A comma-separated list of exactly count ids ("none" for 65535); all none
// when absent.
bool ids(RcFormElement& e, const char* name, UInt16* out, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = UInt16(kNone);
  const char* text = e.take(name);
  if (!text) return true;
  const std::vector<std::string> parts = rcSplitList(text);
  bool good = parts.size() == count;
  for (size_t i = 0; good && i < count; ++i) {
    UInt32 v = kNone;
    good = parts[i] == "none" || (rcParseNumber(parts[i].c_str(), v) && v <= 0xFFFF);
    out[i] = UInt16(v);
  }
  if (!good)
    return e.fail(std::string("attribute \"") + name + "\" must list " + std::to_string(count) +
                  " ids from 0 to 65535 (or none) separated by commas");
  return true;
}

bool colour(RcFormElement& e, const char* name, UInt8 rgb[3]) {
  const char* text = e.take(name);
  UInt32 v = 0;
  if (text && !rcParseColour(text, v))
    return e.fail(std::string("attribute \"") + name + "\" must be a colour #rrggbb");
  rgb[0] = UInt8(v >> 16);
  rgb[1] = UInt8(v >> 8);
  rgb[2] = UInt8(v);
  return true;
}

// The standard core's width or height: an entry, a percentage of the screen
// or an entry as a percentage, each with its flag; "auto" height follows the
// gadgets.
bool formSize(RcFormElement& e, const char* name, bool vertical, bool required, UInt16 fallback, UInt16& value,
              UInt16& flags) {
  const char* text = e.take(name);
  if (!text) {
    if (required) return e.fail(std::string("attribute \"") + name + "\" is required");
    value = fallback;
    if (fallback != kNone) flags |= vertical ? 0x2000 : 0x8000;  // the fallback is a percentage
    return true;
  }
  if (vertical && std::strcmp(text, "auto") == 0) {
    value = UInt16(kNone);
    return true;
  }
  RcMeasure m;
  if (!rcParseMeasure(text, m) || m.value >= kNone)
    return e.fail(std::string("attribute \"") + name + "\" must be " + (vertical ? "auto, " : "") +
                  "an entry (12), a percentage of the screen (50%) or an entry as a percentage ([12]%)");
  value = UInt16(m.value);
  if (m.unit == RcMeasure::kPercent) flags |= vertical ? 0x2000 : 0x8000;
  if (m.unit == RcMeasure::kEntryPercent) flags |= vertical ? 0x1000 : 0x4000;
  return true;
}

// "0a 1b ff": bytes the core does not use, handed to the form when it loads.
bool hexBytes(RcFormElement& e, const char* name, std::vector<UInt8>& out) {
  const char* text = e.take(name);
  if (!text) return true;
  std::string digits;
  for (const char* p = text; *p; ++p)
    if (*p != ' ') digits += *p;
  if (digits.size() % 2) return e.fail(std::string("attribute \"") + name + "\" must be pairs of hex digits");
  for (size_t i = 0; i < digits.size(); i += 2) {
    UInt32 v = 0;
    if (!rcParseNumber(("0x" + digits.substr(i, 2)).c_str(), v))
      return e.fail(std::string("attribute \"") + name + "\" must be pairs of hex digits");
    out.push_back(UInt8(v));
  }
  return true;
}

// The core data of the full-screen cores, from the attributes of <form> and
// the <item> children.
bool coreData(RcFormElement& e, Core core, std::vector<UInt8>& out, std::string& error) {
  if (core != kFullForm && core != kIForm) return true;
  const VXFRecordLayout& layout = core == kFullForm ? vxfFullFormCoreDataLayout : vxfIFormCoreDataLayout;
  std::vector<UInt32> values;
  if (!rcReadLayoutValues(e, layout, nullptr, values)) return false;
  VXByteWriter w;
  vxfWriteRecordFields(w, layout, values.data());
  if (core == kIForm) {
    UInt32 written = 0;
    for (const TiXmlElement* c = e.element().FirstChildElement("item"); c; c = c->NextSiblingElement("item")) {
      if (++written > kIFormItems) return e.fail("an iform has at most two <item> elements (left, right)");
      RcFormElement item(*c, error);
      std::vector<UInt32> itemValues;
      if (!rcReadLayoutValues(item, *layout.rows, nullptr, itemValues) || !item.finish()) return false;
      vxfWriteRecordFields(w, *layout.rows, itemValues.data());
    }
    // A missing item is written with the defaults and disabled.
    for (; written < kIFormItems; ++written) {
      std::vector<UInt32> itemValues(vxfRecordLayoutValueCount(*layout.rows));
      vxfRecordLayoutDefaults(*layout.rows, itemValues.data());
      itemValues[0] = 0;  // "enabled" leads the item
      vxfWriteRecordFields(w, *layout.rows, itemValues.data());
    }
  }
  out = w.take();
  return true;
}

bool formElement(const TiXmlElement& element, const RcContext&, std::vector<RcResource>& out, std::string& error) {
  RcFormElement e(element, error);
  const UInt32 id = e.number("id", 0, 65534, kNone);
  if (e.ok() && id == kNone) return e.fail("attribute \"id\" is required");
  static const char* const coreWords[] = {"standard", "fullscreen", "fullform", "iform"};
  static const UInt32 coreValues[] = {kStandard, kFullScreen, kFullForm, kIForm};
  const Core core = Core(e.choice("core", coreWords, coreValues, 4, 0, kStandard));
  if (!e.ok()) return false;

  VXFFormResource f{};
  ids(e, "frameImages", f.frameImages, 8);
  f.frameAlpha = UInt8(e.number("frameAlpha", 0, 255, 255));
  ids(e, "titleImages", f.titleImages, 3);
  f.titleAlpha = UInt8(e.number("titleAlpha", 0, 255, 255));
  f.titleFontId = UInt16(e.number("titleFont", 0, 0xFFFF, kNone));
  f.titleTextAlpha = UInt8(e.number("titleTextAlpha", 0, 255, 255));
  f.titleStringId = UInt16(e.number("title", 0, 0xFFFF, kNone));
  f.bodyAlpha = UInt8(e.number("bodyAlpha", 0, 255, 255));
  UInt8 rgb[3];
  colour(e, "bodyColour", rgb);
  f.bodyRed = rgb[0];
  f.bodyGreen = rgb[1];
  f.bodyBlue = rgb[2];
  f.focusAlpha = UInt8(e.number("focusAlpha", 0, 255, 255));
  colour(e, "focusColour", rgb);
  f.focusRed = rgb[0];
  f.focusGreen = rgb[1];
  f.focusBlue = rgb[2];
  f.menuId = UInt16(e.number("menu", 0, 0xFFFF, kNone));
  f.paddingIndex = UInt16(e.number("padding", 0, 0xFFFF, kNone));
  f.focusId = UInt16(e.number("focus", 0, 0xFFFF, kNone));
  if (!e.ok()) return false;

  UInt16 flags = kCoreFlags[core];
  // The standard core's dialog needs a width; the full-screen cores ignore
  // both sizes, which then say "the whole screen".
  const bool dialog = core == kStandard;
  if (!formSize(e, "width", false, dialog, 100, f.width, flags)) return false;
  if (!formSize(e, "height", true, false, dialog ? UInt16(kNone) : UInt16(100), f.height, flags)) return false;
  if (e.has("noTitleDrag") && core != kStandard && core != kFullScreen)
    return e.fail("attribute \"noTitleDrag\" belongs to the standard cores; the full-screen ones have no title drag");
  if (e.number("noTitleDrag", 0, 1, 0)) flags |= vxfFormFlagNoTitleDrag;

  std::vector<UInt8> coreBytes;
  if (!coreData(e, core, coreBytes, error)) return false;
  if (!hexBytes(e, "extraData", coreBytes)) return false;
  if (!coreBytes.empty()) flags |= vxfFormFlagCoreData;
  // With core data, a full-screen standard form that keeps its title bar
  // fixed would carry the flags of the item-strip core.
  if ((flags & 0x0007) == 0x0007 && core != kIForm)
    return e.fail("extraData and noTitleDrag=\"1\" cannot both be given to a fullscreen form");
  if (coreBytes.size() > 0xFFFF) return e.fail("the core data exceed 65535 bytes");
  f.flags = flags;
  f.coreDataLength = UInt16(coreBytes.size());
  f.coreData = coreBytes.empty() ? nullptr : coreBytes.data();

  RcFormIds formIds;
  VXByteWriter records;
  UInt32 count = 0;
  const std::vector<std::string> skip = core == kIForm ? std::vector<std::string>{"item"} : std::vector<std::string>{};
  if (!rcWriteGadgetRecords(element, skip, formIds, records, count, error)) return false;
  if (!e.finish()) return false;
  f.gadgetCount = UInt16(count);
  f.gadgetRecords = records.data().data();
  f.gadgetBytes = records.size();

  VXByteWriter w;
  if (vxfWriteFormResource(w, f) != vxErrNone) return e.fail("the form cannot be written");
  out.push_back({kFormType, UInt16(id), w.take()});
  return true;
}

RcElementRegistrar registrar("form", formElement);

}  // namespace
