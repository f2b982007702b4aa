/*
 * Fills two nested gadget handlers, a grid of trophy buttons and a pane beside it, by removing
 * gadgets over a range of ids and adding new ones. Taps reach onPen, which matches them against
 * the grid and puts a trophy's details in the pane; buttons and commands go through setPage, which
 * swaps the details for the score tables and back. m_page, m_selected and m_lastRowId tie these
 * paths together: what the pane holds, which button glows, and how far the next removal must
 * reach. Old rows must go before new ones are added, because both pages number their gadgets from
 * the same id. Closing only starts a fade, which onUpdate then carries on frame by frame.
 */
#include "game/screens/app_trophy_room_form.h"

#include <cstdio>
#include <new>

#include "KOR/vx_graphics_pipe_opengles.h"
#include "VXF/gadgets/vxf_gadget_button.h"
#include "VXF/gadgets/vxf_gadget_graphic.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_label.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_resource_manager.h"
#include "game/app_application.h"
#include "game/app_layout_table.h"
#include "game/app_user_form.h"
#include "game/screens/app_screen_parts.h"

namespace {

const char kSource[] = "app_form_trophyroom";
const Int32 kLineNoApplication = 19;
const Int32 kLineNoUserForm = 20;

// The score tables also number their rows from kDetailPicture, so details and tables can't be in
// the pane together. A new detail gadget needs an id up to kDetailLast, or removeDetails will
// leave it behind.
enum : UInt16 {
  kClose = 1,
  kShowTrophy = 1401,
  kSwitchPanes = 1403,
  kPane = 1500,
  kGrid = 1700,
  kDetailPicture = 1501,
  kDetailName = 1502,
  kDetailText = 1503,
  kDetailProgress = 1504,
  kDetailLast = 1506,
};
const UInt16 kTrophySet = 15;
const UInt16 kFirstPicture = 993;
// Sits just past the trophies' own pictures: the last index, 29, gives 993 + 29 = 1022.
const UInt16 kLockedPicture = 1023;
const UInt16 kFirstNameString = 2272;
const UInt16 kSwitchPanesString = 2371;
// The switch button's caption while the trophies show, as its resource has it.
const UInt16 kShowTablesString = 3545;
const UInt32 kSwitchTextSize = 40;
const UInt16 kDetailFont = 809;
const UInt16 kCommandClose = 1015;
const UInt16 kCommandToggle = 1016;
const UInt32 kGridColumns = 7;
const Int32 kFullRows = 3;
const UInt16 kGlowAlpha = 50;

Int16 layout(UInt16 entry) { return vxfLayoutValue(appLayoutTable(), entry); }

}  // namespace

// The constructor gives the form this name and openOnTables asks for the screen by it, so the two
// must stay the same.
const char CAppTrophyRoomForm::kClassName[] = "frmtrophy";

CAppTrophyRoomForm::CAppTrophyRoomForm() { setName(kClassName); }

CAppTrophyRoomForm::~CAppTrophyRoomForm() = default;

// Index 29 and the four listed ones get no button, which leaves 30 - 5 = 25, the value of
// kShownTrophies. The grid's three rows of seven and a last row of four depend on that number.
bool CAppTrophyRoomForm::isShown(UInt32 index) {
  return index < kTrophies - 1 && index != 17 && index != 19 && index != 23 && index != 26;
}

// An index out of range, or a missing user form, counts as not earned, so pictureOf then falls
// back to the lock.
bool CAppTrophyRoomForm::isAwarded(UInt32 index) const {
  return m_userForm && index < kTrophies && m_userForm->m_trophies[index] != 0;
}

UInt16 CAppTrophyRoomForm::pictureOf(UInt32 index) const {
  return isAwarded(index) ? UInt16(kFirstPicture + index) : kLockedPicture;
}

CVXFGadgetHandler* CAppTrophyRoomForm::pane() { return appNestedHandler(this, kPane); }

// A failed link or base load returns before the grid is built. The room starts on the trophy page
// with nothing selected; openOnTables changes the page afterwards.
VXStatus CAppTrophyRoomForm::load(UInt16 formId, UInt32 userData) {
  const VXStatus linked = appLinkScreen(this, kSource, kLineNoApplication, kLineNoUserForm, &m_app, &m_userForm);
  if (linked < 0) return linked;
  m_backgroundPos = 0;
  m_highscores = m_app->highscores();
  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;
  m_page = kPageTrophy;
  // The pictures must be loaded before the grid measures its buttons.
  if (m_graphics) m_graphics->loadBlobSet(kTrophySet, 0, 0);
  buildTrophyGrid();
  m_selected = kNoSelection;
  m_fadingOut = 0;
  m_alpha = 0;
  return vxErrNone;
}

Int16 CAppTrophyRoomForm::onFormEvent(const VXFFormEvent* event) {
  if (!event) return vxfHandled;
  if (event->type == vxfFormLoaded) {
    appPlaceBottomButton(this, kClose, 1, Int16(layout(appLayoutScreenWidth) / 2));
  } else if (event->type == vxfFormRemoved) {
    // Pairs with the loadBlobSet in load.
    if (m_graphics) m_graphics->releaseBlobSet(kTrophySet);
  }
  return vxfHandled;
}

void CAppTrophyRoomForm::addTrophyButton(UInt16 id, Int16 x, Int16 y, UInt16 blobId) {
  CVXFGadgetHandler* grid = appNestedHandler(this, kGrid);
  if (!grid) return;
  VXFGadgetParams params = vxfMakeGadgetParams(0, 0, 0);
  params.id = id;
  params.type = vxfGadgetButton;
  params.hAnchor.position = x;
  params.vAnchor.position = Int16(y + layout(appLayoutTrophyButtonTop));
  params.alignment = 0;
  VXFButtonFields& button = params.typeFields.button;
  button.text = nullptr;
  for (UInt32 i = 0; i < 3; ++i) {
    // One picture serves the normal, pressed and focused looks. It goes in the first of the three
    // image slots, and the other two get 0xFFFF.
    const UInt16 image = i == 0 ? blobId : UInt16(0xFFFF);
    button.normalImages[i] = image;
    button.pressedImages[i] = image;
    button.focusedImages[i] = image;
  }
  button.normalAlpha = 255;
  button.pressedAlpha = 255;
  button.focusedAlpha = 255;
  button.fontId = 0xFFFF;
  button.minWidth = 0xFFFF;
  button.minHeight = 0xFFFF;
  grid->addGadget(&params, new (std::nothrow) CVXFGadgetButton());
}

// Lays the shown trophies out left to right, and runs again whenever setPage returns to the
// trophies. Button ids come from the trophy index and not from the place in the grid, so an id
// still names the same trophy when the order changes.
void CAppTrophyRoomForm::buildTrophyGrid() {
  CVXFGadgetHandler* grid = appNestedHandler(this, kGrid);
  if (!grid) return;
  const Int16 top = layout(appLayoutViewportGrowTop);
  const Int16 bottom = layout(appLayoutViewportGrowBottom);
  if (CVXFGadgetHandler* p = pane()) p->growViewport(top, bottom, 0, 0);
  grid->growViewport(top, bottom, 0, 0);
  // A rebuild shows the grid afresh rather than over the old buttons.
  appRemoveGadgets(grid, kFirstButton, UInt16(kFirstButton + kTrophies - 1));

  const Int16 cellW = Int16((m_graphics ? m_graphics->getBlobWidth(kLockedPicture) : 0) + layout(appLayoutTrophyCellGapX));
  const Int16 cellH =
      Int16((m_graphics ? m_graphics->getBlobHeight(kLockedPicture) : 0) + layout(appLayoutTrophyCellGapY));
  // The grid's full rows are centred across the screen; the short last row
  // keeps its indent from them.
  const Int16 rowWidth = Int16(kGridColumns * cellW - layout(appLayoutTrophyCellGapX));
  // The gap after the last column is not part of the row's width. With cells of 44 including a gap
  // of 4, a row is 7 * 44 - 4 = 304 wide and starts at 8 on a screen of 320.
  const Int16 fullRowX = Int16((layout(appLayoutScreenWidth) - rowWidth) / 2);
  const Int16 lastRowX = Int16(fullRowX + layout(appLayoutTrophyGridLastX) - layout(appLayoutTrophyGridX));
  Int16 x = fullRowX;
  Int16 y = 0;
  Int32 rowsToGo = kFullRows;
  UInt32 inRow = 0;
  // The first pass places the earned trophies and the second the locked ones, each in index order.
  // Position and row counters carry over, so the locked ones continue in the row where the earned
  // ones stopped.
  for (int pass = 0; pass < 2; ++pass) {
    const bool awarded = pass == 0;
    for (UInt32 i = 0; i < kTrophies; ++i) {
      if (!isShown(i) || isAwarded(i) != awarded) continue;
      addTrophyButton(UInt16(kFirstButton + i), x, y, pictureOf(i));
      x = Int16(x + cellW);
      if (++inRow == kGridColumns) {
        inRow = 0;
        y = Int16(y + cellH);
        --rowsToGo;
        // After the 21st button rowsToGo reaches 0, and the remaining four start at the last row's
        // indent.
        x = rowsToGo > 0 ? fullRowX : lastRowX;
      }
    }
  }
  grid->layout();
}

void CAppTrophyRoomForm::removeDetails() { appRemoveGadgets(pane(), kDetailPicture, kDetailLast); }

void CAppTrophyRoomForm::removePaneRows() {
  CVXFGadgetHandler* p = pane();
  if (!p) return;
  // Tables can run past the detail ids, so the larger end is used: a last row of 1530 clears 1501
  // to 1530, while 0 clears 1501 to 1506.
  appRemoveGadgets(p, kDetailPicture, m_lastRowId > kDetailLast ? m_lastRowId : UInt16(kDetailLast));
  m_lastRowId = 0;
  p->layout();
}

// Replaces the pane's details. It clears only the detail ids, so a caller coming from the tables
// must have switched the page first.
void CAppTrophyRoomForm::showTrophy(UInt32 index) {
  CVXFGadgetHandler* p = pane();
  if (!p) return;
  removeDetails();

  VXFGadgetParams picture = vxfMakeGadgetParams(0, 0, 0);
  picture.id = kDetailPicture;
  picture.type = vxfGadgetGraphic;
  picture.hAnchor.position = 0;
  picture.vAnchor.position = layout(appLayoutTrophyButtonTop);
  picture.typeFields.graphic.imageId = pictureOf(index);
  picture.typeFields.graphic.alpha = 255;
  picture.typeFields.graphic.width = 0xFFFF;
  picture.typeFields.graphic.height = 0xFFFF;
  p->addGadget(&picture, new (std::nothrow) CVXFGadgetGraphic());

  // Each trophy has two strings in a row, name then description: index 3 uses 2278 and 2279.
  const UInt16 nameString = UInt16(kFirstNameString + 2 * index);
  for (UInt16 id : {UInt16(kDetailName), UInt16(kDetailText)}) {
    VXFGadgetParams label = vxfMakeGadgetParams(0, 0, 0);
    label.id = id;
    label.type = vxfGadgetLabel;
    // Both labels take their horizontal place from the picture. Vertically the name hangs on the
    // picture and the description on the name, so the name has to be added first.
    label.hAnchor.anchored = 1;
    label.hAnchor.anchorId = kDetailPicture;
    label.hAnchor.mode = 2;
    label.hAnchor.offset = layout(appLayoutTrophyDetailGap);
    label.vAnchor.anchored = 1;
    label.vAnchor.anchorId = id == kDetailName ? UInt16(kDetailPicture) : UInt16(kDetailName);
    label.vAnchor.mode = id == kDetailName ? 3 : 4;
    label.vAnchor.offset = 8;
    label.typeFields.label.text = nullptr;
    label.typeFields.label.width = 0xFFFF;
    label.typeFields.label.height = 0xFFFF;
    label.typeFields.label.fontId = kDetailFont;
    // The text is set through the gadget's id, so this can only follow a successful add.
    if (p->addGadget(&label, new (std::nothrow) CVXFGadgetLabel()) >= 0)
      p->setGadgetValue(id, id == kDetailName ? nameString : UInt16(nameString + 1));
  }

  // Collection trophies start at index 15, which reads m_bonuses[0]. The count is capped, so 130
  // shows as "100/100".
  if (index >= kFirstCollection) {
    const UInt32 count = m_userForm->m_bonuses[index - kFirstCollection];
    char text[24];
    std::snprintf(text, sizeof text, "%u/100", unsigned(count < kProgressLimit ? count : kProgressLimit));
    VXFGadgetParams label = vxfMakeGadgetParams(0, 0, 0);
    label.id = kDetailProgress;
    label.type = vxfGadgetLabel;
    label.hAnchor.position =
        Int16(layout(appLayoutTrophyCountRight) - 2 * (m_graphics ? m_graphics->getBlobWidth(kDetailFont) : 0));
    label.vAnchor.anchored = 1;
    label.vAnchor.anchorId = kDetailText;
    label.vAnchor.mode = 4;
    label.vAnchor.offset = layout(appLayoutScoreRowGap);
    label.alignment = 2;
    label.typeFields.label.text = text;
    label.typeFields.label.width = UInt16(layout(appLayoutTrophyCountRight));
    label.typeFields.label.height = 0xFFFF;
    label.typeFields.label.fontId = kDetailFont;
    p->addGadget(&label, new (std::nothrow) CVXFGadgetLabel());
  }
  p->layout();
}

Int16 CAppTrophyRoomForm::onPen(const VXFPenEvent* event) {
  if (!event) return vxfNotHandled;
  CVXFGadgetHandler* grid = appNestedHandler(this, kGrid);
  UInt16 hit = kNoSelection;
  // Stops at the first button hit, and keeps its id instead of a pointer because setPage below may
  // replace the buttons.
  for (UInt32 i = 0; grid && i < kTrophies && hit == kNoSelection; ++i) {
    if (!isShown(i)) continue;
    CVXFGadget* button = grid->getGadget(UInt16(kFirstButton + i));
    if (button && button->hitTest(event->x, event->y)) hit = UInt16(kFirstButton + i);
  }
  if (hit == kNoSelection) {
    // The tables stay; only a trophy's details leave the pane.
    if (m_page == kPageTrophy) {
      m_selected = kNoSelection;
      removeDetails();
    }
    return vxfNotHandled;
  }
  // The details are already in the pane, so nothing is rebuilt.
  if (hit == m_selected) return vxfHandled;
  // Must come before showTrophy: switching the page clears the pane and would take the new details
  // with it.
  if (m_page != kPageTrophy) setPage(kPageTrophy);
  showTrophy(hit - kFirstButton);
  m_selected = hit;
  if (m_graphics) m_graphics->markAllDirty();
  return vxfHandled;
}

// load always starts on the trophies, so the page is changed once the form is open. If the form
// can't be found under its id, the status of the opening is still returned.
VXStatus CAppTrophyRoomForm::openOnTables(CAppApplication* app) {
  if (!app) return vxErrNoContext;
  const VXStatus status = app->openScreen(kClassName, kFormId, 0);
  if (status < 0) return status;
  CVXFFormHandler* handler = app->formHandler();
  if (auto* room = dynamic_cast<CAppTrophyRoomForm*>(handler ? handler->findForm(kFormId) : nullptr))
    room->setPage(kPageTables);
  return status;
}

// Rebuilds the page even when it is already the current one. Going to the trophies leaves
// m_selected alone, since onPen sets it afterwards; going to the tables clears it, so no button
// glows beside them.
void CAppTrophyRoomForm::setPage(UInt8 page) {
  m_page = page;
  CVXFGadgetHandler* p = pane();
  if (page == kPageTrophy) {
    removePaneRows();
    buildTrophyGrid();
    showSwitchCaption(kShowTablesString, 1);
    return;
  }
  if (p) p->setScrolling(0, 0, 1, 20, 1);
  m_selected = kNoSelection;
  removePaneRows();
  showLocalScores();
}

void CAppTrophyRoomForm::togglePage() { setPage(m_page == kPageTrophy ? kPageTables : kPageTrophy); }

// A caller that adds rows past kDetailLast must store the last id in m_lastRowId, as
// showLocalScores does, or the next removal will miss them.
void CAppTrophyRoomForm::clearPane() {
  CVXFGadgetHandler* p = pane();
  if (p) p->setScrolling(0, 0, 1, 20, 1);
  m_page = kPageTables;
  m_selected = kNoSelection;
  removePaneRows();
}

void CAppTrophyRoomForm::showLocalScores() {
  CVXFGadgetHandler* p = pane();
  if (!p) return;
  m_lastRowId = appAddLocalScoreTables(p, m_highscores, kDetailPicture, false);
  showSwitchCaption(kSwitchPanesString, 0);
}

void CAppTrophyRoomForm::showSwitchCaption(UInt16 stringId, UInt8 showTrophyButton) {
  // Zeroed, so without a resource manager the caption becomes empty text.
  char text[kSwitchTextSize] = {};
  if (m_resourceManager) m_resourceManager->copyString(stringId, text, sizeof text);
  setGadgetText(kSwitchPanes, text);
  // While the tables show, the switch button leads back to the trophies, so
  // the trophies button beside it would only say the same again.
  setGadgetVisible(kShowTrophy, showTrophyButton);
}

Int16 CAppTrophyRoomForm::onControl(const VXFGadgetEvent* event) {
  if (!event || event->kind != vxfGadgetButton) return vxfNotHandled;
  switch (event->id) {
    case kShowTrophy:
      // The pane is rebuilt without details, so no trophy stays selected
      // (a tap clears it on its own; a key press does not).
      m_selected = kNoSelection;
      setPage(kPageTrophy);
      return vxfNotHandled;
    case kSwitchPanes:
      togglePage();
      return vxfNotHandled;
    case kClose:
      return startClosing();
    default:
      return vxfNotHandled;
  }
}

Int16 CAppTrophyRoomForm::onCommand(const VXFCommandEvent* event) {
  if (!event || event->type != vxfCommandChosen) return vxfNotHandled;
  if (event->commandId == kCommandClose) return startClosing();
  if (event->commandId == kCommandToggle) {
    // Needs no reset of m_selected: leaving the trophies clears it in setPage, and it is still
    // clear on the way back.
    togglePage();
    return vxfHandled;
  }
  return vxfNotHandled;
}

Int16 CAppTrophyRoomForm::onBack() {
  startClosing();
  return vxfHandled;
}

// The close button, the close command and the back gesture all end here. The helper receives the
// address of m_fadingOut, and onUpdate passes that flag to the fade on each update.
Int16 CAppTrophyRoomForm::startClosing() {
  appStartClosingToTitle(m_app ? m_app->formHandler() : nullptr, &m_fadingOut);
  return vxfHandled;
}

Int16 CAppTrophyRoomForm::onUpdate() {
  appUpdateFade(this, m_fadingOut, appFrameDelta(m_app));
  return vxfHandled;
}

Int16 CAppTrophyRoomForm::drawBackground() {
  if (m_graphics) m_graphics->drawImageDirty(UInt16(0));
  return vxfHandled;
}

Int16 CAppTrophyRoomForm::drawForeground() {
  appDrawSolidHeader(this);
  if (m_selected == kNoSelection || !m_graphics) return vxfHandled;
  CVXFGadgetHandler* grid = appNestedHandler(this, kGrid);
  // Looked up by id on each draw, because a rebuilt grid has new button objects.
  CVXFGadgetButton* button = grid ? dynamic_cast<CVXFGadgetButton*>(grid->getGadget(m_selected)) : nullptr;
  if (!button) return vxfHandled;
  VXPoint origin;
  button->getPaddedOrigin(&origin);
  // Adding the same picture over itself at a low alpha brightens the selected button without a
  // separate glow image.
  m_graphics->drawBlob(pictureOf(m_selected - kFirstButton), origin.x, origin.y, vxDrawAdditive, kGlowAlpha);
  return vxfHandled;
}
