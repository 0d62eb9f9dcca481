// Damaged index files end in a status, never in a crash or an endless walk.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "index/dbase/db_kit.h"
#include "index/dbase/dbase_test_util.h"

namespace vlm::dbase {
namespace {

using testing::ScratchDrive;

class CorruptIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int16_t h = 0, st = -1;
    kit.indexOpen(h, st, "D:\\GOOD", 3, 0, "E", 8, 0, kIndexCreate);
    for (uint32_t r = 1; r <= 400; ++r) {
      kit.indexAddKey(h, st, "KEY" + std::to_string(10000 + r % 97), r);
    }
    kit.indexClose(h, st);
    good = testing::readBytes(drive.host("GOOD.NDX"));
    ASSERT_GE(testing::checkNdxFile(drive.host("GOOD.NDX")).depth, 2);
  }
  // Opens the bytes as an index and uses it every way; returns the first non-zero status.
  int16_t exercise(const std::vector<uint8_t>& bytes) {
    testing::writeBytes(drive.host("BAD.NDX"), bytes);
    int16_t h = 0, st = -1;
    kit.indexOpen(h, st, "D:\\BAD", 3, 0, "", 0, 0, kIndexOpenExisting);
    if (st != 0) return st;
    int16_t first = 0;
    auto note = [&](int16_t s) {
      if (first == 0 && s != 0 && s != kDbEndOfIndex) first = s;
    };
    std::string k;
    double r = 0;
    for (int op : {kMoveFirst, kMoveLast}) {
      kit.indexMove(h, st, k, r, op);
      for (int steps = 0; st == 0 && steps < 100000; ++steps) {
        kit.indexMove(h, st, k, r, op == kMoveFirst ? kMoveNext : kMovePrevious);
      }
      EXPECT_NE(st, 0) << "walk did not end";
      note(st);
    }
    k = "KEY1005";
    kit.indexMove(h, st, k, r, kMoveSeek);
    note(st);
    kit.indexAddKey(h, st, "KEY10050", 1000);
    note(st);
    kit.indexDeleteKey(h, st, "KEY10050", 1000);
    note(st);
    kit.indexDeleteKey(h, st, "KEY10001", 1);
    note(st);
    kit.indexClose(h, st);
    note(st);
    return first;
  }

  ScratchDrive drive;
  DbKit kit{drive.files()};
  std::vector<uint8_t> good;
};

TEST_F(CorruptIndexTest, DamagedFilesGiveAStatus) {
  uint32_t root = getLe32(&good[0]);
  uint32_t pages = getLe32(&good[4]);
  auto with32 = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> b = good;
    putLe32(&b[at], v);
    return b;
  };
  auto with16 = [&](size_t at, uint16_t v) {
    std::vector<uint8_t> b = good;
    putLe16(&b[at], v);
    return b;
  };
  std::mt19937 rng(1);
  std::vector<uint8_t> garbage(4096);
  for (auto& c : garbage) c = static_cast<uint8_t>(rng());
  const size_t rootAt = static_cast<size_t>(root) * 512;
  const int rec = ndxKeyRecordSize(8);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
      {"pages missing", std::vector<uint8_t>(good.begin(), good.begin() + 512 * 2)},
      {"last page cut", std::vector<uint8_t>(good.begin(), good.end() - 100)},
      {"garbage", garbage},
      {"root 0", with32(0, 0)},
      {"root past the end", with32(0, pages)},
      {"page count past the file", with32(4, pages + 10)},
      {"key length 0", with16(12, 0)},
      {"key length 300", with16(12, 300)},
      {"record size too small", with16(18, 4)},
      {"keys per page too many", with16(14, 100)},
      {"numeric key type", with16(16, 1)},
      {"root points at itself", with32(rootAt + 4, root)},
      {"child past the end", with32(rootAt + 4 + rec, pages + 5)},
      {"root key count too large", with32(rootAt, 5000)},
  };
  for (const Case& c : cases) {
    EXPECT_NE(exercise(c.bytes), 0) << c.what;
  }
}

TEST_F(CorruptIndexTest, SizesThatWrapAreRefusedBeforeAKeyIsWritten) {
  // An empty index has a root with no keys, so nothing but the header check stands between
  // the sizes in the header and the first key written into the root page.
  int16_t h = 0, st = -1;
  kit.indexOpen(h, st, "D:\\EMPTY", 3, 0, "E", 8, 0, kIndexCreate);
  kit.indexClose(h, st);
  const std::vector<uint8_t> empty = testing::readBytes(drive.host("EMPTY.NDX"));
  struct Case {
    const char* what;
    uint16_t keyLength, keysPerPage, recordSize;
  } cases[] = {
      {"key length and record size 51657", 51657, 3, 51657},
      // 41573 records of 51657 bytes wrap a signed 32-bit product below the page size.
      {"record size 51657, keys per page wrapping", 8, 41573, 51657},
      {"record size past the page", 8, 3, 600},
      {"keys per page past the page", 8, 200, 16},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = empty;
    putLe16(&b[12], c.keyLength);
    putLe16(&b[14], c.keysPerPage);
    putLe16(&b[18], c.recordSize);
    testing::writeBytes(drive.host("BAD.NDX"), b);
    kit.indexOpen(h, st, "D:\\BAD", 3, 0, "", 0, 0, kIndexOpenExisting);
    EXPECT_NE(st, 0) << c.what;
    if (st != 0) continue;
    kit.indexAddKey(h, st, std::string(static_cast<size_t>(c.keyLength), 'K'), 1);
    kit.indexClose(h, st);
  }
}

TEST_F(CorruptIndexTest, PagesThatPointBackUpEndTheWalk) {
  // Make the first child of the root an interior page whose child is the root again.
  std::vector<uint8_t> b = good;
  uint32_t root = getLe32(&b[0]);
  uint32_t pages = getLe32(&b[4]);
  uint32_t spare = pages;  // an extra page appended to the file
  b.resize(b.size() + 512, 0);
  putLe32(&b[4], pages + 1);
  uint8_t* p = &b[static_cast<size_t>(spare) * 512];
  putLe32(p, 1);
  putLe32(p + 4, root);       // child 0: the root
  putLe32(p + 4 + 16, root);  // child 1: the root
  std::memcpy(p + 12, "KEY10000", 8);
  putLe32(&b[static_cast<size_t>(root) * 512 + 4], spare);
  EXPECT_NE(exercise(b), 0);
}

TEST_F(CorruptIndexTest, RandomDamageNeverCrashes) {
  std::mt19937 rng(42);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> b = good;
    int flips = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < flips; ++i) b[rng() % b.size()] = static_cast<uint8_t>(rng());
    exercise(b);
  }
}

}  // namespace
}  // namespace vlm::dbase
