// Files written by other dBase programs must read as they were stored.
#include <gtest/gtest.h>

#include <string>

#include "index/dbase/db_kit.h"
#include "index/dbase/dbase_test_util.h"

namespace vlm::dbase {
namespace {

using testing::KeyList;
using testing::ScratchDrive;

// Reads index and table files made by other programs and compares what the kit returns with values
// listed here by hand. Each test copies a fixture onto the scratch drive, opens the copy through
// the kit and walks, seeks or reads fields. The index tests also add or delete keys and then check
// the file's structure with checkNdxFile. The expected lists are in the order the file stores its
// keys, so they test the ordering as well as the contents.
const std::string kFixtures = std::string(VLM_TEST_DATA) + "/dbase/";

class FixtureTest : public ::testing::Test {
 protected:
  // The fixtures are copied first, so that nothing can write to the stored ones.
  void use(const std::string& name) { drive.copyIn(kFixtures + name, name); }
  // Collects the whole index in key order. The loop stops at the first non-zero status, and the
  // check after it tells a normal end from an error that cut the walk short.
  KeyList walk(int16_t h) {
    KeyList out;
    std::string k;
    double r = 0;
    int16_t st = 0;
    for (kit.indexMove(h, st, k, r, kMoveFirst); st == 0; kit.indexMove(h, st, k, r, kMoveNext)) {
      out.emplace_back(k, static_cast<uint32_t>(r));
    }
    EXPECT_EQ(st, kDbEndOfIndex);
    return out;
  }
  ScratchDrive drive;
  DbKit kit{drive.files()};
};

// Stored keys and fields are filled with spaces to their full width. s must not be longer than n:
// the unsigned subtraction would wrap and the string constructor would throw.
std::string pad(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

TEST_F(FixtureTest, SmallIndexInOneLeaf) {
  use("SMALL08.NDX");
  int16_t h = 0, st = -1;
  kit.indexOpen(h, st, "D:\\SMALL08", 3, 0, "", 8, 0, kIndexOpenExisting);
  ASSERT_EQ(st, 0);
  // Keys are ordered by byte value, so "apple" follows "Zebra", and the shorter "Sta" comes before
  // "Star" because a space sorts below 'r'.
  KeyList want = {{pad("Alien", 8), 7}, {pad("Sta", 8), 1},  {pad("Star", 8), 2},
                  {pad("Star", 8), 5},  {pad("Star", 8), 9}, {pad("Zebra", 8), 4},
                  {pad("apple", 8), 3}};
  EXPECT_EQ(walk(h), want);
  // Keys added to a file from elsewhere go after the equal ones already there.
  kit.indexAddKey(h, st, pad("Star", 8), 1);
  ASSERT_EQ(st, 0);
  // Position 5 is just after the three "Star" entries at 2 to 4. Record 1 is lower than their
  // records 2, 5 and 9, so this shows that equal keys are not sorted by record number.
  want.insert(want.begin() + 5, {pad("Star", 8), 1});
  EXPECT_EQ(walk(h), want);
  // The index is closed before checkNdxFile reads the file from the host side.
  kit.indexClose(h, st);
  EXPECT_EQ(testing::checkNdxFile(drive.host("SMALL08.NDX")).keys, want);
}

TEST_F(FixtureTest, TwoLevelIndexWithEightBitKeys) {
  use("TITLES16.NDX");
  int16_t h = 0, st = -1;
  kit.indexOpen(h, st, "D:\\titles16", 3, 0, "", 0, 0, kIndexOpenExisting);
  ASSERT_EQ(st, 0);
  // Bytes compare as unsigned, so the key starting with 0xA5 comes after "apple pie", and the
  // blank key comes first. That literal is split because a hex escape takes every hex digit that
  // follows, and the 'a' of "and" is one.
  const std::pair<const char*, uint32_t> stored[] = {
      {"", 43},
      {"(Untitled)", 44},
      {"007 Dr. No", 45},
      {"Alien", 2},
      {"Alien", 10},
      {"Amadeus", 17},
      {"Birdy", 18},
      {"Brazil", 7},
      {"Caf\x82 Society", 46},
      {"Casablanca", 3},
      {"Coma", 19},
      {"Dune", 20},
      {"Evita", 21},
      {"Fame", 22},
      {"Fargo", 15},
      {"Gandhi", 16},
      {"Grease", 23},
      {"Hair", 24},
      {"Heat", 14},
      {"Ikiru", 25},
      {"Jaws", 8},
      {"Jaws", 26},
      {"Klute", 27},
      {"Laura", 28},
      {"Mask", 29},
      {"Metropolis", 9},
      {"Nell", 30},
      {"Oliver!", 31},
      {"Patton", 32},
      {"Psycho", 12},
      {"Quiz Show", 33},
      {"Ran", 34},
      {"Rocky", 13},
      {"Shane", 35},
      {"Star Wars", 1},
      {"Star Wars", 6},
      {"Star Wars", 48},
      {"Tootsie", 36},
      {"Unforgiven", 37},
      {"Vertigo", 11},
      {"Vertigo", 38},
      {"Wall Street", 39},
      {"Xanadu", 40},
      {"Yentl", 41},
      {"Zelig", 42},
      {"Zulu", 5},
      {"apple pie", 4},
      {"\xA5"
       "and\xA3",
       47},
  };
  KeyList want;
  for (const auto& [k, r] : stored) want.emplace_back(pad(k, 16), r);
  EXPECT_EQ(walk(h), want);
  // A seek lands on the first key not below the one asked for: "Farh" is past "Fargo" and gives
  // "Gandhi", "Star" gives the first of three "Star Wars" entries, and "b" passes "apple pie".
  struct Seek {
    const char* key;
    const char* found;
    double record;
  } seeks[] = {{"Fargo", "Fargo", 15},
               {"Farh", "Gandhi", 16},
               {"Star", "Star Wars", 1},
               {"Z", "Zelig", 42},
               {"b",
                "\xA5"
                "and\xA3",
                47}};
  for (const Seek& s : seeks) {
    // indexMove replaces k with the key it found, so each seek works on a copy of the search key.
    std::string k = s.key;
    double r = 0;
    kit.indexMove(h, st, k, r, kMoveSeek);
    ASSERT_EQ(st, 0) << s.key;
    EXPECT_EQ(k, pad(s.found, 16));
    EXPECT_EQ(r, s.record);
  }
  // 0xFF is above the first byte of every stored key, so there is nothing at or after it.
  std::string k = "\xFF";
  double r = 0;
  kit.indexMove(h, st, k, r, kMoveSeek);
  EXPECT_EQ(st, kDbEndOfIndex);
  // Deleting the last key of the first leaf, then every key, keeps the file sound.
  kit.indexDeleteKey(h, st, pad("Fargo", 16), 15);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(testing::checkNdxFile(drive.host("TITLES16.NDX")).problem, "");
  // Going through the list in order deletes the lowest remaining key each time, which empties the
  // index from its left end. The record number tells equal keys apart, and record 15 is skipped
  // because it is already gone.
  for (const auto& [key, rec] : want) {
    if (rec == 15) continue;
    kit.indexDeleteKey(h, st, key, rec);
    ASSERT_EQ(st, 0) << key;
  }
  // An index without keys reports its end on the first move.
  kit.indexMove(h, st, k, r, kMoveFirst);
  EXPECT_EQ(st, kDbEndOfIndex);
  kit.indexClose(h, st);
}

// What one table should give. A record of 0 means the table is empty and has none to look at, and
// values may name only some of the fields.
struct TableValues {
  const char* file;
  int fields;
  int recordLength;
  double records;
  int record;  // one record to look at
  std::vector<std::pair<const char*, std::string>> values;
  char deletionFlag;
};

TEST_F(FixtureTest, TablesFromOtherProgramsGiveEveryFieldAsText) {
  // Exactly 100 characters, the full width of DESCRIPT, so it is compared without padding.
  std::string described =
      "In space no one can hear you scream. This description is exactly one hundred characters "
      "long........";
  // Record lengths are 1 plus the widths: 1 + 25 + 4 + 7 + 8 + 1 = 46 for MIXED and 1 + 30 + 12 +
  // 100 + 4 = 147 for TAPES. Numbers keep their leading spaces, a blank date stays blank, and a
  // record flagged '*' is still readable.
  const TableValues cases[] = {
      {"MIXED.DBF",
       5,
       46,
       5,
       3,
       {{"TITLE", pad("Deleted Tape", 25)},
        {"YEAR", "1980"},
        {"PRICE", "   1.00"},
        {"BOUGHT", "19900102"},
        {"LENT", "T"}},
       '*'},
      {"MIXED.DBF",
       5,
       46,
       5,
       4,
       {{"TITLE", pad("Brazil", 25)}, {"PRICE", "  -3.25"}, {"BOUGHT", "        "}, {"LENT", "?"}},
       ' '},
      {"TAPES.DBF",
       4,
       147,
       4,
       2,
       {{"TITLE", pad("Alien", 30)},
        {"CATEGORY", pad("Sci-Fi", 12)},
        {"DESCRIPT", described},
        {"SHELF", "B07 "}},
       ' '},
      {"EMPTY.DBF", 5, 124, 0, 0, {}, ' '},
  };
  for (const TableValues& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " record " + std::to_string(c.record));
    use(c.file);
    int16_t h = 0, st = -1, version, memo, fields, length;
    double count = 0;
    std::string date;
    kit.tableOpen(h, st, std::string("D:\\") + c.file, 3, kTableOpenExisting);
    ASSERT_EQ(st, 0);
    kit.tableInfo(h, st, version, memo, count, fields, length, date);
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(length, c.recordLength);
    EXPECT_EQ(count, c.records);
    if (c.record > 0) {
      std::string buffer, value;
      kit.tableReadRecord(h, st, c.record, buffer);
      ASSERT_EQ(st, 0);
      EXPECT_EQ(buffer[0], c.deletionFlag);
      for (const auto& [field, want] : c.values) {
        // Number 0 matches no field, so the lookup goes by name.
        kit.tableGetField(h, st, 0, field, value, buffer);
        ASSERT_EQ(st, 0) << field;
        EXPECT_EQ(value, want) << field;
      }
    } else {
      std::string buffer;
      // Even record 1 is out of range when the count is 0.
      kit.tableReadRecord(h, st, 1, buffer);
      EXPECT_EQ(st, kDbBadRecordNumber);
    }
    kit.tableClose(h, st, 0);
  }
  // Field descriptors: names and widths, a width above 64 included.
  use("TAPES.DBF");
  int16_t h = 0, st = -1, width = 0, decimals = 0;
  kit.tableOpen(h, st, "D:\\TAPES", 3, kTableOpenExisting);
  const std::pair<const char*, int> descriptors[] = {
      {"TITLE", 30}, {"CATEGORY", 12}, {"DESCRIPT", 100}, {"SHELF", 4}};
  for (int i = 0; i < 4; ++i) {
    std::string name, type;
    // Field numbers count from 1, the array from 0.
    kit.tableFieldInfo(h, st, i + 1, name, type, width, decimals);
    EXPECT_EQ(name, descriptors[i].first);
    EXPECT_EQ(type, "C");
    EXPECT_EQ(width, descriptors[i].second);
  }
  kit.tableClose(h, st, 0);
}

}  // namespace
}  // namespace vlm::dbase
