// One HTTP request as its owner fills it in: the base URL and the query
// parameters, kept in byte-wise key order so a request always reads the same.
#pragma once

#include <map>
#include <string>

#include "KOR/vx_types.h"

struct VXHttpRequest {
  std::string url;
  Int32 method = 0;  // 0 GET, 1 POST; every transfer is sent as a GET
  std::map<std::string, std::string> parameters;
  std::string body;  // kept with the request, never sent

  void setURL(const std::string& text) { url = text; }
  void setBody(const std::string& text) { body = text; }
  void setMethod(Int32 value) { method = value; }
  // "POST" for method 1, else "GET".
  const char* methodName() const { return method == 1 ? "POST" : "GET"; }
};
