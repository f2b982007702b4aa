// The trophy room (form 1400, short name "frmtrophy"): the current user's
// trophies as a grid of picture buttons, earned ones first, beside a pane
// that shows the trophy last tapped (its picture, name, description and,
// for the collection trophies, the count out of 100) or the two local
// high-score tables. It fades out to the title, or opens a new title when
// it was reached from a game.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;
class CAppUserForm;
class CVXFGadgetHandler;
class CVXFHighscores;

class CAppTrophyRoomForm : public CVXFForm {
 public:
  enum : UInt16 { kFormId = 1400, kNoSelection = 0xFFFF, kFirstButton = 1900 };
  enum : UInt8 { kPageTables = 0, kPageTrophy = 1 };
  enum : UInt32 { kTrophies = 30, kShownTrophies = 25, kFirstCollection = 15, kProgressLimit = 100 };
  static const char kClassName[];

  CAppTrophyRoomForm();
  ~CAppTrophyRoomForm() override;

  // Opens the room over the top form on its first page, the local score
  // tables, as a finished game leads to it; negative when it did not open.
  static VXStatus openOnTables(CAppApplication* app);

  // -50 without the application or the user form; builds the grid.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  Int16 onFormEvent(const VXFFormEvent* event) override;
  Int16 onControl(const VXFGadgetEvent* event) override;
  Int16 onCommand(const VXFCommandEvent* event) override;
  Int16 onBack() override;
  // A tap on a trophy shows it in the pane; a tap elsewhere empties it.
  Int16 onPen(const VXFPenEvent* event) override;
  Int16 onUpdate() override;
  Int16 drawBackground() override;
  Int16 drawForeground() override;

  // Whether the grid shows a button for trophy index.
  static bool isShown(UInt32 index);
  // The picture of trophy index: its own once earned, else the lock.
  UInt16 pictureOf(UInt32 index) const;
  bool isAwarded(UInt32 index) const;

  void setPage(UInt8 page);
  void togglePage();
  // Empties the pane for the tables, which the caller then shows.
  void clearPane();
  void showLocalScores();
  // The switch button's caption (a string id) and whether the trophies
  // button shows beside it.
  void showSwitchCaption(UInt16 stringId, UInt8 showTrophyButton);
  Int16 startClosing();

  CAppApplication* m_app = nullptr;
  CAppUserForm* m_userForm = nullptr;
  CVXFHighscores* m_highscores = nullptr;
  UInt8 m_page = kPageTrophy;
  UInt16 m_lastRowId = 0;
  Int32 m_backgroundPos = 0;
  UInt16 m_selected = kNoSelection;
  // The fade-out has started; the form closes when it ends.
  UInt8 m_fadingOut = 0;

 private:
  void buildTrophyGrid();
  void addTrophyButton(UInt16 id, Int16 x, Int16 y, UInt16 blobId);
  void showTrophy(UInt32 index);
  void removeDetails();
  void removePaneRows();
  CVXFGadgetHandler* pane();
};
