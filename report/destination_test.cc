/*
 * Drives the destination chooser and the page length dialog with scripted keys and clicks, then
 * checks the program state, the screen and the bytes of the format file. Where the screen matters,
 * the script is left to run out, and the exception freezes the dialog as the user would see it.
 */
#include "report/destination.h"

#include <gtest/gtest.h>

#include "frame/text/byte_fields.h"
#include "report/report_test_rig.h"

namespace vlm {
namespace {

using testing::ReportRig;

TEST(Destination, ChooserStartsOnMonitorAndMovesWithTab) {
  struct Case {
    std::vector<std::string> keys;
    int chosen;
  };
  std::string tab = "\t", shiftTab = key::extended(key::kShiftTab);
  // Shift-TAB from the first choice wraps to the seventh, seven TABs come back to the first, and
  // "a" is ignored.
  for (const Case& c :
       {Case{{"\r"}, 1}, Case{{tab, tab, tab, "\r"}, 4}, Case{{shiftTab, "\x1b"}, 7},
        Case{{tab, tab, tab, tab, tab, tab, tab, "\r"}, 1}, Case{{"a", tab, "\r"}, 2}}) {
    ReportRig t;
    // Another destination is set beforehand, so a chooser that started on the current setting
    // would fail.
    t.destination(4);
    for (const std::string& k : c.keys) t.keys().key(k);
    chooseDestination(t.app);
    EXPECT_EQ(t.app.state.outputDestination, c.chosen) << c.keys.size();
  }
}

TEST(Destination, ChooserShowsTheMarkWhereTheChoiceIsAndThePrinter) {
  ReportRig t;
  t.destination(4);
  t.keys().key("\t").key("\t");
  // The script ends while the chooser waits: the screen is as the user sees it then.
  EXPECT_THROW(chooseDestination(t.app), platform::ScriptExhausted);
  EXPECT_EQ(t.text(8, 10, 50), "[ ] Monitor                         [ ] DBase File");
  EXPECT_EQ(t.text(10, 10, 30), "[X] Printer - Single Sht. Feed");
  EXPECT_EQ(t.text(12, 14, 33), "Printing goes to the test printer");
  EXPECT_EQ(t.text(13, 15, 50), "Push TAB to change setting.  Push ENTER when done.");
}

TEST(Destination, AClickTakesTheChoiceItLiesOnOrTheMarkedOne) {
  struct Case {
    int x, y, chosen;
  };
  // Pixel y = 64 is row 9. The last two clicks miss the choices, so Monitor, still marked, is
  // taken.
  for (Case c : {Case{80, 64, 2}, Case{80, 80, 4}, Case{400, 56, 5}, Case{400, 72, 7},
                 Case{320, 64, 1}, Case{80, 96, 1}}) {
    ReportRig t;
    t.keys().clickPixel(c.x, c.y);
    chooseDestination(t.app);
    EXPECT_EQ(t.app.state.outputDestination, c.chosen) << c.x << "," << c.y;
    // The chooser closes on the press and takes the release with it: the Reports menu that
    // opens again under the pointer gets no release to choose with.
    EXPECT_TRUE(t.keys().scriptEmpty()) << c.x << "," << c.y;
    EXPECT_EQ(t.app.platform.console.mouse.releases(0).count, 0) << c.x << "," << c.y;
  }
}

TEST(Destination, PageLengthIsClampedAndStoredInRecord24) {
  struct Case {
    const char* typed;
    const char* end;
    int length;
  };
  // An empty entry counts as 0 and is raised to 1. ESC leaves the rig's length of 60 in both
  // places.
  for (Case c :
       {Case{"45", "\r", 45}, Case{"", "\r", 1}, Case{"1200", "\r", 999}, Case{"45", "\x1b", 60}}) {
    ReportRig t;
    t.keys().type(c.typed).key(c.end);
    setPageLength(t.app);
    EXPECT_EQ(t.app.catalog.pageLength, c.length) << c.typed;
    t.app.catalogFiles.formatFile().flush();
    std::string set = t.r.rig.readFile("CATALOG.SET");
    // Records are 16 bytes, so record 24 starts at byte 368 and its length sits in bytes 382 and
    // 383, low byte first: 999 is 231 + 3 * 256.
    ASSERT_GE(set.size(), 24u * 16);
    EXPECT_EQ(
        static_cast<uint8_t>(set[23 * 16 + 14]) | (static_cast<uint8_t>(set[23 * 16 + 15]) << 8),
        c.length)
        << c.typed;
  }
}

TEST(Destination, PageLengthWindowShowsTheCurrentLength) {
  ReportRig t;
  t.app.catalog.pageLength = 66;
  EXPECT_THROW(setPageLength(t.app), platform::ScriptExhausted);
  EXPECT_EQ(t.text(9, 30, 20), "[ SET PAPER LENGTH ]");
  EXPECT_EQ(t.text(11, 10, 33), "Paper length is set to  66 lines.");
  EXPECT_EQ(t.text(13, 10, 38), "Enter any length from 1 to 999 lines: ");
}

}  // namespace
}  // namespace vlm
