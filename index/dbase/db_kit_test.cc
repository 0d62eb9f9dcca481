// The kit's handle table, names and arguments.
#include "index/dbase/db_kit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "index/dbase/dbase_test_util.h"

namespace vlm::dbase {
namespace {

using testing::ScratchDrive;

// A file that is missing or cannot be read comes back as an empty string, so comparing it with
// saved contents fails rather than throws.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DbKitNames, UpperCasesAndAddsTheExtensionWhenThereIsNoPeriod) {
  // The folder part is upper-cased along with the name. A period counts only after the last
  // backslash or colon, so BOOKS.OLD gets no extension while C:\MY.DIR\TAPES still gets .DBF.
  struct Case {
    const char* base;
    const char* ext;
    const char* want;
  } cases[] = {
      {"catalo01", "NDX", "CATALO01.NDX"},
      {"C:\\data\\booksx12", "NDX", "C:\\DATA\\BOOKSX12.NDX"},
      {"books.old", "DBF", "BOOKS.OLD"},
      {"C:\\MY.DIR\\TAPES", "DBF", "C:\\MY.DIR\\TAPES.DBF"},  // a period in the folder part
      {"A:names", "DBF", "A:NAMES.DBF"},
  };
  for (const Case& c : cases) EXPECT_EQ(DbKit::dosFileName(c.base, c.ext), c.want);
}

class KitTest : public ::testing::Test {
 protected:
  // The drive must be declared before the kit. The kit keeps a reference to the drive's files, and
  // members are destroyed in reverse order, so the kit lets go of its files before the folder is
  // deleted.
  ScratchDrive drive;
  DbKit kit{drive.files()};
};

TEST_F(KitTest, HandlesNotOpenGive104) {
  int16_t st = 0;
  std::string key, buffer, value, name, type;
  double rec = 0;
  int16_t n = 0, v = 0, m = 0, f = 0, l = 0;
  // No handle is open yet, so the numbers within the table of kMaxKitHandles must be refused just
  // like the negative one and 500, which lie outside it.
  for (int16_t h : {0, 1, 7, -3, 500}) {
    kit.indexClose(h, st);
    EXPECT_EQ(st, kDbHandleNotOpen);
    kit.indexAddKey(h, st, "K", 1);
    EXPECT_EQ(st, kDbHandleNotOpen);
    kit.indexMove(h, st, key, rec, kMoveFirst);
    EXPECT_EQ(st, kDbHandleNotOpen);
    kit.tableReadRecord(h, st, 1, buffer);
    EXPECT_EQ(st, kDbHandleNotOpen);
    kit.tableInfo(h, st, v, m, rec, f, l, value);
    EXPECT_EQ(st, kDbHandleNotOpen);
    kit.tableDefineField(h, st, n, "A", "C", 1, 0);
    EXPECT_EQ(st, kDbHandleNotOpen);
  }
  // A closed handle, and an index handle used as a table handle.
  int16_t h = 0;
  kit.indexOpen(h, st, "D:\\IX", 3, 0, "X", 4, 0, kIndexCreate);
  ASSERT_EQ(st, 0);
  kit.tableReadRecord(h, st, 1, buffer);
  EXPECT_EQ(st, kDbHandleNotOpen);
  kit.indexClose(h, st);
  EXPECT_EQ(st, 0);
  kit.indexMove(h, st, key, rec, kMoveNext);
  EXPECT_EQ(st, kDbHandleNotOpen);
  // Closing twice is reported as 104, not passed over as success.
  kit.indexClose(h, st);
  EXPECT_EQ(st, kDbHandleNotOpen);
}

TEST_F(KitTest, OpeningAMissingFileGives2) {
  int16_t h = 0, st = 0;
  kit.indexOpen(h, st, "D:\\NOTHERE", 3, 0, "", 0, 0, kIndexOpenExisting);
  EXPECT_EQ(st, kDbFileNotFound);
  // A failed open must leave no handle number behind that a caller could take for an open one.
  EXPECT_EQ(h, 0);
  kit.tableOpen(h, st, "D:\\NOTHERE", 3, kTableOpenExisting);
  EXPECT_EQ(st, kDbFileNotFound);
}

// Each of the first six rows spoils one argument of an otherwise accepted call. The last two rows
// take the key length to its limits, 100 and 1, which must still be accepted.
TEST_F(KitTest, ArgumentsOutsideWhatTheKitHandles) {
  struct Case {
    int version, unique, keyLength, decimals, mode;
    int16_t status;
  } cases[] = {
      {4, 0, 10, 0, 2, kDbBadArgument}, {3, 1, 10, 0, 2, kDbBadArgument},
      {3, 0, 10, 2, 2, kDbBadArgument}, {3, 0, 10, 0, 3, kDbBadArgument},
      {3, 0, 0, 0, 2, kDbBadKeyLength}, {3, 0, 101, 0, 6, kDbBadKeyLength},
      {3, 0, 100, 0, 2, kDbOk},         {3, 0, 1, 0, 6, kDbOk},
  };
  for (const Case& c : cases) {
    // The status starts at -1, which is no kit code, so a call that forgot to set it could not
    // pass for success.
    int16_t h = 0, st = -1;
    kit.indexOpen(h, st, "D:\\ARGS", c.version, c.unique, "E", c.keyLength, c.decimals, c.mode);
    EXPECT_EQ(st, c.status) << c.version << c.unique << c.keyLength << c.decimals << c.mode;
    // The rows share one file name, and creating over an index that is still open is refused, so
    // each accepted one is closed before the next row.
    if (st == 0) kit.indexClose(h, st);
  }
  int16_t h = 0, st = -1;
  kit.indexOpen(h, st, "D:\\KEYS", 3, 0, "E", 4, 0, kIndexCreate);
  // The key length is 4, so these try 0, 3 and 5 characters: keys are neither padded nor cut to
  // fit.
  for (const char* bad : {"", "abc", "abcde"}) {
    kit.indexAddKey(h, st, bad, 1);
    EXPECT_EQ(st, kDbBadKeyLength) << bad;
  }
  // Zero, a negative number, a fraction, and a whole number too large for the 32 bits that an
  // index entry gives to a record number.
  for (double bad : {0.0, -1.0, 2.5, 1e12}) {
    kit.indexAddKey(h, st, "abcd", bad);
    EXPECT_EQ(st, kDbBadRecordNumber) << bad;
  }
  std::string key;
  double rec = 0;
  kit.indexMove(h, st, key, rec, 7);
  EXPECT_EQ(st, kDbBadArgument);
  kit.indexClose(h, st);
  // An existing index keeps its key length: keys of another length would not fit.
  kit.indexOpen(h, st, "D:\\KEYS", 3, 0, "", 5, 0, kIndexOpenExisting);
  EXPECT_EQ(st, kDbBadKeyLength);
  kit.indexOpen(h, st, "D:\\KEYS", 3, 0, "", 4, 0, kIndexOpenExisting);
  EXPECT_EQ(st, 0);
  kit.indexClose(h, st);
}

TEST_F(KitTest, TheKeyExpressionIsStoredAsGiven) {
  int16_t h = 0, st = -1;
  kit.indexOpen(h, st, "D:\\EXPR", 3, 0, "TITLE OF TAPE ", 14, 0, kIndexCreate);
  kit.indexClose(h, st);
  std::vector<uint8_t> b = testing::readBytes(drive.host("EXPR.NDX"));
  // Two pages of 512 bytes: the header and an empty root leaf.
  ASSERT_EQ(b.size(), 1024u);
  // The comparison covers 15 bytes so that it takes in both the trailing blank of the expression
  // and the zero byte that ends it.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[24]), 15), std::string("TITLE OF TAPE \0", 15));
  EXPECT_EQ(getLe32(&b[0]), 1u);  // root page
  EXPECT_EQ(getLe32(&b[4]), 2u);  // pages
  EXPECT_EQ(getLe16(&b[12]), 14);
  // Keys per page: the 4-byte count and 21 entries of 24 bytes take 508 of the 512 bytes, and a
  // 22nd entry would need 532.
  EXPECT_EQ(getLe16(&b[14]), 21);
  EXPECT_EQ(getLe16(&b[16]), 0);
  // Entry size: 4 bytes of left page, 4 of record number and 14 of key make 22, which is padded to
  // 24.
  EXPECT_EQ(getLe16(&b[18]), 24);
  EXPECT_EQ(b[23], 0);
}

TEST_F(KitTest, TwoHandlesOnOneIndexSeeTheSameKeys) {
  int16_t a = 0, b = 0, st = -1;
  kit.indexOpen(a, st, "D:\\TWICE", 3, 0, "E", 2, 0, kIndexCreate);
  kit.indexAddKey(a, st, "BB", 2);
  // The name in lower case leads to the same file, and a key length of 0 skips the comparison with
  // the stored one.
  kit.indexOpen(b, st, "d:\\twice", 3, 0, "", 0, 0, kIndexOpenExisting);
  ASSERT_EQ(st, 0);
  EXPECT_NE(a, b);
  kit.indexAddKey(b, st, "AA", 1);
  std::string key;
  double rec = 0;
  // The key was added through b. It shows up through a because both slots share one index, while
  // each slot keeps its own cursor.
  kit.indexMove(a, st, key, rec, kMoveFirst);
  EXPECT_EQ(key, "AA");
  // Replacing the file while another handle has it open is refused.
  int16_t c = 0;
  kit.indexOpen(c, st, "D:\\TWICE", 3, 0, "E", 2, 0, kIndexCreate);
  EXPECT_EQ(st, kDbAccessDenied);
  kit.indexClose(a, st);
  // Closing a must not close the index under b, since the shared index lives until its last handle
  // is gone.
  kit.indexMove(b, st, key, rec, kMoveLast);
  EXPECT_EQ(key, "BB");
  kit.indexClose(b, st);
  EXPECT_EQ(st, 0);
}

// A peek gives the record numbers from the current key on, either way, and leaves the
// handle where it stood; a handle on no key gives none. Cached pages given back cost
// nothing but a read.
TEST_F(KitTest, PeekGivesTheNextRecordsWithoutMoving) {
  int16_t h = 0, st = -1;
  kit.indexOpen(h, st, "D:\\PEEK", 3, 0, "E", 2, 0, kIndexCreate);
  for (int i = 0; i < 600; ++i) {
    std::string k = {static_cast<char>('A' + i % 26), static_cast<char>('A' + i / 26)};
    kit.indexAddKey(h, st, k, 1000 - i);
  }
  ASSERT_EQ(st, 0);
  std::vector<uint32_t> got;
  kit.indexPeek(h, st, 10, false, &got);
  EXPECT_TRUE(got.empty()) << "not placed yet";
  std::string key = "C";
  double rec = 0;
  kit.indexMove(h, st, key, rec, kMoveSeek);
  ASSERT_EQ(key, "CA");
  kit.indexPeek(h, st, 3, false, &got);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(got, (std::vector<uint32_t>{998, 972, 946}));
  kit.indexPeek(h, st, 2, true, &got);
  EXPECT_EQ(got, (std::vector<uint32_t>{998, 401}));  // back to "BX"
  kit.indexPeek(h, st, 1000, false, &got);
  EXPECT_EQ(got.size(), 600u - 2u * 24u) << "up to the end of the index";
  kit.indexMove(h, st, key, rec, kMoveNext);
  EXPECT_EQ(key, "CB");
  // Pages given back are read again by the next move.
  EXPECT_EQ(kit.releaseIndexCaches(), 0);
  kit.indexMove(h, st, key, rec, kMoveNext);
  EXPECT_EQ(key, "CC");
  kit.indexClose(h, st);
}

// Across leaf and interior pages of a three-level index (keys repeating, so that equal keys
// span pages), a peek gives just what that many moves from the same key would give, and a
// skip lands where they would.
TEST_F(KitTest, PeekAgreesWithMovesAcrossPages) {
  int16_t h = 0, st = -1;
  kit.indexOpen(h, st, "D:\\PEEK3", 3, 0, "E", 2, 0, kIndexCreateDeferred);
  constexpr int kKeys = 3000;
  for (int i = 0; i < kKeys; ++i) {
    std::string k = {static_cast<char>('A' + i % 7), static_cast<char>('A' + i % 5)};
    kit.indexAddKey(h, st, k, i + 1);
  }
  ASSERT_EQ(st, 0);
  std::string key;
  double rec = 0;
  std::vector<uint32_t> inOrder;
  for (kit.indexMove(h, st, key, rec, kMoveFirst); st == 0;
       kit.indexMove(h, st, key, rec, kMoveNext)) {
    inOrder.push_back(static_cast<uint32_t>(rec));
  }
  ASSERT_EQ(inOrder.size(), static_cast<size_t>(kKeys));
  struct Case {
    int from;  // position in key order
    size_t count;
    bool backwards;
  } cases[] = {
      {0, kKeys + 5, false},  {kKeys - 1, kKeys + 5, true},
      {1234, 700, false},     {1234, 700, true},
      {41, 1, false},         {41, 1, true},
      {kKeys - 3, 10, false}, {2, 10, true},
  };
  for (const Case& c : cases) {
    kit.indexMove(h, st, key, rec, kMoveFirst);
    for (int i = 0; i < c.from; ++i) kit.indexMove(h, st, key, rec, kMoveNext);
    std::vector<uint32_t> got;
    kit.indexPeek(h, st, c.count, c.backwards, &got);
    EXPECT_EQ(st, 0);
    std::vector<uint32_t> want;
    for (int i = c.from; i >= 0 && i < kKeys && want.size() < c.count; i += c.backwards ? -1 : 1)
      want.push_back(inOrder[static_cast<size_t>(i)]);
    EXPECT_EQ(got, want) << "from " << c.from << (c.backwards ? " backwards" : " forwards");
    double now = 0;
    kit.indexMove(h, st, key, now, kMoveNext);
    if (c.from + 1 < kKeys) {
      EXPECT_EQ(now, inOrder[static_cast<size_t>(c.from) + 1]) << "not moved";
    }
    // A skip of count keys lands where count moves do, or passes the end as they would.
    kit.indexMove(h, st, key, rec, kMoveFirst);
    for (int i = 0; i < c.from; ++i) kit.indexMove(h, st, key, rec, kMoveNext);
    kit.indexSkip(h, st, c.count, c.backwards, key, now);
    const int64_t to = c.from + (c.backwards ? -1 : 1) * static_cast<int64_t>(c.count);
    if (to >= 0 && to < kKeys) {
      EXPECT_EQ(st, 0);
      EXPECT_EQ(now, inOrder[static_cast<size_t>(to)]) << "skip from " << c.from;
      kit.indexMove(h, st, key, now, kMovePrevious);
      if (to > 0) {
        EXPECT_EQ(now, inOrder[static_cast<size_t>(to) - 1]) << "from the key reached";
      }
    } else {
      EXPECT_EQ(st, kDbEndOfIndex) << "skip from " << c.from;
    }
  }
  kit.indexClose(h, st);
}

TEST_F(KitTest, HandleTableFillsUpWithoutHarm) {
  std::vector<int16_t> handles;
  int16_t st = 0;
  for (int i = 0; i < kMaxKitHandles; ++i) {
    int16_t h = 0;
    kit.indexOpen(h, st, "D:\\H" + std::to_string(i), 3, 0, "E", 4, 0, kIndexCreateDeferred);
    ASSERT_EQ(st, 0);
    handles.push_back(h);
  }
  // All 64 slots are taken now, so one more open must fail with its own status and leave the
  // earlier handles fit to be closed.
  int16_t h = 0;
  kit.indexOpen(h, st, "D:\\ONEMORE", 3, 0, "E", 4, 0, kIndexCreate);
  EXPECT_EQ(st, kDbTooManyOpenFiles);
  for (int16_t open : handles) kit.indexClose(open, st);
  // H63 is the last of the files numbered 0 to 63. Its presence shows that the refused open did
  // not disturb the deferred ones.
  EXPECT_TRUE(std::filesystem::exists(drive.host("H63.NDX")));
}

// An index built beside the old one replaces it only when its builder closes it: one left
// unfinished (the kit closed whole, or dropped, as after an error) leaves the old index and
// nothing beside it.
TEST_F(KitTest, AnUnfinishedBuildLeavesTheOldIndex) {
  int16_t st = 0;
  int16_t h = 0;
  kit.indexOpen(h, st, "D:\\OLD", 3, 0, "E", 4, 0, kIndexCreate);
  kit.indexAddKey(h, st, "KEEP", 1);
  kit.indexClose(h, st);
  ASSERT_EQ(st, 0);
  const std::string old = fileBytes(drive.host("OLD.NDX"));

  for (bool wholeKitClosed : {true, false}) {
    SCOPED_TRACE(wholeKitClosed ? "the kit closed whole" : "the kit dropped");
    {
      // The inner block ends the builder's life before the checks below. In the second pass its
      // destructor alone has to discard the build.
      DbKit builder{drive.files()};
      builder.indexOpen(h, st, "D:\\OLD", 3, 0, "E", 4, 0, kIndexCreateDeferred);
      ASSERT_EQ(st, 0);
      builder.indexAddKey(h, st, "HALF", 7);
      if (wholeKitClosed) builder.closeAll();
    }
    EXPECT_EQ(fileBytes(drive.host("OLD.NDX")), old);
    EXPECT_FALSE(std::filesystem::exists(drive.host("OLD.NDX.tmp")));
  }
}

}  // namespace
}  // namespace vlm::dbase
