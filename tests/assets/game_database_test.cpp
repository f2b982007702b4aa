// The game's own database as the build made it: the display profile, the
// scale table, the user-record form and the menus.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "KOR/vx_byte_reader.h"
#include "KOR/vx_resource_database_linux.h"
#include "KOR/vx_resource_formats.h"
#include "VXF/menus/vxf_menu.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_layout_table.h"
#include "game/app_layout_table.h"

namespace {

// Opens the built database afresh for each test, copies a resource's bytes out by type and id, and
// parses them with the game's own readers. The results are compared with fixed values or, for the
// scale table, with the table compiled into the program. A missing resource arrives as an empty
// vector.
class GameDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so the tests use db without checking
    // it.
    ASSERT_EQ(db.openFile((std::string(VX_TEST_BIN_DIR) + "/app/QzmtGame.pdb").c_str(), true), 0)
        << "bin/app/QzmtGame.pdb was not built";
  }
  std::vector<UInt8> resource(UInt32 type, UInt16 id) {
    const UInt8* data = db.getResource(type, id);
    return data ? std::vector<UInt8>(data, data + db.dataSize(type, id)) : std::vector<UInt8>{};
  }
  // The command ids of a list menu.
  std::set<UInt16> commands(UInt16 menuId) {
    const std::vector<UInt8> bytes = resource(vxFourCC("vMNU"), menuId);
    VXByteReader reader(bytes.data(), UInt32(bytes.size()));
    VXFMenuListRecord record;
    std::set<UInt16> ids;
    // The items follow the list record in the same bytes, so this read must come first to move the
    // reader up to them. A failed read gives an empty set, which fails every expectation below.
    if (vxfReadMenuListRecord(reader, &record) < 0) return ids;
    for (UInt16 i = 0; i < record.itemCount; ++i) {
      VXFMenuItemType item;
      vxfReadMenuListItem(reader, &item);
      // A set drops order and repeats, so rearranging a menu breaks no test.
      ids.insert(item.id);
    }
    return ids;
  }

  CVXResourceDatabaseLinux db;
};

TEST_F(GameDatabaseTest, TheScaleTableIsTheCompiledInLayoutTable) {
  const std::vector<UInt8> bytes = resource(vxFourCC("vSCA"), 1);
  std::vector<UInt16> values;
  vxReadScaleTable(bytes.data(), UInt32(bytes.size()), values);
  const LayoutTable* table = appLayoutTable();
  // Must stop the test on a mismatch, since the loop indexes values up to the table's count.
  ASSERT_EQ(values.size(), size_t(table->count));
  // The cast restores the sign: a stored 0xFFFF compares as -1.
  for (UInt16 i = 0; i < table->count; ++i) EXPECT_EQ(Int16(values[i]), table->at(i)) << "entry " << i;
}

TEST_F(GameDatabaseTest, TheDisplayProfileIsTheTabletScreen) {
  const std::vector<UInt8> list = resource(vxFourCC("vGML"), 0);
  std::vector<Int16> profiles;
  ASSERT_EQ(vxReadProfileList(list.data(), UInt32(list.size()), profiles), 0);
  // Exactly one profile may be listed, with the character code of T, 84, as its id.
  EXPECT_EQ(profiles, std::vector<Int16>{'T'});
  EXPECT_FALSE(resource(vxFourCC("vMET"), 1).empty());
}

TEST_F(GameDatabaseTest, TheUserRecordFormDrawsAndCoversNothing) {
  const std::vector<UInt8> bytes = resource(vxFourCC("vFRM"), 1190);
  VXFFormResource form;
  ASSERT_EQ(vxfParseFormResource(bytes.data(), UInt32(bytes.size()), &form), vxErrNone);
  for (UInt16 id : form.frameImages) EXPECT_EQ(id, 0xFFFF);
  for (UInt16 id : form.titleImages) EXPECT_EQ(id, 0xFFFF);
  EXPECT_EQ(form.bodyAlpha, 0);
  EXPECT_EQ(form.width, 0) << "0% of the screen";
  EXPECT_EQ(form.height, 0);
  EXPECT_EQ(form.menuId, 0xFFFF);
  EXPECT_EQ(form.gadgetCount, 0);
}

TEST_F(GameDatabaseTest, TheMenusCarryTheGamesCommands) {
  // This menu must match exactly, so an added command fails too; the two below need only contain
  // the given id.
  EXPECT_EQ(commands(1000), (std::set<UInt16>{1001, 1005, 1007, 1008, 1011, 1012, 1014}));
  EXPECT_EQ(commands(1010).count(1016), 1u) << "the game and mini game pause";
  EXPECT_EQ(commands(1011).count(1015), 1u) << "the level-up screen closes";
}

}  // namespace
