// The editors end to end, on the sample catalog in a pseudo-terminal: PgDn opens the memo
// of an entry, three lines are typed and saved on ESC, and VLM started again shows
// " SEE MEMO " on that entry and the same three lines; the macro editor, chosen from the
// Utilities menu, writes the macro file and its new text plays on the form at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

// `s` must not be longer than `n`: the subtraction is unsigned and would wrap to a huge count.
std::string padded(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

class VlmEditors : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.copySupport()); }
  std::unique_ptr<TerminalSession> start() {
    auto s = std::make_unique<TerminalSession>(programIn(dir));
    EXPECT_TRUE(s->started()) << s->error();
    EXPECT_TRUE(s->waitForText(3, 1, "TITLE")) << s->screenDump();
    EXPECT_TRUE(s->waitForText(25, 73, "10 Esc")) << s->screenDump();
    return s;
  }
  // Memo record n of the memo file ("" while the file does not reach it).
  std::string memoRecord(int n) {
    std::string m = dir.read("CATALOG.MEM");
    size_t start = static_cast<size_t>(n - 1) * 1420;
    return m.size() >= start + 1420 ? m.substr(start, 1420) : std::string();
  }
  void leave(TerminalSession& s) {
    s.sendKeys(keys::kEsc);
    ASSERT_TRUE(s.waitForTextAnywhere(" Exit VLM")) << s.screenDump();
    s.sendKeys(keys::kEnter);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenDump();
  }

  ScratchDir dir;
};

TEST_F(VlmEditors, AMemoOfThreeLinesIsKeptAcrossARestart) {
  const std::string hr("\xff");
  const std::string expected = padded("A gift from my aunt" + hr, 71) +
                               padded("Tracking is poor near the end" + hr, 71) +
                               padded("Lent to Sam in May", 71) + std::string(17 * 71, ' ');
  {
    std::unique_ptr<TerminalSession> session = start();
    TerminalSession& s = *session;
    s.sendKeys(keys::kF1);  // the last sample entry, which has no memo
    ASSERT_TRUE(s.waitForText(1, 61, " ENTRY:        40")) << s.screenDump();
    // This wait is meant to run out: the sign must be absent now for its appearance after the save
    // to prove anything.
    EXPECT_FALSE(s.waitForText(24, 70, " SEE MEMO ", 300));

    s.sendKeys(keys::kPgDn);
    ASSERT_TRUE(s.waitForText(23, 33, "[  ESC - EXIT  ]")) << s.screenDump();
    s.sendKeys(keys::kIns);
    s.sendKeys("A gift from my aunt");
    s.sendKeys(keys::kEnter);
    s.sendKeys("Tracking is poor near the end");
    s.sendKeys(keys::kEnter);
    s.sendKeys("Lent to Sam in May");
    ASSERT_TRUE(s.waitForText(5, 4, "Lent to Sam in May")) << s.screenDump();
    s.sendKeys(keys::kEsc);
    ASSERT_TRUE(s.waitForText(24, 70, " SEE MEMO ")) << s.screenDump();
    EXPECT_TRUE(s.waitForText(3, 16, "The Long Way to Larkspur"));
    // Polled, since the screen can show the sign before the record is on disk.
    EXPECT_TRUE(s.waitUntil([&] { return memoRecord(2) == expected; }))
        << memoRecord(2) << "\nthe counter of the sample catalog names record 2";
    leave(s);
  }
  {
    std::unique_ptr<TerminalSession> session = start();
    TerminalSession& s = *session;
    s.sendKeys(keys::kF1);
    ASSERT_TRUE(s.waitForText(1, 61, " ENTRY:        40")) << s.screenDump();
    ASSERT_TRUE(s.waitForText(24, 70, " SEE MEMO ")) << s.screenDump();
    s.sendKeys(keys::kPgDn);
    ASSERT_TRUE(s.waitForText(3, 4, "A gift from my aunt")) << s.screenDump();
    EXPECT_TRUE(s.waitForText(4, 4, "Tracking is poor near the end"));
    EXPECT_TRUE(s.waitForText(5, 4, "Lent to Sam in May"));
    s.sendKeys(keys::kEsc);
    ASSERT_TRUE(s.waitForText(24, 70, " SEE MEMO ")) << s.screenDump();
    // The sign was on the screen before the memo was opened, so only the window's disappearance
    // shows that ESC has been handled.
    EXPECT_TRUE(s.waitUntil([&] { return s.textAt(23, 33, 16) != "[  ESC - EXIT  ]"; }))
        << s.screenDump();
    EXPECT_EQ(memoRecord(2), expected) << "saved again unchanged";
    leave(s);
  }
}

TEST_F(VlmEditors, TheMacroEditorWritesTheFileAndTheNewTextPlaysAtOnce) {
  std::unique_ptr<TerminalSession> session = start();
  TerminalSession& s = *session;
  s.sendKeys(keys::alt('u'));
  ASSERT_TRUE(s.waitForTextAnywhere("Macro editor")) << s.screenDump();
  s.settle();
  int row = 0, column = 0;
  for (int r = 2; r <= 24 && row == 0; ++r) {
    for (int c = 1; c <= 70; ++c) {
      if (s.textAt(r, c, 12) == "Macro editor") {
        row = r;
        column = c;
        break;
      }
    }
  }
  ASSERT_GT(row, 0) << s.screenDump();
  s.sendSgrClick(row, column + 2);  // Utilities, item 10
  ASSERT_TRUE(s.waitForText(5, 35, " MACRO EDITOR ")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(24, 60, " ESC - Exit Macro "));
  s.sendKeys(keys::alt('c'));  // the field editor's clear
  s.sendKeys("Zebra stripes");
  s.sendKeys(keys::kEnter);
  s.sendKeys(keys::kEsc);
  ASSERT_TRUE(s.waitUntil([&] { return s.textAt(5, 35, 14) != " MACRO EDITOR "; }))
      << s.screenDump();
  ASSERT_TRUE(s.waitUntil([&] { return dir.read("CATALOG.MCR").size() == 30u * 70; }))
      << dir.read("CATALOG.MCR").size();
  std::string mcr = dir.read("CATALOG.MCR");
  EXPECT_EQ(mcr.substr(0, 70), padded("Zebra stripes", 68) + std::string("\x02\x00", 2));

  s.sendKeys(keys::alt('1'));
  EXPECT_TRUE(s.waitForText(3, 16, "Zebra stripes ")) << s.screenDump();
  leave(s);
}

}  // namespace
}  // namespace vlm::e2e
