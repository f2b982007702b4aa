#include "KOR/vx_date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "KOR/vx_time.h"

namespace {

// 2024-02-29 13:05:09 UTC, a Thursday.
VXClockTime leapDay() { return {1709211909, 250000}; }

class DateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    m_savedTZ = tz ? tz : "";
    m_hadTZ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
    vxSetClockSource(leapDay);
  }
  void TearDown() override {
    vxSetClockSource(nullptr);
    if (m_hadTZ) setenv("TZ", m_savedTZ.c_str(), 1); else unsetenv("TZ");
    tzset();
  }
  std::string m_savedTZ;
  bool m_hadTZ = false;
};

TEST_F(DateTimeTest, LocalDateTimeFollowsTheClock) {
  VXDateTime now{};
  vxGetLocalDateTime(&now);
  EXPECT_EQ(now.year, 124);
  EXPECT_EQ(now.month, 2);
  EXPECT_EQ(now.day, 29);
  EXPECT_EQ(now.hour, 13);
  EXPECT_EQ(now.minute, 5);
  EXPECT_EQ(now.second, 9);
  EXPECT_EQ(now.weekday, 4u);
  EXPECT_EQ(vxGetTimeZoneOffset(), 0);
}

TEST_F(DateTimeTest, TextsUseTheLocaleFormats) {
  char text[32];
  vxFormatTime(text, sizeof text, 1);
  EXPECT_STREQ(text, "13:05:09");
  vxFormatTime(text, sizeof text, 0);
  EXPECT_STREQ(text, "13:05");
  vxFormatToday(text, sizeof text);
  EXPECT_STREQ(text, "02/29/24");
  vxFormatDate(text, sizeof text, 3, 12, 99);
  EXPECT_STREQ(text, "12/03/99");
  vxFormatTime(text, 4, 1);
  EXPECT_STREQ(text, "") << "a text that does not fit is left empty";
}

}  // namespace
