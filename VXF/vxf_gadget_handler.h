// The container of a form's gadgets. For now it holds no gadgets at all: the
// gadget classes fill it in. Every operation a form calls is here, and every
// by-id operation answers as for an id that no gadget has.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_object.h"

class CVXFGadget;
struct VXFStateStream;

// The anchor of one axis: where a gadget (or the container) is placed.
struct VXFAnchor {
  Int16 position = 0;
  UInt8 anchored = 0;
  UInt16 anchorGadget = 0xFFFF;
  UInt8 mode = 0;
  Int16 offset = 0;
};

class CVXFGadgetHandler : public CVXFObject {
 public:
  explicit CVXFGadgetHandler(CVXFObject* parent);
  ~CVXFGadgetHandler() override;

  // The closest form above the handler, which receives its gadgets' events.
  void* listener() const { return m_listener; }

  void removeAllGadgets();
  // Looks up the services again (params null); copies no parameters.
  VXStatus init(const void* params);
  void setSize(UInt16 width, UInt16 height);
  // Bytes of the gadget records consumed.
  UInt32 createGadgets(UInt16 count, const UInt8* records, UInt32 recordBytes, UInt16 padding,
                       UInt16 focusColour, UInt8 focusAlpha);
  void setFocus(UInt16 id, UInt8 scrollIntoView);
  UInt16 getFocusedId() const { return 0xFFFF; }
  void getContentBounds(VXRect* out) const;
  void setAnchors(const VXFAnchor* h, const VXFAnchor* v);
  void layout();
  void update();
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag);
  VXFEventResult handlePen(UInt32 type, Int16 x, Int16 y);
  Int16 handleTextInput(const char* text);
  void render(UInt8 alpha);
  VXStatus streamValue(VXFStateStream* stream);

  UInt16 getTextEntryKeyboardState() const { return 0; }
  CVXFGadget* findFirstFocusable() const { return nullptr; }
  CVXFGadget* getGadget(UInt16 id) const;
  const char* getGadgetText(UInt16 id) const;
  UInt32 getGadgetValue(UInt16 id) const;
  void getGadgetRect(UInt16 id, VXRect* out) const;
  void setGadgetVisible(UInt16 id, UInt8 visible);
  void setGadgetText(UInt16 id, const char* text);
  void setGadgetValue(UInt16 id, UInt32 value);
  void replaceGadgetTextToken(UInt16 id, const char* token, const char* value);
  void setGadgetEnabled(UInt16 id, UInt8 enabled);
  VXStatus removeGadget(UInt16 id);
  UInt8 isGadgetVisible(UInt16 id) const;
  UInt16 getGadgetLink(UInt16 id, UInt16 direction) const;
  void selectInGroup(UInt16 groupId, UInt16 selectedId);

  // Set when a text entry gadget was added; the form then wants the
  // on-screen keyboard.
  UInt8 m_hasTextEntry = 0;
  VXFAnchor m_anchorH;
  VXFAnchor m_anchorV;
  UInt16 m_width = 0;
  UInt16 m_height = 0;

 private:
  void* m_listener = nullptr;
};
