/*
 * Checks the application object: how it routes input, ticks and activation to the forms, and how
 * it starts, restarts and stops. Test forms and the test load screen write to one shared log,
 * VXTestForm::log, so a test can see both who was called and in which order. Opening a form can
 * write to it too, so tests clear it just before the step they examine. ApplicationTest uses a
 * prepared world with forms 1000 and 1100, while the start tests run the full init() on a
 * StartingApp. A restart is requested by setting m_restartPending and carried out by the next
 * tick().
 */
#include "VXF/vxf_application.h"

#include <gtest/gtest.h>

#include <cstring>

#include <memory>
#include <string>
#include <vector>

#include "KOR/vx_display_metrics_base.h"
#include "KOR/vx_image.h"
#include "KOR/vx_platform.h"
#include "KOR/vx_startup.h"
#include "VXF/vxf_form_handler.h"
#include "VXF/vxf_graphics.h"
#include "VXF/vxf_load_screen.h"
#include "VXF/vxf_metrics.h"
#include "VXF/vxf_scale_functions.h"
#include "VXF/vxf_ui.h"
#include "game/app_layout_table.h"
#include "support/skeleton_test_support.h"
#include "support/vxf_form_fixtures.h"

namespace {

using Log = std::vector<std::string>;

// Writes to the forms' log, so its opening and closing can be placed in order with form events.
// Drawing does nothing and reports success.
class TestLoadScreen : public CVXFLoadScreen {
 public:
  explicit TestLoadScreen(CVXFObject* parent) : CVXFLoadScreen(parent) {}
  VXStatus open() override {
    VXTestForm::log.push_back("load open");
    return vxErrNone;
  }
  VXStatus close() override {
    VXTestForm::log.push_back("load close");
    return vxErrNone;
  }
  VXStatus draw() override { return vxErrNone; }
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vxTestResetSkeleton("application");
    world.reset(new VXTestFormWorld());
    world->putForm(1000, VXTestFormFields());
    world->putForm(1100, VXTestFormFields());
  }
  void TearDown() override {
    // The world goes first, in the reverse order of SetUp(), so the reset does not pull shared
    // state from under a living application.
    world.reset();
    vxTestResetSkeleton("application");
  }
  // The world takes the form over, and tests use the returned pointer only to look at it or to set
  // its answers. Form names are short because they start each log entry.
  VXTestForm* open(UInt16 id, const char* name) {
    VXTestForm* form = new VXTestForm(name);
    EXPECT_EQ(world->open(id, form), vxErrNone);
    return form;
  }
  CVXFApplication* app() { return world->app; }

  std::unique_ptr<VXTestFormWorld> world;
};

TEST_F(ApplicationTest, TheDisplayCodeChoosesTheScaleFactors) {
  struct Case {
    UInt16 code;
    VXFScaleMul xMul;
    VXFScaleDiv xDiv;
    VXFScaleMul yMul;
    VXFScaleDiv yDiv;
  };
  // The horizontal and vertical pairs are chosen separately: 'D' and the backslash share the 86
  // pair across but differ in height. All rows run on one application, so each call also has to
  // replace the four functions left by the row before.
  const Case cases[] = {
      {'D', scaleMul86, scaleDiv86, scaleMul64, scaleDiv64},
      {'A', scaleMul117, scaleDiv117, scaleMul94, scaleDiv94},
      {'r', scaleMul20, scaleDiv20, scaleMul35, scaleDiv35},
      {'\\', scaleMul86, scaleDiv86, scaleMul52, scaleDiv52},
      {'T', scaleMul128, scaleDiv128, scaleMul128, scaleDiv128},
  };
  for (const Case& c : cases) {
    app()->selectScaleFunctions(c.code);
    EXPECT_EQ(app()->m_scaleXMul, c.xMul) << char(c.code);
    EXPECT_EQ(app()->m_scaleXDiv, c.xDiv) << char(c.code);
    EXPECT_EQ(app()->m_scaleYMul, c.yMul) << char(c.code);
    EXPECT_EQ(app()->m_scaleYDiv, c.yDiv) << char(c.code);
  }
}

TEST_F(ApplicationTest, KeysReachTheTopFormWithTheNavigationFlag) {
  open(1000, "a");
  VXTestForm* top = open(1100, "b");
  // A handled key stops at the top form, which is why form a never appears in the expected log.
  top->keyResult = vxfHandled;
  VXTestForm::log.clear();
  const UInt32 keys[] = {0xFF44, 1, 0, 13, 9, 0xA003, 0xFF40, 0xFF46, 'a'};
  for (UInt32 key : keys) EXPECT_EQ(app()->handleKey(key, 0, 55), vxfHandled);
  // The log shows keys in decimal, so 0xFF44 is 65348 and 0xA003 is 40963. The flag is worked out
  // from the key: 0xFF40 and 0xFF44 are navigation keys, while 0xFF46, 1 and 'a' are not. The 55
  // passed as last argument does not reach the entry.
  EXPECT_EQ(VXTestForm::log, (Log{"b key 65348 nav 1", "b key 1 nav 0", "b key 0 nav 1", "b key 13 nav 1", "b key 9 nav 1",
                                  "b key 40963 nav 1", "b key 65344 nav 1", "b key 65350 nav 0", "b key 97 nav 0"}));
}

TEST_F(ApplicationTest, TheTickUpdatesTheFormsTopDownAfterTheFrameWork) {
  open(1000, "a");
  open(1100, "b");
  VXTestForm::log.clear();
  EXPECT_EQ(app()->tick(), 1);
  // Form b was opened last and is on top, so it is updated first.
  EXPECT_EQ(VXTestForm::log, (Log{"b update", "a update"}));
}

TEST_F(ApplicationTest, AQuitRequestStopsTheTickBeforeTheForms) {
  open(1000, "a");
  VXTestForm::log.clear();
  app()->requestQuit();
  // The request takes effect in the next tick, which sets the global quit flag and returns an
  // error before any form is updated.
  EXPECT_EQ(app()->tick(), vxErrDisplay);
  EXPECT_EQ(gVXQuit, 1);
  EXPECT_TRUE(VXTestForm::log.empty());
  EXPECT_TRUE(app()->isSuspended());
  EXPECT_EQ(app()->draw(), 0);
}

// Lets a test choose what preUpdate() returns, to steer how tick() goes on.
class PreUpdateApp : public CVXFApplication {
 public:
  Int16 preUpdate() override { return result; }
  Int16 result = 0;
};

TEST(ApplicationPreUpdateTest, OneOrAFailureFromPreUpdateEndsTheTickBeforeTheForms) {
  vxTestResetSkeleton("application");
  for (Int16 result : {Int16(1), Int16(vxErrFailed)}) {
    PreUpdateApp app;
    // init() is not run here, so the running flag and the user interface that tick() works with
    // are set up by hand.
    app.m_running = 1;
    app.m_ui = new CVXFUI(&app);
    app.m_ui->init();
    VXTestForm::log.clear();
    app.result = result;
    // The result of preUpdate() comes back from tick() unchanged, both for 1 and for a negative
    // status.
    EXPECT_EQ(app.tick(), result);
  }
  vxTestResetSkeleton("application");
}

TEST_F(ApplicationTest, ActivationWhileARestartIsPendingIsBusyAndTellsNoForm) {
  open(1000, "a");
  VXTestForm::log.clear();
  app()->m_restartPending = 1;
  // While the old forms are about to be removed, an activation is refused and not queued: the log
  // stays empty, and clearing the flag does not deliver it later.
  EXPECT_EQ(app()->onActivate(1), vxErrBusy);
  EXPECT_TRUE(VXTestForm::log.empty());
  app()->m_restartPending = 0;
  EXPECT_EQ(app()->onActivate(0), vxfNotHandled);
  EXPECT_EQ(VXTestForm::log, (Log{"a event 3"}));
}

TEST_F(ApplicationTest, APostedCommandReachesTheTopForm) {
  open(1000, "a");
  VXTestForm::log.clear();
  EXPECT_EQ(app()->postCommand(12), vxfHandled);
  // With no command waiting, signalling the top form adds nothing to the log.
  EXPECT_EQ(app()->signalTopForm(), vxfNotHandled);
  EXPECT_EQ(VXTestForm::log, (Log{"a command 0 1 12"}));
}

TEST_F(ApplicationTest, ALoadScreenSwallowsInputAndRunsAloneUntilItIsDone) {
  open(1000, "a");
  TestLoadScreen* screen = new TestLoadScreen(app());
  screen->m_stepTotal = 3;
  // The screen is put in place directly, without a call to open(), so the log never shows "load
  // open".
  app()->m_loadScreen = screen;
  VXTestForm::log.clear();
  EXPECT_EQ(app()->handlePen(vxPenDown, 300, 300, 0), vxfHandled);
  EXPECT_EQ(app()->handleKey('a', 0, 0), vxfHandled);
  EXPECT_EQ(app()->onActivate(1), vxfHandled);
  EXPECT_EQ(app()->draw(), 0);
  // One tick runs one of the three steps and leaves the screen up, without updating the form
  // beneath it.
  EXPECT_EQ(app()->tick(), 1);
  EXPECT_EQ(screen->m_stepsDone, 1);
  EXPECT_TRUE(VXTestForm::log.empty()) << "no form heard of any of it";
  // With no total time left, the next tick closes the screen and drops it from the application, so
  // screen is not used after that. The same tick does not yet update the forms; they start again
  // with the one after it.
  screen->m_totalTime = 0;
  EXPECT_EQ(app()->tick(), 1);
  EXPECT_EQ(app()->m_loadScreen, nullptr);
  EXPECT_EQ(VXTestForm::log, (Log{"load close"}));
  VXTestForm::log.clear();
  EXPECT_EQ(app()->tick(), 1);
  EXPECT_EQ(VXTestForm::log, (Log{"a update"}));
}

// An application that starts fully: the built-in 'T' display and a layout
// table of its own.
class StartingApp : public CVXFApplication {
 public:
  Int16 getForcedDisplayProfile(const DisplayProfile** out) override {
    // The profile is static because the caller receives a pointer to it that has to outlive this
    // call.
    static const DisplayProfile profile = {'T', 32, 1024, 768, 0, {}};
    *out = &profile;
    return 1;
  }
  // The base version still runs for its effects, but its table is replaced by the test's own.
  // Setting withTable to false gives null, which makes init() or a restart fail. The counter shows
  // how often a display was selected: once for init() and once for each attempted restart.
  const LayoutTable* selectDisplayProfile(UInt16 displayCode) override {
    CVXFApplication::selectDisplayProfile(displayCode);
    ++selections;
    return withTable ? appLayoutTable() : nullptr;
  }
  // Adds one form class, "a", to what the base class registers, so the registry holds a form
  // beside the gadget classes.
  VXStatus registerClasses() override {
    CVXFApplication::registerClasses();
    classRegistry().addForm("a", []() -> CVXFForm* { return new VXTestForm("a"); });
    return vxErrNone;
  }
  void reportError(const char* file, Int32 line, VXStatus code) override {
    reports.push_back(std::string(file) + " " + std::to_string(line) + " " + std::to_string(code));
  }
  bool withTable = true;
  int selections = 0;
  std::vector<std::string> reports;
};

class ApplicationStartTest : public ApplicationTest {};

TEST_F(ApplicationStartTest, InitMakesTheServicesAndALanguageChangeRestartsThem) {
  StartingApp app;
  ASSERT_EQ(app.init(), vxErrNone);
  EXPECT_EQ(app.m_running, 1);
  ASSERT_NE(app.m_ui, nullptr);
  ASSERT_NE(app.m_graphics, nullptr);
  EXPECT_NE(app.m_metrics, nullptr);
  EXPECT_NE(app.m_resources, nullptr);
  EXPECT_EQ(app.m_graphics->getDisplayCode(), 'T');
  EXPECT_EQ(vxfGetLayoutTable(), appLayoutTable());
  // The 16 entries are the 15 gadget classes and the form class "a" of StartingApp.
  EXPECT_EQ(app.classRegistry().size(), 16u);
  const VXFGadgetTypeEntry* button = app.classRegistry().find("gdtButton");
  ASSERT_NE(button, nullptr);
  // create() returns a new object that the caller has to delete, hence the unique_ptr.
  std::unique_ptr<CVXFObject> made(button->create());
  EXPECT_STREQ(made->name(), "gdtButton");
  EXPECT_EQ(app.classRegistry().createForm("gdtButton"), nullptr) << "a gadget class makes no form";
  VXTestForm* form = new VXTestForm("a");
  ASSERT_EQ(app.m_ui->formHandler()->openForm(1000, form, 0), vxErrNone);
  CVXFUI* oldUI = app.m_ui;
  (void)oldUI;

  VXTestForm::log.clear();
  // The next tick does the whole restart. It removes the open form, so form must not be used
  // afterwards, and it builds a new user interface without forms. The single log entry shows that
  // this tick gives the form no update before it goes.
  app.m_restartPending = 1;
  EXPECT_EQ(app.tick(), 1);
  EXPECT_EQ(VXTestForm::log, (Log{"a event 1"})) << "a restart removes forms without activations";
  EXPECT_EQ(app.m_restartPending, 0);
  EXPECT_EQ(app.m_tearingDown, 0);
  EXPECT_EQ(app.m_running, 1);
  ASSERT_NE(app.m_ui, nullptr);
  EXPECT_EQ(app.m_ui->formHandler()->formCount(), 0u);
  // One selection came from init() and one from the restart.
  EXPECT_EQ(app.selections, 2);
  EXPECT_EQ(app.classRegistry().size(), 16u) << "the registry does not grow with each restart";
  EXPECT_EQ(app.exit(), vxErrNone);
  EXPECT_EQ(app.m_ui, nullptr);
  EXPECT_EQ(app.m_graphics, nullptr);
}

TEST_F(ApplicationStartTest, ARestartStartsTheDisplayProfilesAfresh) {
  StartingApp app;
  ASSERT_EQ(app.init(), vxErrNone);
  ASSERT_NE(app.m_displayMetrics, nullptr);
  EXPECT_EQ(app.m_displayMetrics->profiles().size(), 1u);
  // Two rounds show that the list is rebuilt and not extended; if profiles were kept, the size
  // would go to 2 and then 3.
  for (int restart = 0; restart < 2; ++restart) {
    app.m_restartPending = 1;
    EXPECT_EQ(app.tick(), 1);
    EXPECT_EQ(app.m_displayMetrics->profiles().size(), 1u) << "restart " << restart;
  }
  EXPECT_EQ(app.exit(), vxErrNone);
}

TEST_F(ApplicationStartTest, ADisplayWithoutALayoutTableFailsInit) {
  StartingApp app;
  app.withTable = false;
  EXPECT_EQ(app.init(), vxErrFailed);
  EXPECT_EQ(app.m_running, 0);
  // The report joins the three arguments of reportError() with spaces, so the file name, 182 and
  // the status -1 all have to match. There must be exactly one report for the failure.
  EXPECT_EQ(app.reports, (std::vector<std::string>{"vxf_application 182 -1"}));
}

TEST_F(ApplicationStartTest, AFailedRestartStopsTheProgram) {
  StartingApp app;
  ASSERT_EQ(app.init(), vxErrNone);
  // The first start worked, so it is the restart that finds no layout table. A program that has
  // torn down its services cannot go on without them, so it asks to quit.
  app.withTable = false;
  app.m_restartPending = 1;
  EXPECT_EQ(app.tick(), vxErrDisplay);
  EXPECT_EQ(gVXQuit, 1);
  EXPECT_EQ(app.m_quitRequested, 1);
  EXPECT_EQ(app.tick(), vxErrDisplay) << "no second restart";
  // The count stays at 2, from init() and the failed restart, so the second tick did not try
  // again.
  EXPECT_EQ(app.selections, 2);
}

TEST_F(ApplicationStartTest, NoDisplayVariantFailsWithTheDisplayError) {
  // The plain application class supplies no forced display profile, and the error differs from
  // vxErrFailed, which a missing layout table gives.
  CVXFApplication app;
  EXPECT_EQ(app.init(), vxErrDisplay);
}

}  // namespace

// Saved forms are re-created by name: every gadget name the registry holds,
// cut to the nine characters an object name keeps, must make a gadget that
// carries that name and is found again by it.
TEST_F(ApplicationStartTest, EveryGadgetNameMakesItsGadget) {
  StartingApp app;
  ASSERT_EQ(app.init(), vxErrNone);
  const char* const names[] = {"gdtButton", "gdtSpinner", "gdtChkBox", "gdtGrphc", "gdtKybd",
                               "gdtLbl",    "gdtLst",     "gdtSdrbr",  "gdtASrbr", "gdtTxtEnt",
                               "gdtTmr",    "gdtURL",     "gdtSclTxt", "gdtTable", "gdtDvdr"};
  for (const char* name : names) {
    // In this list only "gdtSpinner" is longer than nine characters, so its key becomes
    // "gdtSpinne"; the other names stay whole. The registry has to find the entry by this
    // shortened key.
    const std::string key(name, strnlen(name, 9));
    const VXFGadgetTypeEntry* entry = app.classRegistry().find(key.c_str());
    ASSERT_NE(entry, nullptr) << name;
    std::unique_ptr<CVXFObject> made(entry->create());
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(std::strncmp(made->name(), name, 9), 0) << name << " made " << made->name();
    // Looking up the name the new object carries must lead back to the same entry, or a saved
    // gadget would be re-created as another class or not at all.
    EXPECT_EQ(app.classRegistry().find(made->name()), entry) << name;
    EXPECT_EQ(app.classRegistry().createForm(name), nullptr) << name << " is no form class";
  }
  EXPECT_EQ(app.exit(), vxErrNone);
}

namespace {

TEST(ApplicationFlagsTest, TheStaticFlagsReadThePlatformAndTheShell) {
  vxResetStartupState();
  // The flag is global and shared with other tests, so its value is kept and put back. EXPECT does
  // not leave the test on a failure, so the restore below is still reached.
  const UInt8 savedActive = gVXAppActive;
  gVXAppActive = 0;
  EXPECT_EQ(CVXFApplication::isPlatformActive(), 0);
  gVXAppActive = 1;
  EXPECT_EQ(CVXFApplication::isPlatformActive(), 1);
  gVXAppActive = savedActive;

  EXPECT_EQ(CVXFApplication::isScreenCovered(), 0);
  CVXFApplication::setScreenCovered(1);
  EXPECT_EQ(CVXFApplication::isScreenCovered(), 1);
  EXPECT_EQ(vxRequestRedraw(), 0) << "the shell sees the flag the application set";
  // Uncovers the screen again through the application, and the shell's own query confirms that
  // both use one flag.
  CVXFApplication::setScreenCovered(0);
  EXPECT_EQ(vxIsScreenCovered(), 0);
}

}  // namespace
