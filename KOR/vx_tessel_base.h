// The remote configuration: one JSON document merged from layers that can
// change without rebuilding the program. The base layer is the resource
// "zTSL" 1 (or "base.json" when that is missing), "overlay.json" adds to it,
// and the "live" member of "network.json" adds to that, all in the
// application folder. Now and then the content server is asked for a newer
// document, which is stored as the "new" member of "network.json"; nothing
// promotes it to "live" in this program. No request is made while the
// product key or the content-service address is empty.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

#include "KOR/vx_types.h"

class CVXAsyncHttp;
struct VXHttpRequest;

class VXTesselBase {
 public:
  // Seconds until the next request after an attempt, and after a download.
  static constexpr int64_t kRetrySeconds = 600;
  static constexpr int64_t kRefreshSeconds = 43200;

  // An empty configuration; the owner calls init next.
  VXTesselBase() = default;
  // Deletes a request still in flight.
  virtual ~VXTesselBase();
  VXTesselBase(const VXTesselBase&) = delete;
  VXTesselBase& operator=(const VXTesselBase&) = delete;

  // Merges "<folder>/<name>.json" (comments allowed) into m_config: 0, -5
  // when it cannot be read, -1 when it does not parse.
  virtual VXStatus loadFile(const std::string& name);
  // The content request: "<content service>/tessel/" with the parameters
  // date, deviceModel, noenc (only when contents are not encoded), pk, plat
  // and uid, each escaped; 0.
  virtual VXStatus buildRequest(VXHttpRequest& request);
  // "network.json" whole into text: 0, or -5 when it cannot be read.
  virtual VXStatus readNetworkFile(std::string& text);
  // Replaces "network.json" with text (never leaving a torn file): 0, or -5.
  virtual VXStatus writeNetworkFile(const std::string& text);

  // Builds the configuration from the layers and attempts the first
  // request; the reload's failure, else 0.
  VXStatus init();
  // Rebuilds m_config from the layers: 0, or -5 without a base layer.
  VXStatus reload();
  // Once per frame tick: advances the request in flight, or starts one when
  // it is due; 0.
  VXStatus update();
  // 0 started, 2 one is already in flight, -1 not possible.
  VXStatus startRequest();
  // Stores a downloaded document as "new": 0 stored, 2 equal to the live
  // layer (nothing stored), -1 unparsable or an "_error" reply.
  VXStatus processResponse(const char* text, UInt32 length);
  // Promotes "new" to "live" and reloads: 0, or the network file's failure.
  VXStatus applyNew();

  // Merges source into destination: objects member by member (in ascending
  // byte order of the names), everything else replaced; a null source member
  // leaves the destination's alone.
  static void merge(Json::Value& destination, const Json::Value& source);

  // Null or an object, whatever the layers hold: a layer that is not an
  // object adds nothing.
  Json::Value m_config;
  UInt8 m_hasNew = 0;
  CVXAsyncHttp* m_request = nullptr;
  int64_t m_nextCheck = 0;  // seconds since the epoch
};
