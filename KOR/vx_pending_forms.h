// Framework services that other parts of the program provide, declared here
// until their own headers land (the stand-in bodies are in
// vx_pending_forms.cpp): the graphics facade with its dirty grid, the font
// manager, the load screen and the menu handler. The framework resource
// manager stands in next door. Only the members the application and the
// forms use are declared.
#pragma once

#include "KOR/vx_pending_framework.h"
#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class VXDisplayMetricsBase;

class CVXFGraphics : public CVXFObject {
 public:
  explicit CVXFGraphics(CVXFObject* parent);
  VXStatus init(VXDisplayMetricsBase* metrics);
  VXStatus releaseResources();
  UInt16 getDisplayCode() const { return m_displayCode; }
  Int16 getScreenWidth() const;
  Int16 getScreenHeight() const;
  UInt16 getBlobWidth(UInt16 blobId) const;
  UInt16 getBlobHeight(UInt16 blobId) const;
  bool isBlobKnown(UInt16 blobId) const;
  Int16 getFontLineHeight(UInt16 fontId) const;
  UInt16 makeColour565(UInt8 r, UInt8 g, UInt8 b) const;

  void drawBlob(UInt16 blobId, Int16 x, Int16 y, UInt16 flags, UInt16 alpha);
  void fillRect(const VXRect* rect, UInt16 reserved, UInt16 alpha, VXRGBColour colour);
  void fillRect(Int16 x, Int16 y, Int16 w, Int16 h, UInt16 reserved, UInt16 alpha, VXRGBColour colour);
  void pushClipRect(Int16 x, Int16 y, Int16 w, Int16 h);
  void popClipRect();
  void drawTextInBox(const char* text, Int16 x, Int16 y, Int16 boxWidth, UInt16 align, UInt16 fontId, UInt16 alpha);
  void markRectDirty(Int16 x, Int16 y, Int16 w, Int16 h);
  bool isRectDirty(Int16 x, Int16 y, Int16 w, Int16 h) const;
  void drawFrame(const VXRect* rect, Int16 thickness, UInt16 alpha, VXRGBColour colour);
  void flush();

  void markRectDirty(const VXRect* rect);
  bool isRectDirty(const VXRect* rect) const;
  void markAllDirty();
  void promoteDirty();
  void clearDirtyGrid();
  void coverRect(const VXRect* rect);
  void decrementAges();
  bool buildUncoveredMask();
  void buildDirtyRects();
  void presentDirtyRects();

 private:
  UInt16 m_displayCode = 0xFFFF;
};

class CVXFFontManager : public CVXFObject {
 public:
  explicit CVXFFontManager(CVXFObject* parent);
  Int16 textWidth(const char* text, UInt16 fontId, UInt16 count);
  Int16 fontHeight(UInt16 fontId);
  virtual Int16 lineGap() { return 2; }
  virtual Int16 textMargin() { return 2; }
  void measureWrapped(const char* text, UInt16 fontId, Int16 maxWidth, VXRect* size, UInt16* longestLine,
                      UInt16* lineCount, UInt16 maxHeight);
  void drawTextInBox(const char* text, Int16 x, Int16 y, Int16 boxWidth, Int16 boxHeight, UInt16 align,
                     UInt16 fontId, UInt16 alpha);
  void drawText(const char* text, Int16 x, Int16 y, Int16 width, UInt16 align, UInt16 fontId, UInt16 alpha);
};

class CVXFLoadScreen : public CVXFObject {
 public:
  explicit CVXFLoadScreen(CVXFObject* parent);
  virtual void open();
  virtual void close();
  void step();
  bool isDone() const;
  UInt16 m_stepTotal = 0;
  UInt16 m_stepsDone = 0;
};

// The menu handler is the real one (VXF/vxf_menu_handler.h).
class CVXFMenuHandler;
