// The main menu (form 1000, short name "frmtitle"): a white flash, the logo,
// panel and character sliding in, a strip of stepping stones fading in, then
// the eight menu buttons appearing one by one over a slowly scrolling sky.
// A button starts a game, opens a web page, or fades the menu out and opens
// another screen; the screens it opens call resumeMenu when they close.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;
class CAppUserForm;
class CVXFFormHandler;

class CAppTitleForm : public CVXFForm {
 public:
  enum : UInt16 { kFormId = 1000, kNoTarget = 0xFFFF };
  enum : UInt32 {
    kStateFlash = 0,
    kStateSlideIn = 1,
    kStateStripIn = 2,
    kStateButtons = 3,
    kStateIdle = 4,
    kStateFadeOut = 5,
    kStateSlideOut = 6,
  };
  enum : UInt32 { kButtonCount = 8, kStripCount = 6 };

  CAppTitleForm();
  ~CAppTitleForm() override;

  // The form, the title music, and every picture at its start: -50 without
  // the application or the user form.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  // The title ignores the application's activation.
  Int16 setActive(UInt8 flag) override;
  Int16 onControl(const VXFGadgetEvent* event) override;
  Int16 onKey(const VXFKeyEvent* event) override;
  // A pen down on a button's place clicks, shown or not; the buttons still
  // get the pen.
  Int16 onPen(const VXFPenEvent* event) override;
  Int16 onFormEvent(const VXFFormEvent* event) override;
  Int16 onCommand(const VXFCommandEvent* event) override;
  Int16 onUpdate() override;
  Int16 drawBackground() override;
  Int16 drawForeground() override;
  // The back gesture never leaves the title.
  Int16 onBack() override;

  // Hides the menu and fades out toward the screen target (form id); the
  // leaderboard only while scores are posted online.
  void startTransition(UInt16 target);
  // Brings the menu back without the flash: the logo and the character
  // slide in again and the buttons reappear.
  void resumeMenu();

  // Marks every form above the user form closing and opens a new title on
  // top: the new title, or null when it could not open.
  static CAppTitleForm* openFresh(CVXFFormHandler* handler);
  // The web page of the "more games" button for the host, or an empty text
  // when the host is empty or holds anything but letters, digits, dots,
  // hyphens and a port: false then.
  static bool makeWebLink(const char* host, char* url, UInt32 size);

  CAppApplication* m_app = nullptr;
  CAppUserForm* m_userForm = nullptr;
  UInt32 m_state = kStateFlash;
  Int32 m_buttonTimer = 0;
  Int16 m_flashAlpha = 255;
  Int16 m_logoY = 0;
  Int16 m_panelY = 0;
  Int16 m_figureY = 0;
  Int16 m_stripAlpha[kStripCount] = {};
  UInt8 m_nextButton = 0;
  // In the order they appear.
  UInt16 m_buttonIds[kButtonCount] = {1404, 1401, 1001, 1005, 1002, 1003, 1004, 1402};
  Int32 m_blinkTimer = 300;
  UInt16 m_blinkBlob = 975;
  Int32 m_lookTimer = 350;
  UInt16 m_lookBlob = 952;
  // The sky's offset in the application's fine horizontal units.
  Int32 m_backgroundPos = 0;
  UInt16 m_target = kNoTarget;

 private:
  void hideButtons();
  void showNextButton();
  void placeTrophiesButton();
  void slideIn(Int16 d);
  void fadeInStrip(Int16 d);
  void fadeOutStrip(Int16 d);
  void slideOut(Int16 d);
  void scrollBackground(Int16 d);
  void animateFigure(Int16 d);
  void openTarget();
  // The opened screen's sky starts where the title's is.
  void handSkyTo(UInt16 formId);
  // The game of the user's game type: the parked one, else a new game
  // screen under a fade; false when neither came up.
  bool openGame();
  void openWebLink();
  void drawStrip();
  void drawBottomPictures();
  bool isDirtyAt(UInt16 blobId, Int16 x, Int16 y) const;
  Int16 blobWidth(UInt16 blobId) const;
  Int16 blobHeight(UInt16 blobId) const;
  Int16 screenWidth() const;
  Int16 screenHeight() const;
  void keepFast();
};
