// The real game for tests of the screens around it: started in its own
// folder with the built databases, run past its load screen to the title,
// with short ways to the stack, the user record and the screens on it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VXF/gadgets/vxf_gadget_params.h"
#include "VXF/vxf_form.h"
#include "VXF/vxf_form_handler.h"
#include "game/app_application.h"
#include "game/app_user_form.h"
#include "game/board/app_game_type.h"
#include "game/screens/app_game_form.h"
#include "game/screens/app_title_form.h"
#include "support/app_game_world.h"

class ScreenTest : public ::testing::Test {
 protected:
  explicit ScreenTest(const char* name) : world(name) {}

  // Starts the game and runs it to the title's first frame.
  void startGame() {
    ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
    ASSERT_TRUE(world.runPastLoadScreen());
    ASSERT_NE(title(), nullptr) << "the title is on the stack";
  }

  CAppApplication* app() { return world.app(); }
  CVXFFormHandler* handler() { return app()->formHandler(); }
  CAppUserForm* user() { return app()->userForm(); }
  CAppTitleForm* title() { return dynamic_cast<CAppTitleForm*>(handler()->findForm(CAppTitleForm::kFormId)); }
  CVXFForm* top() { return handler()->topForm(); }

  // The ids of the forms that are not closing, bottom first.
  std::vector<UInt16> stack() {
    std::vector<UInt16> ids;
    for (UInt32 i = 0; CVXFForm* f = handler()->formAt(i); ++i)
      if (!f->m_closing) ids.push_back(f->m_formId);
    return ids;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame();
  }

  // A game of the type without the tutorial over the user form, three
  // frames in.
  CAppGameForm* openGame(Int32 type) {
    user()->m_runTutorial = 0;
    user()->m_gameType = type;
    handler()->closeFormsAbove(CAppUserForm::kFormId, 0);
    EXPECT_GE(app()->openScreen(CAppApplication::kGameClass, CAppGameForm::kFormId, 0), 0);
    frames(3);
    return dynamic_cast<CAppGameForm*>(handler()->findForm(CAppGameForm::kFormId));
  }
  CAppGameForm* openStandardGame() { return openGame(appGameStandard); }

  // Frames until the title reaches the state (at most limit frames).
  bool runTitleTo(UInt32 state, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      CAppTitleForm* t = title();
      if (t && t->m_state == state) return true;
      world.frame();
    }
    return title() && title()->m_state == state;
  }

  // A button event as the form gets it from a pressed button.
  static Int16 press(CVXFForm* form, UInt16 id) {
    VXFGadgetEvent event;
    event.id = id;
    event.kind = vxfGadgetButton;
    return form->onControl(&event);
  }

  AppGameWorld world;
};
