// A label that counts time: it moves its current time toward a target by
// the frame time, shows the whole seconds in place of a token in its
// template, and tells the form once when the target is reached. It counts
// down to 0 unless its flags ask it to count up.
#pragma once

#include "VXF/gadgets/vxf_gadget_label.h"

class CVXFMetrics;

// Timer flags.
enum : UInt8 { vxfTimerCountUp = 0x01 };

class CVXFGadgetTimer : public CVXFGadgetLabel {
 public:
  CVXFGadgetTimer();
  explicit CVXFGadgetTimer(CVXFObject* parent);
  // Frees the template and the token.
  ~CVXFGadgetTimer() override;

  VXStatus serialise(VXDataNode* node) override;
  VXStatus streamState(VXFStateStream* stream) override;
  VXStatus init(const VXFGadgetParams* params) override;
  void update() override;
  // Hundredths: a non-zero value starts a count, 0 stops it.
  void setValue(UInt32 hundredths) override;
  // The template; the shown text follows at the next update.
  void setText(const char* text) override;
  CVXFGadget* getGadget() override { return this; }
  VXStatus streamValue(VXFStateStream* stream) override;
  CVXFGadget* clone(CVXFObject* newParent, UInt16 idOffset, CVXFGadget* target) override;
  virtual void replaceTemplateToken(const char* token, const char* value);

  void setToken(const char* token);

  CVXFMetrics* m_metrics = nullptr;
  UInt8 m_running = 0;
  UInt8 m_flags = 0;
  Int32 m_currentTime = 0;
  Int32 m_targetTime = 0;
  char* m_templateBuffer = nullptr;
  char* m_tokenBuffer = nullptr;

 private:
  void setup();
  // m_pText from the template with the whole seconds in place of the token,
  // then the handler lays its gadgets out again.
  void rebuildText();
  VXStatus streamTimerFields(VXFStateStream* stream);
};

// The creator of timer records (type 10).
UInt32 vxfCreateTimerGadget(CVXFGadgetHandler* handler, VXByteReader& record, UInt16 padding,
                            UInt16 focusColour, UInt8 focusAlpha);

// The fields of the record after its header, for the resource compiler.
struct VXFRecordLayout;
extern const VXFRecordLayout vxfTimerRecordLayout;
