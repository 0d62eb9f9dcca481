#include "frame/toolbox/modal_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/toolbox.h"
#include "platform/headless/headless_platform.h"

namespace vlm {
namespace {

// Records what it is handed, with the buttons held at that moment, and is done after a
// given number of events (or at once, from ready(), when told).
class Recorder : public ModalScreen {
 public:
  Recorder(Toolbox& tb, int events) : tb_(tb), left_(events) {}
  bool endWhenReady = false;
  std::vector<std::string> seen;

  ModalAnswer ready() override { return endWhenReady ? modalDone(7) : kModalGoesOn; }
  ModalAnswer answer(const ModalEvent& e) override {
    std::string s = e.isKey() ? "key " + e.key : e.isPress(0) ? "left" : "right";
    if (!e.isKey() && tb_.console().mouse.status().buttons != 0) s += " held";
    seen.push_back(s);
    return --left_ == 0 ? modalDone(static_cast<int>(seen.size())) : kModalGoesOn;
  }

 private:
  Toolbox& tb_;
  int left_;
};

struct DriverRig {
  platform::HeadlessPlatform rig;
  Toolbox tb{rig.platform};
  DriverRig() {
    rig.console.mouse.installed = true;
    tb.setMousePresent(true);
  }
};

TEST(ModalDriver, HandsKeysBeforePressesAndOneButtonAtATimeInTheRulesOrder) {
  struct Case {
    const char* what;
    bool rightFirst;
    bool releaseFirst;
    std::vector<std::string> seen;
    bool takesRight = true;
  } cases[] = {
      // The other button's press goes with the release of the click.
      {"left first, whole clicks", false, true, {"key a", "left", "key b"}},
      {"right first, whole clicks", true, true, {"key a", "right", "key b"}},
      {"presses at once", false, false, {"key a", "left held", "right held"}},
      // The right button's press stays counted for whoever looks next.
      {"left button only", true, false, {"key a", "left held", "key b"}, false},
  };
  for (const auto& c : cases) {
    DriverRig g;
    g.rig.console.keyboard.push("a");
    g.rig.console.mouse.report(8, 8, 3);  // both buttons down together
    g.rig.console.pause(1).mouseAt(8, 8, 0).key("b");
    Recorder screen(g.tb, 3);
    ModalRules rules;
    rules.rightButtonFirst = c.rightFirst;
    rules.releaseBeforeAnswer = c.releaseFirst;
    rules.takesRightButton = c.takesRight;
    EXPECT_EQ(runModal(g.tb, screen, rules), 3) << c.what;
    EXPECT_EQ(screen.seen, c.seen) << c.what;
    EXPECT_EQ(g.rig.console.mouse.presses(1).count, c.takesRight ? 0 : 1) << c.what;
  }
}

TEST(ModalDriver, APressThatEndsTheScreenTakesItsRelease) {
  DriverRig g;
  // A press the screen goes on after, its release, then a press that ends the screen.
  for (int i = 0; i < 2; ++i) g.rig.console.mouseAt(8, 8, 1).pause(1).mouseAt(8, 8, 0);
  g.rig.console.key("z");
  Recorder screen(g.tb, 2);
  ModalRules rules;
  rules.releaseBeforeAnswer = false;
  EXPECT_EQ(runModal(g.tb, screen, rules), 2);
  EXPECT_EQ(screen.seen, (std::vector<std::string>{"left held", "left held"}));
  EXPECT_EQ(g.rig.console.mouse.status().buttons, 0);
  // The release went with the press: the next wait gets the key, not an old click.
  ModalEvent next = waitModalEvent(g.tb);
  EXPECT_TRUE(next.isKey());
  EXPECT_EQ(next.key, "z");
}

TEST(ModalDriver, AWholeClickReachesNeitherTheScreenTwiceNorTheScreenAfterIt) {
  DriverRig g;
  g.rig.console.clickCell(2, 4, 2).key("q");
  ModalEvent first = waitModalEvent(g.tb);
  EXPECT_TRUE(first.isPress(1));
  EXPECT_EQ(first.x, 3 * 8);
  EXPECT_EQ(first.y, 1 * 8);
  ModalEvent second = waitModalEvent(g.tb);
  EXPECT_EQ(second.key, "q");
}

TEST(ModalDriver, WithoutAMousePressesAreNotHandedOn) {
  DriverRig g;
  g.tb.setMousePresent(false);
  g.rig.console.clickCell(2, 4).key("k");
  EXPECT_EQ(waitModalEvent(g.tb).key, "k");
}

TEST(ModalDriver, TheScreenIsToldWhenNothingWaitsBeforeTheDriverBlocks) {
  // Drops the releases of the presses it acts on, as a list that moves on a press does.
  class DropsReleases : public Recorder {
   public:
    using Recorder::Recorder;
    Toolbox* tb = nullptr;
    void idle() override {
      seen.push_back("idle");
      tb->console().mouse.releases(0);
    }
  };
  DriverRig g;
  g.rig.console.keyboard.push("a");
  g.rig.console.mouseAt(8, 8, 1).pause(1).mouseAt(8, 8, 0).pause(1).key("b");
  DropsReleases screen(g.tb, 3);
  screen.tb = &g.tb;
  ModalRules rules;
  rules.releaseBeforeAnswer = false;
  EXPECT_EQ(runModal(g.tb, screen, rules), 5);
  // Never while a key or a press waits: only before each wait for the release and the key.
  EXPECT_EQ(screen.seen, (std::vector<std::string>{"key a", "left held", "idle", "idle", "key b"}));
  EXPECT_EQ(g.rig.console.mouse.releases(0).count, 0);
}

TEST(ModalDriver, AScreenCanEndBeforeAnythingIsTakenAndWaitingDoesNotSpin) {
  DriverRig g;
  g.rig.console.keyboard.push("x");
  Recorder ends(g.tb, 1);
  ends.endWhenReady = true;
  EXPECT_EQ(runModal(g.tb, ends, {}), 7);
  EXPECT_EQ(g.rig.console.keyboard.pop(), "x") << "the key stays for whoever reads next";
  // Nothing scripted: the driver blocks on the device, which ends the test's script.
  Recorder waits(g.tb, 1);
  EXPECT_THROW(runModal(g.tb, waits, {}), platform::ScriptExhausted);
}

// Records every event with the cell it names, and is done at a given key.
class CellRecorder : public ModalScreen {
 public:
  explicit CellRecorder(std::string last) : last_(std::move(last)) {}
  std::vector<std::string> seen;
  ModalAnswer answer(const ModalEvent& e) override {
    if (e.isKey()) {
      seen.push_back("key " + e.key);
      return e.key == last_ ? modalDone(1) : kModalGoesOn;
    }
    std::string kind = e.isMove() ? "move " : e.isRelease(0) ? "release " : "press ";
    seen.push_back(kind + std::to_string(e.y / 8 + 1) + "," + std::to_string(e.x / 8 + 1));
    return kModalGoesOn;
  }

 private:
  std::string last_;
};

TEST(ModalDriver, AScreenThatFollowsThePointerGetsReleasesAndMovesToAnotherCell) {
  DriverRig g;
  g.rig.console.mouse.report(8, 8, 0);  // on row 2, column 2 when the screen starts
  g.rig.console
      .mouseAt(8, 8, 0)  // no move: the same cell
      .mouseAt(16, 8, 0)
      .pause(1)
      .key("a")
      .mouseAt(24, 8, 1)  // pressed on another cell: the move, not the press
      .pause(1)
      .mouseAt(40, 16, 0)  // let go elsewhere: the release, then the move, in one turn
      .pause(1)
      .key("b");
  CellRecorder screen("b");
  ModalRules rules;
  rules.takesReleases = true;
  rules.takesMoves = true;
  rules.takesRightButton = false;
  EXPECT_EQ(runModal(g.tb, screen, rules), 1);
  EXPECT_EQ(screen.seen, (std::vector<std::string>{"move 2,3", "key a", "move 2,4", "release 3,6",
                                                   "move 3,6", "key b"}));
  EXPECT_EQ(g.rig.console.mouse.presses(0).count, 1) << "the press stays counted";

  // Without a mouse the pointer is not followed.
  DriverRig none;
  none.tb.setMousePresent(false);
  none.rig.console.mouseAt(40, 16, 0).clickCell(5, 5).key("b");
  CellRecorder keysOnly("b");
  EXPECT_EQ(runModal(none.tb, keysOnly, rules), 1);
  EXPECT_EQ(keysOnly.seen, (std::vector<std::string>{"key b"}));
}

// Notes the clock each time it is asked whether it is ready; done at the first key.
class ClockWatcher : public ModalScreen {
 public:
  explicit ClockWatcher(Toolbox& tb) : tb_(tb) {}
  std::vector<uint32_t> asked;
  ModalAnswer ready() override {
    asked.push_back(tb_.console().ticks());
    return kModalGoesOn;
  }
  ModalAnswer answer(const ModalEvent&) override { return modalDone(0); }

 private:
  Toolbox& tb_;
};

TEST(ModalDriver, AScreenIsAskedAgainAfterItsWaitTicksWhileNothingComes) {
  struct Case {
    int waitTicks;
    std::vector<uint32_t> asked;
  } cases[] = {
      {-1, {0, 20}},
      {9, {0, 9, 18, 20}},
  };
  for (const auto& c : cases) {
    DriverRig g;
    g.rig.console.pause(20).key("x");
    ClockWatcher screen(g.tb);
    ModalRules rules;
    rules.waitTicks = c.waitTicks;
    runModal(g.tb, screen, rules);
    EXPECT_EQ(screen.asked, c.asked) << c.waitTicks;
  }
}

TEST(EscapeTyped, DropsTheKeysUpToEscAndLeavesTheOnesAfterIt) {
  struct Case {
    std::vector<std::string> typed;
    bool escape;
    std::vector<std::string> left;
  } cases[] = {
      {{}, false, {}},
      {{"a", "b"}, false, {}},
      {{"a", "\x1b", "y", "\x1b"}, true, {"y", "\x1b"}},
  };
  for (const auto& c : cases) {
    DriverRig g;
    for (const std::string& k : c.typed) g.rig.console.keyboard.push(k);
    EXPECT_EQ(escapeTyped(g.tb), c.escape) << c.typed.size();
    std::vector<std::string> left;
    while (!g.rig.console.keyboard.empty()) left.push_back(g.rig.console.keyboard.pop());
    EXPECT_EQ(left, c.left) << c.typed.size();
  }
}

}  // namespace
}  // namespace vlm
