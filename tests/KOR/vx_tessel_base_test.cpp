/*
 * Checks how a configuration is layered from JSON and how newer content is fetched, stored and
 * promoted. A base layer comes from a resource or from base.json, overlay.json is merged over it,
 * and then the "live" member of network.json. A downloaded reply goes under "new" in network.json
 * and stays out of the configuration until applyNew moves it to "live". Requests are started by
 * init or update and finished by later update calls, timed by a clock that the tests advance by
 * hand. Most request tests use a scripted client, while two talk to a test server.
 */
#include "KOR/vx_tessel_base.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_async_http.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_time.h"
#include "support/storage_fixture.h"
#include "support/vx_fake_async_http.h"
#include "support/vx_test_http_server.h"
#include "support/vx_test_resource_source.h"

namespace {

// The current time for everything under test. It moves only when a test changes it, so m_nextCheck
// can be compared exactly.
int64_t gNowSeconds = 0;
VXClockTime fakeClock() { return VXClockTime{gNowSeconds, 0}; }

// The third argument lets the reader keep JSON comments. A text that does not parse fails the
// calling test, with the text in the message.
Json::Value parse(const std::string& text) {
  Json::Value v;
  Json::Reader reader;
  EXPECT_TRUE(reader.parse(text, v, true)) << text;
  return v;
}

class TesselTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vxResetAppConfig();
    gVXAppConfig.m_creator = vxFourCC("Qzmt");
    dir = vxStorageAppDir();
    // The request carries a formatted date, so the time zone is pinned to keep the expected text
    // the same on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    // 2026-12-19 04:05:06 UTC
    gNowSeconds = 1797653106;
    vxSetClockSource(&fakeClock);
    ASSERT_EQ(vxCreateResourceManager(), vxErrNone);
    // Handed to the manager and kept here only to add resources later; the fixture does not delete
    // it. The manager must exist before the source can be added.
    source = new VXTestResourceSource();
    gVXResourceManager->addSource(source);
    // From here requests are answered by script. A test that wants real transfers has to uninstall
    // this first.
    VXFakeAsyncHttp::install();
  }
  void TearDown() override {
    VXFakeAsyncHttp::uninstall();
    vxDeleteResourceManager();
    vxSetClockSource(nullptr);
    vxResetAppConfig();
  }

  void writeFile(const std::string& name, const std::string& text) {
    vxStorageWriteFile(dir + "/" + name, std::vector<UInt8>(text.begin(), text.end()));
  }
  std::string readFile(const std::string& name) {
    std::vector<UInt8> bytes = vxStorageReadFile(dir + "/" + name);
    return std::string(bytes.begin(), bytes.end());
  }
  void setBaseResource(const std::string& text) { source->putText(vxFourCC("zTSL"), 1, text); }
  // A request needs both a product key and a service address, so both are set here. The
  // configuration holds only a pointer to the address, which is why the text is kept in m_service
  // and not in the parameter, which ends with the call.
  void enableRequests(const std::string& service = "https://content.invalid") {
    m_service = service;
    gVXAppConfig.m_productKey = "KEY-1";
    gVXAppConfig.m_contentService = m_service.c_str();
  }

  std::string dir;
  std::string m_service;
  VXTestResourceSource* source = nullptr;
};

}  // namespace

TEST(VXTesselMerge, ObjectsMergeMemberByMemberAndOtherValuesReplace) {
  // In the first row x is kept, y becomes 3 and b is added. A null in the source does not
  // overwrite an existing member, but it is added where the member is absent. Arrays are replaced
  // whole, so [1,2,3] with [4] gives [4]. A destination that is null becomes an object when the
  // source has members.
  struct Case {
    const char* destination;
    const char* source;
    const char* expected;
  } cases[] = {
      {R"({"a":{"x":1,"y":2}})", R"({"a":{"y":3},"b":[1,2]})", R"({"a":{"x":1,"y":3},"b":[1,2]})"},
      {R"({"a":{"x":1}})", R"({"a":null})", R"({"a":{"x":1}})"},
      {R"({"a":{"x":1}})", R"({"a":5})", R"({"a":5})"},
      {R"({"a":null})", R"({"a":{"x":1}})", R"({"a":{"x":1}})"},
      {R"({"a":[1,2,3]})", R"({"a":[4]})", R"({"a":[4]})"},
      {R"({"a":"s"})", R"({"a":{"x":1}})", R"({"a":{"x":1}})"},
      {R"({"a":{"b":{"c":1,"d":2}}})", R"({"a":{"b":{"d":{"e":true}}}})", R"({"a":{"b":{"c":1,"d":{"e":true}}}})"},
      {R"({})", R"({"n":null})", R"({"n":null})"},
      {"null", R"({"k":1})", R"({"k":1})"},
      // A source that is not an object has no members to give.
      {R"({"k":1})", "[1,2]", R"({"k":1})"},
      {R"({"k":1})", "7", R"({"k":1})"},
  };
  for (const Case& c : cases) {
    Json::Value destination = parse(c.destination);
    VXTesselBase::merge(destination, parse(c.source));
    EXPECT_EQ(destination, parse(c.expected)) << c.destination << " + " << c.source << " gave "
                                              << Json::FastWriter().write(destination);
  }
}

TEST_F(TesselTest, LayersMergeBaseOverlayAndLive) {
  // The base gives x 1 and y 2, the overlay turns y into 3 and adds b, and "live" adds z 4.
  // Because the resource parses, base.json is ignored and fromFile does not appear. The x of 99
  // under "new" is not merged either; it only raises m_hasNew. Comments in the resource and the
  // overlay are accepted.
  setBaseResource(R"({"a":{"x":1,"y":2},"keep":"base"} // the base layer)");
  writeFile("base.json", R"({"fromFile":1})");
  writeFile("overlay.json", "/* overlay */ {\"a\":{\"y\":3},\"b\":[1,2]}");
  writeFile("network.json", R"({"live":{"a":{"z":4}},"new":{"a":{"x":99}}})");
  VXTesselBase tessel;
  tessel.init();
  EXPECT_EQ(tessel.m_config, parse(R"({"a":{"x":1,"y":3,"z":4},"b":[1,2],"keep":"base"})"))
      << Json::FastWriter().write(tessel.m_config);
  EXPECT_EQ(tessel.m_hasNew, 1);
  // A member found in no layer yields the default passed by the caller.
  EXPECT_EQ(tessel.m_config.get("loadScreen", Json::Value(7)).asInt(), 7);
}

TEST_F(TesselTest, BaseLayerSources) {
  struct Case {
    const char* name;
    const char* resource;  // null: no resource
    const char* baseFile;  // null: no file
    VXStatus status;
    const char* config;
  } cases[] = {
      {"resource wins", R"({"r":1})", R"({"f":1})", 0, R"({"r":1})"},
      {"file without resource", nullptr, R"({"f":1})", 0, R"({"f":1})"},
      {"file when resource is broken", "{broken", R"({"f":1})", 0, R"({"f":1})"},
      {"neither", nullptr, nullptr, vxErrNotFound, "null"},
      {"broken file", nullptr, "[1,", vxErrNotFound, "null"},
  };
  for (const Case& c : cases) {
    // The case "neither" follows cases that wrote base.json, so it holds only if the directory
    // taken here does not contain their file.
    dir = vxStorageAppDir();
    // A new manager with a new source drops the resource of the previous case, which would
    // otherwise win over the file.
    vxDeleteResourceManager();
    ASSERT_EQ(vxCreateResourceManager(), vxErrNone);
    source = new VXTestResourceSource();
    gVXResourceManager->addSource(source);
    if (c.resource) setBaseResource(c.resource);
    if (c.baseFile) writeFile("base.json", c.baseFile);
    VXTesselBase tessel;
    EXPECT_EQ(tessel.init(), c.status) << c.name;
    // A reload walks the same sources again and must end with the same status and configuration as
    // init, failures included.
    EXPECT_EQ(tessel.reload(), c.status) << c.name;
    EXPECT_EQ(tessel.m_config, parse(c.config)) << c.name;
  }
}

TEST_F(TesselTest, LongBaseResourceIsReadWhole) {
  // The padding puts "last" beyond 65536 bytes, so a read cut at 64 KiB would lose the closing
  // brace and the layer would not parse.
  const std::string pad(70000, ' ');
  setBaseResource("{\"a\":1," + pad + "\"last\":2}");
  VXTesselBase tessel;
  tessel.init();
  EXPECT_EQ(tessel.m_config, parse(R"({"a":1,"last":2})"));
}

// Overlay and network file are judged separately: a bad one is dropped and the others still count.
// m_hasNew follows the presence of "new" alone, with or without "live". Valid JSON that is no
// object, such as 5 or [1,2,3], adds nothing, and neither does a "live" that is an array.
TEST_F(TesselTest, BrokenOrMissingOverlayAndNetworkLayersAreSkipped) {
  struct Case {
    const char* overlay;  // null: no file
    const char* network;  // null: no file
    const char* config;
    UInt8 hasNew;
  } cases[] = {
      {nullptr, nullptr, R"({"b":1})", 0},
      {"{not json", "also not json", R"({"b":1})", 0},
      {R"({"o":1})", R"({"other":{"x":1}})", R"({"b":1,"o":1})", 0},
      {nullptr, R"({"new":{"n":1}})", R"({"b":1})", 1},
      {nullptr, R"({"live":{"l":2},"new":{"n":1}})", R"({"b":1,"l":2})", 1},
      {nullptr, R"({"live":[1,2]})", R"({"b":1})", 0},
      {nullptr, "[1,2,3]", R"({"b":1})", 0},
      {"5", "\"text\"", R"({"b":1})", 0},
  };
  for (const Case& c : cases) {
    dir = vxStorageAppDir();
    writeFile("base.json", R"({"b":1})");
    if (c.overlay) writeFile("overlay.json", c.overlay);
    if (c.network) writeFile("network.json", c.network);
    VXTesselBase tessel;
    tessel.init();
    EXPECT_EQ(tessel.m_config, parse(c.config)) << (c.network ? c.network : "-");
    EXPECT_EQ(tessel.m_hasNew, c.hasNew) << (c.network ? c.network : "-");
  }
}

TEST_F(TesselTest, DeeplyNestedLayerIsRejectedWithoutACrash) {
  writeFile("base.json", R"({"b":1})");
  // The brackets balance, so it is the depth of 100000 that gets the layer refused. init skips it
  // and keeps the base, while loadFile called directly reports the failure.
  writeFile("overlay.json", std::string(100000, '[') + std::string(100000, ']'));
  VXTesselBase tessel;
  tessel.init();
  EXPECT_EQ(tessel.loadFile("overlay"), vxErrFailed);
  EXPECT_EQ(tessel.m_config, parse(R"({"b":1})"));
}

TEST_F(TesselTest, WithoutProductKeyNoClientIsEverMade) {
  writeFile("base.json", R"({"b":1})");
  m_service = "https://content.invalid";
  gVXAppConfig.m_contentService = m_service.c_str();  // an address alone is not enough
  VXTesselBase tessel;
  tessel.init();
  // The check is scheduled even when no request can be made, so update keeps looking every ten
  // minutes.
  EXPECT_EQ(tessel.m_nextCheck, gNowSeconds + 600);
  EXPECT_EQ(tessel.startRequest(), vxErrFailed);
  for (int step = 0; step < 5; ++step) {
    // One second before the check is due nothing may happen. The next second reaches it, and the
    // schedule moves another 600 seconds on from that moment.
    gNowSeconds += 599;
    tessel.update();
    EXPECT_EQ(tessel.m_request, nullptr);
    gNowSeconds += 1;
    tessel.update();
    EXPECT_EQ(tessel.m_nextCheck, gNowSeconds + 600) << "step " << step;
  }
  EXPECT_EQ(VXFakeAsyncHttp::created, 0);
  EXPECT_FALSE(vxStorageFileExists(dir + "/network.json"));
}

TEST_F(TesselTest, WithoutContentServiceNoClientIsEverMade) {
  writeFile("base.json", R"({"b":1})");
  gVXAppConfig.m_productKey = "KEY-1";
  // A null address and an empty one both count as no service.
  for (const char* service : {static_cast<const char*>(nullptr), ""}) {
    gVXAppConfig.m_contentService = service;
    VXTesselBase tessel;
    tessel.init();
    gNowSeconds += 600;
    tessel.update();
    EXPECT_EQ(tessel.m_request, nullptr);
  }
  EXPECT_EQ(VXFakeAsyncHttp::created, 0);
}

TEST_F(TesselTest, ContentRequestReachesTheServerExactly) {
  // The real client is wanted here, so the scripted one is removed before init starts the request.
  VXFakeAsyncHttp::uninstall();
  VXTestHttpServer server;
  ASSERT_TRUE(server.ok());
  server.setReply("/tessel/", VXTestHttpServer::reply(200, R"({"loadScreen":{"numberOfPages":3}})"));
  writeFile("base.json", R"({"b":1})");
  enableRequests(server.baseURL());

  VXTesselBase tessel;
  tessel.init();
  ASSERT_NE(tessel.m_request, nullptr);
  // The transfer advances only through update. At one millisecond a pass the loop waits about five
  // seconds before the test gives up.
  for (int i = 0; i < 5000 && tessel.m_request; ++i) {
    tessel.update();
    if (tessel.m_request) usleep(1000);
  }
  ASSERT_EQ(tessel.m_request, nullptr) << "the request never ended";

  char uid[128];
  vxGetUniqueId(uid, sizeof uid);
  ASSERT_NE(uid[0], 0);
  // The parameters stand in alphabetical order, and their values are escaped with lowercase hex
  // digits: "-" becomes %2d, ":" becomes %3a, and the space in the date becomes %20 and not "+".
  const std::string expected = "GET /tessel/?date=2026%2d12%2d19%2004%3a05%3a06&deviceModel=webos%2f0%2e0%2f" +
                               CVXAsyncHttp::escapeURL(vxGetDeviceModelString()) +
                               "&noenc=1&pk=KEY%2d1&plat=webos&uid=" + CVXAsyncHttp::escapeURL(uid) + " HTTP/1.1";
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requestLine(0), expected);

  // The body is stored beneath "new". No "live" member appears, since no earlier file held one.
  EXPECT_EQ(parse(readFile("network.json")), parse(R"({"new":{"loadScreen":{"numberOfPages":3}}})"));
  EXPECT_EQ(tessel.m_hasNew, 1);
  // After an answered request the next check is 43200 seconds away, which is twelve hours.
  EXPECT_EQ(tessel.m_nextCheck, gNowSeconds + 43200);
  // Nothing promotes the download: the configuration is unchanged.
  EXPECT_EQ(tessel.m_config, parse(R"({"b":1})"));
}

TEST_F(TesselTest, RequestParametersFollowTheConfiguration) {
  writeFile("base.json", "{}");
  enableRequests();
  // The space shows that the platform name is escaped in both places where it appears, deviceModel
  // and plat. With m_contentEncoded set, the noenc parameter is left out.
  gVXAppConfig.m_platformName = "desk top";
  gVXAppConfig.m_contentEncoded = 1;
  VXTesselBase tessel;
  tessel.init();
  ASSERT_EQ(VXFakeAsyncHttp::started.size(), 1u);
  const std::string url = VXFakeAsyncHttp::started[0];
  // A search backwards from position 0 can only match at the start, so this tests the prefix.
  EXPECT_EQ(url.rfind("https://content.invalid/tessel/?date=", 0), 0u) << url;
  EXPECT_NE(url.find("&deviceModel=desk%20top%2f0%2e0%2f"), std::string::npos) << url;
  EXPECT_NE(url.find("&plat=desk%20top&"), std::string::npos) << url;
  EXPECT_EQ(url.find("noenc"), std::string::npos) << url;
}

TEST_F(TesselTest, ScheduleFollowsTheOutcome) {
  // A 200 reply puts the next check 43200 seconds off whatever its body holds, even if nothing is
  // stored. Any other status brings a retry after 600 seconds, and its body is not written
  // although it may parse, as with the 404 row.
  struct Case {
    const char* name;
    int status;
    std::string body;
    int64_t next;
    bool written;
  } cases[] = {
      {"stored", 200, R"({"v":2})", 43200, true},
      {"error reply", 200, R"({"_error":"no"})", 43200, false},
      {"unparsable", 200, "{{{", 43200, false},
      {"empty", 200, "", 43200, false},
      {"deep", 200, std::string(50000, '[') + std::string(50000, ']'), 43200, false},
      {"not found", 404, R"({"v":3})", 600, false},
      {"no server", 0, "", 600, false},
  };
  writeFile("base.json", "{}");
  enableRequests();
  for (const Case& c : cases) {
    std::remove((dir + "/network.json").c_str());
    // The first number is how many updates pass without an answer. With 0 the request begun by
    // init ends in the very next update.
    VXFakeAsyncHttp::script.push_back({0, 200, R"({"first":1})"});
    VXTesselBase tessel;
    tessel.init();
    tessel.update();  // the first request ends
    ASSERT_EQ(tessel.m_request, nullptr);
    // The first reply created this file. Without the removal the check of c.written would see that
    // file and not the outcome of the case.
    std::remove((dir + "/network.json").c_str());

    // With 2, the update that starts the request is followed by two that find it still open, and
    // the third one ends it.
    VXFakeAsyncHttp::script.push_back({2, c.status, c.body});
    // Exactly the delay set by the good first reply, so the next update is due and starts a
    // request.
    gNowSeconds += 43200;
    tessel.update();
    ASSERT_NE(tessel.m_request, nullptr) << c.name;
    tessel.update();
    tessel.update();
    EXPECT_NE(tessel.m_request, nullptr) << c.name << ": ended before the server answered";
    tessel.update();
    EXPECT_EQ(tessel.m_request, nullptr) << c.name;
    EXPECT_EQ(tessel.m_nextCheck, gNowSeconds + c.next) << c.name;
    EXPECT_EQ(vxStorageFileExists(dir + "/network.json"), c.written) << c.name;
    EXPECT_EQ(VXFakeAsyncHttp::live, 0) << c.name << ": client not deleted";
  }
}

TEST_F(TesselTest, ReplyEqualToLiveLeavesTheFileAlone) {
  writeFile("base.json", "{}");
  const std::string stored = R"({"live":{"a":[1,{"b":2}]},"other":"kept"})";
  writeFile("network.json", stored);
  VXTesselBase tessel;
  tessel.init();
  // Same values as "live" with other spacing. The comparison is made on parsed values, so the
  // reply counts as unchanged: the result is 2 and the file is not rewritten.
  const std::string same = R"( { "a" : [1, {"b": 2}] } )";
  EXPECT_EQ(tessel.processResponse(same.c_str(), UInt32(same.size())), 2);
  EXPECT_EQ(readFile("network.json"), stored);
  EXPECT_EQ(tessel.m_hasNew, 0);

  const std::string changed = R"({"a":[1,{"b":3}]})";
  EXPECT_EQ(tessel.processResponse(changed.c_str(), UInt32(changed.size())), 0);
  EXPECT_EQ(tessel.m_hasNew, 1);
  const std::string written = readFile("network.json");
  // The reply goes beside "live", which keeps its old b of 2, and members that are not understood
  // stay. The writer sorts the members and ends the text with a newline.
  EXPECT_EQ(written, R"({"live":{"a":[1,{"b":2}]},"new":{"a":[1,{"b":3}]},"other":"kept"})"
                     "\n");
}

TEST_F(TesselTest, ReplyOverABrokenNetworkFileStartsAFreshDocument) {
  writeFile("base.json", "{}");
  // A file that does not parse and one whose root is no object are treated alike: the old content
  // is dropped and the new document holds only the reply.
  for (const char* broken : {"{{{", "[1,2]", "42"}) {
    writeFile("network.json", broken);
    VXTesselBase tessel;
    tessel.init();
    const std::string reply = R"({"n":1})";
    EXPECT_EQ(tessel.processResponse(reply.c_str(), UInt32(reply.size())), 0) << broken;
    EXPECT_EQ(readFile("network.json"), "{\"new\":{\"n\":1}}\n") << broken;
  }
}

TEST_F(TesselTest, ReplyIsReadOnlyToItsLength) {
  writeFile("base.json", "{}");
  VXTesselBase tessel;
  tessel.init();
  // The closing brace lies beyond the length given.
  const char text[] = "{\"n\":1}";
  // Six bytes end just before the brace, so the text is incomplete and nothing is stored, although
  // the seventh byte would complete it.
  EXPECT_EQ(tessel.processResponse(text, 6), -1);
  EXPECT_FALSE(vxStorageFileExists(dir + "/network.json"));
  EXPECT_EQ(tessel.processResponse(text, 7), 0);
  EXPECT_EQ(tessel.processResponse(nullptr, 0), -1);
}

TEST_F(TesselTest, ApplyNewPromotesTheDownload) {
  writeFile("base.json", R"({"a":{"x":1}})");
  writeFile("network.json", R"({"live":{"a":{"y":1}},"new":{"a":{"z":2}},"other":1})");
  VXTesselBase tessel;
  tessel.init();
  EXPECT_EQ(tessel.m_hasNew, 1);
  // "new" replaces "live" as a whole and is not merged into it, so y disappears from the file. The
  // configuration is then built again from the base, which gives x 1 and z 2 without the old y.
  EXPECT_EQ(tessel.applyNew(), 0);
  EXPECT_EQ(tessel.m_hasNew, 0);
  EXPECT_EQ(readFile("network.json"), "{\"live\":{\"a\":{\"z\":2}},\"other\":1}\n");
  EXPECT_EQ(tessel.m_config, parse(R"({"a":{"x":1,"z":2}})"));

  std::remove((dir + "/network.json").c_str());
  EXPECT_EQ(tessel.applyNew(), vxErrNotFound);
}

TEST_F(TesselTest, HugeReplyFromTheServerStoresNothing) {
  VXFakeAsyncHttp::uninstall();
  VXTestHttpServer server;
  ASSERT_TRUE(server.ok());
  // The padding alone reaches the size limit, and the ten characters around it push the body over.
  // The transfer then counts as failed, so the retry comes after 600 seconds and not after 43200.
  std::string huge = "{\"pad\":\"" + std::string(CVXAsyncHttp::kMaxBodySize, 'x') + "\"}";
  server.setReply("/tessel/", VXTestHttpServer::reply(200, huge));
  writeFile("base.json", "{}");
  enableRequests(server.baseURL());
  VXTesselBase tessel;
  tessel.init();
  for (int i = 0; i < 5000 && tessel.m_request; ++i) {
    tessel.update();
    if (tessel.m_request) usleep(1000);
  }
  ASSERT_EQ(tessel.m_request, nullptr);
  EXPECT_FALSE(vxStorageFileExists(dir + "/network.json"));
  EXPECT_EQ(tessel.m_nextCheck, gNowSeconds + 600);
}
