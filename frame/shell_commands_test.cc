// Run Utility: the program called Utility is looked for in the current folder first, then
// on the search path, and a program that cannot be started is said to be missing.
#include "frame/shell_commands.h"

#include <gtest/gtest.h>

#include "frame/frame_test_rig.h"
#include "frame/state/next.h"
#include "programs/app.h"

namespace vlm {
namespace {

TEST(RunUtility, TheCurrentFoldersUtilityRunsElseTheSearchPathsOne) {
  testing::FrameRig f;
  EXPECT_EQ(runUserUtility(f.app), Next::kReload);
  ASSERT_EQ(f.rig.commands.runs.size(), 1u);
  EXPECT_EQ(f.rig.commands.runs[0][0], "Utility") << "none here: the search path's";

  f.rig.writeFile("utility", "#!/bin/sh\n");
  runUserUtility(f.app);
  ASSERT_EQ(f.rig.commands.runs.size(), 2u);
  EXPECT_EQ(f.rig.commands.runs[1][0], f.rig.path("utility")) << "the folder's, whatever its case";
}

TEST(RunUtility, AProgramThatCannotStartIsReported) {
  testing::FrameRig f;
  f.rig.commands.result = -1;
  EXPECT_THROW(runUserUtility(f.app), platform::ScriptExhausted) << "the message waits for a key";
  EXPECT_EQ(f.text(9, 10, 26), "There is no program called");
  f.app.toolbox.closePopup();
  f.rig.console.key("x");
  EXPECT_EQ(runUserUtility(f.app), Next::kReload);
}

}  // namespace
}  // namespace vlm
