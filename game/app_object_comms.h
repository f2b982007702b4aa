// The client of the online high-score server. One lives inside the user
// form, which is its parent; it finds the application and that form when
// the form loads. It holds at most one HTTP request at a time.
#pragma once

#include "VXF/vxf_object.h"

class CAppApplication;
class CAppUserForm;
class CVXAsyncHttp;

class CAppObjectComms : public CVXFObject {
 public:
  enum : UInt32 { kMessageSize = 300 };

  explicit CAppObjectComms(CVXFObject* parent);
  // Ends a request that is still running.
  ~CAppObjectComms() override;

  // The closest application and form above it; the form is null when it is
  // not a user form.
  void attach();
  // Shuts the HTTP client of the current request down and deletes it.
  void closeRequest();

  CAppApplication* application() const { return m_app; }
  CAppUserForm* userForm() const { return m_userForm; }

  CAppApplication* m_app = nullptr;
  CAppUserForm* m_userForm = nullptr;
  UInt8 m_ready = 0;
  UInt8 m_busy = 0;
  CVXAsyncHttp* m_http = nullptr;
  Int32 m_result = 0;
  Int32 m_requestKind = 0;
  UInt8 m_hasMessage = 0;
  char m_messageText[kMessageSize] = {};
  char m_messageHref[kMessageSize] = {};
};
