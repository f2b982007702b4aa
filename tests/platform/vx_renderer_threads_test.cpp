/*
 * Tests how many renderer threads are picked for a processor count, and that the pick reaches
 * LP_NUM_THREADS only when it is unset.
 */
#include "platform/vx_renderer_threads.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace {

TEST(RendererThreads, AFewThreadsOnlyWhereThereAreMoreProcessors) {
  const struct {
    long processors;
    int threads;
  } cases[] = {{1, 0}, {4, 0}, {5, 4}, {15, 4}, {64, 4}, {-1, 0}};
  // The step lies between 4 processors (no count) and 5 (four threads); -1 is what sysconf returns
  // on failure.
  for (const auto& c : cases) EXPECT_EQ(vxRendererThreadsFor(c.processors), c.threads) << c.processors;
}

// The count goes into the environment only when the player set none.
TEST(RendererThreads, ThePlayersOwnCountIsLeftAlone) {
  const char* saved = getenv("LP_NUM_THREADS");
  // The copy outlives the setenv calls below; saved itself is later only tested for null.
  const std::string keep = saved ? saved : "";
  setenv("LP_NUM_THREADS", "12", 1);
  vxChooseRendererThreads();
  EXPECT_STREQ(getenv("LP_NUM_THREADS"), "12");

  unsetenv("LP_NUM_THREADS");
  vxChooseRendererThreads();
  const int chosen = vxRendererThreadsFor(sysconf(_SC_NPROCESSORS_ONLN));
  if (chosen > 0) {
    ASSERT_NE(getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_EQ(std::string(getenv("LP_NUM_THREADS")), std::to_string(chosen));
  } else {
    EXPECT_EQ(getenv("LP_NUM_THREADS"), nullptr);
  }
  if (saved)
    setenv("LP_NUM_THREADS", keep.c_str(), 1);
  else
    unsetenv("LP_NUM_THREADS");
}

}  // namespace
