// The base of the screens a game is played on (the main game and the bonus
// mini game). Both stop the same way: the pause button, the pause command,
// the back key and coming back to an active screen all open the pause popup,
// and every other command goes on to the application's menu handling.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;
class CVXFFormHandler;

class CAppPausingForm : public CVXFForm {
 public:
  enum : UInt16 { kPauseGadget = 5 };

  // Coming back to an active game opens the pause popup.
  Int16 setActive(UInt8 flag) override;
  Int16 onControl(const VXFGadgetEvent* event) override;
  Int16 onCommand(const VXFCommandEvent* event) override;
  Int16 onBack() override;

  void openPause();
  // Closes a pause popup that is open, wherever it lies on the stack.
  static void closePause(CVXFFormHandler* handler);

 protected:
  // Linked by the screen's load; without it the pause popup stays shut.
  CAppApplication* m_app = nullptr;
};
