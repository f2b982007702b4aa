// The client of the online high-score server. One lives inside the user
// form, which is its parent; it finds the application and that form when
// the form loads. It holds at most one HTTP request at a time: it posts a
// finished game's score or fetches the online table of a game type, polls
// the transfer once per frame (nothing blocks), reads the reply, keeps the
// received rows for the leaderboard and shows the popup that reports a
// failed request.
#pragma once

#include <string>

#include "VXF/vxf_object.h"

class CAppApplication;
class CAppUserForm;
class CVXAsyncHttp;

// One row of an online table; texts are always terminated.
struct AppScoreRow {
  Int16 rank;
  char name[22];
  UInt32 score;
  Int16 level;
  char country[10];
  char device[64];
  UInt8 highlight;
};

struct AppScoreNode {
  AppScoreRow row;
  AppScoreNode* prev;
  AppScoreNode* next;
};

// The rows in arrival order. A list in use ends with a cleared sentinel
// node; readers walk count nodes from the head.
struct AppScoreList {
  UInt32 count = 0;
  AppScoreNode* head = nullptr;
  AppScoreNode* tail = nullptr;
};

// Deletes every node, then gives the list its cleared sentinel (count 0).
// A list the sentinel cannot be made for stays without nodes.
void appResetScoreList(AppScoreList* list);
// Inserts a copy of row before the sentinel (given first when missing);
// false when memory ran out.
bool appAppendScoreRow(AppScoreList* list, const AppScoreRow& row);
// Deletes every node, sentinel included.
void appFreeScoreList(AppScoreList* list);

enum AppCommsResult : Int32 {
  appCommsNone = 0,
  appCommsSuccess = 1,
  appCommsRejected = 2,     // the server refused the score ("CSF", "WTF")
  appCommsNotGood = 3,      // the score did not make the table ("NSG")
  appCommsFailed = 4,       // any other reply, an HTTP failure, no client
  appCommsUnreadable = 5,   // the table reply is not a readable document
  appCommsEmptyTable = 6,   // the table reply has an empty "scores" element
};

class CAppObjectComms : public CVXFObject {
 public:
  enum : UInt32 {
    kMessageSize = 300,
    // Rows asked for and kept per table: the leaderboard shows this many.
    kTableRows = 5,
  };
  enum : Int32 { kPostStandard = 0, kPostTimed = 1, kViewStandard = 2, kViewTimed = 3 };
  // The server's address in the settings file: group "VXF"/"online".
  static const char kSettingsGroup[];
  static const char kServerKey[];
  static const char kProductKeyKey[];
  static const char kDefaultProductKey[];
  // Overrides the stored address (tests point it at their own server).
  static const char kServerEnvironment[];

  explicit CAppObjectComms(CVXFObject* parent);
  // Ends a request that is still running and frees both lists.
  ~CAppObjectComms() override;

  // The closest application and form above it; the form is null when it is
  // not a user form.
  void attach();

  // Gets an HTTP client ready: 1, or 0 (result 4) when none can be made.
  Int32 openConnection();
  // Sends the score of a game of that mode (0 standard, 1 timed): 0 when the
  // request started, -1 when it did not (the result says why).
  Int16 postScore(Int32 mode, Int32 score, Int32 level, const char* name);
  // Asks for the online table of that mode; as postScore.
  Int16 requestScores(Int32 mode);
  // 0 done with success, 1 still running, 2 failed; 0 without a request.
  UInt32 poll();
  // Reads a reply of the current request kind into the result.
  Int32 parseReply(const char* reply);
  // Shuts the HTTP client of the current request down and deletes it.
  void closeRequest();
  // Opens the popup for the last result: 1 when the calling screen should
  // close itself, 0 when it stays for a retry.
  UInt32 showResult();

  // The request path with every value escaped, in the server's field order.
  std::string buildPostPath(Int32 mode, Int32 score, Int32 level, const char* name) const;
  std::string buildViewPath(Int32 mode) const;
  // The server's base address without a trailing "/"; empty when none is set.
  static std::string serverAddress();

  CAppApplication* application() const { return m_app; }
  CAppUserForm* userForm() const { return m_userForm; }
  AppScoreList* rows(Int32 mode) { return mode ? &m_rowsTimed : &m_rowsStandard; }

  CAppApplication* m_app = nullptr;
  CAppUserForm* m_userForm = nullptr;
  UInt8 m_ready = 0;
  UInt8 m_busy = 0;
  CVXAsyncHttp* m_http = nullptr;
  Int32 m_result = appCommsNone;
  Int32 m_requestKind = kPostStandard;
  UInt8 m_hasMessage = 0;
  char m_messageText[kMessageSize] = {};
  char m_messageHref[kMessageSize] = {};
  AppScoreList m_rowsStandard;
  AppScoreList m_rowsTimed;

 private:
  // Starts a GET of the server's address followed by path: 0 or -1.
  Int16 sendRequest(const std::string& path);
  CAppUserForm* findUserForm() const;
  // The fields every request starts with (action, product key, user id and
  // mode) and ends with (platform, device and version).
  std::string requestStart(const char* action, Int32 mode) const;
  static std::string requestEnd();
  Int32 judgePostReply(const char* reply) const;
  Int32 readTableReply(const char* reply);
};
