/*
 * Tests the source that serves resources out of a database file, and the manager functions that
 * find such files and add them. Each test writes its databases into the storage directory first,
 * then opens them by name, creator and type. Handles to one resource share a loaded block, and the
 * source counts them: the block has to stay in place until the last handle has given it back.
 * Freeing everything or changing the profile therefore passes over blocks that are still lent out.
 */
#include "KOR/vx_resource_source_pdb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KOR/vx_resource_database.h"
#include "KOR/vx_resource_formats.h"
#include "KOR/vx_resource_manager.h"
#include "support/storage_fixture.h"
#include "support/vx_test_resource_database.h"

namespace {

const UInt32 kCreator = vxFourCC("Qzmt");
const UInt32 kType = vxFourCC("VRES");
const UInt32 kForm = vxFourCC("vFRM");
const UInt32 kPacked = vxFourCC("vPLz");

std::vector<UInt8> bytes(const std::string& s) { return std::vector<UInt8>(s.begin(), s.end()); }
// Uses the size because the stored bytes have no terminator.
std::string textOf(const VXResource& r) { return std::string(reinterpret_cast<const char*>(r.data()), r.size()); }

struct PdbFixture : ::testing::Test {
  std::string dir;
  void SetUp() override {
    dir = vxStorageAppDir();
    // Id 65535 is really stored, so the tests can show that the source refuses it and does not
    // merely fail to find it.
    ASSERT_TRUE(vxTestWriteResourceDatabase(dir, "Game", kCreator, kType,
                                            {{kForm, 1, bytes("form one")},
                                             {kForm, 65535, bytes("never served")},
                                             {kPacked, 2, std::vector<UInt8>(5000, 'p')}}));
  }
};

}  // namespace

TEST_F(PdbFixture, ServesResourcesWithTheirSize) {
  CVXResourceSourcePDB source("Game", kCreator, kType, 0);
  ASSERT_NE(source.database(), nullptr);
  std::unique_ptr<VXResource> form(source.getResource(kForm, 1));
  ASSERT_TRUE(form);
  EXPECT_EQ(textOf(*form), "form one");
  EXPECT_EQ(form->m_source, &source);
  EXPECT_EQ(form->type(), kForm);
  EXPECT_EQ(form->id(), 1);
  // A compressed resource is lent out inflated, with its inflated length.
  std::unique_ptr<VXResource> packed(source.getResource(kPacked, 2));
  ASSERT_TRUE(packed);
  EXPECT_EQ(packed->size(), 5000u);
  EXPECT_EQ(packed->data()[4999], 'p');

  // A refused id and an absent one look the same to the caller: a null handle.
  EXPECT_EQ(source.getResource(kForm, 65535), nullptr);
  EXPECT_EQ(source.getResource(kForm, 2), nullptr);
  EXPECT_TRUE(source.hasResource(kForm, 1));
  EXPECT_FALSE(source.hasResource(kForm, 65535));
  EXPECT_FALSE(source.hasResource(kForm, 2));
}

TEST_F(PdbFixture, ASourceWhoseDatabaseDidNotOpenAnswersNothing) {
  for (const char* name : {"Missing", "Game"}) {
    // "Game" with another creator does not match the file either.
    CVXResourceSourcePDB source(name, std::string(name) == "Game" ? vxFourCC("Othr") : kCreator, kType, 0);
    // The constructor has no status to return, so a null database is the sign of failure. Lookups
    // then find nothing, while the bulk calls count as successful with nothing to do.
    EXPECT_EQ(source.database(), nullptr);
    EXPECT_EQ(source.getResource(kForm, 1), nullptr);
    EXPECT_FALSE(source.hasResource(kForm, 1));
    EXPECT_EQ(source.freeAll(), 0);
    EXPECT_EQ(source.loadAll(0, 0), 0);
    EXPECT_EQ(source.preloadResources(nullptr), 0);
    EXPECT_EQ(source.selectStringTable(1033, 0), 0);
  }
}

TEST_F(PdbFixture, ReleasedHandleDoesNotGiveBackTwice) {
  CVXResourceSourcePDB source("Game", kCreator, kType, 0);
  std::unique_ptr<VXResource> a(source.getResource(kForm, 1));
  std::unique_ptr<VXResource> b(source.getResource(kForm, 1));
  EXPECT_EQ(source.liveHandles(kForm, 1), 2u);
  // Gives the block back but leaves the handle object to its unique_ptr. Source and data are
  // cleared, so the destructor run by a.reset() does not count down again: the count goes from 2
  // to 1, not to 0.
  EXPECT_EQ(source.releaseResource(a.get()), 0);
  EXPECT_EQ(a->m_source, nullptr);
  EXPECT_EQ(a->data(), nullptr);
  EXPECT_EQ(a->size(), 0u);
  a.reset();
  EXPECT_EQ(source.liveHandles(kForm, 1), 1u);
  EXPECT_EQ(textOf(*b), "form one");
}

TEST_F(PdbFixture, BlocksStayWhileAnyHandleLives) {
  CVXResourceSourcePDB source("Game", kCreator, kType, 0);
  std::unique_ptr<VXResource> first(source.getResource(kPacked, 2));
  std::unique_ptr<VXResource> second(source.getResource(kPacked, 2));
  std::unique_ptr<VXResource> form(source.getResource(kForm, 1));
  ASSERT_TRUE(first && second && form);
  const UInt8* data = second->data();

  // An image loader unlocks its handle once uploaded; the other user keeps
  // reading the very same bytes (the sanitizer build checks they live).
  EXPECT_EQ(first->unlock(), 0);
  EXPECT_EQ(second->data(), data);
  EXPECT_EQ(second->data()[0], 'p');

  // Freeing everything, as a change of display profile does, leaves lent
  // blocks alone too.
  EXPECT_EQ(source.freeAll(), 0);
  EXPECT_EQ(second->data()[4999], 'p');
  EXPECT_EQ(textOf(*form), "form one");
  form.reset();
  second.reset();
  EXPECT_EQ(source.liveHandles(kPacked, 2), 0u);

  // Loaded afresh once nothing uses the old copy.
  std::unique_ptr<VXResource> again(source.getResource(kPacked, 2));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->size(), 5000u);
  // Called with a live handle on the newly loaded block, which must survive just as the old one
  // did.
  EXPECT_EQ(source.freeAll(), 0);
  EXPECT_EQ(again->data()[10], 'p');
}

TEST_F(PdbFixture, ProfileChangeNeverFreesBytesUnderALiveHandle) {
  VXResourceManager manager;
  ASSERT_EQ(manager.addDatabases(kCreator, kType), 0);
  // Declared after the manager and so destroyed before it, while the source that takes the bytes
  // back still exists.
  std::unique_ptr<VXResource> held(manager.get(kPacked, 2, 0));
  ASSERT_TRUE(held);
  // Each change makes the manager call freeAll on its sources, so the held block goes through that
  // twice.
  manager.setProfileAndLanguage(3, 1031);
  manager.setProfileAndLanguage(0, 1033);
  EXPECT_EQ(held->size(), 5000u);
  EXPECT_EQ(held->data()[1234], 'p');
}

TEST_F(PdbFixture, PreloadLoadsTheOverridesReplacements) {
  CVXResourceSourcePDB source("Game", kCreator, kType, 0);
  // The chain is built from its tail, as each record points to the next. The ids to load are the
  // replacements 2 and 1; 9 and 5 are not in the database.
  VXResourceOverride second{kPacked, 9, 2, nullptr};
  VXResourceOverride first{kForm, 5, 1, &second};
  EXPECT_EQ(source.preloadResources(&first), 0);
  // Drops what was preloaded, after which the form must still be obtainable.
  EXPECT_EQ(source.freeAll(), 0);
  std::unique_ptr<VXResource> form(source.getResource(kForm, 1));
  EXPECT_TRUE(form);
}

TEST(VXResourceManagerDatabases, AddsEveryMatchingDatabaseInNameOrder) {
  std::string dir = vxStorageAppDir();
  VXResourceManager empty;
  // No matching database counts as a failure, not as an empty success.
  EXPECT_EQ(empty.addDatabases(kCreator, kType), vxErrFailed);
  EXPECT_TRUE(empty.sources().empty());

  VXByteWriter ril;
  vxWriteOverrideTable(ril, {{0, kForm, 0, 1, 2}});
  ASSERT_TRUE(vxTestWriteResourceDatabase(dir, "Bonus", kCreator, kType,
                                          {{kForm, 1, bytes("B1")}, {kForm, 3, bytes("B3")},
                                           {vxResTypeOverrides, 1, ril.data()}}));
  ASSERT_TRUE(vxTestWriteResourceDatabase(dir, "Alpha", kCreator, kType,
                                          {{kForm, 1, bytes("A1")}, {kForm, 2, bytes("A2")}}));
  // Has the right creator but another type, so it must be left out and the count of sources stays
  // at two.
  ASSERT_TRUE(vxTestWriteResourceDatabase(dir, "Aardvark", kCreator, vxFourCC("PREF"),
                                          {{kForm, 1, bytes("P1")}}));
  VXResourceManager manager;
  ASSERT_EQ(manager.addDatabases(kCreator, kType), 0);
  ASSERT_EQ(manager.sources().size(), 2u);
  struct Case {
    UInt16 id;
    const char* expected;
  } cases[] = {{1, "A2"}, {2, "A2"}, {3, "B3"}};
  // The override in Bonus sends form 1 to form 2, which only Alpha holds: a record redirects
  // lookups in all sources, not just its own. Form 3 has no record and comes straight from Bonus.
  for (const Case& c : cases) {
    std::unique_ptr<VXResource> res(manager.get(kForm, c.id, 0));
    ASSERT_TRUE(res) << c.id;
    EXPECT_EQ(textOf(*res), c.expected) << c.id;
  }
  EXPECT_TRUE(manager.hasProfile(0));
}

TEST(VXResourceManagerDatabases, TheGlobalManagerAddsTheApplicationDatabase) {
  std::string dir = vxStorageAppDir();
  ASSERT_TRUE(vxTestWriteResourceDatabase(dir, "Tilehop", kCreator, kType, {{kForm, 7, bytes("seven")}}));
  ASSERT_EQ(vxCreateResourceManager(), 0);
  EXPECT_EQ(vxAddResourceDatabases(kCreator, kType), 0);
  std::unique_ptr<VXResource> res(gVXResourceManager->get(kForm, 7, 0));
  ASSERT_TRUE(res);
  EXPECT_EQ(textOf(*res), "seven");
  // The handle has to go first, because deleting the manager deletes the source it would return
  // its bytes to.
  res.reset();
  vxDeleteResourceManager();
}
