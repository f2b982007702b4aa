/*
 * Builds one JSON configuration in m_config from layers, later ones overriding earlier ones: the
 * base, an overlay file and the "live" part of network.json. In the background it fetches a fresh
 * document from the content service and keeps it in network.json under "new". init loads the
 * layers and starts the first request, and update must be called repeatedly to finish requests and
 * start later ones. A fetched document changes nothing in m_config until applyNew makes it "live"
 * and reloads.
 */
#include "KOR/vx_tessel_base.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_async_http_linux.h"
#include "KOR/vx_atomic_file.h"
#include "KOR/vx_device_queries.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_time.h"

namespace {

const UInt32 kBaseLayerType = vxFourCC("zTSL");
const UInt16 kBaseLayerId = 1;

int64_t now() { return vxGetClockTime().seconds; }

// Parses a JSON text with comments allowed; false when it does not parse.
// The library throws on nesting deeper than its limit, and a reply from the
// network must never end the program, so that counts as not parsing.
bool parseJson(const char* begin, const char* end, Json::Value& out) {
  Json::Reader reader;
  try {
    if (reader.parse(begin, end, out, true)) return true;
  } catch (const std::exception&) {
  }
  // A failed parse may leave part of a document behind, so callers get a null value instead.
  out = Json::Value();
  return false;
}

bool parseJson(const std::string& text, Json::Value& out) {
  return parseJson(text.data(), text.data() + text.size(), out);
}

// Member tests that are safe on any value (the library asserts on members of
// non-objects).
bool hasMember(const Json::Value& value, const char* name) { return value.isObject() && value.isMember(name); }

// A path in the application folder; false when the folder is unknown.
bool appFile(const std::string& name, std::string& path) {
  char folder[4096];
  if (vxGetCallingPath(folder, sizeof folder) != vxErrNone) return false;
  path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return true;
}

bool readText(const std::string& path, std::string& text) {
  std::vector<UInt8> bytes;
  if (!vxReadWholeFile(path.c_str(), bytes)) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

std::string compact(const Json::Value& value) {
  Json::FastWriter writer;
  return writer.write(value);
}

}  // namespace

VXTesselBase::~VXTesselBase() {
  delete m_request;
  m_request = nullptr;
}

// Lays source over destination member by member, recursing only where both sides are objects or
// the destination is null. Merging {"a":{"y":2}} into {"a":{"x":1}} gives {"a":{"x":1,"y":2}}.
// Arrays and plain values are replaced whole.
void VXTesselBase::merge(Json::Value& destination, const Json::Value& source) {
  if (!source.isObject()) return;
  if (!destination.isObject()) destination = Json::Value(Json::objectValue);
  // The library keeps members sorted by name, so this walks them in
  // ascending byte order.
  for (const std::string& name : source.getMemberNames()) {
    const Json::Value& from = source[name];
    if (destination.isMember(name)) {
      Json::Value& to = destination[name];
      if (to.isObject() || to.isNull()) {
        if (from.isObject()) {
          merge(to, from);
          continue;
        }
        // A null in the source does not wipe out an existing object; over a plain value or an
        // array it does take its place.
        if (from.isNull()) continue;
      }
    }
    destination[name] = from;
  }
}

VXStatus VXTesselBase::loadFile(const std::string& name) {
  std::string path;
  std::string text;
  // Failing here or in the parse leaves m_config as it was, since the merge comes last.
  if (!appFile(name + ".json", path) || !readText(path, text)) return vxErrNotFound;
  Json::Value layer;
  if (!parseJson(text, layer)) return vxErrFailed;
  merge(m_config, layer);
  return vxErrNone;
}

VXStatus VXTesselBase::readNetworkFile(std::string& text) {
  std::string path;
  if (!appFile("network.json", path)) return vxErrFailed;
  return readText(path, text) ? VXStatus(vxErrNone) : VXStatus(vxErrNotFound);
}

VXStatus VXTesselBase::writeNetworkFile(const std::string& text) {
  std::string path;
  if (!appFile("network.json", path)) return vxErrNotFound;
  return vxWriteFileAtomic(path.c_str(), text.data(), text.size()) == vxErrNone ? VXStatus(vxErrNone)
                                                                                  : VXStatus(vxErrNotFound);
}

VXStatus VXTesselBase::init() {
  m_nextCheck = 0;
  const VXStatus status = reload();
  if (status != vxErrNone) return status;
  // The result is ignored: the local layers are enough to run on, and update tries again later.
  startRequest();
  return vxErrNone;
}

VXStatus VXTesselBase::reload() {
  // Starting from nothing drops members that came from a layer which no longer has them.
  m_config = Json::Value();

  // Base layer: the resource, else base.json.
  bool haveBase = false;
  if (gVXResourceManager) {
    std::unique_ptr<VXResource> resource(gVXResourceManager->get(kBaseLayerType, kBaseLayerId, 0));
    const char* text = resource ? resource->text() : nullptr;
    if (text) {
      // The whole text: a base layer may be longer than a 16-bit length.
      Json::Value layer;
      if (parseJson(text, text + std::strlen(text), layer)) {
        merge(m_config, layer);
        haveBase = true;
      }
    }
  }
  // The base is the only required layer. Without it the configuration stays empty and the call
  // fails, whereas a missing overlay or network file is accepted.
  if (!haveBase && loadFile("base") != vxErrNone) return vxErrNotFound;

  loadFile("overlay");

  std::string text;
  if (readNetworkFile(text) != vxErrNone) {
    m_hasNew = 0;
    return vxErrNone;
  }
  Json::Value network;
  if (!parseJson(text, network)) {
    m_hasNew = 0;
    return vxErrNone;
  }
  // Only "live" is merged; a waiting "new" document is merely flagged through m_hasNew.
  if (hasMember(network, "live")) merge(m_config, network["live"]);
  if (hasMember(network, "new")) m_hasNew = 1;
  return vxErrNone;
}

VXStatus VXTesselBase::buildRequest(VXHttpRequest& request) {
  const VXAppConfig& config = gVXAppConfig;
  request.url = std::string(config.m_contentService ? config.m_contentService : "") + "/tessel/";

  const std::string platform = vxGetPlatformName();
  Int32 major = 0;
  Int32 minor = 0;
  vxGetOSVersion(&major, &minor);
  // Joins platform, system version and device model with slashes, as in "platform/5.10/model".
  const std::string model =
      platform + "/" + std::to_string(major) + "." + std::to_string(minor) + "/" + vxGetDeviceModelString();

  char uid[128];
  vxGetUniqueId(uid, sizeof uid);

  const time_t seconds = time_t(now());
  // The date parameter is the device's local time. tm counts years from 1900 and months from 0,
  // hence the two corrections below.
  struct tm local = {};
  localtime_r(&seconds, &local);
  char date[64];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);

  CVXAsyncHttp::addParameter(request, "pk", config.m_productKey, true);
  CVXAsyncHttp::addParameter(request, "plat", platform, true);
  CVXAsyncHttp::addParameter(request, "deviceModel", model, true);
  CVXAsyncHttp::addParameter(request, "uid", uid, true);
  CVXAsyncHttp::addParameter(request, "date", date, true);
  if (config.m_contentEncoded == 0) CVXAsyncHttp::addParameter(request, "noenc", "1", true);
  return vxErrNone;
}

VXStatus VXTesselBase::startRequest() {
  // Set before any check, so that a missing key, service or client also waits kRetrySeconds
  // instead of being tried on every update.
  m_nextCheck = now() + kRetrySeconds;
  // One request at a time: 2 tells the caller that one is already under way.
  if (m_request) return 2;
  const VXAppConfig& config = gVXAppConfig;
  if (config.m_productKey.empty() || !config.m_contentService || !config.m_contentService[0]) {
    return vxErrFailed;
  }
  CVXAsyncHttp* client = CVXAsyncHttpLinux::create();
  if (!client) return vxErrFailed;
  client->init();
  VXHttpRequest request;
  buildRequest(request);
  client->setRequest(request);
  client->start();
  // From here the object owns the client; update deletes it when the request ends, or the
  // destructor does.
  m_request = client;
  return vxErrNone;
}

VXStatus VXTesselBase::update() {
  if (m_request) {
    m_request->poll();
    if (m_request->m_busy) return vxErrNone;
    // Once the client is no longer busy, any state but idle counts as a failed request and brings
    // the shorter path: no body is read and the next try follows after kRetrySeconds.
    if (m_request->m_state != vxHttpIdle) {
      m_nextCheck = now() + kRetrySeconds;
    } else {
      const UInt32 size = m_request->m_body.size();
      // The extra zero byte ends the text and keeps the buffer non-empty even for an empty body.
      std::vector<char> text(size_t(size) + 1, 0);
      m_request->m_body.read(0, size, text.data());
      processResponse(text.data(), size);
      // The refresh interval applies whatever processResponse returned, so a reply that was
      // refused is not requested again at the retry pace.
      m_nextCheck = now() + kRefreshSeconds;
    }
    // Deleted only after the body has been copied out; the null pointer lets a later update start
    // the next request.
    delete m_request;
    m_request = nullptr;
    return vxErrNone;
  }
  if (now() >= m_nextCheck) startRequest();
  return vxErrNone;
}

VXStatus VXTesselBase::processResponse(const char* text, UInt32 length) {
  Json::Value current;
  std::string stored;
  if (readNetworkFile(stored) != vxErrNone) {
    m_hasNew = 0;
  } else if (!parseJson(stored, current) || !current.isObject()) {
    // A document that is not an object has no members to keep.
    current = Json::Value();
  }

  Json::Value reply;
  // An unreadable reply, or one with an "_error" member, is dropped before network.json is
  // touched, so the stored documents survive a bad answer.
  if (!text || !parseJson(text, text + length, reply) || hasMember(reply, "_error")) return vxErrFailed;
  // A reply equal to the live document brings nothing new and is not stored; 2 reports this.
  if (hasMember(current, "live") && current["live"] == reply) return 2;

  // Replaces any earlier "new" but leaves "live" alone. If current is still null, this assignment
  // turns it into an object.
  current["new"] = reply;
  writeNetworkFile(compact(current));
  m_hasNew = 1;
  return vxErrNone;
}

VXStatus VXTesselBase::applyNew() {
  std::string stored;
  const VXStatus status = readNetworkFile(stored);
  if (status != vxErrNone) {
    m_hasNew = 0;
    return status;
  }
  Json::Value current;
  if (parseJson(stored, current) && hasMember(current, "new")) {
    // Promotes the waiting document and removes the "new" copy, so the next reload does not flag
    // it again.
    current["live"] = current["new"];
    current.removeMember("new");
    writeNetworkFile(compact(current));
    m_hasNew = 0;
  }
  // Runs after the write because reload takes the live document from network.json, not from
  // current.
  reload();
  return vxErrNone;
}
