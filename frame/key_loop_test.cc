/*
 * Runs the program loop on scripted keys and clicks and checks which hooks it called, what the
 * screen shows and which mode it is left in. The hooks append to a shared log and mostly return
 * kKeyLoop, so control stays in the loop. When the script runs out, ScriptExhausted leaves the
 * loop with the screen as it was, and run() reports that as still running. Tests that need a drawn
 * screen therefore call run() once, script their input, and run again from kKeyLoop. The last test
 * measures the stack over thousands of actions.
 */
#include "frame/key_loop.h"

#include <gtest/gtest.h>

#include "frame/frame_test_rig.h"
#include "frame/menu_tree.h"
#include "frame/shell_commands.h"
#include "frame/state/next.h"
#include "frame/toolbox/function_keys.h"
#include "platform/fault.h"
#include "platform/keys.h"
#include "tests/support/problem_report_stand_in.h"

namespace vlm {
namespace {

// The function keys as the keyboard sends them; the main screen's programmed keys turn
// them into the characters 169..177 on the way, as they do at a terminal.
std::string fKey(int n) { return key::extended(key::kF1 + n - 1); }
const std::string kF1 = fKey(1), kF2 = fKey(2), kF3 = fKey(3), kF4 = fKey(4), kF5 = fKey(5),
                  kF6 = fKey(6), kF7 = fKey(7), kF8 = fKey(8), kF9 = fKey(9);

// A rig whose every hook writes what it was asked into a log.
class KeyLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }

  // A new machine, log and hooks (each case of a table starts from nothing).
  void fresh() {
    // The old rig is destroyed before the new one is made; assigning alone would have both alive
    // for a moment.
    rig.reset();
    rig = std::make_unique<testing::FrameRig>();
    // Many tests enter at kKeyLoop without drawing the main screen first, so the keys are
    // programmed here. An F key left as an extended key would go to dispatchExtended instead of
    // the comparisons with 169..177.
    rig->rig.console.keyboard.program(mainScreenKeys());
    log.clear();
    caseSensitive = false;
    Actions& a = rig->app.actions;
    // Keeps the pointer to the name, which is a literal at each use and so outlives the hook.
    // Returning kKeyLoop asks for no redraw or reload, so the log shows just the dispatch.
    auto logged = [this](const char* name) {
      return [this, name]() {
        log.push_back(name);
        return Next::kKeyLoop;
      };
    };
    // For hooks that get a number: the log entry is the name and the code, such as "utility 170".
    auto coded = [this](const char* name) {
      return [this, name](int code) {
        log.push_back(std::string(name) + " " + std::to_string(code));
        return Next::kKeyLoop;
      };
    };
    auto keyed = [this](const char* name) {
      return [this, name](const std::string& k) {
        // Without the cast, a character such as 169 would be logged as -87 where char is signed.
        log.push_back(std::string(name) + " " + std::to_string(static_cast<unsigned char>(k[0])));
        return Next::kKeyLoop;
      };
    };
    a.saveEntry = logged("save");
    a.previousEntry = logged("previous");
    a.nextEntry = logged("next");
    a.copyPreviousEntry = logged("copyPrevious");
    a.printEntry = logged("print");
    a.indexSearch = logged("indexSearch");
    a.sequentialSearch = logged("sequentialSearch");
    a.totals = logged("totals");
    a.calculator = logged("calculator");
    a.quickViewBrowser = logged("quickViewBrowser");
    a.searchBackStep = logged("searchBackStep");
    a.nextDeleted = logged("nextDeleted");
    a.stopListing = [this]() { log.push_back("stopListing"); };
    a.reload = [this]() { log.push_back("reload"); };
    a.restart = [this]() { log.push_back("restart"); };
    a.endProgram = [this]() { log.push_back("endProgram"); };
    // Flips the flag that menuSettings reads, so a menu opened afterwards shows the new setting.
    a.toggleCaseFlag = [this]() {
      log.push_back("toggleCase");
      caseSensitive = !caseSensitive;
      return Next::kKeyLoop;
    };
    a.menuSettings = [this]() {
      MenuSettings s;
      s.caseSensitive = caseSensitive;
      // Ten characters wide with its spaces; the Reports menu puts it between brackets as "Send To
      // [ MONITOR  ]".
      s.destinationLabel = " MONITOR  ";
      return s;
    };
    a.catalogUtility = coded("utility");
    a.sortModule = coded("sort");
    a.colourModule = coded("colour");
    a.quickViewPage = coded("quickViewPage");
    a.entryModeKey = keyed("entryKey");
    a.searchModeKey = keyed("searchKey");
    a.typeCharacter = keyed("type");
    a.clickForm = [this](int row, int column) {
      log.push_back("click " + std::to_string(row) + "," + std::to_string(column));
      return Next::kKeyLoop;
    };
  }

  // Runs the program until the script is used up; false when it ended by itself.
  bool run(Next first = Next::kMainScreen) {
    try {
      runProgram(rig->app, first);
    } catch (const platform::ScriptExhausted&) {
      return true;
    }
    return false;
  }
  void mode(int m) { rig->app.state.screenMode = static_cast<int16_t>(m); }
  platform::HeadlessConsole& script() { return rig->rig.console; }
  // Recognises the menu by its first item, which is drawn in row 3.
  bool exitMenuOpen() const { return rig->text(3, 50, 10) == " Exit VLM "; }
  // These six columns read "5 Save" when the key bar is shown; an open menu leaves row 25 blank.
  std::string keyBar() const { return rig->text(25, 33, 6); }
  testing::FrameRig& fr() { return *rig; }

  std::unique_ptr<testing::FrameRig> rig;
  std::vector<std::string> log;
  bool caseSensitive = false;
};

using Log = std::vector<std::string>;

TEST_F(KeyLoopTest, KeysByModeFirstMatchWins) {
  // The checks in dispatchKey overlap, so their order decides the result. F2 with destination 7
  // reaches the list browser before the mode is asked, F9 stops a listing in modes 4-6 but is the
  // mode's own key in mode 1, and a key nothing else claims ends up in typing.
  struct Case {
    const char* what;
    int mode;
    int destination;
    std::string key;
    Log log;
  } cases[] = {
      {"F1 on the main screen: previous entry", 13, 1, kF1, {"previous"}},
      {"Ctrl-B is F1", 13, 1, "\x02", {"previous"}},
      {"F1 while editing is the mode's own", 1, 1, kF1, {"entryKey 169"}},
      {"Ctrl-B while editing is F1 too", 1, 1, "\x02", {"entryKey 169"}},
      {"Ctrl-F is F2", 1, 1, "\x06", {"entryKey 170"}},
      {"F2 with labels chosen: the list browser", 1, 7, kF2, {"quickViewBrowser"}},
      {"Ctrl-F with labels chosen too", 1, 7, "\x06", {"quickViewBrowser"}},
      {"F3 on the main screen copies the previous entry", 13, 1, kF3, {"copyPrevious"}},
      {"F5 saves", 0, 1, kF5, {"save"}},
      {"Ctrl-P prints", 13, 1, "\x10", {"print"}},
      {"F1 in quick view pages", 11, 6, kF1, {"quickViewPage 169"}},
      {"Ctrl-F in quick view pages", 11, 6, "\x06", {"quickViewPage 170"}},
      {"F3 in quick view goes to typing, which ignores it", 11, 6, kF3, {"type 171"}},
      {"F2 on the main screen goes to typing", 13, 1, kF2, {"type 170"}},
      {"F3 while making an entry is the mode's own", 0, 1, kF3, {"entryKey 171"}},
      {"F1 while a search shows an entry is the walk's", 5, 1, kF1, {"searchKey 169"}},
      {"F6 index search", 13, 1, kF6, {"indexSearch"}},
      {"F8 sequential search", 0, 1, kF8, {"sequentialSearch"}},
      {"Ctrl-ENTER totals", 13, 1, "\x0A", {"totals"}},
      {"Ctrl-A colours", 13, 1, "\x01", {"colour 10"}},
      {"Ctrl-C calculator", 13, 1, "\x03", {"calculator"}},
      {"a letter while searching", 5, 1, "a", {"searchKey 97"}},
      {"a letter in mode 12", 12, 1, "a", {"searchKey 97"}},
      {"a letter on the main screen is typed", 13, 1, "a", {"type 97"}},
      {"F4 on the main screen goes to typing, which ignores it", 13, 1, kF4, {"type 172"}},
      {"F9 while editing is the mode's own", 1, 1, kF9, {"entryKey 177"}},
      {"F9 stops an alphabetical listing", 4, 1, kF9, {"stopListing", "reload"}},
      {"F9 stops a search", 5, 1, kF9, {"stopListing", "reload"}},
      {"F9 stops a starting search", 6, 1, kF9, {"stopListing", "reload"}},
      {"F7 clears", 1, 1, kF7, {"reload"}},
  };
  for (const auto& c : cases) {
    fresh();
    // Set after fresh(), which replaces the whole program state.
    mode(c.mode);
    fr().app.state.outputDestination = static_cast<int16_t>(c.destination);
    script().key(c.key);
    // Entering at kKeyLoop leaves out the main screen, so what is logged comes from the key and
    // from what its result leads to, such as the reload after F9.
    EXPECT_TRUE(run(Next::kKeyLoop)) << c.what;
    EXPECT_EQ(log, c.log) << c.what;
  }
}

TEST_F(KeyLoopTest, F2WithLabelsChosenAndNoListBrowserIsTheModesOwn) {
  struct Case {
    const char* what;
    int mode;
    Log log;
  } cases[] = {
      {"the next entry while editing", 1, {"entryKey 170"}},
      {"the next deleted entry", 8, {"searchKey 170"}},
  };
  for (const auto& c : cases) {
    for (const std::string& key : {kF2, std::string("\x06")}) {  // Ctrl-F is F2 too
      fresh();
      // fresh() installs the hook again for each key, so it has to be removed after it. With the
      // hook empty, dispatchKey passes over the browser and F2 falls through to the mode.
      fr().app.actions.quickViewBrowser = nullptr;
      mode(c.mode);
      fr().app.state.outputDestination = 7;
      script().key(key);
      EXPECT_TRUE(run(Next::kKeyLoop)) << c.what;
      EXPECT_EQ(log, c.log) << c.what;
    }
  }
}

TEST_F(KeyLoopTest, ModeChangesOfTheMainScreenKeys) {
  // No mode is set here: the rig starts on the main screen, which the change to Edit depends on.
  script().key(kF1);
  run(Next::kKeyLoop);
  EXPECT_EQ(fr().app.state.screenMode, 1) << "F1 on the main screen enters Edit";
  mode(13);
  script().key(kF3);
  run(Next::kKeyLoop);
  EXPECT_EQ(fr().app.state.screenMode, 0) << "F3 enters Make Entries";
  mode(5);
  // The reload hook just logs, so the mode read afterwards is the one dispatchKey set.
  script().key(kF9);
  run(Next::kKeyLoop);
  EXPECT_EQ(fr().app.state.screenMode, 0) << "F9 leaves the search";
}

TEST_F(KeyLoopTest, EscOnTheEntryScreenOpensExitAndEscThereDoesNothing) {
  // Draws the main screen and stops at the first wait; the second run goes on from that screen.
  run();
  script().key("\x1b");
  run(Next::kKeyLoop);
  // The script ends while the menu waits for a key, so the menu is still there to be read.
  EXPECT_TRUE(exitMenuOpen());
  EXPECT_EQ(fr().text(25, 1, 80), std::string(80, ' ')) << "row 25 is cleared while a menu is open";

  fresh();
  run();
  std::string before = fr().rig.console.screenDump();
  // The first ESC opens the Exit menu and the second closes it.
  script().key("\x1b").key("\x1b");
  run(Next::kKeyLoop);
  EXPECT_EQ(fr().rig.console.screenDump(), before) << "menu closed, key bar back";
  EXPECT_TRUE(log.empty());
}

TEST_F(KeyLoopTest, EveryMenuOpensByAltLetterAndByClick) {
  // x is a pixel inside the menu's title, and row is where the first item is drawn.
  struct Case {
    char letter;
    int x;
    int row;
    const char* firstItem;
  } cases[] = {
      {'M', 20, 3, "Save entry (F5)"},        {'E', 120, 3, "Go to entry number"},
      {'S', 170, 3, "List by entry numbers"}, {'U', 250, 3, "Copy a catalog"},
      {'R', 320, 3, "Send To [ MONITOR  ]"},  {'X', 400, 3, "Exit VLM"},
      {'H', 500, 3, "Making entries"},
  };
  for (const auto& c : cases) {
    fresh();
    run();
    script().key(key::alt(c.letter));
    run(Next::kKeyLoop);
    std::string row = fr().rig.console.video.text(c.row, 1, 80);
    EXPECT_NE(row.find(c.firstItem), std::string::npos) << c.letter << ": " << row;

    // A new rig is needed, as the menu of the step before was left open.
    fresh();
    run();
    script().key(key::alt(c.letter)).key("\x1b");
    run(Next::kKeyLoop);
    EXPECT_EQ(keyBar(), "5 Save") << c.letter;

    fresh();
    run();
    // y 0 falls in row 1, the menu bar, so x picks the menu.
    script().clickPixel(c.x, 0);
    run(Next::kKeyLoop);
    row = fr().rig.console.video.text(c.row, 1, 80);
    EXPECT_NE(row.find(c.firstItem), std::string::npos) << "click " << c.x << ": " << row;
    // The last fresh() emptied the log, so this covers the click: opening a menu calls no logged
    // hook.
    EXPECT_TRUE(log.empty());
  }
}

TEST_F(KeyLoopTest, KeyBarClicks) {
  // The x values test the limits of the zones. 559 is the last pixel that prints, and 561 to 632
  // open the Exit menu. 250 lies below 304, the end of the fifth zone, and so acts as F5.
  struct Case {
    int x;
    Log log;
    bool exitMenu;
  } cases[] = {
      {10, {"previous"}, false}, {60, {"type 170"}, false},
      {250, {"save"}, false},    {330, {"indexSearch"}, false},
      {400, {"reload"}, false},  {450, {"sequentialSearch"}, false},
      {500, {"print"}, false},   {559, {"print"}, false},
      {560, {}, false},          {600, {}, true},
      {632, {}, true},           {633, {}, false},
      {636, {}, false},
  };
  for (const auto& c : cases) {
    fresh();
    run();
    // 192 / 8 + 1 = 25, the row of the key bar.
    script().clickPixel(c.x, 192);
    run(Next::kKeyLoop);
    EXPECT_EQ(log, c.log) << "x " << c.x;
    EXPECT_EQ(exitMenuOpen(), c.exitMenu) << "x " << c.x;
  }
}

TEST_F(KeyLoopTest, ClickInTheFormMovesThere) {
  run();
  // The click goes through pixels and back: column 20 starts at x 152, and 152 / 8 + 1 = 20.
  script().clickCell(7, 20);
  run(Next::kKeyLoop);
  EXPECT_EQ(log, Log{"click 7,20"});
}

TEST_F(KeyLoopTest, ItemWithoutActionReopensTheMenuOnTheSameItem) {
  run();
  // Search, Continue (item 14) does nothing on the main screen.
  script().key(key::alt('S')).extended(key::kEnd).key("\r");
  run(Next::kKeyLoop);
  // Item n is drawn in row n + 2, so item 14 stands in row 16.
  EXPECT_EQ(fr().text(16, 23, 8), "Continue");
  EXPECT_EQ(fr().attr(16, 23), fr().app.screenConfig.entry[6]) << "still highlighted";
  EXPECT_TRUE(log.empty());
}

TEST_F(KeyLoopTest, SettingChangeReopensOnItemOneWithTheNewText) {
  run();
  script().key(key::alt('S'));
  // Seven presses reach item 10, as Down skips the separators at items 3 and 8: 2, 4, 5, 6, 7, 9,
  // 10.
  for (int i = 0; i < 7; ++i) script().extended(key::kDown);  // to Case, item 10
  script().key("\r");
  run(Next::kKeyLoop);
  EXPECT_EQ(log, Log{"toggleCase"});
  // Item 10 is in row 12. The new text shows that the settings were asked for again after the
  // toggle.
  EXPECT_EQ(fr().text(12, 23, 18), "Case [ Sensitive ]");
  EXPECT_EQ(fr().attr(3, 23), fr().app.screenConfig.entry[6]) << "item 1 highlighted";
}

TEST_F(KeyLoopTest, MenuItemsReachTheirModules) {
  // downs counts key presses, not item numbers, because separators are passed over. In Utilities,
  // 11 presses go from item 1 to item 16. Where a second log entry follows the module's own, it is
  // the reload or restart that the item sends control to.
  struct Case {
    const char* what;
    char menu;
    int downs;  // Down presses from item 1
    int mode;
    Log log;
  } cases[] = {
      {"Make entries, save", 'M', 0, 13, {"save"}},
      {"Make entries, clear", 'M', 3, 13, {"reload"}},
      {"Edit, previous", 'E', 1, 1, {"previous"}},
      {"Edit, previous while searching", 'E', 1, 5, {"searchBackStep"}},
      {"Edit, next", 'E', 2, 1, {"next"}},
      {"Edit, save (item 10)", 'E', 6, 1, {"save"}},
      {"Search, continue in Edit", 'S', 9, 1, {"next"}},
      {"Search, continue finding deleted", 'S', 9, 8, {"nextDeleted"}},
      {"Utilities, copy", 'U', 0, 13, {"utility 170"}},
      {"Utilities, import", 'U', 1, 13, {"utility 1"}},
      {"Utilities, sort menu", 'U', 3, 13, {"sort 3"}},
      {"Utilities, format set-up restarts", 'U', 6, 13, {"utility 180", "restart"}},
      {"Utilities, colours", 'U', 8, 13, {"colour 10"}},
      {"Utilities, delete reloads", 'U', 9, 13, {"utility 10", "reload"}},
      {"Utilities, rename restarts", 'U', 10, 13, {"sort 200", "restart"}},
      {"Utilities, choose another catalog (16)", 'U', 11, 13, {"utility 0", "reload"}},
      {"Reports, delete report format", 'R', 6, 13, {"utility 292"}},
  };
  for (const auto& c : cases) {
    fresh();
    // The mode is set before the screen is drawn, since items such as Previous and Continue act
    // according to it.
    mode(c.mode);
    run();
    script().key(key::alt(c.menu));
    for (int i = 0; i < c.downs; ++i) script().extended(key::kDown);
    script().key("\r");
    run(Next::kKeyLoop);
    EXPECT_EQ(log, c.log) << c.what;
  }
}

TEST_F(KeyLoopTest, ReportsSettingItemsReopenTheMenu) {
  run();
  // Four presses reach item 5, as this menu has no separator before item 6.
  script()
      .key(key::alt('R'))
      .extended(key::kDown)
      .extended(key::kDown)
      .extended(key::kDown)
      .extended(key::kDown)
      .key("\r");  // Lock Top Line: sort module code 100
  run(Next::kKeyLoop);
  EXPECT_EQ(log, Log{"sort 100"});
  EXPECT_EQ(fr().text(3, 42, 20), "Send To [ MONITOR  ]") << "reopened";
  EXPECT_EQ(fr().attr(3, 42), fr().app.screenConfig.entry[6]);
}

TEST_F(KeyLoopTest, ListingBlanksTheCopyItems) {
  mode(5);
  run();
  // In mode 13 it takes three presses to get from Save to Clear, by way of items 3 and 4. Here one
  // is enough, because those two items are blank while a search is on.
  script().key(key::alt('M')).extended(key::kDown).key("\r");
  run(Next::kKeyLoop);
  EXPECT_EQ(log, Log{"reload"}) << "Down from Save skips the blanked copy items to Clear";
}

TEST_F(KeyLoopTest, ModuleNotThereYetDoesNothing) {
  // An empty hook must count as nothing to do, both for a key and for a menu item.
  fr().app.actions.saveEntry = nullptr;
  fr().app.actions.catalogUtility = nullptr;
  run();
  std::string before = fr().rig.console.screenDump();
  script().key(kF5).key(key::alt('U')).key("\r");
  run(Next::kKeyLoop);
  // Comparing the whole screen also shows that the menu was closed and the key bar put back.
  EXPECT_EQ(fr().rig.console.screenDump(), before);
}

TEST_F(KeyLoopTest, ExitEndsTheProgram) {
  run();
  // ESC opens the Exit menu on its first item, and ENTER takes it.
  script().key("\x1b").key("\r");
  EXPECT_FALSE(run(Next::kKeyLoop)) << "runProgram returns";
  EXPECT_EQ(log, Log{"endProgram"});
  EXPECT_TRUE(fr().app.state.quitRequested);
}

TEST_F(KeyLoopTest, DosShellAndUserUtility) {
  run();
  std::string before = fr().rig.console.screenDump();
  // One press of Down passes the separator at item 2 and stops on item 3.
  script().key(key::alt('X')).extended(key::kDown).key("\r");
  run(Next::kKeyLoop);
  EXPECT_EQ(fr().rig.commands.shells, std::vector<std::string>{"Type EXIT to return to VLM."});
  EXPECT_EQ(fr().rig.console.screenDump(), before) << "the screen comes back as it was";

  // End goes to the last item, the user's utility, which is followed by a reload.
  script().key(key::alt('X')).extended(key::kEnd).key("\r");
  run(Next::kKeyLoop);
  // Must stop the test on failure, as the next line reads the first element.
  ASSERT_EQ(fr().rig.commands.runs.size(), 1u);
  EXPECT_EQ(fr().rig.commands.runs[0], std::vector<std::string>{"Utility"});
  EXPECT_EQ(log, Log{"reload"});
}

TEST_F(KeyLoopTest, HelpTopicFromTheHelpMenu) {
  run();
  script().key(key::alt('H')).extended(key::kDown).key("\r");  // topic 2: lines 29-42
  run(Next::kKeyLoop);
  std::vector<std::string> lines;
  platform::readTextLines(fr().rig.path(kHelpFileName), &lines);
  EXPECT_EQ(fr().text(4, 8, static_cast<int>(lines[28].size())), lines[28]);

  fresh();
  run();
  script().key(key::alt('H')).extended(key::kDown).key("\r").key("x");
  run(Next::kKeyLoop);
  EXPECT_EQ(keyBar(), "5 Save");
}

TEST_F(KeyLoopTest, FaultGoesToTheProblemScreenThenReloads) {
  std::vector<int> reported;
  // The frame keeps a bare pointer to this object, so it has to live through each run that may
  // report a fault.
  testing::ProblemReportStandIn problems([&](int code) {
    reported.push_back(code);
    return true;
  });
  fr().app.frame.problemReporter = &problems;
  // The return type is written out because the body returns no value from which it could be taken.
  fr().app.actions.saveEntry = []() -> Next { platform::raiseFault(platform::kDiskFull); };
  run();
  script().key(kF5);
  run(Next::kKeyLoop);
  EXPECT_EQ(reported, std::vector<int>{platform::kDiskFull});
  // A reporter that returns true lets the program go on, and kReload reads the catalog again
  // before the screen is drawn.
  EXPECT_EQ(log, Log{"reload"});
  EXPECT_EQ(fr().app.toolbox.windowLevel(), 0);
  EXPECT_EQ(keyBar(), "5 Save") << "the main screen is drawn again";
}

TEST_F(KeyLoopTest, OutOfPaperReportsAndKeepsTheCatalogLoaded) {
  std::vector<int> reported;
  testing::ProblemReportStandIn problems([&](int code) {
    reported.push_back(code);
    return true;
  });
  fr().app.frame.problemReporter = &problems;
  fr().app.actions.saveEntry = []() -> Next { platform::raiseFault(platform::kOutOfPaper); };
  run();
  script().key(kF5);
  run(Next::kKeyLoop);
  EXPECT_EQ(reported, std::vector<int>{platform::kOutOfPaper});
  // runProgram sends this one code to kMainScreen instead of kReload, so the screen is redrawn and
  // the catalog left as it is.
  EXPECT_EQ(log, Log{}) << "no reload for a printer that ran out of paper";
  EXPECT_EQ(keyBar(), "5 Save");
}

TEST_F(KeyLoopTest, FaultWhileAWindowIsOpenClosesIt) {
  testing::ProblemReportStandIn problems([](int) { return true; });
  fr().app.frame.problemReporter = &problems;
  // Leaves two windows open when it faults. reportFault has to close them, since the action never
  // gets the chance.
  fr().app.actions.saveEntry = [&app = fr().app]() -> Next {
    app.toolbox.window(0, 1, kMessageRect, 7);
    app.toolbox.window(0, 1, kSmallRect, 7);
    platform::raiseFault(platform::kFileNotFound);
  };
  run();
  // Twelve faults with two windows each would pile up 24 levels if the trap left them open.
  for (int i = 0; i < 12; ++i) script().key(kF5);
  run(Next::kKeyLoop);
  EXPECT_EQ(fr().app.toolbox.windowLevel(), 0) << "no window level is lost to the trap";
}

TEST_F(KeyLoopTest, EndingOnTheProblemScreenEndsTheProgram) {
  testing::ProblemReportStandIn problems([](int) { return false; });
  fr().app.frame.problemReporter = &problems;
  fr().app.actions.saveEntry = []() -> Next { platform::raiseFault(platform::kDiskNotReady); };
  run();
  script().key(kF5);
  EXPECT_FALSE(run(Next::kKeyLoop));
  // No reload is logged: reportFault returns false, quitRequested is set, and the loop turns to
  // kQuit before it acts on the reload chosen after the fault.
  EXPECT_EQ(log, Log{"endProgram"});
}

TEST_F(KeyLoopTest, ProblemScreenThatFaultsItselfStillShowsTheCode) {
  testing::ProblemReportStandIn problems(
      [](int) -> bool { platform::raiseFault(platform::kFileNotFound); });
  fr().app.frame.problemReporter = &problems;
  fr().app.actions.saveEntry = []() -> Next { platform::raiseFault(platform::kDiskFull); };
  run();
  script().key(kF5);
  run(Next::kKeyLoop);
  // 61 is the code of the first fault, the full disk; the reporter's own file-not-found fault must
  // not take its place. The script ends at the wait for a key, so the text is still there.
  EXPECT_EQ(fr().text(12, 7, 14), "Error code: 61");
}

TEST_F(KeyLoopTest, EscOnTheBareProblemScreenEndsTheProgram) {
  testing::ProblemReportStandIn problems(
      [](int) -> bool { platform::raiseFault(platform::kFileNotFound); });
  fr().app.frame.problemReporter = &problems;
  fr().app.actions.saveEntry = []() -> Next { platform::raiseFault(platform::kDiskFull); };
  run();
  // F5 raises the fault, and ESC answers the bare screen's wait, which makes reportFault return
  // false.
  script().key(kF5).key("\x1b");
  EXPECT_FALSE(run(Next::kKeyLoop));
  EXPECT_EQ(log, Log{"endProgram"});
}

TEST(OutputRunning, ModesAndDestinations) {
  // Destination 1 is not running in any mode listed. Destination 7 counts as running in modes 4
  // and 7 but not in 5, and modes 1, 12 and 13 are not running even with destination 2.
  struct Case {
    int mode, destination;
    bool running;
  } cases[] = {
      {5, 1, false}, {5, 2, true}, {5, 6, true},  {5, 7, false},  {6, 4, true},
      {9, 1, false}, {9, 2, true}, {7, 1, false}, {7, 2, true},   {7, 7, true},
      {4, 1, false}, {4, 7, true}, {1, 2, false}, {13, 2, false}, {12, 2, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outputRunning(c.mode, c.destination), c.running) << c.mode << "/" << c.destination;
  }
}

TEST_F(KeyLoopTest, RunningOutputAdvancesEachPassWithoutWaiting) {
  int steps = 0;
  fr().app.actions.continueOutput = [&, &app = fr().app]() {
    // Mode 13 is no output mode, so the next pass finds nothing running and waits; the empty
    // script then ends the run.
    if (++steps == 3) app.state.screenMode = 13;  // the listing ends
    return Next::kKeyLoop;
  };
  mode(9);
  fr().app.state.outputDestination = 2;
  // No input is scripted, so a wait between steps would end the run before the third one.
  run(Next::kKeyLoop);
  EXPECT_EQ(steps, 3);
}

}  // namespace
}  // namespace vlm

namespace vlm {
namespace {

// Thousands of actions that each send control back through the main screen, a reload or
// a menu: every one returns to the one loop, so the stack stays where it was.
TEST(LongSession, ThousandsOfActionsKeepAFlatStack) {
  testing::FrameRig fr;
  Actions& a = fr.app.actions;
  const char* deepest = nullptr;
  const char* shallowest = nullptr;
  // The address of a local variable stands for the stack depth at the call. With a stack that
  // grows downwards, the lowest address seen is the deepest.
  auto note = [&] {
    char here = 0;
    const char* p = &here;
    if (!deepest || p < deepest) deepest = p;
    if (!shallowest || p > shallowest) shallowest = p;
  };
  int reloads = 0;
  a.reload = [&]() {
    ++reloads;
    note();
  };
  // Sends control through the main screen, where a nested call to the loop would add stack with
  // each key.
  a.saveEntry = [&]() {
    note();
    return Next::kMainScreen;
  };
  a.previousEntry = [&]() {
    note();
    return Next::kRedrawKeyBar;
  };
  for (int i = 0; i < 3000; ++i) {
    // A round is five keys: F5, F7, F1, then Alt-X and ESC to open and close the Exit menu. The
    // whole session is scripted in advance and runs in a single call.
    fr.rig.console.key(kF5).key(kF7).key(kF1).key(key::alt('X')).key("\x1b");
  }
  try {
    runProgram(fr.app, Next::kMainScreen);
  } catch (const platform::ScriptExhausted&) {
  }
  // Proves that all the rounds were played; a run that stopped early would pass the stack check
  // without testing anything.
  EXPECT_EQ(reloads, 3000);
  ASSERT_NE(deepest, nullptr);
  // Over 3000 rounds, 16 KB allows about 5 bytes a round, so even one small frame left behind each
  // time would exceed it.
  EXPECT_LT(shallowest - deepest, 16 * 1024) << "the stack grew over the session";
  EXPECT_EQ(fr.app.toolbox.windowLevel(), 0);
}

}  // namespace
}  // namespace vlm
