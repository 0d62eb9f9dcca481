/*
 * Checks the F1 to F3 step table of the screen modes and of the walk waits against a written-out
 * copy of the expected steps. Both sources yield a KeySteps, so one loop can test them alike
 * through KeySteps::of.
 */
#include "frame/state/mode_keys.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

using S = ModeStep;

TEST(ModeKeysTest, StepOfF1F2F3InEveryModeAndWait) {
  // steps is what the code under test returns; f1, f2 and f3 are the expected answers. A change to
  // a mode's keys in the header therefore needs the same change in its row here. The row for code
  // 14 covers the default branch, which gives no steps.
  struct Case {
    const char* what;
    KeySteps steps;
    ModeStep f1, f2, f3;
  } cases[] = {
      {"making an entry", modeKeySteps(kModeMakeEntries), S::kPreviousEntry, S::kNone,
       S::kCopyPreviousEntry},
      {"editing", modeKeySteps(kModeEdit), S::kPreviousEntry, S::kNextEntry, S::kCopyPreviousEntry},
      {"a utility", modeKeySteps(kModeUtility), S::kNone, S::kNone, S::kNone},
      {"indexing", modeKeySteps(kModeIndexing), S::kNone, S::kNone, S::kNone},
      {"alphabetical listing", modeKeySteps(kModeAlphaListing), S::kWalkBack, S::kWalkOn, S::kNone},
      {"sequential search", modeKeySteps(kModeSearch), S::kWalkBack, S::kWalkOn, S::kListByNumbers},
      {"a search starting", modeKeySteps(kModeAlphaSearch), S::kNone, S::kNone, S::kNone},
      {"index search", modeKeySteps(kModeListing), S::kWalkBack, S::kWalkOn, S::kNone},
      {"find deleted", modeKeySteps(kModeFindDeleted), S::kNone, S::kWalkOn, S::kNone},
      {"global search", modeKeySteps(kModeGlobalSearch), S::kNone, S::kWalkOn, S::kNone},
      {"the search's second code", modeKeySteps(kModeSearchToo), S::kNone, S::kNone, S::kNone},
      {"an entry opened from the quick view", modeKeySteps(kModeQuickView), S::kBackToList,
       S::kBackToList, S::kNone},
      {"a search listing its results", modeKeySteps(kModeSearchResults), S::kNone, S::kNone,
       S::kNone},
      {"the main screen", modeKeySteps(kModeMainScreen), S::kPreviousEntry, S::kNone,
       S::kCopyPreviousEntry},
      {"a code that is no mode", modeKeySteps(14), S::kNone, S::kNone, S::kNone},
      {"listing by entry numbers, on an entry", waitKeySteps(WalkWait::kRangeListing), S::kWalkBack,
       S::kWalkOn, S::kNone},
      {"the end of an index search", waitKeySteps(WalkWait::kIndexSearchEnd), S::kPreviousEntry,
       S::kNextEntry, S::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.steps.of(1), c.f1) << c.what << ", F1";
    EXPECT_EQ(c.steps.of(2), c.f2) << c.what << ", F2";
    EXPECT_EQ(c.steps.of(3), c.f3) << c.what << ", F3";
    // Keys outside 1..3 must yield no step even in modes where F1 to F3 all have one; 0 and 4 are
    // the nearest on either side.
    for (int other : {0, 4, 9, 10})
      EXPECT_EQ(c.steps.of(other), S::kNone) << c.what << ", F" << other;
  }
  // The short forms only pass on to the table and of, so one call of each is enough: F2 in Edit
  // mode picks f2, the next entry.
  EXPECT_EQ(modeStep(kModeEdit, 2), S::kNextEntry);
  EXPECT_EQ(waitStep(WalkWait::kRangeListing, 1), S::kWalkBack);
}

}  // namespace
}  // namespace vlm
