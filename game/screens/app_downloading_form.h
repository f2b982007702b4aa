// The small screen shown while one online high-score request runs (form
// 1550): a text saying whether a score is sent or tables are fetched, and a
// turning spinner. It drives the user form's comms client: it gets a
// connection, sends the request, polls it once per frame, gives up after two
// minutes, hands fetched rows to the leaderboard, shows the server's message
// of the day at most once a day, and otherwise shows the result popup. It
// has no name, so it is never saved with the form stack.
#pragma once

#include "KOR/vx_types.h"
#include "VXF/vxf_form.h"

class CAppApplication;
class CAppObjectComms;
class CAppUserForm;

enum AppCommsRequest : UInt8 {
  appRequestPostStandard = 0,
  appRequestPostTimed = 1,
  appRequestViewStandard = 2,
  appRequestViewTimed = 3,
  appRequestViewBoth = 4,  // the standard table, then the timed one
};

class CAppDownloadingForm : public CVXFForm {
 public:
  enum : UInt16 { kFormId = 1550, kTextGadget = 20, kSpinnerGadget = 21 };
  enum : UInt16 { kFirstSpinImage = 186, kLastSpinImage = 193 };
  enum : UInt32 {
    kStateIdle = 0,  // finished, or waiting for the player under a popup
    kStateConnecting = 1,
    kStateSend = 2,
    kStatePoll = 3,
    kStateShowResult = 99,
  };
  // Hundredths a request may take from the screen's opening or a retry.
  enum : UInt32 { kTimeLimit = 12000 };

  CAppDownloadingForm() = default;
  // The request still running is ended with the screen.
  ~CAppDownloadingForm() override;

  // -50 without the application or the user form.
  VXStatus load(UInt16 formId, UInt32 userData) override;
  // The state step, then the spinner.
  Int16 onUpdate() override;

  // Called by the opener right after opening: what to do, and for a post
  // the score and level sent.
  void setRequest(UInt8 kind, UInt32 score, UInt32 level);
  // The retry of the connection-problem popup: a new connection and a new
  // time limit.
  void retryRequest();

  UInt8 m_request = appRequestViewBoth;
  UInt32 m_state = kStateIdle;
  UInt32 m_startTime = 0;
  CAppApplication* m_app = nullptr;
  CAppUserForm* m_userForm = nullptr;
  UInt16 m_spinImage = kFirstSpinImage;
  Int16 m_spinTimer = 10;
  UInt32 m_score = 0;
  UInt32 m_level = 0;

 private:
  CAppObjectComms* comms() const;
  bool timeIsUp() const;
  void sendRequest();
  void pollRequest();
  void showResult();
  // The leaderboard's online tables from the client's lists: 0, or -1 when
  // no leaderboard is open.
  VXStatus deliverScores();
  void showMessageOfTheDay();
  void turnSpinner();
  void closeSelf();
};
