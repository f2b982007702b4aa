// The game's one popup class. What a popup says and which buttons it has come
// from the form resource it is opened with; the code reacts to the id of the
// button pressed, the same id doing the same thing in every popup. Two
// popups add behaviour of their own: the pause popup (1409) never offers the
// quit button and closes on the back gesture, and the online question
// (1650) stores the answer whatever is pressed.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;
class CAppUserForm;
class CVXFFormHandler;

class CAppAlertForm : public CVXFForm {
 public:
  enum : UInt16 {
    kPausePopup = 1409,
    kOnlineQuestionPopup = 1650,
    kTextGadget = 20,
  };

  CAppAlertForm() = default;
  ~CAppAlertForm() override = default;

  Int16 onControl(const VXFGadgetEvent* event) override;
  Int16 onKey(const VXFKeyEvent* event) override;
  Int16 onFormEvent(const VXFFormEvent* event) override;
  Int16 onBack() override;

  // The popup's text: gadget 20 shows the string stringId.
  void setText(UInt16 stringId);

 private:
  void answerOnlineQuestion(UInt16 gadgetId);
  Int16 onButton(UInt16 id);
  void close();
  // Every screen above the user form goes and a new title opens.
  void leaveToTitle();
  void restoreParkedGame();
  void takeNewSeed();
  CAppApplication* application() const;
  CAppUserForm* userForm() const;
  CVXFFormHandler* formHandler() const;
};
