/*
 * Runs askYesNo against a scripted console and checks both the answer and what is left in the
 * input afterwards. The first test is a table of scripts, each played on a fresh rig so that no
 * input carries over from one case to the next. The second looks at the mouse after a question
 * that takes keys only.
 */
#include "frame/toolbox/yes_no_question.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/toolbox/modal_driver.h"
#include "frame/toolbox/toolbox.h"
#include "platform/headless/headless_platform.h"

namespace vlm {
namespace {

using Script = std::function<void(platform::HeadlessConsole&)>;

TEST(YesNoQuestion, KeysAndClicksAnswerAsTheQuestionSays) {
  YesNoQuestion onY;  // a click on row 5, column 10 answers yes, any other no
  onY.row = 5;
  onY.yesColumns = {10};
  YesNoQuestion yOrN = onY;  // only the Y and the N (column 12) answer
  // The click on (5, 11) answers no for onY but is passed over here, so that script needs a "y" to
  // end the question.
  yOrN.noColumns = {12};
  YesNoQuestion enter = onY;
  enter.enterIsYes = true;
  YesNoQuestion keys = onY;
  keys.takesClicks = false;
  struct Case {
    const char* what;
    const YesNoQuestion& question;
    Script script;
    YesNo answer;
  } cases[] = {
      {"Y", onY, [](auto& c) { c.key("Y"); }, YesNo::kYes},
      {"y", onY, [](auto& c) { c.key("y"); }, YesNo::kYes},
      {"another key", onY, [](auto& c) { c.key("n"); }, YesNo::kNo},
      {"ENTER", onY, [](auto& c) { c.key("\r"); }, YesNo::kNo},
      {"ENTER where it means yes", enter, [](auto& c) { c.key("\r"); }, YesNo::kYes},
      {"a click on the Y", onY, [](auto& c) { c.clickCell(5, 10); }, YesNo::kYes},
      {"a click beside the Y", onY, [](auto& c) { c.clickCell(5, 11); }, YesNo::kNo},
      {"the right button", onY, [](auto& c) { c.clickCell(5, 10, 2); }, YesNo::kRightButton},
      {"a click on the N", yOrN, [](auto& c) { c.clickCell(5, 12); }, YesNo::kNo},
      {"a click beside both, then y", yOrN, [](auto& c) { c.clickCell(5, 11).key("y"); },
       YesNo::kYes},
      {"keys only: a click, then y", keys, [](auto& c) { c.clickCell(5, 11).key("y"); },
       YesNo::kYes},
  };
  for (const auto& c : cases) {
    platform::HeadlessPlatform rig;
    Toolbox tb{rig.platform};
    tb.setMousePresent(true);
    c.script(rig.console);
    // A spare key behind every script: if the question took one input too many, the wait after it
    // would not find the "z".
    rig.console.key("z");
    EXPECT_EQ(askYesNo(tb, c.question), c.answer) << c.what;
    // The click that answered went with its release: the next wait gets the next key.
    EXPECT_EQ(waitModalEvent(tb).key, "z") << c.what;
  }
}

TEST(YesNoQuestion, AQuestionThatTakesKeysOnlyLeavesTheClickForTheScreenAfterIt) {
  platform::HeadlessPlatform rig;
  Toolbox tb{rig.platform};
  tb.setMousePresent(true);
  rig.console.clickCell(3, 4).key("y");
  YesNoQuestion keys;
  keys.takesClicks = false;
  EXPECT_EQ(askYesNo(tb, keys), YesNo::kYes);
  // Button 0 is the left one; its press at (3, 4) is still uncounted, so askYesNo never read it.
  EXPECT_EQ(rig.console.mouse.presses(0).count, 1);
}

}  // namespace
}  // namespace vlm
