/*
 * Runs one online request as a small state machine that onUpdate advances by one state per call:
 * connecting, sending, polling, then either delivering the scores or showing a result. Failures
 * and timeouts all lead to kStateShowResult, which ends the request and lets the client report it.
 * The opener calls setRequest to choose the request, and a retry restarts the machine with that
 * request. The client belongs to the user form and is looked up again through comms() at each use,
 * since it can vanish between updates.
 */
#include "game/screens/app_downloading_form.h"

#include "KOR/vx_time.h"
#include "VXF/gadgets/vxf_gadget.h"
#include "VXF/gadgets/vxf_gadget_url.h"
#include "VXF/vxf_form_handler.h"
#include "game/app_application.h"
#include "game/app_object_comms.h"
#include "game/app_user_form.h"
#include "game/screens/app_leaderboard_form.h"
#include "game/screens/app_screen_parts.h"

namespace {

const char kSource[] = "app_form_downloading";
const Int32 kLineNoApplication = 22;
const Int32 kLineNoUserForm = 23;
const Int32 kLineNoLeaderboard = 246;

const UInt16 kFetchingString = 2762;
const UInt16 kSendingString = 2763;
const UInt16 kMessagePopup = 1560;
const UInt16 kMessageText = 20;
const UInt16 kMessageLink = 1561;
const Int16 kSpinPeriod = 10;
const int64_t kSecondsPerDay = 86400;

// Days since 1970 in UTC, from the wall clock itself: the hundredths of
// vxGetTicks wrap every 497 days, which would move the day at the wrong hour
// and start counting again from 0.
UInt32 todayDayNumber() {
  const int64_t seconds = vxGetClockTime().seconds;
  // A clock at or before 1970 gives day 0. Otherwise the division drops the part of the day: 86399
  // seconds is still day 0 and 86400 is day 1.
  return seconds > 0 ? UInt32(seconds / kSecondsPerDay) : 0;
}

}  // namespace

CAppDownloadingForm::~CAppDownloadingForm() {
  // The request ends with its screen however the screen went (done, the
  // back gesture, a popup's cancel or return to the title).
  if (CAppObjectComms* client = comms()) client->closeRequest();
}

VXStatus CAppDownloadingForm::load(UInt16 formId, UInt32 userData) {
  const VXStatus linked = appLinkScreen(this, kSource, kLineNoApplication, kLineNoUserForm, &m_app, &m_userForm);
  if (linked < 0) return linked;
  const VXStatus status = CVXFForm::load(formId, userData);
  if (status < 0) return status;
  m_startTime = vxGetTicks();
  // Without the client there is nothing to send; the first update closes
  // the screen.
  CAppObjectComms* client = comms();
  m_state = client && client->openConnection() ? kStateConnecting : kStateShowResult;
  return vxErrNone;
}

CAppObjectComms* CAppDownloadingForm::comms() const {
  // The user form may already have gone when the form stack is torn down;
  // it is only trusted while the form handler still holds it.
  CVXFFormHandler* handler = static_cast<CVXFFormHandler*>(findAncestor(vxfKindFormHandler));
  // The stored pointer is compared with the one the handler holds and is not followed until they
  // match, so a user form that has already been destroyed is never touched.
  if (!handler || !m_userForm || handler->findForm(CAppUserForm::kFormId) != m_userForm) return nullptr;
  return m_userForm->comms();
}

void CAppDownloadingForm::setRequest(UInt8 kind, UInt32 score, UInt32 level) {
  m_request = kind;
  // Score and level are kept just for the posting requests; a viewing request leaves the earlier
  // values alone.
  if (kind == appRequestPostStandard || kind == appRequestPostTimed) {
    m_score = score;
    m_level = level;
  }
  // This comparison relies on the order of the request values: the kinds above appRequestPostTimed
  // are the ones that fetch.
  setGadgetValue(kTextGadget, kind > appRequestPostTimed ? kFetchingString : kSendingString);
  setGadgetValue(kSpinnerGadget, m_spinImage);
}

// m_request is left as it stands. If a view of both tables had already moved on to the timed one,
// the retry asks for that table alone.
void CAppDownloadingForm::retryRequest() {
  m_spinImage = kFirstSpinImage;
  m_spinTimer = kSpinPeriod;
  // A retry gets the whole time limit again; an old limit would end it at
  // its first poll.
  m_startTime = vxGetTicks();
  CAppObjectComms* client = comms();
  m_state = client && client->openConnection() ? kStateConnecting : kStateShowResult;
}

bool CAppDownloadingForm::timeIsUp() const { return vxGetTicks() > m_startTime + kTimeLimit; }

Int16 CAppDownloadingForm::onUpdate() {
  CAppObjectComms* client = comms();
  switch (m_state) {
    case kStateConnecting:
      // Readiness is tested before the clock, so a connection that comes up just at the limit is
      // still used.
      if (client && client->m_ready)
        m_state = kStateSend;
      else if (timeIsUp())
        m_state = kStateShowResult;
      break;
    case kStateSend:
      sendRequest();
      break;
    case kStatePoll:
      pollRequest();
      break;
    case kStateShowResult:
      showResult();
      break;
    default:
      break;
  }
  turnSpinner();
  return vxfHandled;
}

void CAppDownloadingForm::sendRequest() {
  CAppObjectComms* client = comms();
  if (!client) {
    m_state = kStateShowResult;
    return;
  }
  // Starting from -1 sends an unknown request kind to the result screen instead of polling for an
  // answer that will not come.
  Int16 status = -1;
  switch (m_request) {
    case appRequestPostStandard:
    case appRequestPostTimed:
      status = client->postScore(m_request, Int32(m_score), Int32(m_level), m_userForm->m_highscoreName);
      break;
    case appRequestViewStandard:
    // A view of both tables begins with table 0; pollRequest then turns the request into the timed
    // one and sends again.
    case appRequestViewBoth:
      status = client->requestScores(0);
      break;
    case appRequestViewTimed:
      status = client->requestScores(1);
      break;
    default:
      break;
  }
  m_state = status == -1 ? kStateShowResult : kStatePoll;
}

void CAppDownloadingForm::pollRequest() {
  CAppObjectComms* client = comms();
  if (!client) {
    m_state = kStateShowResult;
    return;
  }
  switch (client->poll()) {
    case 1:
      // The limit is checked only while the answer is pending, so one that arrives late but
      // complete is accepted.
      if (timeIsUp()) m_state = kStateShowResult;
      return;
    case 2:
      m_state = kStateShowResult;
      return;
    default:
      break;
  }
  if (m_request == appRequestViewBoth) {
    // The timed table follows under the same time limit.
    m_request = appRequestViewTimed;
    m_state = kStateSend;
    return;
  }
  // Going idle first keeps a later update from sending or delivering again while the form waits to
  // be removed.
  m_state = kStateIdle;
  client->closeRequest();
  if (m_request == appRequestViewStandard || m_request == appRequestViewTimed) {
    deliverScores();
    showMessageOfTheDay();
  }
  closeSelf();
}

void CAppDownloadingForm::showResult() {
  // The result is shown once. When the client's showResult returns zero the screen stays open and
  // idle, with the spinner turning, until retryRequest restarts it or something else closes it.
  m_state = kStateIdle;
  CAppObjectComms* client = comms();
  if (!client) {
    closeSelf();
    return;
  }
  client->closeRequest();
  if (client->showResult()) closeSelf();
}

VXStatus CAppDownloadingForm::deliverScores() {
  CVXFFormHandler* handler = m_app->formHandler();
  CAppLeaderboardForm* board =
      handler ? dynamic_cast<CAppLeaderboardForm*>(handler->findForm(CAppLeaderboardForm::kFormId)) : nullptr;
  // A missing leaderboard is reported, but pollRequest does not look at the status, so the screen
  // still goes on to the message and closes.
  if (!board) return reportFailure(kSource, kLineNoLeaderboard, vxErrFailed);
  board->showOnlineScores();
  return vxErrNone;
}

void CAppDownloadingForm::showMessageOfTheDay() {
  CAppObjectComms* client = comms();
  const UInt32 today = todayDayNumber();
  // The day number serves as the mark for one message a day: equal to today means it has been
  // shown.
  if (!client || !client->m_hasMessage || m_userForm->m_shownMOTDMessage == today) return;
  CVXFFormHandler* handler = m_app->formHandler();
  if (!handler || m_app->openScreen(CAppApplication::kAlertClass, kMessagePopup, 0) < 0) return;
  CVXFForm* popup = handler->findForm(kMessagePopup);
  if (!popup) return;
  // The mark is set after the popup has been found, so a popup that failed to open is tried again
  // at the next fetch on the same day.
  m_userForm->m_shownMOTDMessage = today;
  // The popup has a plain text gadget and a link gadget, and one of them is removed depending on
  // whether the message has an address.
  if (!client->m_messageHref[0]) {
    popup->removeGadget(kMessageLink);
    popup->setGadgetText(kMessageText, client->m_messageText);
    return;
  }
  popup->removeGadget(kMessageText);
  if (CVXFGadgetURL* link = dynamic_cast<CVXFGadgetURL*>(popup->getGadget(kMessageLink))) {
    link->setDisplayText(client->m_messageText);
    link->setURL(client->m_messageHref);
    link->setNoWebText(client->m_messageHref);
    popup->setGadgetVisible(kMessageLink, 1);
  }
}

void CAppDownloadingForm::turnSpinner() {
  Int16 delta = appFrameDelta(m_app);
  // At least 1 is taken off per update, so the spinner turns even when the frame delta is 0. From
  // 10 with a delta of 1, the eleventh update reaches -1 and changes the image.
  if (delta < 1) delta = 1;
  m_spinTimer = Int16(m_spinTimer - delta);
  if (m_spinTimer >= 0) return;
  // After the last image it goes back to the first, and the timer restarts at a full period
  // without carrying over any overshoot.
  m_spinImage = m_spinImage >= kLastSpinImage ? UInt16(kFirstSpinImage) : UInt16(m_spinImage + 1);
  setGadgetValue(kSpinnerGadget, m_spinImage);
  m_spinTimer = kSpinPeriod;
}

void CAppDownloadingForm::closeSelf() {
  invalidate();
  m_closing = 1;
}
