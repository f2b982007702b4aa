// The interface art database as the game loads it: every picture the
// screens, gadgets and fonts draw is there, in a set that is loaded when it
// is drawn, with the sizes the layouts and animations rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_blob.h"
#include "KOR/vx_blob_set.h"
#include "KOR/vx_graphics.h"
#include "KOR/vx_image.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_resource.h"
#include "KOR/vx_resource_database_linux.h"
#include "KOR/vx_resource_manager.h"
#include "KOR/vx_resource_source_pdb.h"
#include "platform/vx_gl_context_surfaceless.h"
#include "support/vx_gl_test_support.h"
#include "support/vx_test_rescomp.h"

namespace {

const char kDatabase[] = "QzmtArtUi";
// What the game's tables hold.
const Int16 kBlobCapacity = 1800;
const UInt16 kSetCapacity = 25;

std::string databasePath() { return std::string(VX_TEST_BIN_DIR) + "/app/" + kDatabase + ".pdb"; }

// The characters of the glyph order, counted as UTF-8 characters.
size_t glyphOrderLength() {
  const std::string path = std::string(VX_TEST_SOURCE_DIR) + "/assets/art/ui/glyph_order.txt";
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  size_t count = 0;
  int c;
  while ((c = std::fgetc(file)) != EOF)
    if (c != '\n' && c != '\r' && (c & 0xC0) != 0x80) ++count;
  std::fclose(file);
  return count;
}

struct Size {
  Int16 w, h;
};

struct Font {
  Int16 first;
  Int16 limit;  // the first id above the run that another picture owns
  Int16 set;
};

const Font kFonts[] = {{0, 150, 0}, {809, 952, 1}, {1024, 1171, 2}, {1171, 1320, 2}};

// Sets the game loads at start-up and never releases.
const std::set<Int16> kAlwaysLoaded = {0, 1, 2, 3, 5, 9, 10, 11, 12, 13, 14, 16, 20, 21};

class UiArtDatabase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(vxGlSurfacelessOpen(64, 64), 0) << "no surfaceless EGL context";
    vxResetGraphicsState();
    vxResetAppConfig();
    vxResetPlatformState();
    gVXAppConfig.m_blobTableSize = UInt16(kBlobCapacity);
    gVXAppConfig.m_blobSetTableSize = kSetCapacity;
    gVXAppConfig.m_noSoundPreload = 1;
    gVXAppConfig.m_creator = vxFourCC("Qzmt");
    vxSetScreenMode(32, 64, 64);
    ASSERT_EQ(vxGraphicsInit(), 0);

    // The game finds its databases by name in the application folder.
    setenv("VX_APP_DIR", (std::string(VX_TEST_BIN_DIR) + "/app").c_str(), 1);
    ASSERT_GE(vxCreateResourceManager(), 0);
    CVXResourceSourcePDB* source = new CVXResourceSourcePDB(kDatabase, vxFourCC("Qzmt"), vxFourCC("VRES"), 0);
    ASSERT_NE(source->database(), nullptr) << databasePath() << " does not open";
    gVXResourceManager->addSource(source);

    CVXResourceDatabaseLinux db;
    ASSERT_EQ(db.openFile(databasePath().c_str(), true), vxErrNone);
    for (UInt16 i = 0; i < db.numResources(); ++i) {
      UInt32 type = 0;
      UInt16 id = 0;
      db.resourceInfo(i, &type, &id);
      if (type == vxFourCC("vBST")) sSets.push_back(Int16(id));
      if (type == vxFourCC("vPLN")) sImages.push_back(id);
    }
    for (Int16 set : sSets) ASSERT_EQ(vxLoadBlobSet(set, 0, 0), vxErrNone) << "set " << set;
    for (Int16 set : sSets)
      for (const VXBlob* blob : vxFindBlobSet(set)->m_blobs) sOwner[blob->m_globalId].push_back(set);
  }

  static void TearDownTestSuite() {
    vxResetGraphicsState();
    vxDeleteResourceManager();
    vxResetPlatformState();
    vxGlSurfacelessClose();
  }

  static Size size(Int16 id) {
    const VXBlob* blob = vxGetBlob(id);
    return blob ? Size{blob->m_width, blob->m_height} : Size{0, 0};
  }

  // The set that holds the blob, or -1.
  static Int16 setOf(Int16 id) {
    const auto it = sOwner.find(id);
    return it == sOwner.end() || it->second.empty() ? Int16(-1) : it->second.front();
  }

  static std::vector<Int16> sSets;
  static std::vector<UInt16> sImages;
  static std::map<Int16, std::vector<Int16>> sOwner;
};

std::vector<Int16> UiArtDatabase::sSets;
std::vector<UInt16> UiArtDatabase::sImages;
std::map<Int16, std::vector<Int16>> UiArtDatabase::sOwner;

std::vector<Int16> range(Int16 first, Int16 last) {
  std::vector<Int16> ids;
  for (Int16 id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

TEST_F(UiArtDatabase, EveryBlobHasOneOwnerAndAnIdTheGameCanHold) {
  EXPECT_LE(sSets.size(), kSetCapacity);
  for (const auto& entry : sOwner) {
    EXPECT_GE(entry.first, 0);
    EXPECT_LT(entry.first, kBlobCapacity) << "blob " << entry.first << " is beyond the blob table";
    EXPECT_EQ(entry.second.size(), 1u) << "blob " << entry.first << " is in more than one set";
  }
}

TEST_F(UiArtDatabase, EveryInterfacePictureIsInASetThatIsLoadedWhenItIsDrawn) {
  struct Group {
    std::vector<Int16> ids;
    std::set<Int16> sets;  // empty: any always-loaded set
    const char* what;
  };
  std::vector<Int16> gadgets = range(260, 406);
  for (Int16 unused : {278, 279, 288, 289, 293, 329, 336, 337, 338, 339})
    gadgets.erase(std::find(gadgets.begin(), gadgets.end(), unused));
  const std::vector<Group> groups = {
      {{150}, {}, "bottom button"},
      {range(186, 193), {}, "transfer spinner"},
      {range(200, 207), {}, "message box frame"},
      {{228, 229}, {}, "minimise button"},
      {range(257, 259), {4}, "load screen"},
      {range(470, 485), {}, "sparkles, twinkles and shooting star"},
      {{969}, {}, "title trophies button"},
      {range(993, 1023), {15}, "trophies"},
      {{987}, {}, "about picture"},
      {{952, 953, 954, 955, 956, 959, 960, 961, 962, 963, 964, 965, 973, 974, 975, 976, 977, 992}, {17, 18, 19},
       "title pictures"},
      {gadgets, {}, "gadget and menu pictures"},
  };
  for (const Group& g : groups)
    for (Int16 id : g.ids) {
      const Int16 set = setOf(id);
      ASSERT_GE(set, 0) << g.what << ": blob " << id << " is missing";
      const Size s = size(id);
      EXPECT_GT(s.w, 0) << g.what << ": blob " << id;
      EXPECT_GT(s.h, 0) << g.what << ": blob " << id;
      const std::set<Int16>& allowed = g.sets.empty() ? kAlwaysLoaded : g.sets;
      EXPECT_TRUE(allowed.count(set)) << g.what << ": blob " << id << " is in set " << set;
    }
  // The load screen's set is the only one loaded while it first draws, and
  // is released afterwards: it holds nothing else.
  ASSERT_NE(vxFindBlobSet(4), nullptr);
  EXPECT_EQ(vxFindBlobSet(4)->m_blobs.size(), 3u);
}

TEST_F(UiArtDatabase, GlyphRunsAreWholeOneHeightAndClearOfOtherPictures) {
  const size_t glyphs = glyphOrderLength();
  ASSERT_GE(glyphs, 78u);
  for (const Font& font : kFonts) {
    const Int16 last = Int16(font.first + Int16(glyphs) - 1);
    EXPECT_LT(last, font.limit) << "font " << font.first << " runs into blob " << font.limit;
    const Int16 height = size(font.first).h;
    EXPECT_GT(height, 0) << "font " << font.first;
    for (Int16 id = font.first; id <= last; ++id) {
      EXPECT_EQ(setOf(id), font.set) << "glyph " << id - font.first << " of font " << font.first;
      EXPECT_EQ(size(id).h, height) << "glyph " << id - font.first << " of font " << font.first;
      EXPECT_GT(size(id).w, 0) << "glyph " << id - font.first << " of font " << font.first;
    }
    // Between the run and the next picture there is nothing but room for
    // more characters.
    for (Int16 id = Int16(last + 1); id < font.limit && id != 150; ++id)
      EXPECT_EQ(setOf(id), -1) << "blob " << id << " sits in the room of font " << font.first;
  }
  // Headings and rows, body and button texts: about 30-36 and 26-30 pixels.
  EXPECT_GE(size(0).h, 30);
  EXPECT_LE(size(0).h, 36);
  EXPECT_GE(size(809).h, 26);
  EXPECT_LE(size(809).h, 30);
}

TEST_F(UiArtDatabase, AnimationFramesShareTheirBox) {
  struct Animation {
    Int16 reference;  // the frame whose size the game takes for all
    std::vector<Int16> frames;
    bool exact;  // all the same size, or only not larger
  };
  const Animation animations[] = {
      {186, range(186, 193), true},  {479, range(473, 478), true}, {479, range(479, 484), true},
      {952, range(953, 956), false}, {975, {976, 977}, false},     {974, {952, 975}, true},
      {1023, range(993, 1022), true}, {258, {259}, true},
  };
  for (const Animation& a : animations) {
    const Size ref = size(a.reference);
    for (Int16 id : a.frames) {
      const Size s = size(id);
      const bool fits = a.exact ? s.w == ref.w && s.h == ref.h : s.w <= ref.w && s.h <= ref.h;
      EXPECT_TRUE(fits) << "blob " << id << " is " << s.w << " x " << s.h << " against " << ref.w << " x " << ref.h
                        << " of blob " << a.reference;
    }
  }
  // The strip's dirty band is as tall as its first picture.
  for (Int16 id = 961; id <= 965; ++id) EXPECT_LE(size(id).h, size(960).h) << "strip blob " << id;
}

TEST_F(UiArtDatabase, PicturesFitThePlacesTheScreensGiveThem) {
  // Logo at x 253 and figure at x 315 are centred by their widths.
  EXPECT_NEAR(253 + size(973).w / 2, 512, 12);
  EXPECT_NEAR(315 + size(974).w / 2, 512, 12);
  EXPECT_LE(size(973).h, 180) << "the logo runs into the strip at y 180";
  EXPECT_EQ(size(959).w, 1024);
  EXPECT_LE(1 + size(992).w, 1024);
  EXPECT_LE(60 + size(992).h, size(959).h) << "the decoration hangs below the panel";
  // The load screen's page is centred at y 132 and stays above the bar.
  EXPECT_LE(132 + size(257).h, 368);
  EXPECT_LE(size(258).w, 1024);
  // Seven trophy cells from x 91 fit the screen; the cell is about 88 + 10.
  EXPECT_NEAR(size(1023).w, 88, 4);
  EXPECT_LE(91 + 7 * (size(1023).w + 10), 1024);
  // The message box: corners e x e, edges tiled every 2 pixels.
  const Int16 e = size(200).w;
  ASSERT_GT(e, 0);
  for (Int16 corner : {200, 202, 204, 206}) {
    EXPECT_EQ(size(corner).w, e) << "corner " << corner;
    EXPECT_EQ(size(corner).h, e) << "corner " << corner;
  }
  for (Int16 edge : {201, 205}) {
    EXPECT_EQ(size(edge).w, 2) << "edge " << edge;
    EXPECT_EQ(size(edge).h, e) << "edge " << edge;
  }
  for (Int16 edge : {203, 207}) {
    EXPECT_EQ(size(edge).w, e) << "edge " << edge;
    EXPECT_EQ(size(edge).h, 2) << "edge " << edge;
  }
  // Buttons are 56-64 pixels high and the bottom button about 60.
  EXPECT_NEAR(size(150).h, 60, 4);
  EXPECT_NEAR(size(260).h, 60, 4);
}

TEST_F(UiArtDatabase, ButtonAndFramePiecesJoin) {
  // Caps and middle tiles of one look share one height; frame corners and
  // edges share the frame's thickness.
  for (Int16 first : {260, 263, 266, 269, 272, 275, 306, 309, 313, 320, 323, 326, 348, 379, 382, 390, 393, 398, 400,
                      403}) {
    const Int16 h = size(first).h;
    for (Int16 id = first; id < first + 3; ++id) EXPECT_EQ(size(id).h, h) << "piece " << id << " of " << first;
  }
  EXPECT_EQ(size(398).h, size(150).h);
  for (Int16 first : {340, 354, 362}) {
    const Int16 c = size(first).w;
    for (int k = 0; k < 8; ++k) {
      const Size s = size(Int16(first + k));
      const bool horizontalEdge = k == 1 || k == 5, verticalEdge = k == 3 || k == 7;
      EXPECT_EQ(horizontalEdge ? s.h : s.w, c) << "frame piece " << first + k;
      if (!horizontalEdge && !verticalEdge) {
        EXPECT_EQ(s.h, c) << "frame corner " << first + k;
      }
    }
  }
}

TEST_F(UiArtDatabase, BackgroundsFillTheScreenAndWrapWithoutASeam) {
  const std::set<UInt16> wrapping = {0, 2, 3, 4, 5};
  for (UInt16 id = 0; id <= 5; ++id) {
    ASSERT_NE(std::find(sImages.begin(), sImages.end(), id), sImages.end()) << "image " << id << " is missing";
    VXResource* resource = gVXResourceManager->get(vxFourCC("vPLN"), id, 0);
    ASSERT_NE(resource, nullptr) << "image " << id;
    VXPlaneHeader header;
    ASSERT_TRUE(vxParsePlaneHeader(resource->data(), resource->size(), &header)) << "image " << id;
    delete resource;
    EXPECT_GE(header.width, 1024) << "image " << id;
    EXPECT_GE(header.height, 768) << "image " << id;
    const UInt8 kind = header.flags & 0x0E;
    EXPECT_TRUE(kind == 8 || kind == 10) << "image " << id << " storage kind " << int(kind);
    EXPECT_TRUE(header.pixelFormat == 24 || header.pixelFormat == 32 || header.pixelFormat == 17 ||
                header.pixelFormat == 19)
        << "image " << id << " pixel format " << int(header.pixelFormat);
    if (!wrapping.count(id)) continue;

    // Drawn by the game's own pipe, the last column must run on into the
    // first one as two neighbouring columns do.
    const std::string png = std::string(VX_TEST_TMP_DIR) + "/ui_art_image_" + std::to_string(id) + ".png";
    const VXTestRescompRun run = vxTestRescomp("render " + databasePath() + " image " + std::to_string(id) + " " + png);
    ASSERT_EQ(run.status, 0) << run.output;
    int w = 0, h = 0;
    std::vector<UInt8> rgba;
    ASSERT_TRUE(vxTestReadPNG(png, &w, &h, &rgba));
    auto channel = [&](int x, int y, int c) { return int(rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)]); };
    // Stars make neighbouring columns differ here and there; a seam differs
    // all along. The seam is held to the typical step between neighbours.
    auto step = [&](int left, int right) {
      long sum = 0;
      for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c) sum += std::abs(channel(left, y, c) - channel(right, y, c));
      return sum;
    };
    long typical = 0;
    const int samples[] = {1, 97, 255, 511, 700, 901, w - 3};
    for (int x : samples) typical += step(x, x + 1);
    typical /= long(sizeof samples / sizeof samples[0]);
    EXPECT_LE(step(w - 1, 0), typical * 3 + 2 * h) << "image " << id << ": its edges do not meet";
  }
}

}  // namespace
