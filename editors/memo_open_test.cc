/*
 * Drives the memo commands through a scripted entry screen and compares what reaches the disk and
 * the screen: the memo records, the counter of the next free record, the entry's link and the "SEE
 * MEMO" label. A test sets up a catalog with open(), queues keys, and lets run() or then() play
 * them; edit() first brings a saved entry onto the screen. Where the keys end while the editor or
 * a message is still open, the checks see the screen as it stood at that moment. File contents are
 * compared as whole records, so a stray write into a neighbouring record shows up too.
 */
#include "editors/memo_open.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalog/entry_screen.h"
#include "catalog/entry_test_rig.h"
#include "editors/editor_hooks.h"
#include "frame/state/next.h"
#include "platform/disk_space.h"
#include "platform/fault.h"
#include "tests/support/problem_report_stand_in.h"

namespace vlm {
namespace {

using testing::EntryRig;
using testing::films;
using testing::fkey;
using testing::testCatalogShape;
using testing::testEntry;

// Same value as kHardReturn, the marker that ENTER leaves at a line's end in insert mode. It is
// saved in the record and counts as one of the line's 71 characters.
const std::string HR(1, static_cast<char>(255));
const std::string kEsc(1, key::kEsc);
const std::string kPgDn = key::extended(key::kPgDn);

// s may have at most n characters: the subtraction is unsigned, so a longer s would wrap round to
// a huge count and the string constructor would throw.
std::string padded(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

// A memo record: 20 lines of 71 characters.
std::string memoRecord(const std::vector<std::string>& lines) {
  std::string r;
  for (size_t i = 0; i < 20; ++i) r += padded(i < lines.size() ? lines[i] : "", 71);
  return r;
}

class MemoOpenTest : public ::testing::Test {
 protected:
  MemoOpenTest() { installEditorActions(r.app); }
  // nextFreeMemo has to suit the links in the entries: a link counts as handed out only when it is
  // below this counter or within the records of the memo file.
  void open(std::vector<Entry> entries, int32_t nextFreeMemo = 1) {
    CatalogShape s = testCatalogShape();
    s.entries = std::move(entries);
    s.nextFreeMemo = nextFreeMemo;
    r.open(s);
  }
  // Leaves saved entry n on the entry screen, so that a following PgDn takes the saved-entry path
  // of openMemo and not the new-entry one.
  void edit(int n) {
    r.run();
    r.app.state.screenMode = 1;
    loadEntry(r.app, n);
  }
  void then() { r.runFrom(Next::kKeyLoop); }

  std::string mem() const { return r.rig.readFile("CATALOG.MEM"); }
  // Memo record n as it is on disk ("" when the file does not reach it).
  std::string memo(int n) const {
    std::string m = mem();
    // Records count from 1 and are 20 * 71 = 1420 bytes long, so record 3 starts at byte 2840.
    size_t start = static_cast<size_t>(n - 1) * 1420;
    return m.size() >= start + 1420 ? m.substr(start, 1420) : std::string();
  }
  double counter() const {
    std::string f = r.rig.readFile("CATALOG.SET");
    RecordBuffer b(4, 0);
    // The counter is the first four bytes of format record 25; with 16-byte records it starts at
    // byte 24 * 16 = 384. Bytes beyond the end of a short file stay zero in the buffer.
    for (size_t k = 0; k < 4 && 24 * 16 + k < f.size(); ++k) {
      b[k] = static_cast<uint8_t>(f[24 * 16 + k]);
    }
    return getSingle(b, 0);
  }

  EntryRig r;
};

// Three entries are stored, so the form is entry 4, and the counter happens to name memo record 4
// as well. The link lives in newEntryMemo until F5. On reopening, 4 is below the counter's 5, so
// the same record is used and the counter stays put.
TEST_F(MemoOpenTest, AMemoOnANewEntryIsWrittenAndTheEntryWaitsForItsSave) {
  open(films(3), 4);
  const std::string dat = r.dat();
  r.keys().type("Metropolis").key(kPgDn).type("Silent").key(kEsc);
  r.run();
  EXPECT_EQ(memo(4), memoRecord({"Silent"}));
  EXPECT_DOUBLE_EQ(counter(), 5);
  EXPECT_EQ(r.dat(), dat) << "no entry is written before the entry is saved";
  // Back on the entry screen with what was typed.
  EXPECT_EQ(r.text(3, 16, 10), "Metropolis");
  EXPECT_EQ(r.text(24, 70, 10), " SEE MEMO ");
  EXPECT_EQ(r.text(1, 61, 17), " ENTRY:         4");
  EXPECT_EQ(r.text(2, 61, 17), "   Main Screen   ");

  // Opened again before the save, the memo typed is there; ESC keeps its record.
  r.keys().key(kPgDn);
  then();
  EXPECT_EQ(r.text(1, 1, 80), std::string(80, static_cast<char>(219)));
  EXPECT_EQ(r.text(3, 4, 6), "Silent");
  r.keys().key(kEsc);
  then();
  EXPECT_DOUBLE_EQ(counter(), 5);

  // Saving the entry makes a whole entry: counted, in the index, with its memo.
  r.keys().key(fkey(5));
  then();
  EXPECT_DOUBLE_EQ(r.headerCount(), 4);
  EXPECT_EQ(r.stored(4).line[1], padded("Metropolis", 20));
  EXPECT_EQ(r.stored(4).memo, 4);
  EXPECT_EQ(r.indexKeys(1).back(), std::make_pair(padded("Metropolis", 20), 4));
}

// The unsaved memo still uses up a record, but its link was held only with the form, so the next
// form must start without it.
TEST_F(MemoOpenTest, ANewEntryLeftUnsavedLeavesNoEntryAndTheNextFormNoMemo) {
  open(films(3), 4);
  const std::string dat = r.dat();
  r.keys().key(kPgDn).type("Forgotten").key(kEsc);
  r.run();
  // The main screen again: a new blank form, and the count repair finds nothing.
  r.keys().type("Nosferatu").key(fkey(5));
  r.run();
  EXPECT_DOUBLE_EQ(r.headerCount(), 4);
  EXPECT_EQ(r.stored(4).line[1], padded("Nosferatu", 20));
  EXPECT_EQ(r.stored(4).memo, 0) << "the memo of the form left unsaved is not this entry's";
  EXPECT_EQ(r.indexKeys(1).size(), 4u);
}

TEST_F(MemoOpenTest, AMemoThatDoesNotFitLeavesTheEntryAndTheMemoFileAsTheyWere) {
  std::vector<Entry> entries = films(2);
  entries[0].memo = 1;
  open(entries, 2);
  r.rig.writeFile("CATALOG.MEM", memoRecord({"kept"}));
  const std::string dat = r.dat();
  int reported = 0;
  testing::ProblemReportStandIn problems([&](int code) {
    reported = code;
    return true;
  });
  r.app.frame.problemReporter = &problems;
  edit(2);
  {
    // A record needs 1420 bytes, more than the limit of 700, so the write fails after the counter
    // has already moved from 2 to 3. The guard is confined to this block and is gone before the
    // checks below.
    platform::DiskSpaceGuard full(platform::DiskSpaceLimit{700, r.rig.folder()});
    r.keys().key(kPgDn).type("Too much").key(kEsc);
    then();
  }
  EXPECT_EQ(reported, platform::kDiskFull);
  EXPECT_EQ(mem(), memoRecord({"kept"})) << "no part of the new record is left";
  EXPECT_EQ(r.dat(), dat) << "the entry keeps its link";
  EXPECT_DOUBLE_EQ(counter(), 3) << "the record the counter gave out stays unused";
}

TEST_F(MemoOpenTest, ADetachedMemoStartsEmptyAndIsSavedBackIntoItsRecord) {
  std::vector<Entry> entries = films(3);
  entries[1].memo = -3;
  open(entries, 5);
  std::string old;
  for (int n = 1; n <= 4; ++n) old += memoRecord({"old text " + std::to_string(n)});
  r.rig.writeFile("CATALOG.MEM", old);
  edit(2);
  EXPECT_NE(r.text(24, 70, 10), " SEE MEMO ");
  // Ins comes first because ENTER stores the hard-return marker only in insert mode, and the
  // editor starts in overwrite mode.
  r.keys().key(kPgDn).key(key::extended(key::kIns)).type("one\rtwo\rthree").key(kEsc);
  then();
  EXPECT_EQ(memo(3), memoRecord({"one" + HR, "two" + HR, "three"}))
      << "the old text was not loaded";
  EXPECT_EQ(memo(4), memoRecord({"old text 4"}));
  EXPECT_EQ(mem().size(), 4u * 1420);
  EXPECT_EQ(r.stored(2).memo, 3);
  EXPECT_DOUBLE_EQ(counter(), 5) << "record 3 was not the counter's";
  EXPECT_EQ(r.text(24, 70, 10), " SEE MEMO ");

  // Opened again, the three lines are back.
  r.keys().key(kPgDn);
  then();
  EXPECT_EQ(r.text(3, 4, 4), "one" + HR);
  EXPECT_EQ(r.text(5, 4, 5), "three");
}

TEST_F(MemoOpenTest, NoMemoInACatalogWithoutAFormatAndNoClickLeftOver) {
  r.open(CatalogShape{});
  std::string dat = r.dat();
  r.keys().key(kPgDn);
  r.run();
  // openMemo returns before it opens the memo file when the catalog has no format, so not even an
  // empty file may appear.
  EXPECT_FALSE(r.rig.fileExists("CATALOG.MEM"));
  EXPECT_EQ(r.dat(), dat);

  open(films(1), 2);
  r.keys().key(kPgDn).clickCell(7, 20).key(kEsc);
  r.run();
  EXPECT_EQ(r.app.entry.newEntryMemo, 2);
  EXPECT_EQ(r.app.entry.editRow, 3) << "a click in the editor does not reach the form's row 7";
}

TEST_F(MemoOpenTest, AnEditedMemoIsSavedInPlaceAndOtherRecordsAreLeftAlone) {
  std::vector<Entry> entries = films(2);
  entries[0].memo = 2;
  open(entries, 3);
  std::string before = memoRecord({"first memo"}) + memoRecord({"Line one" + HR, "Line two"});
  r.rig.writeFile("CATALOG.MEM", before);
  edit(1);
  EXPECT_EQ(r.text(24, 70, 10), " SEE MEMO ");
  r.keys().key(kPgDn).type("X").key(kEsc);
  then();
  EXPECT_EQ(memo(1), memoRecord({"first memo"}));
  EXPECT_EQ(memo(2), memoRecord({"Xine one" + HR, "Line two"}));
  EXPECT_EQ(r.stored(1).memo, 2);
  EXPECT_EQ(r.stored(1).line[1], padded("Film 1", 20)) << "the entry's lines are as stored";
  EXPECT_DOUBLE_EQ(counter(), 3);
}

TEST_F(MemoOpenTest, ADeletedEntryRefusesAndIsNotUndeleted) {
  std::vector<Entry> entries = films(2);
  entries[1].status = 9;
  entries[1].memo = 1;
  open(entries, 2);
  r.rig.writeFile("CATALOG.MEM", memoRecord({"kept"}));
  edit(2);
  // The x answers the message. Had it reached the form or a memo, the title or the record below
  // would differ.
  r.keys().key(kPgDn).type("x");
  then();
  EXPECT_EQ(r.text(3, 16, 6), "Film 2") << "the key closed the message and was used up";
  EXPECT_EQ(r.text(2, 6, 9), " DELETED ");
  EXPECT_EQ(r.stored(2).statusCode(), 9);
  EXPECT_EQ(r.stored(2).memo, 1);
  EXPECT_EQ(mem(), memoRecord({"kept"}));
  EXPECT_DOUBLE_EQ(counter(), 2);

  r.keys().key(kPgDn);
  then();
  EXPECT_EQ(r.text(8, 10, 21), "This entry is deleted");
  EXPECT_EQ(r.text(10, 10, 34), "Undelete it before writing a memo.");
  EXPECT_EQ(r.text(12, 10, 17), " Push any key... ");
  EXPECT_EQ(r.text(3, 16, 6), "Film 2") << "shown over the entry";
}

TEST_F(MemoOpenTest, AShortMemoFileOpensWhatCanBeRead) {
  // A record cut short by the file's end: what is there opens; the save writes it whole.
  std::vector<Entry> entries = films(1);
  entries[0].memo = 1;
  // The counter of 2 makes link 1 valid (1 < 2) however short the file is; otherwise the partial
  // text would be passed over for a new record.
  open(entries, 2);
  r.rig.writeFile("CATALOG.MEM", "partial text");
  edit(1);
  r.keys().key(kPgDn).key(kEsc);
  then();
  EXPECT_EQ(mem(), memoRecord({"partial text"}));
  EXPECT_EQ(r.stored(1).memo, 1);
  r.keys().key(kPgDn);
  then();
  EXPECT_EQ(r.text(3, 4, 14), "partial text  ");
}

TEST_F(MemoOpenTest, ALinkToARecordNeverHandedOutTakesANewRecord) {
  std::vector<Entry> entries = films(1);
  // Neither below the counter of 2 nor within the one record on disk, so the memo gets record 2
  // and starts empty. Taken literally, the link would put the write some 2.8 GB into the file.
  entries[0].memo = 2000000;
  open(entries, 2);
  std::string garbage;
  for (int i = 0; i < 1420; ++i) garbage += static_cast<char>(i % 256);
  r.rig.writeFile("CATALOG.MEM", garbage);
  edit(1);
  r.keys().key(kPgDn).type("fresh").key(kEsc);
  then();
  EXPECT_EQ(mem().size(), 2u * 1420) << "nothing written far beyond the file";
  EXPECT_EQ(memo(1), garbage);
  EXPECT_EQ(memo(2), memoRecord({"fresh"}));
  EXPECT_EQ(r.stored(1).memo, 2);
  EXPECT_DOUBLE_EQ(counter(), 3);
}

TEST_F(MemoOpenTest, AGarbageRecordOpensAndLosesNothingWhenSaved) {
  std::vector<Entry> entries = films(1);
  entries[0].memo = 1;
  open(entries, 2);
  std::string garbage;
  // Every seventh byte is zero and the rest run from 33 to 122, so the record holds no spaces of
  // its own.
  for (int i = 0; i < 1420; ++i) garbage += static_cast<char>(i % 7 == 0 ? 0 : 33 + i % 90);
  r.rig.writeFile("CATALOG.MEM", garbage);
  edit(1);
  r.keys().key(kPgDn).key(kEsc);
  then();
  std::string saved = memo(1);
  ASSERT_EQ(saved.size(), 1420u);
  for (size_t i = 0; i < saved.size(); ++i) {
    // Zero bytes come back as spaces, so only the others are compared. They are compared by
    // position, which also catches a word moved by the re-flow on opening.
    if (garbage[i] != '\0') {
      EXPECT_EQ(saved[i], garbage[i]) << "at " << i;
    }
  }
}

TEST_F(MemoOpenTest, DetachingNegatesTheLinkAndKeepsTheMemoRecord) {
  std::vector<Entry> entries = films(2);
  entries[0].memo = 2;
  open(entries, 3);
  std::string before = memoRecord({"one"}) + memoRecord({"two"});
  r.rig.writeFile("CATALOG.MEM", before);
  edit(1);
  ASSERT_EQ(r.text(24, 70, 10), " SEE MEMO ");
  r.app.actions.detachMemo();
  EXPECT_EQ(r.stored(1).memo, -2);
  // For a saved entry detachMemo does not clear the label itself; it goes when the entry screen
  // loads the entry again.
  EXPECT_EQ(r.text(24, 70, 10), std::string(10, ' '));
  EXPECT_EQ(mem(), before);

  // Detaching again changes nothing; a new entry without a memo writes nothing.
  r.app.actions.detachMemo();
  EXPECT_EQ(r.stored(1).memo, -2);
  std::string dat = r.dat();
  r.app.state.screenMode = 13;
  // One past the two stored entries, so detachMemo takes the new-entry branch, which touches only
  // the form's link and never the entry file.
  r.app.catalog.currentEntry = 3;
  r.app.actions.detachMemo();
  EXPECT_EQ(r.dat(), dat);
}

}  // namespace
}  // namespace vlm
