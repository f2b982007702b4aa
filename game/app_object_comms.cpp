#include "game/app_object_comms.h"

#include "KOR/vx_async_http.h"
#include "game/app_application.h"
#include "game/app_user_form.h"

CAppObjectComms::CAppObjectComms(CVXFObject* parent) : CVXFObject(parent) {}

CAppObjectComms::~CAppObjectComms() { closeRequest(); }

void CAppObjectComms::attach() {
  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  m_app = dynamic_cast<CAppApplication*>(app);
  CVXFForm* form = static_cast<CVXFForm*>(findAncestor(vxfKindForm));
  m_userForm = dynamic_cast<CAppUserForm*>(form);
}

void CAppObjectComms::closeRequest() {
  if (!m_http) return;
  m_http->shutdown();
  delete m_http;
  m_http = nullptr;
}
