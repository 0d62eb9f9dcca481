// Searches on the sample catalog, end to end: VLM in a pseudo-terminal finds the tapes of a
// genre typed into the form with F8 and steps through them with F2; F6 finds a title through
// its index.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

// Each test gets its own folder with the support files and a newly started program, so a report
// file or a cursor position left by one test cannot reach another.
class VlmSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.copySupport());
    session = std::make_unique<TerminalSession>(programIn(dir));
    ASSERT_TRUE(session->started()) << session->error();
    // The form's first label and the key bar at the bottom are both awaited before a test sends
    // keys. A fatal failure here also keeps the test body from running.
    ASSERT_TRUE(session->waitForText(3, 1, "TITLE")) << session->screenDump();
    ASSERT_TRUE(session->waitForText(25, 73, "10 Esc")) << session->screenDump();
  }

  // Members are destroyed in reverse order, so the session goes first and the folder it works in
  // is still there at that moment.
  ScratchDir dir;
  std::unique_ptr<TerminalSession> session;
};

TEST_F(VlmSearch, GenreFoundWithF8AndSteppedThroughWithF2) {
  TerminalSession& s = *session;
  // The cursor starts on row 3. Each ENTER moves down one line, so two of them reach row 5, where
  // the genre is then expected.
  s.sendKeys(keys::kEnter);
  s.sendKeys(keys::kEnter);
  s.sendKeys("Western");
  ASSERT_TRUE(s.waitForText(5, 16, "Western")) << s.screenDump();
  s.sendKeys(keys::kF8);
  EXPECT_TRUE(s.waitForText(3, 16, "Riders of the Salt Flats")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(2, 61, "    Search       "));
  s.sendKeys(keys::kF2);
  EXPECT_TRUE(s.waitForText(3, 16, "Thunder over Dry Creek")) << s.screenDump();
  s.sendKeys(keys::kF2);
  EXPECT_TRUE(s.waitForText(3, 16, "The Long Way to Larkspur")) << s.screenDump();
  // F1 steps back from the third match to the second. That is why two more F2 follow: the first
  // returns to the third match and the second runs past it to the end message.
  s.sendKeys(keys::kF1);
  EXPECT_TRUE(s.waitForText(3, 16, "Thunder over Dry Creek")) << s.screenDump();
  s.sendKeys(keys::kF2);
  s.sendKeys(keys::kF2);
  EXPECT_TRUE(s.waitForText(24, 1, " END OF SEARCH ")) << s.screenDump();
  s.sendKeys("x");
  EXPECT_TRUE(s.waitForText(2, 61, "   Main Screen   ")) << s.screenDump();
}

TEST_F(VlmSearch, TitleFoundThroughItsIndexWithF6) {
  TerminalSession& s = *session;
  // Only the start of a title is typed. The search lands on the first indexed title beginning with
  // it, and F2 follows the index: "Cl" comes before "Co".
  s.sendKeys("The");
  s.sendKeys(keys::kF6);
  EXPECT_TRUE(s.waitForText(2, 61, "    Listing      ")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(3, 16, "The Clockmaker's Niece")) << s.screenDump();
  s.sendKeys(keys::kF2);
  EXPECT_TRUE(s.waitForText(3, 16, "The Copper Kettle Affair")) << s.screenDump();
}

TEST_F(VlmSearch, AlphabeticalListingAndGlobalSearchFromTheSearchMenu) {
  TerminalSession& s = *session;
  s.sendKeys(keys::alt('s'));
  ASSERT_TRUE(s.waitForTextAnywhere("List by entry numbers")) << s.screenDump();
  // The open menu must be on the screen first, since on the main screen letters are typed into the
  // form.
  s.sendKeys("A");
  s.sendKeys(keys::kEnter);
  EXPECT_TRUE(s.waitForText(3, 16, "A Garden in November")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(2, 61, "  Alpha Listing  "));
  s.sendKeys(keys::kF2);
  EXPECT_TRUE(s.waitForText(3, 16, "A Week at Aunt Hedda's")) << s.screenDump();
  s.sendKeys(keys::kF9);
  EXPECT_TRUE(s.waitForText(2, 61, "   Main Screen   ")) << s.screenDump();

  s.sendKeys(keys::alt('s'));
  ASSERT_TRUE(s.waitForTextAnywhere("List by entry numbers")) << s.screenDump();
  s.sendKeys("G");
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForText(10, 10, "Enter search criteria: ")) << s.screenDump();
  s.sendKeys("Harbour");
  s.sendKeys(keys::kEnter);
  // The word matches at the start of one title and in the middle of the next. The matches do not
  // come in alphabetical order.
  EXPECT_TRUE(s.waitForText(3, 16, "Harbour Lights at Midnight")) << s.screenDump();
  s.sendKeys(keys::kF2);
  EXPECT_TRUE(s.waitForText(3, 16, "Blue Harbour Blues")) << s.screenDump();
  s.sendKeys(keys::kF2);
  EXPECT_TRUE(s.waitForText(24, 2, " END OF SEARCH ")) << s.screenDump();
}

TEST_F(VlmSearch, AlphabeticalListingOfTitlesToTheReportFile) {
  TerminalSession& s = *session;
  s.sendKeys(keys::alt('r'));
  ASSERT_TRUE(s.waitForTextAnywhere("Send To [ MONITOR  ]")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForText(11, 10, "[ ] ASCII (document) file")) << s.screenDump();
  for (int i = 0; i < 3; ++i) s.sendKeys(keys::kTab);
  ASSERT_TRUE(s.waitForText(11, 10, "[X] ASCII")) << s.screenDump();
  s.sendKeys(keys::kEnter);
  // Waits for the marked box to vanish, so that ALT-S is not sent while the choice is still open.
  ASSERT_TRUE(s.waitUntil([&] { return s.textAt(11, 10, 9) != "[X] ASCII"; })) << s.screenDump();

  s.sendKeys(keys::alt('s'));
  ASSERT_TRUE(s.waitForTextAnywhere("List by entry numbers")) << s.screenDump();
  s.sendKeys("A");
  s.sendKeys(keys::kEnter);
  ASSERT_TRUE(s.waitForText(11, 14, "for this report: ")) << s.screenDump();
  s.sendKeys(keys::kEnter);  // the file name: REPORT.DOC
  ASSERT_TRUE(s.waitForText(25, 1, " ENTER TITLE: ")) << s.screenDump();
  s.sendKeys(keys::kEnter);  // no title
  ASSERT_TRUE(s.waitForTextAnywhere("End of index.")) << s.screenDump();
  s.sendKeys("x");
  ASSERT_TRUE(s.waitForText(2, 61, "   Main Screen   ")) << s.screenDump();

  // The program is still running, so the file is polled until the last title of the list below is
  // in it, and only then read for the checks.
  ASSERT_TRUE(s.waitUntil([&] {
    return dir.read("REPORT.DOC").find("Winter Orchard") != std::string::npos;
  })) << dir.read("REPORT.DOC");
  std::string report = dir.read("REPORT.DOC");
  std::vector<std::string> titles = {"A Garden in November",   "A Week at Aunt Hedda's",
                                     "Beyond the Ninth Ridge", "Blue Harbour Blues",
                                     "Captain Marigold",       "The Silent Quarry",
                                     "The Velvet Telegram",    "Winter Orchard"};
  // Each title's first occurrence must lie beyond the previous one's: a title found at offset 100
  // sets the bound to 101 for the next.
  size_t next = 0;  // each title after the one before it
  for (const std::string& t : titles) {
    size_t found = report.find(t);
    ASSERT_NE(found, std::string::npos) << t << "\n" << report;
    EXPECT_GE(found, next) << t << " in the index order";
    next = found + 1;
  }
  // A second listing would place the last match after the first and fail the comparison.
  EXPECT_EQ(report.find("Harbour Lights"), report.rfind("Harbour Lights")) << "listed once";
}

}  // namespace
}  // namespace vlm::e2e
