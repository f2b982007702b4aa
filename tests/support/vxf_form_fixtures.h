// Shared helpers for tests of the application object, the forms and the
// form stack: vFRM resources built byte by byte, forms that record every
// hook they receive, and an application with a UI whose form resources come
// from an in-memory resource source.
#pragma once

#include <string>
#include <vector>

#include "KOR/vx_byte_writer.h"
#include "KOR/vx_types.h"
#include "VXF/vxf_application.h"
#include "VXF/vxf_form.h"

class VXTestResourceSource;
class CVXFFormHandler;

// The fields of a vFRM resource a test sets; the rest keep these defaults.
struct VXTestFormSpec {
  UInt16 frameImages[8] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 frameAlpha = 255;
  UInt16 titleImages[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 titleAlpha = 255;
  UInt16 titleFontId = 0xFFFF;
  UInt8 titleTextAlpha = 255;
  UInt16 titleStringId = 0xFFFF;
  UInt8 bodyAlpha = 255;
  UInt8 body[3] = {0, 0, 0};
  UInt8 focusAlpha = 255;
  UInt8 focus[3] = {0, 0, 0};
  // Percentages of the screen by default (flags 0x8000 and 0x2000).
  UInt16 width = 50;
  UInt16 height = 50;
  UInt16 menuId = 0xFFFF;
  UInt16 flags = 0xA000;
  std::vector<UInt8> coreData;  // written when flags bit 0 is set
  UInt16 paddingIndex = 0xFFFF;
  UInt16 focusId = 0xFFFF;
  UInt16 gadgetCount = 0;
  std::vector<UInt8> gadgetRecords;  // written after the count
};

std::vector<UInt8> vxTestFormResource(const VXTestFormSpec& spec);

// A form that appends "<name> <hook> ..." lines to a shared log and answers
// each hook with what the test set.
class VXTestForm : public CVXFForm {
 public:
  explicit VXTestForm(const char* name = "");
  static std::vector<std::string> log;

  Int16 onFormEvent(const VXFFormEvent* event) override;
  Int16 onKey(const VXFKeyEvent* event) override;
  Int16 onPen(const VXFPenEvent* event) override;
  Int16 onPenPre(const VXFPenEvent* event) override;
  Int16 onCommand(const VXFCommandEvent* event) override;
  Int16 onUpdate() override;
  Int16 onControl(const VXFGadgetEvent* event) override;
  VXStatus serialise(VXDataNode* node) override;
  Int16 drawBackground() override;

  std::string tag;
  Int16 keyResult = vxfNotHandled;
  Int16 penResult = vxfNotHandled;
  Int16 penPreResult = vxfNotHandled;
  // Closes the form from inside its key hook.
  bool closeOnKey = false;
  // Saved and restored field of the derived form.
  UInt32 score = 0;
  // The core data the load event handed over.
  std::vector<UInt8> loadedData;
};

// A fresh core resource manager with one in-memory source, the screen at
// 1024 x 768, an application (not initialised) with a graphics facade and a
// UI, and an empty log.
class VXTestFormWorld {
 public:
  VXTestFormWorld();
  ~VXTestFormWorld();

  void putForm(UInt16 id, const VXTestFormSpec& spec);
  void putString(UInt16 id, const std::string& text);
  CVXFFormHandler* handler() const;
  // Opens a recording form from vFRM id (userData 0): the open status.
  VXStatus open(UInt16 id, VXTestForm* form);

  CVXFApplication* app = nullptr;
  VXTestResourceSource* source = nullptr;
};
