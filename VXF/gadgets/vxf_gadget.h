// The base of every control of the framework. A gadget lives in one gadget
// handler, is placed by two anchors (relative to the handler's content or to
// other gadgets), draws itself at the absolute rectangle the base computes,
// may carry the keyboard focus, keeps an owned text and a 32-bit value, and
// names its neighbours in four directions for focus moves.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_object.h"

class CVXFApplication;
class CVXFFontManager;
class CVXFGadgetHandler;
class CVXFGraphics;
class CVXFResourceManager;

// Link directions.
enum : UInt16 { vxfLinkUp = 0, vxfLinkRight = 1, vxfLinkDown = 2, vxfLinkLeft = 3 };

class CVXFGadget : public CVXFObject {
 public:
  CVXFGadget();
  explicit CVXFGadget(CVXFObject* parent);
  // Frees the text.
  ~CVXFGadget() override;

  // "visible", a flag with default 1.
  VXStatus serialise(VXDataNode* node) override;
  // One byte "visible" from stream version 3 on.
  VXStatus streamState(VXFStateStream* stream) override;
  // Resolves the services from the parent chain; 0. The classes copy their
  // parameters after it.
  virtual VXStatus init(const VXFGadgetParams* params);
  virtual VXFEventResult handleKey(UInt16 key, UInt8 navFlag);
  // x, y in the coordinates of the parent handler's content.
  virtual VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y);
  virtual VXFEventResult handleTextInput(const char* text);
  virtual void update();
  virtual void draw(const VXRect& rect, UInt8 alpha) = 0;
  virtual void drawFocus(const VXRect& rect);
  // Resolves the anchored axes; the classes then measure and place
  // themselves.
  virtual void layout();
  // Takes over the links and anchors that pointed at a removed gadget.
  virtual void onGadgetRemoved(UInt16 removedId, const UInt16* links, const VXFAnchor& h,
                               const VXFAnchor& v);
  virtual void setEnabled(UInt8 enabled);
  virtual UInt8 isEnabled();
  virtual void setValue(UInt32 value);
  virtual UInt32 getValue();
  virtual void setText(const char* text);
  virtual const char* getText();
  virtual void replaceTextToken(const char* token, const char* value);
  virtual CVXFGadget* getGadget() = 0;
  virtual void setFont(UInt16 fontId);
  virtual void setAlignment(UInt32 alignment);
  // The class's value part of the binary state.
  virtual VXStatus streamValue(VXFStateStream* stream);
  // Absolute point.
  virtual UInt8 hitTest(Int16 x, Int16 y);
  // Copies this gadget into target (a new one of the class when null) under
  // newParent, moving its id and anchor ids by idOffset.
  virtual CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target);

  // Focus mark (when focused), then draw, at the absolute rect.
  void render(UInt8 alpha);
  // Whether the absolute rect lies under a dirty cell; 1 without graphics.
  UInt8 isDirty();
  void invalidate();
  void setFocused(UInt8 focused, UInt8 scrollIntoView);
  void setAnchors(const VXFAnchor* h, const VXFAnchor* v);
  void getAnchors(VXFAnchor* h, VXFAnchor* v) const;
  void getRect(VXRect* out) const;
  void setRect(const VXRect& rect);
  UInt16 getLink(UInt16 dir) const { return dir < 4 ? m_links[dir] : UInt16(0xFFFF); }
  // The rect on the screen: the enclosing handler's content origin plus
  // (m_x, m_y); a handler that is its own root uses its own rect.
  void getAbsoluteRect(VXRect* out);
  // The handler whose content the coordinates refer to: the parent handler,
  // else the root handler (null for a root handler itself).
  CVXFGadgetHandler* enclosingHandler() const;

  CVXFApplication* m_app = nullptr;
  CVXFGadgetHandler* m_rootHandler = nullptr;
  CVXFGadgetHandler* m_parentHandler = nullptr;
  CVXFGraphics* m_graphics = nullptr;
  CVXFFontManager* m_fontManager = nullptr;
  CVXFResourceManager* m_resourceManager = nullptr;
  UInt16 m_id = 0xFFFF;
  UInt16 m_groupId = 0xFFFF;
  UInt8 m_focusable = 0;
  VXFAnchor m_hAnchor;
  VXFAnchor m_vAnchor;
  Int16 m_x = 0;
  Int16 m_y = 0;
  Int16 m_w = 0;
  Int16 m_h = 0;
  UInt32 m_alignment = 0;
  Int16 m_padding = 0;
  UInt16 m_focusColour = 0;
  UInt8 m_focusAlpha = 127;
  UInt8 m_focused = 0;
  UInt32 m_value = 0;
  char* m_pText = nullptr;
  UInt16 m_links[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 m_visible = 1;
  UInt8 m_enabled = 1;

 protected:
  // The common parameters every class copies in its init.
  void copyCommonParams(const VXFGadgetParams& params);
  // m_x, m_y from the anchor positions by the alignment.
  void placeByAlignment();
  // The base part of clone: kind, parent, services, id, text, anchor ids.
  void cloneBase(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) const;
  // Copies every base field into target (services and text excepted).
  void copyBaseFields(CVXFGadget* target) const;
  // A new[] copy of a string resource, null when it is missing or empty.
  char* loadString(UInt16 stringId) const;

 private:
  void resolveServices();
  Int16 anchorReference(const VXFAnchor& anchor, bool vertical) const;
};

// RGB565 widened to 8 bits per channel by repeating each channel's top bits.
VXRGBColour vxfExpandColour565(UInt16 colour);

// A new[] copy of a string resource: null when there is no resource
// manager, the string is missing or empty, or memory runs out.
char* vxfLoadGadgetString(CVXFResourceManager* resources, UInt16 stringId);

// colour565ToRGBA: out[0] 255 (alpha), then red, green and blue widened.
void colour565ToRGBA(UInt8* out, UInt16 colour);
