// The on-screen keyboard: keys laid over a grid, the arrows moving the
// current key, shift and caps lock, and taps that type into a text entry of
// the same form through the normal key path.
#include "VXF/gadgets/vxf_gadget_keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KOR/vx_app_config.h"
#include "KOR/vx_blob.h"
#include "KOR/vx_byte_writer.h"
#include "KOR/vx_graphics.h"
#include "VXF/vxf_font_manager.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/gadgets/vxf_gadget_handler.h"
#include "VXF/gadgets/vxf_gadget_textentry.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_metrics.h"
#include "support/vx_test_resource_source.h"
#include "support/vxf_form_fixtures.h"
#include "support/vxf_gadget_test_support.h"

namespace {

struct Key {
  UInt8 column, row, code, shifted;
  UInt16 normal = 0xFFFF;
  UInt16 pressed = 0xFFFF;
};

// Cells of 20 x 20 (layout entry 0), a grid of columns x rows.
void writeKeyboardRecord(VXByteWriter& w, const GadgetHeader& h, UInt8 columns, UInt8 rows,
                         const std::vector<Key>& keys) {
  GadgetHeader header = h;
  header.type = vxfGadgetKeyboard;
  writeGadgetHeader(w, header);
  w.u8(columns);
  w.u8(rows);
  w.u16(0);
  w.u16(0);
  w.u16(GadgetWorld::kFont);
  w.u8(UInt8(keys.size()));
  for (const Key& k : keys) {
    w.u8(k.column);
    w.u8(k.row);
    w.u8(k.code);
    w.u8(k.shifted);
    w.u16(k.normal);
    w.u8(255);
    w.u16(0xFFFF);
    w.u8(255);
    w.u16(k.pressed);
    w.u8(200);
  }
}

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() {
    world.setLayoutValues({20});
    root = world.makeRoot(0, 0, 600, 400);
    world.addBlob(600, 60, 20);  // three cells wide
  }
  CVXFGadgetKeyboard* make(UInt8 columns, UInt8 rows, const std::vector<Key>& keys) {
    VXByteWriter w;
    GadgetHeader h;
    h.id = 7;
    writeKeyboardRecord(w, h, columns, rows, keys);
    EXPECT_EQ(root->createGadgets(1, w.data().data(), w.size(), 0, 0, 0), 31u + 13u * keys.size());
    return static_cast<CVXFGadgetKeyboard*>(root->getGadget(7));
  }
  GadgetWorld world;
  CVXFGadgetHandler* root = nullptr;
};

TEST_F(KeyboardTest, ARecordLaysKeysOverTheGrid) {
  CVXFGadgetKeyboard* k = make(5, 2, {{0, 0, 'a', 'A'}, {1, 0, 'b', 0, 600}, {4, 0, 'c', 'C'}, {0, 1, ' ', 0}});
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(root->m_keyboard, k);
  EXPECT_EQ(k->m_w, 100);
  EXPECT_EQ(k->m_h, 40);
  EXPECT_EQ(k->m_keys[1].shiftedCode, 'b') << "shifted code 0 is the code";
  // The wide key covers columns 1..3 of row 0.
  struct Case {
    UInt16 start;
    UInt16 key;
    VXFEventResult result;
    UInt8 column;
  } cases[] = {{0, vxKeyRight, vxfHandled, 1}, {4, vxKeyLeft, vxfHandled, 3}, {0, vxKeyLeft, vxfNotHandled, 0},
               {1, vxKeyRight, vxfHandled, 4}, {3, vxKeyRight, vxfHandled, 4}};
  for (const Case& c : cases) {
    k->m_currentColumn = UInt8(c.start);
    k->m_currentRow = 0;
    EXPECT_EQ(k->handleKey(c.key, 1), c.result) << c.start << " " << c.key;
    EXPECT_EQ(k->m_currentColumn, c.column) << c.start << " " << c.key;
  }
  k->m_currentColumn = 0;
  EXPECT_EQ(k->handleKey(vxKeyDown, 1), vxfHandled);
  EXPECT_EQ(k->m_currentRow, 1);
  k->m_currentColumn = 2;
  EXPECT_EQ(k->handleKey(vxKeyDown, 1), vxfNotHandled) << "an empty cell below: nothing found";
  EXPECT_EQ(k->m_currentRow, 1);
}

TEST_F(KeyboardTest, ShiftAndCapsLockChooseTheCode) {
  CVXFGadgetKeyboard* k = make(2, 1, {{0, 0, 'a', 'A'}, {1, 0, '1', 0}});
  struct Case {
    UInt8 shift, caps;
    bool mapped;
  } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, true}};
  for (const Case& c : cases) {
    k->m_shift = c.shift;
    k->m_capsLock = c.caps;
    EXPECT_EQ(k->mapKey('q', 0), c.mapped ? 'Q' : 'q');
    EXPECT_EQ(k->mapKey('q', 1), 'q') << "navigation keys pass unchanged";
    EXPECT_EQ(root->mapKeyboardKey('q', 0), c.mapped ? 'Q' : 'q') << "the handler maps through its keyboard";
  }
  k->m_shift = 0;
  k->m_capsLock = 0;
  EXPECT_EQ(k->handleKey(16, 0), vxfNotHandled);
  EXPECT_EQ(k->m_shift, 1);
  EXPECT_EQ(k->handleKey(20, 0), vxfNotHandled);
  EXPECT_EQ(k->m_capsLock, 1);
  EXPECT_EQ(k->handleKey(16, 0), vxfNotHandled);
  EXPECT_EQ(k->m_shift, 0);
}

TEST_F(KeyboardTest, ThePenPressesAndReleasesKeys) {
  world.addBlob(601, 20, 20);
  CVXFGadgetKeyboard* k = make(3, 1, {{0, 0, 'a', 0, 0xFFFF, 601}, {2, 0, 'c', 0}});
  const Int16 x0 = k->m_x;
  const Int16 y = Int16(k->m_y + 5);
  EXPECT_EQ(k->handlePen(vxPenDown, Int16(x0 + 45), y), vxfNotHandled);
  EXPECT_EQ(k->m_pressed, 1);
  EXPECT_EQ(k->m_currentColumn, 2);
  EXPECT_EQ(k->handlePen(vxPenMove, Int16(x0 + 60), y), vxfNotHandled);
  EXPECT_EQ(k->m_pressed, 1) << "the right edge is inside; the column stays the last";
  EXPECT_EQ(k->m_currentColumn, 2);
  k->handlePen(vxPenMove, Int16(x0 + 200), y);
  EXPECT_EQ(k->m_pressed, 0) << "outside clears the press";
  k->handlePen(vxPenDown, Int16(x0 + 5), y);
  k->handlePen(vxPenCancel, Int16(x0 + 5), y);
  EXPECT_EQ(k->m_pressed, 0);
  world.app.m_graphics->markAllDirty();
  k->m_focused = 1;
  root->render(255);

  CVXFGadgetKeyboard* copy = static_cast<CVXFGadgetKeyboard*>(k->clone(root, 10, nullptr));
  ASSERT_NE(copy, nullptr);
  root->addGadget(nullptr, copy);
  EXPECT_NE(copy->m_keys, k->m_keys);
  EXPECT_NE(copy->m_keyGrid, k->m_keyGrid);
  EXPECT_EQ(copy->m_keyCount, 2);
  root->removeGadget(7);
  EXPECT_EQ(copy->m_keys[1].code, 'c');
}

// A loaded form with a text entry (id 40, capacity 10) of the given flags
// and font, and a keyboard (id 41) of one row of 20-pixel cells with the
// given keys; tap(column) taps a key with the pen.
class KeyboardFormTest : public ::testing::Test {
 protected:
  KeyboardFormTest() {
    world.app->m_metrics = new CVXFMetrics(world.app);
    vxfSetLayoutTable(&table);
  }
  ~KeyboardFormTest() override { vxfSetLayoutTable(nullptr); }

  void open(UInt8 entryFlags, UInt16 fontId, const std::vector<Key>& keys) {
    VXTestFormFields fields;
    fields.gadgetCount = 2;
    std::vector<UInt8> bytes = vxTestFormResource(fields);
    VXByteWriter w;
    GadgetHeader h;
    h.id = 40;
    h.type = vxfGadgetTextEntry;
    writeGadgetHeader(w, h);
    w.u16(0xFFFF);
    w.u16(10);
    w.u16(0);
    for (int i = 0; i < 3; ++i) w.u16(0xFFFF);
    w.u8(255);
    for (int i = 0; i < 3; ++i) w.u16(0xFFFF);
    w.u8(255);
    w.u16(0xFFFF);
    w.u8(entryFlags);
    w.u16(fontId);
    h.id = 41;
    writeKeyboardRecord(w, h, UInt8(keys.size()), 1, keys);
    bytes.insert(bytes.end(), w.data().begin(), w.data().end());
    world.source->put(vxFourCC("vFRM"), 2000, bytes);
    form = new VXTestForm("f");
    ASSERT_EQ(world.open(2000, form), vxErrNone);
    root = form->m_gadgetHandler;
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->m_keyboard, nullptr);
  }

  void tap(int column) {
    VXRect keys = {{0, 0}, {0, 0}};
    form->getGadgetRect(41, &keys);
    const VXRect client = form->m_clientRect;
    const Int16 x = Int16(client.topLeft.x + keys.topLeft.x + 20 * column + 5);
    const Int16 y = Int16(client.topLeft.y + keys.topLeft.y + 5);
    form->handlePen(vxPenDown, x, y, 0);
    form->handlePen(vxPenUp, x, y, 0);
  }

  VXTestFormWorld world;
  std::vector<Int16> values = {20};
  LayoutTable table = {values.data(), UInt16(values.size())};
  VXTestForm* form = nullptr;
  CVXFGadgetHandler* root = nullptr;
};

// A tap on a key types it into the text entry, with shift turning the
// letter into a capital.
TEST_F(KeyboardFormTest, TappedKeysReachTheTextEntry) {
  open(vxfTextEntryLetters | vxfTextEntryLowerCase, 0xFFFF, {{0, 0, 'a', 0}, {1, 0, 16, 0}, {2, 0, 'b', 0}});
  tap(0);
  tap(1);  // shift on
  tap(2);
  tap(1);  // shift off
  tap(0);
  EXPECT_STREQ(root->getGadgetText(40), "aBa");
}

// The application's font manager over a glyph font of 8 x 10 blobs from
// 900 with a few accented letters, given back whatever a test's outcome.
struct AccentedGlyphFont {
  static constexpr UInt16 kFont = 900;

  explicit AccentedGlyphFont(CVXFApplication* owner) : app(owner) {
    static const char kOrder[] = "AZaz\u00c5\u00e5\u00e9";
    gVXAppConfig.m_blobTableSize = 1800;
    vxGraphicsInit();
    for (UInt16 i = 0; i < 7; ++i) {
      glyphs.emplace_back(new VXBlob());
      glyphs.back()->m_valid = 1;
      glyphs.back()->m_width = 8;
      glyphs.back()->m_height = 10;
      glyphs.back()->m_globalId = Int16(kFont + i);
      vxEnterBlob(glyphs.back().get());
    }
    app->m_fontManager = new CVXFFontManager(app);
    app->m_fontManager->init(kOrder);
  }
  ~AccentedGlyphFont() {
    delete app->m_fontManager;
    app->m_fontManager = nullptr;
    for (const auto& glyph : glyphs) vxRemoveBlob(glyph.get());
    vxResetGraphicsState();
  }

  CVXFApplication* app;
  std::vector<std::unique_ptr<VXBlob>> glyphs;
};

// Keys of letters beyond ASCII (their codes are Latin-1) type the letter's
// UTF-8 into an entry that takes what its font can draw; shift types the
// key's own shifted letter.
TEST_F(KeyboardFormTest, AccentedKeysTypeTheirLettersAsUtf8) {
  AccentedGlyphFont font(world.app);
  open(vxfTextEntryGlyphs, AccentedGlyphFont::kFont,
       {{0, 0, 'z', 0}, {1, 0, 0xE5, 0xC5}, {2, 0, 16, 0}, {3, 0, 0xE9, 0}});
  tap(3);
  tap(1);
  tap(2);  // shift on
  tap(1);
  tap(0);
  EXPECT_STREQ(root->getGadgetText(40), "\u00e9\u00e5\u00c5Z") << "shift types the capital \u00c5 and maps z";
}

}  // namespace
