/*
 * Shows this device's score tables and replaces the prompt to go online with tables fetched from
 * the server. The mode steers it: local offers the fetch, fetching ignores the buttons, online
 * turns the first button into the way out. Each activation tries startFetch, whose checks keep it
 * from running twice or during a post. The online pane's labels are numbered in sequence from
 * 1501, and building, clearing and highlighting all depend on that numbering. The last number used
 * is kept in m_lastRowId.
 */
#include "game/screens/app_leaderboard_form.h"

#include <new>

#include "VXF/gadgets/vxf_gadget.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_resource_manager.h"
#include "VXF/vxf_system.h"
#include "game/app_application.h"
#include "game/app_layout_table.h"
#include "game/app_user_form.h"
#include "game/app_object_comms.h"
#include "game/screens/app_downloading_form.h"
#include "game/screens/app_screen_parts.h"

namespace {

const char kSource[] = "app_form_leaderboard";
const Int32 kLineNoApplication = 20;
const Int32 kLineNoUserForm = 21;

// The first button has two jobs: it starts the fetch in local mode and closes the screen in online
// mode.
enum : UInt16 {
  kFetchOrDone = 1,
  kCentreButton = 1401,
  kDecline = 1403,
  kOnlinePane = 1500,
  kLocalPane = 1700,
  kFirstOnlineId = 1501,
  kFirstLocalId = 1701,
};
const UInt16 kStandardHeaderString = 2006;
const UInt16 kTimedHeaderString = 2007;
const UInt16 kOnlineHeadingString = 2761;
const UInt16 kFetchingString = 2762;
const UInt16 kDoneString = 1012;
const UInt16 kEmptyTableString = 2772;
// The labels above the two pairs of tables: this device's and the online ones.
const UInt16 kOnlinePairLabel = 42;
const UInt32 kDoneTextSize = 10;
const UInt16 kCommandClose = 1015;
const UInt16 kScoreEntryFormId = 1020;
const UInt16 kTransferFormId = 1550;
const UInt16 kHeaderFont = 0;
const UInt16 kRowFont = 809;

Int16 layout(UInt16 entry) { return vxfLayoutValue(appLayoutTable(), entry); }

}  // namespace

const char CAppLeaderboardForm::kClassName[] = "frmlboard";

CAppLeaderboardForm::CAppLeaderboardForm() { setName(kClassName); }

CAppLeaderboardForm::~CAppLeaderboardForm() = default;

VXStatus CAppLeaderboardForm::load(UInt16 formId, UInt32 userData) {
  const VXStatus linked = appLinkScreen(this, kSource, kLineNoApplication, kLineNoUserForm, &m_app, &m_userForm);
  if (linked < 0) return linked;
  m_backgroundPos = 0;
  m_highscores = m_app->highscores();
  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;
  m_lastRowId = 0;
  m_fadingOut = 0;
  // startFetch works in this mode alone, so a freshly loaded screen is ready for its first
  // activation.
  m_mode = kModeLocal;
  m_alpha = 0;
  return vxErrNone;
}

CVXFGadgetHandler* CAppLeaderboardForm::onlinePane() { return appNestedHandler(this, kOnlinePane); }

bool CAppLeaderboardForm::isOpen(UInt16 formId) const {
  CVXFFormHandler* handler = m_app ? m_app->formHandler() : nullptr;
  CVXFForm* form = handler ? handler->findForm(formId) : nullptr;
  // A form on its way out counts as not open, so a finished transfer does not hold up the next
  // one.
  return form && !form->m_closing;
}

Int16 CAppLeaderboardForm::onFormEvent(const VXFFormEvent* event) {
  if (!event) return vxfHandled;
  if (event->type == vxfFormLoaded) {
    // The local tables are in place before the first activation starts a fetch, so there is
    // something to see whatever the fetch brings.
    placeButtons();
    showLocalScores();
    setGadgetVisible(kOnlinePairLabel, 0);
  } else if (event->type == vxfFormActivated) {
    // The online tables come from the transfer (rows arrived) or from the
    // connection popup's cancel; an activation only starts a fetch.
    startFetch();
  }
  return vxfHandled;
}

void CAppLeaderboardForm::placeButtons() {
  const Int16 centre = Int16(layout(appLayoutScreenWidth) / 2);
  CVXFGadget* fetch = getGadget(kFetchOrDone);
  appPlaceBottomButton(this, kFetchOrDone, fetch ? fetch->m_alignment : 0, centre);
  appPlaceBottomButton(this, kCentreButton, 1, centre);
  appPlaceBottomButton(this, kDecline, 2, layout(appLayoutScreenWidth));
}

void CAppLeaderboardForm::showLocalScores() {
  appAddLocalScoreTables(appNestedHandler(this, kLocalPane), m_highscores, kFirstLocalId, true);
}

Int16 CAppLeaderboardForm::onControl(const VXFGadgetEvent* event) {
  if (!event || event->kind != vxfGadgetButton) return vxfNotHandled;
  // Fetching matches neither branch, so a press during a transfer has no effect.
  if (m_mode == kModeOnline) {
    if (event->id == kFetchOrDone) startClosing();
  } else if (m_mode == kModeLocal) {
    if (event->id == kFetchOrDone) {
      // Asking for the online tables also agrees to posting scores, and declining takes that back.
      m_userForm->m_postScoresOnline = 1;
      startFetch();
    } else if (event->id == kDecline) {
      m_userForm->m_postScoresOnline = 0;
      closeNow();
    }
  }
  return vxfNotHandled;
}

Int16 CAppLeaderboardForm::onCommand(const VXFCommandEvent* event) {
  if (event && event->type == vxfCommandChosen && event->commandId == kCommandClose) return startClosing();
  return vxfNotHandled;
}

Int16 CAppLeaderboardForm::onBack() {
  closeNow();
  return 0;
}

// Closes by way of a fade: the flag set here is handed to appUpdateFade by onUpdate on every
// frame. closeNow goes without the fade.
Int16 CAppLeaderboardForm::startClosing() {
  appStartClosingToTitle(m_app->formHandler(), &m_fadingOut);
  return vxfHandled;
}

void CAppLeaderboardForm::closeNow() { appCloseToTitle(this); }

Int16 CAppLeaderboardForm::onUpdate() {
  const Int16 delta = appFrameDelta(m_app);
  appUpdateFade(this, m_fadingOut, delta);
  appScrollSky(m_app, m_graphics, &m_backgroundPos, delta);
  return vxfHandled;
}

Int16 CAppLeaderboardForm::drawBackground() {
  appDrawSky(m_app, m_graphics, m_backgroundPos);
  return vxfHandled;
}

Int16 CAppLeaderboardForm::drawForeground() {
  if (m_mode == kModeOnline) drawHighlightedRows();
  // The header comes after the highlighted rows, so a row scrolled up beneath it does not show
  // through.
  appDrawSolidHeader(this);
  return vxfHandled;
}

// --- The online tables: fetched through the transfer screen, built from the
// comms client's lists.

void CAppLeaderboardForm::startFetch() {
  // The score entry screen is still on its way out while it opens this
  // screen for a post; the tables are fetched once the post is done.
  CVXFFormHandler* handler = m_app->formHandler();
  // The score entry form blocks a fetch even while it is closing, unlike the transfer form, which
  // isOpen ignores by then. The mode check stops a second fetch when the screen is activated again
  // after a transfer.
  if ((handler && handler->findForm(kScoreEntryFormId)) || isOpen(kTransferFormId) || m_mode != kModeLocal) return;
  // The fetching labels use the same first ids as the tables, so old rows have to go before they
  // are added.
  clearOnlineRows();
  showFetching();
  // The mode changes on success alone. A failed openTransfer has already shown the online tables
  // and set the online mode, which must not be overwritten.
  if (openTransfer(appRequestViewBoth, 0, 0)) m_mode = kModeFetching;
}

void CAppLeaderboardForm::showFetching() {
  setGadgetVisible(kFetchOrDone, 0);
  setGadgetVisible(kDecline, 0);
  // The fetching heading names the online tables already.
  setGadgetVisible(kOnlinePairLabel, 0);
  CVXFGadgetHandler* pane = onlinePane();
  appAddTextLabel(pane, kFirstOnlineId, layout(appLayoutFetchTextX), layout(appLayoutFetchTitleY),
                  kOnlineHeadingString, kHeaderFont, 1);
  appAddTextLabel(pane, kFirstOnlineId + 1, layout(appLayoutFetchTextX), layout(appLayoutFetchTextY), kFetchingString,
                  kRowFont, 1);
  // Two labels were added, 1501 and 1502; recording the second lets clearOnlineRows remove both.
  m_lastRowId = kFirstOnlineId + 1;
}

// Opens the transfer screen and then gives it its request. If it cannot be created or opened, the
// online tables are built at once from whatever lists the comms client holds, so the screen does
// not stay in the fetching state.
bool CAppLeaderboardForm::openTransfer(UInt8 kind, UInt32 score, UInt32 level) {
  CVXFFormHandler* handler = m_app->formHandler();
  CAppDownloadingForm* transfer = new (std::nothrow) CAppDownloadingForm();
  if (!handler || !transfer) {
    delete transfer;
    showOnlineScores();
    return false;
  }
  if (handler->openForm(CAppDownloadingForm::kFormId, transfer, 0) < 0) {
    showOnlineScores();
    return false;
  }
  transfer->setRequest(kind, score, level);
  return true;
}

void CAppLeaderboardForm::postScore(Int32 gameType, UInt32 score, UInt8 level) {
  // Any game type but 0 is posted as a timed score, so callers must pass just the two types that
  // can be posted.
  openTransfer(gameType ? appRequestPostTimed : appRequestPostStandard, score, level);
}

void CAppLeaderboardForm::clearOnlineRows() {
  CVXFGadgetHandler* pane = onlinePane();
  if (!pane) return;
  // A last id of 0 means that nothing was added, and then there is no range to remove.
  if (m_lastRowId >= kFirstOnlineId) appRemoveGadgets(pane, kFirstOnlineId, m_lastRowId);
  m_lastRowId = 0;
  pane->layout();
}

void CAppLeaderboardForm::showOnlineScores() {
  // Clearing comes first, because the fetching labels hold the ids 1501 and 1502 that the tables
  // are about to use.
  clearOnlineRows();
  buildOnlineRows();
  m_mode = kModeOnline;
}

// Adds a header and three labels per row, and returns the last id used. Under header 1501 two rows
// take 1502 to 1504 and 1505 to 1507, and 1507 is returned. An empty list returns the header's own
// id.
UInt16 CAppLeaderboardForm::addOnlineTable(CVXFGadgetHandler* pane, UInt16 headerId, UInt16 headerString,
                                           Int16 headerX, Int16 headerY, const UInt16 columns[3],
                                           AppScoreList* list) {
  appAddTextLabel(pane, headerId, headerX, headerY, headerString, kHeaderFont, 0);
  if (!list->tail) appResetScoreList(list);
  UInt16 id = headerId;
  UInt16 anchor = headerId;
  const AppScoreNode* node = list->head;
  // Stops at the end of the chain or at the count, whichever comes first. drawHighlightedRows
  // walks the list by the same rule, which keeps its ids in line with these.
  for (UInt32 i = 0; node && i < list->count; ++i, node = node->next) {
    char rank[16];
    char score[16];
    strPrintF(rank, sizeof rank, "%d. ", int(node->row.rank));
    strPrintF(score, sizeof score, "%u", unsigned(node->row.score));
    appAddRowLabel(pane, UInt16(id + 1), layout(columns[0]), anchor, rank, 0);
    appAddRowLabel(pane, UInt16(id + 2), layout(columns[1]), anchor, node->row.name, 0);
    appAddRowLabel(pane, UInt16(id + 3), layout(columns[2]), anchor, score, 2);
    id = UInt16(id + 3);
    // The next row hangs below this row's score label; the first one hangs below the header.
    anchor = id;
  }
  return id;
}

void CAppLeaderboardForm::buildOnlineRows() {
  CVXFGadgetHandler* pane = onlinePane();
  CAppObjectComms* comms = m_userForm->comms();
  const UInt16 standardColumns[3] = {appLayoutScoreRankX, appLayoutScoreNameX, appLayoutScoreValueX};
  const UInt16 timedColumns[3] = {appLayoutScoreTimedRankX, appLayoutScoreTimedNameX, appLayoutScoreTimedValueX};
  UInt16 last = addOnlineTable(pane, kFirstOnlineId, kStandardHeaderString, layout(appLayoutScoreRankX),
                               layout(appLayoutScoreHeaderY), standardColumns, comms->rows(0));
  // Follows directly on the last standard row: after two rows ending at 1507 the timed header is
  // 1508.
  const UInt16 timedHeader = UInt16(last + 1);
  last = addOnlineTable(pane, timedHeader, kTimedHeaderString, layout(appLayoutScoreTimedRankX),
                        layout(appLayoutScoreTimedHeaderY), timedColumns, comms->rows(1));
  // The words of a table without rows, below its header and within its
  // columns, take ids after the rows, so the rows and headers keep the ids
  // the highlighting counts on.
  if (comms->rows(0)->count == 0) {
    // With both tables empty the headers are 1501 and 1502, and the two notes get 1503 and 1504.
    last = UInt16(last + 1);
    appAddRowWords(pane, last, layout(appLayoutScoreRankX), kFirstOnlineId, kEmptyTableString,
                   Int16(layout(appLayoutScoreValueX) - layout(appLayoutScoreRankX)));
  }
  if (comms->rows(1)->count == 0) {
    last = UInt16(last + 1);
    appAddRowWords(pane, last, layout(appLayoutScoreTimedRankX), timedHeader, kEmptyTableString,
                   Int16(layout(appLayoutScoreTimedValueX) - layout(appLayoutScoreTimedRankX)));
  }
  // Includes the notes for empty tables, so that they are cleared along with the rows.
  m_lastRowId = last;
  if (pane) pane->layout();
  setGadgetVisible(kOnlinePairLabel, 1);

  // The button that started the fetch moves to the middle and gets a new text; from here on it
  // closes the screen.
  appPlaceBottomButton(this, kFetchOrDone, 1, Int16(layout(appLayoutScreenWidth) / 2));
  setGadgetVisible(kFetchOrDone, 1);
  char done[kDoneTextSize] = {};
  if (m_resourceManager) m_resourceManager->copyString(kDoneString, done, sizeof done);
  setGadgetText(kFetchOrDone, done);
  setGadgetVisible(kDecline, 0);
}

namespace {

// One gadget of the pane drawn again at full strength, clipped as the pane
// clips its own.
void drawSolid(CVXFGadgetHandler* pane, UInt16 id) {
  CVXFGadget* gadget = pane->getGadget(id);
  if (!gadget || !gadget->m_visible || !pane->m_graphics) return;
  // The clip pushed here must come off again below, or it would also cut whatever is drawn next.
  // The graphics test above comes before the push so that the two stay paired.
  pane->pushContentClip();
  gadget->render(255);
  pane->m_graphics->popClipRect();
}

}  // namespace

// Finds the labels by recomputing their ids from the lists, so the lists must still hold the rows
// that buildOnlineRows saw.
void CAppLeaderboardForm::drawHighlightedRows() {
  CVXFGadgetHandler* pane = onlinePane();
  if (!pane) return;
  CAppObjectComms* comms = m_userForm->comms();
  // The player's own rows and the two headers are drawn again at full
  // strength so they stand out of the faded table.
  UInt16 header = kFirstOnlineId;
  for (Int32 mode = 0; mode < 2; ++mode) {
    const AppScoreList* list = comms->rows(mode);
    const AppScoreNode* node = list->head;
    UInt32 i = 0;
    for (; node && i < list->count; ++i, node = node->next) {
      // A skipped row still counts in i, since its three ids are taken as well.
      if (!node->row.highlight) continue;
      // For the second row under header 1501, i is 1 and the ids are 1505 to 1507.
      for (UInt16 k = 1; k <= 3; ++k) drawSolid(pane, UInt16(header + 3 * i + k));
    }
    drawSolid(pane, header);
    // Here i is the number of rows walked, so two rows after 1501 lead to 1508, the timed header.
    header = UInt16(header + 3 * i + 1);
  }
}
