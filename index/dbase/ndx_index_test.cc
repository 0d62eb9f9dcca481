// Index behaviour through the kit: order of keys, splits, deletes, moves, write modes.
#include "index/dbase/ndx_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "index/dbase/db_kit.h"
#include "index/dbase/dbase_test_util.h"

namespace vlm::dbase {
namespace {

using testing::checkNdxFile;
using testing::KeyList;
using testing::ScratchDrive;

// Keys in the order the index must keep them: by bytes, equal keys in the order of adding.
struct Model {
  KeyList keys;
  void add(const std::string& k, uint32_t r) {
    // upper_bound gives the spot after every key equal to k, so a later equal key goes behind the
    // earlier ones: SAME with record 5, then SAME with record 2, stays 5, 2. lower_bound would
    // reverse such runs.
    auto at = std::upper_bound(keys.begin(), keys.end(), k,
                               [](const std::string& a, const auto& e) { return a < e.first; });
    keys.insert(at, {k, r});
  }
  bool remove(const std::string& k, uint32_t r) {
    // Both key and record must match, because the same key may stand under many records.
    auto it = std::find(keys.begin(), keys.end(), std::make_pair(k, r));
    if (it == keys.end()) return false;
    keys.erase(it);
    return true;
  }
};

class IndexTest : public ::testing::Test {
 protected:
  // Makes a new index and returns its handle. st starts at -1, so a call that never sets it fails
  // the check too.
  int16_t create(const std::string& name, int keyLength, int mode = kIndexCreate) {
    int16_t h = 0, st = -1;
    kit.indexOpen(h, st, "D:\\" + name, 3, 0, "TITLE         ", keyLength, 0, mode);
    EXPECT_EQ(st, 0);
    return h;
  }
  int16_t reopen(const std::string& name) {
    int16_t h = 0, st = -1;
    kit.indexOpen(h, st, "D:\\" + name, 3, 0, "", 0, 0, kIndexOpenExisting);
    EXPECT_EQ(st, 0);
    return h;
  }
  // ASSERT_EQ leaves only this helper when it fails; the calling test is marked failed but runs on
  // with its next statement.
  void add(int16_t h, const std::string& k, uint32_t r) {
    int16_t st = -1;
    kit.indexAddKey(h, st, k, r);
    ASSERT_EQ(st, 0) << k << " " << r;
  }
  // key and rec go both ways: a seek reads its search text from *key, and a move that succeeds
  // leaves the key and record it landed on in them.
  int16_t move(int16_t h, int op, std::string* key, double* rec) {
    int16_t st = -1;
    kit.indexMove(h, st, *key, *rec, op);
    return st;
  }
  // Any status but 0 ends the walk, so an error looks like the end of the index and shows up only
  // as a list shorter than the model. The walk also moves the handle's own position.
  KeyList walkForward(int16_t h) {
    KeyList out;
    std::string k;
    double r = 0;
    for (int16_t st = move(h, kMoveFirst, &k, &r); st == 0; st = move(h, kMoveNext, &k, &r)) {
      out.emplace_back(k, static_cast<uint32_t>(r));
    }
    return out;
  }
  KeyList walkBackward(int16_t h) {
    KeyList out;
    std::string k;
    double r = 0;
    for (int16_t st = move(h, kMoveLast, &k, &r); st == 0; st = move(h, kMovePrevious, &k, &r)) {
      out.emplace_back(k, static_cast<uint32_t>(r));
    }
    // Turned round so that the result can be compared with the same model list as a forward walk.
    std::reverse(out.begin(), out.end());
    return out;
  }
  void close(int16_t h) {
    int16_t st = -1;
    kit.indexClose(h, st);
    EXPECT_EQ(st, 0);
  }

  // drive must stay declared before kit: members are built in this order and destroyed in reverse,
  // so the kit gets files() from a finished drive and is gone before the drive is.
  ScratchDrive drive;
  DbKit kit{drive.files()};
};

// Fills 1 to length places with letters and leaves spaces behind them. A small alphabet forces
// duplicates: length 2 with 3 letters allows only 3 + 9 = 12 different keys. length must be at
// least 1, and the first character is never a space.
std::string randomKey(std::mt19937& rng, int length, int alphabet) {
  std::string k(static_cast<size_t>(length), ' ');
  int used = 1 + static_cast<int>(rng() % static_cast<unsigned>(length));
  for (int i = 0; i < used; ++i) k[i] = static_cast<char>('A' + rng() % alphabet);
  return k;
}

// Thousands of keys with many duplicates, at key lengths whose pages hold from 42 down to
// 4 keys, so that leaves and interior pages split at every level.
TEST_F(IndexTest, ManyKeysKeepOrderThroughSplitsAtEveryLevel) {
  for (int keyLength : {2, 8, 14, 25, 32, 100}) {
    SCOPED_TRACE(keyLength);
    // A fixed seed per key length gives the same keys in each run, so a failure can be repeated.
    std::mt19937 rng(static_cast<unsigned>(keyLength));
    std::string name = "K" + std::to_string(keyLength);
    int16_t h = create(name, keyLength);
    Model model;
    int n = keyLength == 100 ? 1500 : 4000;
    // Record numbers start at 1, since the kit refuses 0. They rise with each add, so in this test
    // equal keys must also come back with rising records.
    for (int r = 1; r <= n; ++r) {
      std::string k = randomKey(rng, keyLength, 3);
      add(h, k, static_cast<uint32_t>(r));
      model.add(k, static_cast<uint32_t>(r));
    }
    EXPECT_EQ(walkForward(h), model.keys);
    EXPECT_EQ(walkBackward(h), model.keys);
    // Pages are on disk before each call returns.
    testing::TreeReport report = checkNdxFile(drive.host(name + ".NDX"));
    EXPECT_EQ(report.problem, "");
    EXPECT_EQ(report.keys, model.keys);
    // At key length 2 a page holds 42 keys, so 4000 keys need at least 96 leaves, more than a
    // single root page can point to; a third level has to appear.
    EXPECT_GE(report.depth, 3);
    close(h);
    // The walk before the close may be served from memory; after reopening, the keys have to come
    // from the file.
    h = reopen(name);
    EXPECT_EQ(walkForward(h), model.keys);
    close(h);
  }
}

TEST_F(IndexTest, AscendingAndDescendingAddsStayValid) {
  // Rising keys always go in behind the last key and falling ones before the first, so the splits
  // pile up at one edge of the tree instead of being spread over it.
  for (bool ascending : {true, false}) {
    SCOPED_TRACE(ascending);
    int16_t h = create(ascending ? "ASC" : "DESC", 6);
    Model model;
    for (int i = 0; i < 3000; ++i) {
      char buf[8];
      // Zero padding makes byte order the same as number order and gives exactly the six
      // characters of the key length; without it "10" would sort before "9".
      std::snprintf(buf, sizeof buf, "%06d", ascending ? i : 3000 - i);
      add(h, buf, static_cast<uint32_t>(i + 1));
      model.add(buf, static_cast<uint32_t>(i + 1));
    }
    EXPECT_EQ(walkForward(h), model.keys);
    testing::TreeReport report = checkNdxFile(drive.host(ascending ? "ASC.NDX" : "DESC.NDX"));
    EXPECT_EQ(report.problem, "");
    close(h);
  }
}

TEST_F(IndexTest, PageExactlyFullThenOneMoreSplitsTheRoot) {
  for (int keyLength : {2, 32}) {
    SCOPED_TRACE(keyLength);
    std::string name = "FULL" + std::to_string(keyLength);
    int16_t h = create(name, keyLength);
    int perPage = ndxKeysPerPage(keyLength);
    Model model;
    for (int r = 1; r <= perPage; ++r) {
      // Letters run from B on and wrap to A at r = 26. At key length 2, with 42 keys on the page,
      // r = 12 and r = 38 both give MM, so record 999 below must come third among them.
      std::string k(static_cast<size_t>(keyLength), static_cast<char>('A' + r % 26));
      add(h, k, static_cast<uint32_t>(r));
      model.add(k, static_cast<uint32_t>(r));
    }
    testing::TreeReport full = checkNdxFile(drive.host(name + ".NDX"));
    EXPECT_EQ(full.problem, "");
    // A depth of 1 means the root is itself the only leaf: the last key that fits must not cause a
    // split yet.
    EXPECT_EQ(full.depth, 1);
    EXPECT_EQ(full.keys.size(), static_cast<size_t>(perPage));
    std::string k(static_cast<size_t>(keyLength), 'M');
    add(h, k, 999);
    model.add(k, 999);
    testing::TreeReport split = checkNdxFile(drive.host(name + ".NDX"));
    EXPECT_EQ(split.problem, "");
    EXPECT_EQ(split.depth, 2);
    EXPECT_EQ(split.keys, model.keys);
    close(h);
  }
}

// Equal keys must come back in the order they were added, not in record-number order,
// also when the run of equal keys spans many pages and other keys are added around it.
TEST_F(IndexTest, EqualKeysAcrossPagesKeepTheOrderOfAdding) {
  int16_t h = create("DUPS", 4);
  std::mt19937 rng(7);
  std::vector<uint32_t> order;
  Model model;
  for (int i = 0; i < 900; ++i) {
    // Random record numbers make the order of adding differ from record order, so an index that
    // sorted equal keys by record would fail here.
    uint32_t r = 1 + rng() % 100000;
    add(h, "SAME", r);
    model.add("SAME", r);
    order.push_back(r);
    std::string other = (i % 2) ? "AAAA" : "ZZZZ";
    // Numbers from 200000 up cannot meet those of SAME, which end at 100000. AAAA and ZZZZ take
    // turns, so the run of SAME is pushed from the left and has pages filling on its right while
    // it grows.
    add(h, other, static_cast<uint32_t>(200000 + i));
    model.add(other, static_cast<uint32_t>(200000 + i));
  }
  KeyList got = walkForward(h);
  EXPECT_EQ(got, model.keys);
  std::vector<uint32_t> same;
  for (const auto& [k, r] : got) {
    if (k == "SAME") same.push_back(r);
  }
  EXPECT_EQ(same, order);
  EXPECT_EQ(checkNdxFile(drive.host("DUPS.NDX")).problem, "");
  close(h);
}

TEST_F(IndexTest, DeletesKeepTheTreeSoundDownToEmpty) {
  for (int keyLength : {2, 25, 32}) {
    SCOPED_TRACE(keyLength);
    std::mt19937 rng(static_cast<unsigned>(100 + keyLength));
    std::string name = "DEL" + std::to_string(keyLength);
    int16_t h = create(name, keyLength);
    Model model;
    for (int r = 1; r <= 2500; ++r) {
      std::string k = randomKey(rng, keyLength, 4);
      add(h, k, static_cast<uint32_t>(r));
      model.add(k, static_cast<uint32_t>(r));
    }
    // A copy, because the loop removes keys from the model as it goes, and erasing from the list
    // being walked would break the iteration.
    KeyList pending = model.keys;
    std::shuffle(pending.begin(), pending.end(), rng);
    size_t step = 0;
    for (const auto& [k, r] : pending) {
      int16_t st = -1;
      kit.indexDeleteKey(h, st, k, r);
      ASSERT_EQ(st, 0);
      model.remove(k, r);
      // Checking reads the whole file, so it is done after every 100th delete and again when 2, 1
      // and 0 keys are left, where the tree shrinks to nothing. ++step stands left of the || so
      // that it counts each delete.
      if (++step % 100 == 0 || model.keys.size() < 3) {
        testing::TreeReport report = checkNdxFile(drive.host(name + ".NDX"));
        ASSERT_EQ(report.problem, "") << "after " << step << " deletes";
        ASSERT_EQ(report.keys, model.keys);
      }
    }
    std::string k;
    double r = 0;
    EXPECT_EQ(move(h, kMoveFirst, &k, &r), kDbEndOfIndex);
    // The emptied index takes keys again.
    add(h, std::string(static_cast<size_t>(keyLength), 'Q'), 5);
    EXPECT_EQ(walkForward(h).size(), 1u);
    close(h);
  }
}

TEST_F(IndexTest, DeleteFindsTheRightRecordAmongEqualKeysAndReportsMisses) {
  int16_t h = create("MISS", 3);
  for (uint32_t r = 1; r <= 300; ++r) add(h, r % 2 ? "ODD" : "EVN", r);
  int16_t st = -1;
  // Record 151 is the 76th ODD, so the delete has to pass 75 equal keys before it meets the right
  // one.
  kit.indexDeleteKey(h, st, "ODD", 151);
  EXPECT_EQ(st, 0);
  // The misses in turn: a pair already deleted, two records that exist only under the other key, a
  // key after all others, one before them, and record 0, which a delete reports as not found
  // though an add refuses it as a bad number.
  struct Case {
    const char* key;
    double record;
  } misses[] = {{"ODD", 151}, {"ODD", 150}, {"EVN", 151}, {"XYZ", 1}, {"AAA", 2}, {"ODD", 0}};
  for (const Case& c : misses) {
    kit.indexDeleteKey(h, st, c.key, c.record);
    EXPECT_EQ(st, kDbKeyNotFound) << c.key << " " << c.record;
  }
  KeyList keys = walkForward(h);
  // 300 keys less the one real delete: the misses must have removed nothing.
  EXPECT_EQ(keys.size(), 299u);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), std::make_pair(std::string("ODD"), 151u)), 0);
  close(h);
}

TEST_F(IndexTest, DeletingTheOnlyKeyLeavesAnEmptyIndex) {
  int16_t h = create("ONE", 5);
  add(h, "Alone", 1);
  int16_t st = -1;
  kit.indexDeleteKey(h, st, "Alone", 1);
  EXPECT_EQ(st, 0);
  close(h);
  testing::TreeReport report = checkNdxFile(drive.host("ONE.NDX"));
  EXPECT_EQ(report.problem, "");
  EXPECT_TRUE(report.keys.empty());
  h = reopen("ONE");
  std::string k;
  double r = 0;
  // With no key to stand on, first, last and seek report the end just as next and previous do.
  for (int op : {kMoveFirst, kMoveNext, kMovePrevious, kMoveLast, kMoveSeek}) {
    EXPECT_EQ(move(h, op, &k, &r), kDbEndOfIndex) << op;
  }
  close(h);
}

TEST_F(IndexTest, MovesPastEitherEndReport123AndCanTurnBack) {
  int16_t h = create("ENDS", 4);
  for (uint32_t r = 1; r <= 200; ++r) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04u", r * 10);
    add(h, buf, r);
  }
  std::string k;
  double r = 0;
  ASSERT_EQ(move(h, kMoveFirst, &k, &r), 0);
  EXPECT_EQ(k, "0010");
  EXPECT_EQ(move(h, kMovePrevious, &k, &r), kDbEndOfIndex);
  // Repeating the move must not carry the position further out: it stays just before the first
  // key, so a single next is enough to return to 0010.
  EXPECT_EQ(move(h, kMovePrevious, &k, &r), kDbEndOfIndex);
  ASSERT_EQ(move(h, kMoveNext, &k, &r), 0);
  EXPECT_EQ(k, "0010");
  ASSERT_EQ(move(h, kMoveLast, &k, &r), 0);
  EXPECT_EQ(k, "2000");
  EXPECT_EQ(r, 200);
  EXPECT_EQ(move(h, kMoveNext, &k, &r), kDbEndOfIndex);
  // Stepping back from past the end gives the last key itself, 2000, and not the one before it.
  ASSERT_EQ(move(h, kMovePrevious, &k, &r), 0);
  EXPECT_EQ(k, "2000");
  ASSERT_EQ(move(h, kMovePrevious, &k, &r), 0);
  EXPECT_EQ(k, "1990");
  close(h);
}

TEST_F(IndexTest, LookupsBeforeBetweenAndAfterAllKeys) {
  int16_t h = create("SEEK", 8);
  // In byte order these are JONES, SMITH, SMITHERS, SNOW, Zebra, apple. The array order differs,
  // so the record number tells which key a lookup really found.
  const char* names[] = {"SMITH   ", "SMITHERS", "SNOW    ", "JONES   ", "Zebra   ", "apple   "};
  for (uint32_t r = 0; r < 6; ++r) add(h, names[r], r + 1);
  for (uint32_t r = 0; r < 40; ++r) add(h, "SMITH   ", 100 + r);  // a run across pages
  // A lookup compares only as many bytes as it was given. SMITHA passes every "SMITH " because a
  // space sorts below A, then stops at SMITHE, the start of SMITHERS, record 2. The overlong last
  // case is cut to 8 bytes and matches SMITHERS whole.
  struct Case {
    std::string key;
    int16_t status;
    std::string found;
    double record;
  } cases[] = {
      {"", 0, "JONES   ", 4},     // empty key: the first key
      {"A", 0, "JONES   ", 4},    // before all keys
      {"SMI", 0, "SMITH   ", 1},  // a prefix lands on the first of the equal run
      {"SMITH   ", 0, "SMITH   ", 1},
      {"SMITHA", 0, "SMITHERS", 2},  // between keys
      {"SN", 0, "SNOW    ", 3},
      {"Zz", 0, "apple   ", 6},     // upper case sorts before lower case
      {"b", kDbEndOfIndex, "", 0},  // after all keys
      {"SMITHERS+LONGER THAN THE KEY", 0, "SMITHERS", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Copied because the move overwrites the search text with the key it finds.
    std::string k = c.key;
    double r = 0;
    ASSERT_EQ(move(h, kMoveSeek, &k, &r), c.status);
    if (c.status == 0) {
      EXPECT_EQ(k, c.found);
      EXPECT_EQ(r, c.record);
    }
  }
  // After a lookup past the end, previous gives the last key.
  std::string k = "b";
  double r = 0;
  move(h, kMoveSeek, &k, &r);
  ASSERT_EQ(move(h, kMovePrevious, &k, &r), 0);
  EXPECT_EQ(k, "apple   ");
  // After SMI the next keys are the rest of the equal run, in the order of adding.
  k = "SMI";
  move(h, kMoveSeek, &k, &r);
  ASSERT_EQ(move(h, kMoveNext, &k, &r), 0);
  // Record 1 was the first SMITH added and 100 the second, so 100 is next in the run.
  EXPECT_EQ(r, 100);
  close(h);
}

TEST_F(IndexTest, NextAfterOpeningOrAChangeStartsAtTheFirstKey) {
  int16_t h = create("RESET", 1);
  add(h, "B", 2);
  add(h, "A", 1);
  std::string k;
  double r = 0;
  ASSERT_EQ(move(h, kMoveNext, &k, &r), 0);
  EXPECT_EQ(k, "A");
  ASSERT_EQ(move(h, kMoveNext, &k, &r), 0);
  EXPECT_EQ(k, "B");
  // Adding a key changes the index and resets the position, so the next move restarts at A rather
  // than going on from B to C.
  add(h, "C", 3);
  ASSERT_EQ(move(h, kMoveNext, &k, &r), 0);
  EXPECT_EQ(k, "A");
  close(h);
  h = reopen("RESET");
  ASSERT_EQ(move(h, kMoveNext, &k, &r), 0);
  EXPECT_EQ(k, "A");
  close(h);
}

TEST_F(IndexTest, DeferredModeReplacesTheFileOnlyAtClose) {
  int16_t h = create("LATE", 4);
  add(h, "OLD ", 1);
  close(h);
  h = create("LATE", 4, kIndexCreateDeferred);
  // Far more keys than one page holds, so pages are split and filled while the old file must stay
  // untouched.
  for (uint32_t r = 1; r <= 500; ++r) add(h, r % 3 ? "NEW1" : "NEW2", r);
  // Until the close the old index is still there, whole.
  testing::TreeReport before = checkNdxFile(drive.host("LATE.NDX"));
  EXPECT_EQ(before.problem, "");
  ASSERT_EQ(before.keys.size(), 1u);
  EXPECT_EQ(before.keys[0].first, "OLD ");
  close(h);
  testing::TreeReport after = checkNdxFile(drive.host("LATE.NDX"));
  EXPECT_EQ(after.problem, "");
  // Exactly 500: the old key is not carried over, since the new index replaces the old one and is
  // not merged into it.
  EXPECT_EQ(after.keys.size(), 500u);
  EXPECT_FALSE(std::filesystem::exists(drive.host("LATE.NDX.tmp")));
}

// Many keys in one call: the same file as one call per key, and the keys before a bad one
// are kept.
TEST_F(IndexTest, AddingKeysInOneCallMatchesAddingThemOneByOne) {
  std::mt19937 rng(11);
  std::string all;
  std::vector<uint32_t> records;
  int16_t single = create("SINGLE", 6);
  for (uint32_t r = 1; r <= 3000; ++r) {
    std::string k = randomKey(rng, 6, 4);
    // Keys are joined without separators; the fixed length alone divides them, so record i belongs
    // to the 6 bytes from 6 * i on.
    all += k;
    records.push_back(r);
    add(single, k, r);
  }
  close(single);
  int16_t batch = create("BATCH", 6);
  int16_t st = -1;
  kit.indexAddKeys(batch, st, all, records);
  EXPECT_EQ(st, 0);
  close(batch);
  // Comparing bytes is stricter than comparing keys: page numbers, split points and the header
  // must agree as well. Both indexes are closed first, so everything is on disk.
  EXPECT_EQ(testing::readBytes(drive.host("BATCH.NDX")),
            testing::readBytes(drive.host("SINGLE.NDX")));

  int16_t h = create("PART", 2);
  // AA goes in, BB is stopped by record number 0, and CC is never tried.
  kit.indexAddKeys(h, st, "AABBCC", {1, 0, 3});
  EXPECT_EQ(st, kDbBadRecordNumber);
  EXPECT_EQ(walkForward(h), (KeyList{{"AA", 1}}));
  // Five bytes cannot make three keys of length 2, so the call is refused as a whole; otherwise AA
  // would show up a second time in the final check.
  kit.indexAddKeys(h, st, "AABBC", {1, 2, 3});
  EXPECT_EQ(st, kDbBadKeyLength);
  close(h);
  EXPECT_EQ(checkNdxFile(drive.host("PART.NDX")).keys, (KeyList{{"AA", 1}}));
}

// An index built beside the old one from keys in key order is built from the bottom up; the
// file must be the very one that adding the keys one by one makes, at page sizes from 42 keys
// down to 4 and at sizes past the pages written in one piece, also when keys out of order
// or a walk come in between and the index goes on the usual way.
TEST_F(IndexTest, KeysInOrderBuiltBesideTheOldIndexMakeTheFileOfAddingOneByOne) {
  struct Case {
    int keyLength;
    uint32_t count;
    uint32_t outOfOrderAt;  // 0: every key in order
    bool walkBetween;
  } cases[] = {
      {2, 1, 0, false},    {2, 42, 0, false},          {2, 43, 0, false},
      {8, 5000, 0, false}, {25, 20000, 0, false},      {100, 4, 0, false},
      {100, 17, 0, true},  {14, 3000, 2500, false},    {14, 3000, 1, false},
      {32, 3000, 0, true}, {100, 34000, 33000, false},
  };
  int name = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.keyLength << " " << c.count << " " << c.outOfOrderAt);
    std::mt19937 rng(static_cast<unsigned>(c.count));
    std::vector<std::string> keys;
    for (uint32_t r = 0; r < c.count; ++r) keys.push_back(randomKey(rng, c.keyLength, 3));
    std::sort(keys.begin(), keys.end());
    // All spaces sorts below every random key, as those start with a letter, so this key belongs
    // before all that were already added. The position must be at least 1, since 0 means none.
    if (c.outOfOrderAt > 0) keys[c.outOfOrderAt] = std::string(c.keyLength, ' ');
    const std::string single = "S" + std::to_string(++name);
    const std::string built = "B" + std::to_string(name);
    // One by one, the first key ends the build from the bottom up.
    int16_t h = create(single, c.keyLength, kIndexCreateDeferred);
    for (uint32_t r = 0; r < c.count; ++r) add(h, keys[r], r + 1);
    close(h);
    h = create(built, c.keyLength, kIndexCreateDeferred);
    const uint32_t half = c.count / 2;
    // Calls of changing sizes, so that pages fill across calls.
    for (uint32_t from = 0, step = 1; from < c.count; from += step, step = step * 3 % 1000 + 1) {
      const uint32_t to = std::min(c.count, from + step);
      std::string chunk;
      std::vector<uint32_t> records;
      for (uint32_t r = from; r < to; ++r) {
        chunk += keys[r];
        records.push_back(r + 1);
      }
      int16_t st = -1;
      kit.indexAddKeys(h, st, chunk, records);
      ASSERT_EQ(st, 0);
      // True for exactly one call, the one that adds the key at half. With 3000 keys that call
      // covers 916 to 1756, so the walk must see 1757 keys and the rest are added after it.
      if (c.walkBetween && from <= half && half < to) {
        KeyList sofar;
        for (uint32_t r = 0; r < to; ++r) sofar.emplace_back(keys[r], r + 1);
        EXPECT_EQ(walkForward(h), sofar);
      }
    }
    close(h);
    EXPECT_EQ(testing::readBytes(drive.host(built + ".NDX")),
              testing::readBytes(drive.host(single + ".NDX")));
    EXPECT_EQ(checkNdxFile(drive.host(built + ".NDX")).problem, "");
  }
}

TEST_F(IndexTest, SmallCacheGivesTheSameIndex) {
  // Set before the index is made, so that the adds, deletes and walk all run with the small cache.
  kit.setIndexCacheCapacity(64);
  int16_t h = create("SMALL", 10);
  std::mt19937 rng(3);
  Model model;
  for (uint32_t r = 1; r <= 5000; ++r) {
    std::string k = randomKey(rng, 10, 26);
    add(h, k, r);
    model.add(k, r);
  }
  // Deletes records 1, 4, 7 up to 4999, which is 1667 keys, and leaves 3333.
  for (uint32_t r = 1; r <= 5000; r += 3) {
    // Each record number was used once, so it finds its key alone. The erase has to come after the
    // delete call, which still reads the key through this iterator.
    auto it = std::find_if(model.keys.begin(), model.keys.end(),
                           [r](const auto& e) { return e.second == r; });
    int16_t st = -1;
    kit.indexDeleteKey(h, st, it->first, r);
    ASSERT_EQ(st, 0);
    model.keys.erase(it);
  }
  EXPECT_EQ(walkForward(h), model.keys);
  close(h);
  EXPECT_EQ(checkNdxFile(drive.host("SMALL.NDX")).keys, model.keys);
}

TEST_F(IndexTest, WalksKeepThePageCacheToItsSize) {
  NdxIndex index;
  ASSERT_EQ(index.create(drive.host("WALK.NDX"), "E", 20, NdxIndex::WriteMode::kAtOnce), kDbOk);
  std::mt19937 rng(5);
  for (uint32_t r = 1; r <= 4000; ++r) ASSERT_EQ(index.addKey(randomKey(rng, 20, 26), r), kDbOk);
  ASSERT_EQ(index.close(), kDbOk);
  ASSERT_EQ(index.open(drive.host("WALK.NDX")), kDbOk);
  // The index must be much larger than the cache; with few pages the limit below would hold even
  // if no page were ever let go.
  ASSERT_GT(index.header().pageCount, 300u);
  index.setCacheCapacity(64);
  NdxCursor cursor;
  size_t most = 0;
  int steps = 0;
  for (int st = index.first(&cursor); st == kDbOk; st = index.next(&cursor), ++steps) {
    most = std::max(most, index.cachedPages());
  }
  for (int st = index.last(&cursor); st == kDbOk; st = index.previous(&cursor)) {
    most = std::max(most, index.cachedPages());
  }
  // Only the forward loop counts steps. Without this check a walk that stopped early on an error
  // would have read few pages and passed the limit for the wrong reason.
  EXPECT_EQ(steps, 4000);
  // The cache may run over its 64 pages by a quarter, 16, plus one path from root to leaf at the
  // greatest depth.
  EXPECT_LE(most, 64u + 64u / 4 + kNdxMaxDepth);
}

}  // namespace
}  // namespace vlm::dbase
