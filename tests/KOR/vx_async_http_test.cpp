/*
 * Builds request URLs as plain text and compares them, without sending anything. Bytes go through
 * percent-escaping, parameters are collected in a VXHttpRequest by addParameter, and buildURL
 * joins them to the base URL after a question mark. The request's own setters are checked last.
 */
#include "KOR/vx_async_http.h"

#include <gtest/gtest.h>

#include <string>

TEST(CVXAsyncHttpEscape, KeepsOnlyLettersAndDigits) {
  // The case with a zero byte passes its length, 3, because a string built from the bare literal
  // would end at the zero. The escape must likewise go by length to reach the b.
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"AZaz09", "AZaz09"},
      {" ", "%20"},
      {":", "%3a"},
      {"-", "%2d"},
      {"/", "%2f"},
      {"\n", "%0a"},
      {"\xe9", "%e9"},
      {std::string("a\0b", 3), "a%00b"},
      {"webos/0.0/Touchpad", "webos%2f0%2e0%2fTouchpad"},
      {"2026-12-19 04:05:06", "2026%2d12%2d19%2004%3a05%3a06"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CVXAsyncHttp::escapeURL(c.in), c.out) << "input: " << c.in;
}

TEST(CVXAsyncHttpBuild, UrlWithoutParametersIsUnchanged) {
  VXHttpRequest request;
  request.url = "http://host/path";
  EXPECT_EQ(CVXAsyncHttp::buildURL(request), "http://host/path");
}

TEST(CVXAsyncHttpBuild, ParametersAppearInKeyOrderAndLaterValuesReplace) {
  VXHttpRequest request;
  request.url = "http://host/p";
  CVXAsyncHttp::addParameter(request, "zeta", "last", true);
  CVXAsyncHttp::addParameter(request, "alpha", "first", true);
  CVXAsyncHttp::addParameter(request, "Beta", "x", true);  // upper case sorts before lower case
  CVXAsyncHttp::addParameter(request, "alpha", "a b", true);
  EXPECT_EQ(CVXAsyncHttp::buildURL(request), "http://host/p?Beta=x&alpha=a%20b&zeta=last");
}

TEST(CVXAsyncHttpBuild, EscapeFlagDecidesWhetherKeyAndValueAreEscaped) {
  VXHttpRequest request;
  request.url = "u";
  CVXAsyncHttp::addParameter(request, "k&=", "v&=", true);
  // With escaping off the slash and the space reach the URL as they are.
  CVXAsyncHttp::addParameter(request, "raw", "a/b c", false);
  // The value needs 64 bits, and its minus sign is escaped like other punctuation, to %2d.
  CVXAsyncHttp::addParameter(request, "n", int64_t(-1234567890123), true);
  EXPECT_EQ(CVXAsyncHttp::buildURL(request), "u?k%26%3d=v%26%3d&n=%2d1234567890123&raw=a/b c");
}

TEST(VXHttpRequest, MethodNameAndSetters) {
  VXHttpRequest request;
  EXPECT_STREQ(request.methodName(), "GET");
  request.setMethod(1);
  EXPECT_STREQ(request.methodName(), "POST");
  request.setURL("http://x");
  request.setBody("b");
  EXPECT_EQ(request.url, "http://x");
  EXPECT_EQ(request.body, "b");
}
