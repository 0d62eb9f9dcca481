// Ctrl-P end to end: VLM in a pseudo-terminal prints the entry shown on the sample catalog
// into the file VLM_PRINTER names, and the block is read back from the disk; then
// Ctrl-ENTER totals the catalog's value line.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace vlm::e2e {
namespace {

TEST(VlmPrintEntry, CtrlPPrintsTheEntryShownAndCtrlEnterTotalsTheCatalog) {
  ScratchDir dir;
  for (const char* f : {"PELLMONT.HLP", "CATALOG.SET", "CATALOG.DAT", "CATALOG.MEM", "CATALOG.MCR",
                        "CATALO01.NDX"}) {
    ASSERT_TRUE(dir.copySupportFile(f)) << f;
  }
  // The dashed line on (format record 23, offset 14): the block carries the entry number.
  std::string set = dir.read("CATALOG.SET");
  ASSERT_GE(set.size(), 23u * 16);
  set[22 * 16 + 14] = 1;
  set[22 * 16 + 15] = 0;
  ASSERT_TRUE(dir.write("CATALOG.SET", set));

  SessionOptions o = programIn(dir);
  o.env["VLM_PRINTER"] = dir.pathOf("printed.prn");
  TerminalSession s(o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.waitForText(25, 73, "10 Esc")) << s.screenDump();

  s.sendKeys(keys::kF1);
  ASSERT_TRUE(s.waitForText(1, 61, " ENTRY:        40")) << s.screenDump();
  s.sendKeys(keys::ctrl('p'));
  const std::string block = std::string(60, '-') + "ENTRY:         40\r\n\r\n";
  EXPECT_TRUE(s.waitUntil([&] { return dir.read("printed.prn") == block; }))
      << dir.read("printed.prn");

  // Printed again: the same block once more, whole (the top-line memory starts afresh).
  s.sendKeys(keys::ctrl('p'));
  EXPECT_TRUE(s.waitUntil([&] { return dir.read("printed.prn") == block + block; }))
      << dir.read("printed.prn");

  // Ctrl-ENTER adds up the MINUTES line (row 7) over the 40 entries.
  s.sendKeys(keys::ctrl('j'));
  EXPECT_TRUE(s.waitForText(24, 30, "  TOTALS COMPLETE   ")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(7, 69, "  4,110.00 ")) << s.screenDump();
  s.terminate();
}

}  // namespace
}  // namespace vlm::e2e
