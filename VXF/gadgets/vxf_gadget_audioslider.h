// A volume control: a speaker icon that toggles between sound on and muted,
// then a track of a repeated tile and an end cap with a knob at the value's
// position (0 to 100). The gadget applies no volume itself: every change
// posts an audio slider event with the value and the on flag, and the form
// that hears it sets the volume.
#pragma once

#include "VXF/gadgets/vxf_gadget.h"

class CVXFGadgetAudioSliderbar : public CVXFGadget {
 public:
  CVXFGadgetAudioSliderbar();
  explicit CVXFGadgetAudioSliderbar(CVXFObject* parent);

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  VXFEventResult handleKey(UInt16 key, UInt8 navFlag) override;
  VXFEventResult handlePen(UInt32 action, Int16 x, Int16 y) override;
  void draw(const VXRect& rect, UInt8 alpha) override;
  void drawFocus(const VXRect& rect) override;
  void layout() override;
  // Clamped to 0..100 and committed; the sound is on above 0. Posts nothing.
  void setValue(UInt32 value) override;
  void setText(const char*) override {}
  CVXFGadget* getGadget() override { return this; }
  VXStatus streamValue(VXFStateStream* stream) override;
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;
  // The value the icon restores when it turns the sound back on.
  virtual void setUnmuteValue(UInt8 value) { m_unmuteValue = value; }
  virtual void reservedAudioSliderSlot() {}

  void postValue();

  UInt8 m_pressed = 0;
  UInt16 m_normalImages[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  UInt16 m_pressedImages[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  UInt16 m_focusedImages[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  UInt8 m_normalAlpha = 255;
  UInt8 m_pressedAlpha = 255;
  UInt8 m_focusedAlpha = 255;
  UInt16 m_trackLength = 0xFFFF;
  UInt16 m_knobImage = 0xFFFF;
  UInt8 m_step = 25;
  UInt32 m_committedValue = 0;
  UInt8 m_on = 1;
  UInt8 m_unmuteValue = 50;

 private:
  void setup();
  Int16 blobWidth(UInt16 id) const;
  Int16 blobHeight(UInt16 id) const;
};

// The creator of audio slider records (type 16).
UInt32 vxfCreateAudioSliderGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                                  UInt16 focusColour, UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfAudioSliderRecordLayout;
