/*
 * Runs the elimination of deleted entries and the reserving of space against catalogs in a test
 * folder, with a scripted console in place of a user. A test builds its catalog from the helpers,
 * queues keys and clicks, and only then starts the routine, which reads its answers from that
 * queue. Afterwards the entries file, the chain record, the index and the screen text are compared
 * with what the entry numbers call for. The rig and its stoppedWaiting flag are shared between the
 * fixture and the tests, so a test with several runs must set up again what the next one depends
 * on.
 */
#include "utilities/eliminate_deleted.h"

#include <gtest/gtest.h>

#include "catalog/files/format_record.h"
#include "frame/state/next.h"
#include "index/index_names.h"
#include "tests/support/entries_read_back.h"
#include "utilities/maintenance_test_rig.h"
#include "utilities/reserve_space.h"

namespace vlm::utilities {
namespace {

// Lines of 10, 8 and 3 characters (17 + 21 < 54: every record ends in unused bytes), line 1
// titled TITLE with the given code, the others titled only when `named`.
CatalogShape catalog(int titleCode, std::vector<Entry> entries, bool named = false) {
  // The code given to TITLE matters to the indexes: the tests that expect an index made again pass
  // 3, while the one that expects no word of indexes passes 2.
  return catalogShape({{"TITLE", titleCode, 10},
                       {named ? "OTHER" : "", named ? 2 : 0, 8},
                       {named ? "CODE" : "", named ? 2 : 0, 3}},
                      std::move(entries));
}
// Takes the last entry before the first, in the order the chain record holds them: chained(shape,
// 3, 5) is a chain that starts at entry 5 and ends at entry 3.
CatalogShape chained(CatalogShape shape, int last, int first) {
  shape.chainOn = true;
  shape.chainLast = last;
  shape.chainFirst = first;
  return shape;
}

// Entries 1..5 titled ONE..FIVE, each with its own chain and memo numbers.
std::vector<Entry> fiveEntries(std::initializer_list<int> deleted) {
  // The empty name at 0 lets the entry number serve as the index.
  const char* names[] = {"", "ONE", "TWO", "THREE", "FOUR", "FIVE"};
  std::vector<Entry> e;
  for (int n = 1; n <= 5; ++n) {
    Entry t = entryOf({names[n], "SECOND" + std::to_string(n)});
    t.line[3] = "L" + std::to_string(n);
    t.line[4] = "not in the layout";
    // Entry 5 gets next 6 and entry 1 gets previous 0, both outside the entries. A test that needs
    // a chain that can be followed must set its own links.
    t.next = n + 1;
    t.previous = n - 1;
    t.memo = 10 * n;
    e.push_back(t);
  }
  // The list holds entry numbers, which count from 1.
  for (int d : deleted) e[static_cast<size_t>(d - 1)].status = 9;
  return e;
}

class EliminateTest : public testing::MaintenanceRig {
 protected:
  Next eliminate() {
    return run([](App& a) { return runEliminateDeleted(a); });
  }
  // Cuts out format record 26: records are 16 bytes, so it is bytes 400 to 415 of CAT.SET. Its
  // first three numbers are the on switch, the last entry and the first entry.
  RecordBuffer storedChain() {
    std::string f = rig.readFile("CAT.SET");
    return RecordBuffer(f.begin() + 25 * 16, f.begin() + 26 * 16);
  }
};

// Entries 1, 3 and 5 become 1, 2 and 3; records 4 and 5 are blanked, and the two reserved records
// behind them must not change.
TEST_F(EliminateTest, SqueezesOutDeletedEntriesBehindBlankedRecords) {
  auto entries = fiveEntries({2, 4});
  openCatalog("CAT", catalog(3, entries, true));
  // Records behind the last entry (reserved space) stay as they are.
  rig.writeFile("CAT.DAT", rig.readFile("CAT.DAT") + std::string(54 * 2, ' '));
  const std::string tail(54 * 2, ' ');
  // Y answers the question and x the closing "Push any key"; with both queued the run must end
  // without waiting for more input.
  rig.console.key("Y").key("x");
  EXPECT_EQ(eliminate(), Next::kReload);
  EXPECT_FALSE(stoppedWaiting);

  // A blanked record is expected to repeat the numbers of the last kept entry, here next 6,
  // previous 4 and memo 50 from FIVE; only the status and the lines differ.
  Entry blank = entries[4];
  blank.status = 0;
  blank.line[1] = "Blanked";
  blank.line[2] = blank.line[3] = "";
  CatalogShape left = catalog(3, {entries[0], entries[2], entries[4], blank, blank}, true);
  // Five records are written but only three count as entries, as the file does not shrink.
  left.headerCount = 3;
  std::string want = entriesFileBytes(left) + tail;
  EXPECT_EQ(rig.readFile("CAT.DAT"), want) << "the file, byte for byte";
  EXPECT_FALSE(rig.fileExists(kEliminationWorkFile));

  std::string band(20, static_cast<char>(177));
  EXPECT_EQ(text(1, 1, 68), band + " ELIMINATED DELETED ENTRIES " + band);
  EXPECT_EQ(text(6, 10, 47), "entries from the CAT file with       5 entries.");
  EXPECT_EQ(text(8, 10, 35), "Do you want to continue (Y/N)? YES ");
  EXPECT_EQ(text(12, 10, 20), "Checking entry:   5 ");
  EXPECT_EQ(text(14, 10, 18), "Blanking entry:  6");
  EXPECT_EQ(text(16, 10, 35), "There were       2 entries deleted.");
  EXPECT_EQ(text(17, 10, 50), "The indexes of the catalog have been made again.  ")
      << "the indexes are made again: nothing is left to suggest";
  EXPECT_EQ(text(19, 20, 28), "Push any key to continue... ");
}

TEST_F(EliminateTest, NothingDeletedRewritesNothing) {
  openCatalog("CAT", catalog(2, fiveEntries({})));
  const std::string before = rig.readFile("CAT.DAT");
  // The small y must be taken as a yes too, or the unchanged file would prove nothing; the count
  // on row 16 shows that the pass ran.
  rig.console.key("y").key("x");
  eliminate();
  EXPECT_EQ(rig.readFile("CAT.DAT"), before);
  EXPECT_FALSE(rig.fileExists(kEliminationWorkFile));
  EXPECT_EQ(text(16, 10, 35), "There were       0 entries deleted.");
}

// The question starts in column 10, which puts the Y in column 35, the slash in 36 and the N in
// 37. A right click refuses even on the Y, whereas a click on the slash is ignored and the
// question stays open.
TEST_F(EliminateTest, AnswersOtherThanYesLeaveTheFileAlone) {
  struct Case {
    const char* name;
    std::function<void(platform::HeadlessConsole&)> answer;
    bool goesOn;
  } cases[] = {
      {"n", [](auto& c) { c.key("n"); }, false},
      {"Enter", [](auto& c) { c.key(testing::kEnterKey); }, false},
      {"click on the N", [](auto& c) { c.clickCell(8, 37); }, false},
      {"right click", [](auto& c) { c.clickCell(8, 35, 2); }, false},
      {"click elsewhere, then on the Y", [](auto& c) { c.clickCell(8, 36).clickCell(8, 35); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, because a run that goes on changes the file.
    openCatalog("CAT", catalog(2, fiveEntries({1})));
    const std::string before = rig.readFile("CAT.DAT");
    c.answer(rig.console);
    if (c.goesOn) rig.console.key("x");
    eliminate();
    EXPECT_EQ(rig.readFile("CAT.DAT") != before, c.goesOn);
    EXPECT_EQ(readEntries(rig.readFile("CAT.DAT")).count, c.goesOn ? 4 : 5);
    if (c.goesOn) {
      EXPECT_EQ(text(17, 10, 50), std::string(50, ' ')) << "no indexes: no word of them";
    }
  }
}

TEST_F(EliminateTest, ChainAndIndexFollowTheNewNumbers) {
  // Chain order 5, 2, 1, 4, 3; entries 2 and 4 deleted leave 5, 1, 3, now 3, 1, 2.
  auto entries = fiveEntries({2, 4});
  // Indexed by entry number, with 0 unused. The ends of the chain point to themselves: next[3] is
  // 3 and previous[5] is 5.
  int next[] = {0, 4, 1, 3, 3, 2};
  int previous[] = {0, 2, 5, 4, 1, 5};
  for (int n = 1; n <= 5; ++n) {
    entries[static_cast<size_t>(n - 1)].next = next[n];
    entries[static_cast<size_t>(n - 1)].previous = previous[n];
  }
  openCatalog("CAT", chained(catalog(3, entries), 3, 5));
  // These bytes are no index, so the keys read back below can only come from a new one.
  rig.writeFile("CATXXX01.NDX", "an old index of the old numbers");
  rig.console.key("Y").key("x");
  eliminate();

  auto back = readEntries(rig.readFile("CAT.DAT"));
  ASSERT_EQ(back.count, 3);
  RecordBuffer chain = storedChain();
  EXPECT_EQ(formatSingle(chain, 0), 1) << "the chain stays on";
  EXPECT_EQ(formatSingle(chain, 1), 2) << "last";
  EXPECT_EQ(formatSingle(chain, 2), 3) << "first";
  std::vector<std::string> walked;
  // Starts at the new first entry and stops at the one whose next is its own number. The limit of
  // five steps ends the walk if wrong links form a loop.
  for (int e = 3, steps = 0; steps < 5; ++steps) {
    const Entry& t = back.entries[static_cast<size_t>(e - 1)];
    walked.push_back(t.line[1]);
    if (t.next == e) break;
    e = static_cast<int>(t.next);
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"FIVE      ", "ONE       ", "THREE     "}));
  // ONE had previous 2, which is deleted; 2 had previous 5, and old entry 5 is now 3. In the same
  // way THREE goes back over deleted entry 4 to entry 1.
  EXPECT_EQ(back.entries[0].previous, 3);
  EXPECT_EQ(back.entries[1].previous, 1);
  EXPECT_EQ(back.entries[2].previous, 3) << "the first entry holds its own number";
  EXPECT_EQ(back.entries[2].memo, 50) << "memo links move with their entries";

  auto keys = indexKeys(indexFileName("CAT", 1));
  ASSERT_EQ(keys.size(), 3u);
  // Each key must lead to the record that now holds that title, which old record numbers would not
  // do.
  for (auto& [key, record] : keys) {
    EXPECT_EQ(back.entries[static_cast<size_t>(record - 1)].line[1], key) << record;
  }
}

// A broken chain does not stop the elimination: entry 2 still goes and four entries remain, but
// the chain switch becomes 0.
TEST_F(EliminateTest, AChainThatCannotBeFollowedIsSwitchedOff) {
  auto entries = fiveEntries({2});
  entries[0].next = 77;  // past the last entry
  openCatalog("CAT", chained(catalog(2, entries), 5, 1));
  rig.console.key("Y").key("x");
  eliminate();
  EXPECT_EQ(formatSingle(storedChain(), 0), 0);
  auto back = readEntries(rig.readFile("CAT.DAT"));
  ASSERT_EQ(back.count, 4);
  EXPECT_EQ(back.entries[0].next, 77) << "the links are left as they were";
  // This is old entry 3, whose next stays 4 although old entry 4 now has number 3.
  EXPECT_EQ(back.entries[1].next, 4);
}

TEST_F(EliminateTest, ACountPastTheEndOfTheFileCountsTheRecordsItHolds) {
  CatalogShape shape = catalog(2, fiveEntries({2, 4}));
  shape.headerCount = 9999999;
  writeCatalog(rig.files, "CAT", shape);
  load("CAT");
  rig.console.key("Y").key("x");
  eliminate();
  std::string after = rig.readFile("CAT.DAT");
  // One header record and the five entry records, 324 bytes; the count of 9999999 must not make
  // the file grow.
  EXPECT_EQ(after.size(), 6u * 54) << "nothing written past the old last record";
  EXPECT_EQ(readEntries(after).count, 3);
}

TEST_F(EliminateTest, EveryEntryDeletedLeavesNoEntries) {
  openCatalog("CAT", chained(catalog(2, fiveEntries({1, 2, 3, 4, 5})), 5, 1));
  rig.console.key("Y").key("x");
  eliminate();
  auto back = readEntries(rig.readFile("CAT.DAT"));
  EXPECT_EQ(back.count, 0);
  // The count is 0, yet the five records are still in the file and are read back as blanked ones.
  ASSERT_EQ(back.entries.size(), 5u);
  for (auto& e : back.entries) EXPECT_EQ(e.line[1], "Blanked   ");
}

class ReserveTest : public testing::MaintenanceRig {
 protected:
  Next reserve() {
    return run([](App& a) { return runReserveSpace(a); });
  }
};

// The file grows by 10 * 54 = 540 bytes, while the header count stays at 100, so the new records
// are not entries.
TEST_F(ReserveTest, AppendsBlankRecordsAndLeavesTheCount) {
  openCatalog("CAT", catalog(2, std::vector<Entry>(100, entryOf({"KEEP"}))));
  const std::string before = rig.readFile("CAT.DAT");
  rig.console.type("10").key(testing::kEnterKey);
  EXPECT_EQ(reserve(), Next::kMainScreen);
  std::string after = rig.readFile("CAT.DAT");
  ASSERT_EQ(after.size(), before.size() + 10 * 54);
  EXPECT_EQ(after.substr(0, before.size()), before);
  std::string blank(37, ' ');  // the 25 fields
  blank += std::string(17, '\0');
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(after.substr(before.size() + static_cast<size_t>(r) * 54, 54), blank) << r;
  }
  EXPECT_EQ(readEntries(after).count, 100);
}

TEST_F(ReserveTest, TheWindowAndTheTypedNumber) {
  openCatalog("CAT", catalog(2, fiveEntries({})));
  const std::string before = rig.readFile("CAT.DAT");
  // No Enter follows, so the run stops while waiting in the field and the window can be read as it
  // stands.
  rig.console.type("12X5");
  reserve();
  EXPECT_TRUE(stoppedWaiting);
  EXPECT_EQ(text(7, 35, 15), " RESERVE SPACE ");
  EXPECT_EQ(text(9, 10, 36), "THERE ARE CURRENTLY        5 ENTRIES");
  EXPECT_EQ(text(11, 10, 24), "WHICH TO RESERVE SPACE: ");
  EXPECT_EQ(text(11, 43, 8), "     12 ") << "leading digits only";

  // ESC leaves the field, and both "0" and "X9" come to the number 0, so none of the three may
  // append a record.
  for (const char* keys : {"\x1b", "0\r", "X9\r"}) {
    rig.console.type(keys);
    stoppedWaiting = false;
    EXPECT_EQ(reserve(), Next::kMainScreen);
    EXPECT_EQ(rig.readFile("CAT.DAT"), before) << "nothing written for " << keys;
  }
}

TEST(ReservedNumber, LeadingDigitsCappedAtTheLastEntryNumber) {
  EXPECT_EQ(reservedNumber("12X5"), 12);
  EXPECT_EQ(reservedNumber("X12"), 0);
  EXPECT_EQ(reservedNumber(""), 0);
  // Twenty digits do not fit a 64-bit integer, so the cap has to hold while the digits are being
  // read, not only afterwards.
  EXPECT_EQ(reservedNumber("99999999999999999999"), kMaxEntryNumber);
}

}  // namespace
}  // namespace vlm::utilities
