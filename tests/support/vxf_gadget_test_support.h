// A small world for gadget tests: an application with a graphics facade
// (no pipe, the real dirty grid, a 1024 x 768 screen), a glyph font, string
// resources, a controllable clock, blobs of chosen sizes, a form that
// records what its gadgets send, and a writer of gadget records.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_blob.h"
#include "KOR/vx_byte_writer.h"
#include "KOR/vx_types.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_form.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "game/app_layout_table.h"

class CVXFGadgetHandler;
class VXResourceManager;
class VXTestResourceSource;

// A form that keeps every event its gadgets send.
class GadgetTestForm : public CVXFForm {
 public:
  explicit GadgetTestForm(CVXFObject* parent) : CVXFForm(parent) {}
  Int16 onControl(const VXFGadgetEvent* event) override {
    controls.push_back(*event);
    return controlResult;
  }
  Int16 onFormEvent(const VXFFormEvent* event) override {
    formEvents.push_back(*event);
    return vxfHandled;
  }
  // The count of form events of one type.
  int countOf(UInt32 type) const;

  std::vector<VXFGadgetEvent> controls;
  std::vector<VXFFormEvent> formEvents;
  VXFEventResult controlResult = vxfHandled;
};

class GadgetWorld {
 public:
  enum : UInt16 { kFont = 100 };  // glyphs 100.. for "A".."Z", 10 high
  enum : UInt16 { kGlyphWidth = 8, kGlyphHeight = 10 };

  GadgetWorld();
  ~GadgetWorld();

  // Enters a blob of that size at the global id.
  void addBlob(UInt16 id, Int16 width, Int16 height);
  // A string resource for gadget records.
  void addString(UInt16 id, const std::string& text);
  // The test clock, in hundredths of a second.
  static void setTime(UInt32 hundredths);
  static void advance(UInt32 hundredths);
  // Every dirty cell cleared, so that a later mark can be seen.
  void clearDirty();
  bool isDirty(Int16 x, Int16 y, Int16 w, Int16 h) const;

  // A root handler of the form, placed at (x, y) with that size.
  CVXFGadgetHandler* makeRoot(Int16 x, Int16 y, UInt16 width, UInt16 height);

  CVXFApplication app;
  std::unique_ptr<GadgetTestForm> form;
  std::unique_ptr<CVXFGadgetHandler> root;

 private:
  std::vector<std::unique_ptr<VXBlob>> m_blobs;
  VXResourceManager* m_savedManager = nullptr;
  std::unique_ptr<VXResourceManager> m_manager;
  VXTestResourceSource* m_source = nullptr;
  std::vector<Int16> m_layoutValues;
  LayoutTable m_layout = {nullptr, 0};

 public:
  // Layout table entries the records index (entry i = values[i]).
  void setLayoutValues(const std::vector<Int16>& values);
};

// Writes one gadget record header (22 bytes).
struct GadgetHeader {
  UInt16 id = 1;
  UInt8 type = 3;
  UInt8 hFlags = 0;
  UInt16 hAnchor = 0xFFFF;
  UInt16 hValue = 0;
  UInt8 vFlags = 0;
  UInt16 vAnchor = 0xFFFF;
  UInt16 vValue = 0;
  UInt8 alignment = 0;
  UInt16 links[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};
void writeGadgetHeader(VXByteWriter& w, const GadgetHeader& h);

// Whole records of the classes, with the header given.
void writeLabelRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 stringId, UInt16 width, UInt16 height,
                      UInt16 font);
void writeGraphicRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 image, UInt8 alpha, UInt16 width,
                        UInt16 height);
void writeButtonRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 stringId, const UInt16 normal[3],
                       UInt8 alpha, UInt16 font, UInt16 minWidth);
void writeDividerRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 left, UInt16 middle, UInt16 right,
                        UInt8 alpha);
// A nested handler's record up to its child count; the children follow.
void writeHandlerRecord(VXByteWriter& w, const GadgetHeader& h, UInt16 width, UInt16 height, UInt16 childCount,
                        UInt8 frameAlpha = 0, UInt16 topLeftImage = 0xFFFF);
