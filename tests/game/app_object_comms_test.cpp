#include "game/app_object_comms.h"

#include <gtest/gtest.h>

#include "game/app_application.h"
#include "game/app_user_form.h"
#include "support/app_game_world.h"

namespace {

TEST(AppObjectComms, TheUserFormsClientFindsTheApplicationAndItsFormWhenLoaded) {
  AppGameWorld world("comms");
  ASSERT_EQ(world.start(), vxErrNone) << "phase " << world.failedPhase();
  CAppUserForm* user = world.app()->userForm();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->comms()->application(), world.app());
  EXPECT_EQ(user->comms()->userForm(), user);
  EXPECT_EQ(user->comms()->m_http, nullptr);
  user->comms()->closeRequest();
}

TEST(AppObjectComms, OutsideAUserFormItFindsNoForm) {
  CVXFObject parent(nullptr);
  CAppObjectComms comms(&parent);
  comms.attach();
  EXPECT_EQ(comms.application(), nullptr);
  EXPECT_EQ(comms.userForm(), nullptr);
}

}  // namespace
