#include "game/app_object_comms.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "KOR/vx_async_http.h"
#include "KOR/vx_async_http_linux.h"
#include "KOR/vx_data_node.h"
#include "KOR/vx_data_tree.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_settings.h"
#include "KOR/vx_text.h"
#include "VXF/vxf_form_handler.h"
#include "game/app_application.h"
#include "game/app_user_form.h"
#include "game/screens/app_alert_form.h"

namespace {

const UInt16 kUserFormId = 1190;
const UInt16 kServerAnswerPopup = 1600;
const UInt16 kConnectionPopup = 1601;
const UInt16 kRejectedString = 2769;
const UInt16 kNotGoodString = 2768;
const UInt16 kEmptyTableString = 2772;
const UInt16 kUnreadableString = 2770;
const UInt16 kConnectionString = 2767;
const UInt32 kVersionSize = 15;  // 14 characters
const UInt32 kSettingSize = 1024;
const UInt16 kSettingVersion = 0;
// Zero bytes behind a reply as the XML reader reads it (a UTF-8 sequence is
// at most four bytes long).
const size_t kParserSlack = 8;

// A text of the settings group, or def when the group or the key is absent.
std::string readSetting(const char* key, const char* def) {
  VXDataTree* tree = vxSettingsTree();
  std::unique_ptr<VXDataNode> root(tree ? tree->root() : nullptr);
  std::unique_ptr<VXDataNode> vxf(root ? root->openGroup("VXF", VXDataNode::kOpenExisting) : nullptr);
  std::unique_ptr<VXDataNode> group(vxf ? vxf->openGroup(CAppObjectComms::kSettingsGroup, VXDataNode::kOpenExisting)
                                        : nullptr);
  if (!group) return def;
  char value[kSettingSize] = {};
  group->exchangeText(key, value, def, kSettingVersion);
  return value;
}

// Copies text into a field of capacity bytes, cut before a whole character
// so a long UTF-8 name never ends in half a letter; always terminated.
void copyField(char* field, UInt32 capacity, const char* text) {
  if (!text) text = "";
  UInt32 n = UInt32(strnlen(text, capacity));
  if (n > capacity - 1) n = vxUtf8CharStart(text, capacity - 1);
  std::memcpy(field, text, n);
  field[n] = 0;
}
template <size_t N>
void copyField(char (&field)[N], const char* text) {
  copyField(field, UInt32(N), text);
}

long readNumber(const TiXmlElement* element, const char* name) {
  const char* text = element->Attribute(name);
  return text ? std::strtol(text, nullptr, 10) : 0;
}

// Element names are matched on the keyword's length, so "scores2" counts as
// "scores", as the server has always been read.
bool nameBegins(const TiXmlElement* element, const char* keyword) {
  const char* name = element->Value();
  return name && std::strncmp(name, keyword, std::strlen(keyword)) == 0;
}

std::string escaped(const std::string& value) { return CVXAsyncHttp::escapeURL(value); }

}  // namespace

const char CAppObjectComms::kSettingsGroup[] = "online";
const char CAppObjectComms::kServerKey[] = "m_serverURL";
const char CAppObjectComms::kProductKeyKey[] = "m_productKey";
const char CAppObjectComms::kDefaultProductKey[] = "quibbix";
const char CAppObjectComms::kServerEnvironment[] = "VX_HIGHSCORE_URL";

void appResetScoreList(AppScoreList* list) {
  if (!list) return;
  appFreeScoreList(list);
  AppScoreNode* sentinel = new (std::nothrow) AppScoreNode();
  list->head = sentinel;
  list->tail = sentinel;
  list->count = 0;
}

bool appAppendScoreRow(AppScoreList* list, const AppScoreRow& row) {
  if (!list) return false;
  if (!list->tail) appResetScoreList(list);
  AppScoreNode* sentinel = list->tail;
  AppScoreNode* node = sentinel ? new (std::nothrow) AppScoreNode() : nullptr;
  if (!node) return false;
  node->row = row;
  node->prev = sentinel->prev;
  node->next = sentinel;
  if (sentinel->prev) sentinel->prev->next = node;
  sentinel->prev = node;
  if (list->head == sentinel) list->head = node;
  ++list->count;
  return true;
}

void appFreeScoreList(AppScoreList* list) {
  if (!list) return;
  AppScoreNode* node = list->head;
  while (node) {
    AppScoreNode* next = node->next;
    delete node;
    node = next;
  }
  list->head = nullptr;
  list->tail = nullptr;
  list->count = 0;
}

CAppObjectComms::CAppObjectComms(CVXFObject* parent) : CVXFObject(parent) {}

CAppObjectComms::~CAppObjectComms() {
  closeRequest();
  appFreeScoreList(&m_rowsStandard);
  appFreeScoreList(&m_rowsTimed);
}

void CAppObjectComms::attach() {
  CVXFApplication* app = static_cast<CVXFApplication*>(findAncestor(vxfKindApplication));
  m_app = dynamic_cast<CAppApplication*>(app);
  CVXFForm* form = static_cast<CVXFForm*>(findAncestor(vxfKindForm));
  m_userForm = dynamic_cast<CAppUserForm*>(form);
}

CAppUserForm* CAppObjectComms::findUserForm() const {
  if (m_userForm) return m_userForm;
  CVXFFormHandler* handler = m_app ? m_app->formHandler() : nullptr;
  return handler ? dynamic_cast<CAppUserForm*>(handler->findForm(kUserFormId)) : nullptr;
}

std::string CAppObjectComms::serverAddress() {
  const char* override = std::getenv(kServerEnvironment);
  std::string address = override && override[0] ? override : readSetting(kServerKey, "");
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

Int32 CAppObjectComms::openConnection() {
  m_result = appCommsNone;
  // A client left from an earlier request never carries its state over.
  closeRequest();
  m_http = CVXAsyncHttpLinux::create();
  if (!m_http || m_http->init() < 0) {
    closeRequest();
    m_result = appCommsFailed;
    m_ready = 0;
    return 0;
  }
  m_ready = 1;
  return 1;
}

std::string CAppObjectComms::requestStart(const char* action, Int32 mode) const {
  CAppUserForm* user = findUserForm();
  std::string path = std::string("/remote?act=") + action;
  path += "&pkey=" + escaped(readSetting(kProductKeyKey, kDefaultProductKey));
  path += "&uid=" + escaped(user ? user->m_userId : "");
  path += "&mode=" + std::to_string(mode);
  return path;
}

std::string CAppObjectComms::requestEnd() {
  char version[kVersionSize] = {};
  vxGetAppVersion(version, sizeof version);
  return "&plat=" + escaped("webOS") + "&dev=" + escaped(vxGetDeviceModelString()) + "&ver=" + escaped(version);
}

std::string CAppObjectComms::buildPostPath(Int32 mode, Int32 score, Int32 level, const char* name) const {
  std::string path = requestStart("post", mode);
  path += "&sc=" + std::to_string(score);
  path += "&lev=" + std::to_string(UInt8(level));
  path += "&name=" + escaped(name ? name : "");
  return path + requestEnd();
}

std::string CAppObjectComms::buildViewPath(Int32 mode) const {
  std::string path = requestStart("view", mode);
  path += "&numscores=" + std::to_string(kTableRows);
  path += "&focus=1";
  return path + requestEnd();
}

Int16 CAppObjectComms::postScore(Int32 mode, Int32 score, Int32 level, const char* name) {
  m_requestKind = mode ? kPostTimed : kPostStandard;
  appResetScoreList(rows(mode));
  return sendRequest(buildPostPath(mode ? 1 : 0, score, level, name));
}

Int16 CAppObjectComms::requestScores(Int32 mode) {
  m_requestKind = mode ? kViewTimed : kViewStandard;
  appResetScoreList(rows(mode));
  return sendRequest(buildViewPath(mode ? 1 : 0));
}

Int16 CAppObjectComms::sendRequest(const std::string& path) {
  const std::string base = serverAddress();
  // Without an address there is nobody to ask: the player is told the
  // server cannot be reached.
  if (base.empty()) {
    m_result = appCommsFailed;
    return -1;
  }
  // Every request gets a fresh client, so nothing of the last transfer
  // (its handles, body or state) leaks into this one.
  if (!openConnection()) return -1;
  if (m_http->setURL((base + path).c_str()) < 0 || m_http->start() < 0) {
    m_result = appCommsFailed;
    return -1;
  }
  return 0;
}

UInt32 CAppObjectComms::poll() {
  if (!m_http) return 0;
  m_http->poll();
  if (m_http->m_busy) {
    m_busy = 1;
    return 1;
  }
  m_busy = 0;
  if (m_http->m_state != vxHttpIdle) {
    m_result = appCommsFailed;
    return 2;
  }
  // The client refuses bodies over its cap, so this copy stays small.
  const UInt32 size = m_http->m_body.size();
  std::unique_ptr<char[]> text(new (std::nothrow) char[size + 1]);
  if (!text) return m_result == appCommsSuccess ? 0 : 2;
  const UInt32 copied = m_http->m_body.read(0, size, text.get());
  text[copied] = 0;
  m_result = parseReply(text.get());
  return m_result == appCommsSuccess ? 0 : 2;
}

Int32 CAppObjectComms::parseReply(const char* reply) {
  if (!reply) reply = "";
  switch (m_requestKind) {
    case kPostStandard:
    case kPostTimed:
      return judgePostReply(reply);
    case kViewStandard:
    case kViewTimed:
      return readTableReply(reply);
    default:
      return appCommsSuccess;
  }
}

Int32 CAppObjectComms::judgePostReply(const char* reply) const {
  // The reply's first word is its code: a page that merely contains "OK"
  // somewhere, or "NSG OK", is not a success.
  while (*reply && std::isspace(static_cast<unsigned char>(*reply))) ++reply;
  size_t n = 0;
  while (std::isalpha(static_cast<unsigned char>(reply[n]))) ++n;
  const std::string word(reply, n);
  if (word == "OK") return appCommsSuccess;
  if (word == "CSF" || word == "WTF") return appCommsRejected;
  if (word == "NSG") return appCommsNotGood;
  return appCommsFailed;
}

Int32 CAppObjectComms::readTableReply(const char* reply) {
  // The XML reader steps over a whole UTF-8 sequence by its first byte, so
  // a reply that ends inside one makes it read up to three bytes past the
  // end of the text. It reads a copy followed by zero bytes of our own, so
  // such a step finds only zeros and the reading stops there.
  const size_t length = std::strlen(reply);
  std::unique_ptr<char[]> text(new (std::nothrow) char[length + kParserSlack]());
  if (!text) return appCommsUnreadable;
  std::memcpy(text.get(), reply, length);
  TiXmlDocument document;
  document.Parse(text.get(), nullptr, TIXML_ENCODING_UTF8);
  const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
  if (!root) return appCommsUnreadable;
  AppScoreList* list = rows(m_requestKind == kViewTimed ? 1 : 0);
  for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (nameBegins(child, "scores")) {
      if (!child->FirstChildElement()) return appCommsEmptyTable;
      for (const TiXmlElement* item = child->FirstChildElement(); item; item = item->NextSiblingElement()) {
        if (!nameBegins(item, "item")) continue;
        // The leaderboard has room for one table's worth of rows.
        if (list->count >= kTableRows) break;
        // Every item starts empty, so a missing attribute never shows the
        // row before it.
        AppScoreRow row = {};
        row.rank = Int16(readNumber(item, "rank"));
        row.score = UInt32(readNumber(item, "score"));
        row.level = Int16(readNumber(item, "level"));
        copyField(row.name, item->Attribute("name"));
        copyField(row.country, item->Attribute("country"));
        copyField(row.device, item->Attribute("device"));
        const char* highlight = item->Attribute("highlight");
        row.highlight = highlight && std::strncmp(highlight, "yes", 3) == 0 ? 1 : 0;
        appAppendScoreRow(list, row);
      }
    } else if (nameBegins(child, "message")) {
      const char* text = child->Attribute("text");
      const char* href = child->Attribute("href");
      if (text && href) {
        m_hasMessage = 1;
        copyField(m_messageText, text);
        copyField(m_messageHref, href);
      }
    }
  }
  return appCommsSuccess;
}

void CAppObjectComms::closeRequest() {
  if (!m_http) return;
  m_http->shutdown();
  delete m_http;
  m_http = nullptr;
}

UInt32 CAppObjectComms::showResult() {
  UInt16 popup = kConnectionPopup;
  UInt16 text = kConnectionString;
  UInt32 closes = 0;
  switch (m_result) {
    case appCommsRejected:
      popup = kServerAnswerPopup, text = kRejectedString, closes = 1;
      break;
    case appCommsNotGood:
      popup = kServerAnswerPopup, text = kNotGoodString, closes = 1;
      break;
    case appCommsEmptyTable:
      popup = kServerAnswerPopup, text = kEmptyTableString, closes = 1;
      break;
    case appCommsUnreadable:
      text = kUnreadableString;
      break;
    default:
      break;
  }
  CVXFFormHandler* handler = m_app ? m_app->formHandler() : nullptr;
  if (handler && m_app->openScreen(CAppApplication::kAlertClass, popup, 0) >= 0) {
    if (CAppAlertForm* alert = dynamic_cast<CAppAlertForm*>(handler->topForm())) alert->setText(text);
  }
  return closes;
}
