/*
 * Stores an HTTP request, turns its parameters into a URL and keeps the installed client factory.
 * Parameters are escaped as they are added, since buildURL inserts them as stored and escaping
 * again would turn each "%" into "%25". Starting, polling and closing are left to the derived
 * class.
 */
#include "KOR/vx_async_http.h"

#include <cstdio>

namespace {

VXAsyncHttpFactory gFactory = nullptr;

}  // namespace

void vxSetAsyncHttpFactory(VXAsyncHttpFactory factory) { gFactory = factory; }

VXAsyncHttpFactory vxGetAsyncHttpFactory() { return gFactory; }

CVXAsyncHttp::~CVXAsyncHttp() {
  m_busy = 0;
  m_state = vxHttpIdle;
  m_body.clear();
}

VXStatus CVXAsyncHttp::setURL(const char* url) {
  m_request.url = url ? url : "";
  return vxErrNone;
}

VXStatus CVXAsyncHttp::notImplemented() { return vxErrFailed; }

VXStatus CVXAsyncHttp::setBody(const char* body) {
  m_request.body = body ? body : "";
  return vxErrFailed;
}

VXStatus CVXAsyncHttp::setRequest(const VXHttpRequest& request) {
  m_request.url = request.url;
  m_request.method = request.method;
  m_request.parameters = request.parameters;
  m_request.body = request.body;
  return vxErrNone;
}

std::string CVXAsyncHttp::escapeURL(const std::string& text) {
  std::string out;
  // At worst a byte grows to three characters, so this reservation suffices for the whole result.
  out.reserve(text.size() * 3);
  // Reading bytes as unsigned keeps those from 0x80 up positive, so "%02x" gives two digits: a
  // space becomes "%20", the byte 0xC3 becomes "%c3".
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (plain) {
      out += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02x", c);
      out += hex;
    }
  }
  return out;
}

void CVXAsyncHttp::addParameter(VXHttpRequest& request, const std::string& key, const std::string& value,
                                bool escape) {
  if (escape) {
    request.parameters[escapeURL(key)] = escapeURL(value);
  } else {
    request.parameters[key] = value;
  }
}

void CVXAsyncHttp::addParameter(VXHttpRequest& request, const std::string& key, int64_t value,
                                bool escape) {
  // The number goes through the text overload, so with escape set a minus sign becomes "%2d".
  addParameter(request, key, std::to_string(value), escape);
}

std::string CVXAsyncHttp::buildURL(const VXHttpRequest& request) {
  std::string out = request.url;
  const char* separator = "?";
  for (const auto& parameter : request.parameters) {
    out += separator;
    out += parameter.first;
    out += '=';
    out += parameter.second;
    separator = "&";
  }
  return out;
}
