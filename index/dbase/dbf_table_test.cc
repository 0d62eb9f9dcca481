// Tables through the kit: definition rules, the bytes written, reading back, bad files.
#include <gtest/gtest.h>

#include <string>

#include "index/dbase/db_kit.h"
#include "index/dbase/dbase_test_util.h"
#include "platform/calendar.h"

namespace vlm::dbase {
namespace {

using testing::ScratchDrive;

class TableTest : public ::testing::Test {
 protected:
  // A fixed date makes the date bytes and the date text the same on every run.
  void SetUp() override { kit.setToday(DbfDate{2026, 12, 21}); }
  int16_t create(const std::string& name) {
    // Starts at -1 so that a call which never sets the status cannot pass for a success.
    int16_t h = 0, st = -1;
    kit.tableOpen(h, st, "D:\\" + name, 3, kTableCreate);
    EXPECT_EQ(st, 0);
    return h;
  }
  int16_t define(int16_t h, const std::string& name, int width) {
    int16_t st = -1, number = 0;
    kit.tableDefineField(h, st, number, name, "C", width, 0);
    EXPECT_EQ(st, 0) << name;
    return number;
  }
  // Must stand before kit, which is built from drive.files(): members are initialised in the order
  // of declaration and destroyed in reverse.
  ScratchDrive drive;
  DbKit kit{drive.files()};
};

// The cases share one table and depend on their order: "author" and "a_1" are duplicates only
// because "AUTHOR" and "A_1" were accepted earlier. "ABCDEFGHIJ" has the longest allowed length,
// 10, and the next name but one has 11.
TEST_F(TableTest, FieldNamesAreCheckedAsDefined) {
  struct Case {
    const char* name;
    int16_t status;
  } cases[] = {
      {"A", 0},
      {"AUTHOR", 0},
      {"A_1", 0},
      {"ABCDEFGHIJ", 0},
      {"", kDbInvalidFieldName},
      {"ABCDEFGHIJK", kDbInvalidFieldName},
      {"1ABC", kDbInvalidFieldName},
      {"_ABC", kDbInvalidFieldName},
      {"YEAR BOUGHT", kDbInvalidFieldName},
      {"A-B", kDbInvalidFieldName},
      {"CAF\x82", kDbInvalidFieldName},
      {"author", kDbDuplicateFieldName},
      {"a_1", kDbDuplicateFieldName},
  };
  int16_t h = create("NAMES");
  for (const Case& c : cases) {
    int16_t st = -1, number = 0;
    kit.tableDefineField(h, st, number, c.name, "C", 10, 0);
    EXPECT_EQ(st, c.status) << '"' << c.name << '"';
  }
  int16_t st = -1, number = 0;
  kit.tableDefineField(h, st, number, "NUM", "N", 10, 0);
  EXPECT_EQ(st, kDbBadFieldType);
  // One past the widest field, 254; the width of 0 below is one under the narrowest.
  kit.tableDefineField(h, st, number, "WIDE", "C", 255, 0);
  EXPECT_EQ(st, kDbBadFieldType);
  kit.tableDefineField(h, st, number, "NARROW", "C", 0, 0);
  EXPECT_EQ(st, kDbBadFieldType);
  kit.tableClose(h, st, 1);
}

TEST_F(TableTest, WrittenTableHasTheDbaseIIILayout) {
  int16_t h = create("out");
  EXPECT_EQ(define(h, "Title", 5), 1);
  EXPECT_EQ(define(h, "YEAR", 4), 2);
  int16_t st = -1;
  kit.tableEndDefinition(h, st);
  ASSERT_EQ(st, 0);
  for (double r : {1.0, 2.0}) {
    // Ten bytes, the full record length: the deletion flag and the widths 5 and 4.
    std::string buffer(" " + std::string(9, ' '));
    // Addresses the first field by number with no name, and the second by name with number 0 and
    // in lower case, so both ways of findField are used. The longer title also shows the cut to 5
    // characters.
    kit.tablePutField(h, st, 1, "", r == 1 ? "Alien and more" : "Zulu", buffer);
    ASSERT_EQ(st, 0);
    kit.tablePutField(h, st, 0, "year", r == 1 ? "1979" : "64", buffer);
    ASSERT_EQ(st, 0);
    kit.tableWriteRecord(h, st, r, buffer);
    ASSERT_EQ(st, 0);
  }
  kit.tableClose(h, st, 1);
  ASSERT_EQ(st, 0);
  std::vector<uint8_t> b = testing::readBytes(drive.host("OUT.DBF"));
  // Gives 97, so the file has 97 + 2 * 10 + 1 = 118 bytes.
  const int headerLength = 32 + 2 * 32 + 1;
  ASSERT_EQ(b.size(), static_cast<size_t>(headerLength + 2 * 10 + 1));
  EXPECT_EQ(b[0], 0x03);
  EXPECT_EQ(b[1], 126);  // 2026
  EXPECT_EQ(b[2], 12);
  EXPECT_EQ(b[3], 21);
  EXPECT_EQ(getLe32(&b[4]), 2u);
  EXPECT_EQ(getLe16(&b[8]), headerLength);
  EXPECT_EQ(getLe16(&b[10]), 10);
  // The explicit length of 6 keeps the NUL in the expected string. The field was defined as
  // "Title", so this also checks the change to upper case.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[32]), 6), std::string("TITLE\0", 6));
  EXPECT_EQ(b[32 + 11], 'C');
  EXPECT_EQ(b[32 + 16], 5);
  EXPECT_EQ(b[64 + 16], 4);
  EXPECT_EQ(b[headerLength - 1], 0x0D);
  // Each record is a blank flag, five bytes of title and four of year; "Zulu" and "64" are filled
  // up with spaces.
  EXPECT_EQ(std::string(b.begin() + headerLength, b.begin() + headerLength + 20),
            " Alien1979 Zulu 64  ");
  EXPECT_EQ(b.back(), 0x1A);
}

// A kit given no date of its own stamps a new table with the platform's date.
TEST(TableDate, ANewTableTakesThePlatformsDate) {
  platform::TodayGuard date(platform::CalendarDate{1999, 3, 7});
  ScratchDrive drive;
  DbKit kit{drive.files()};
  int16_t h = 0, st = -1;
  kit.tableOpen(h, st, "D:\\DATED", 3, kTableCreate);
  ASSERT_EQ(st, 0);
  int16_t number = 0;
  kit.tableDefineField(h, st, number, "TITLE", "C", 5, 0);
  kit.tableEndDefinition(h, st);
  ASSERT_EQ(st, 0);
  kit.tableClose(h, st, 1);
  std::vector<uint8_t> b = testing::readBytes(drive.host("DATED.DBF"));
  // Fatal, because the lines below index into the first four bytes.
  ASSERT_GE(b.size(), 4u);
  EXPECT_EQ(b[1], 99);
  EXPECT_EQ(b[2], 3);
  EXPECT_EQ(b[3], 7);
}

TEST_F(TableTest, ReadsBackWhatWasWritten) {
  int16_t h = create("BACK");
  define(h, "NAME", 12);
  define(h, "NOTE", 64);
  int16_t st = -1;
  kit.tableEndDefinition(h, st);
  for (int r = 1; r <= 50; ++r) {
    // Left empty on purpose: the first tablePutField grows it to a full blank record.
    std::string buffer;
    kit.tablePutField(h, st, 1, "", "Name " + std::to_string(r), buffer);
    // 70 characters go into a field of 64, so each note is cut; the letter changes with the record
    // number, which would show a record read from the wrong place.
    kit.tablePutField(h, st, 2, "", std::string(70, static_cast<char>('a' + r % 26)), buffer);
    kit.tableWriteRecord(h, st, r, buffer);
    ASSERT_EQ(st, 0);
  }
  kit.tableClose(h, st, 1);
  // Opened under a lower-case name although it was created as "BACK"; from here on the table is
  // read-only.
  kit.tableOpen(h, st, "D:\\back", 3, kTableOpenExisting);
  ASSERT_EQ(st, 0);
  int16_t version = 0, memo = 0, fields = 0, length = 0;
  double count = 0;
  std::string date;
  kit.tableInfo(h, st, version, memo, count, fields, length, date);
  EXPECT_EQ(version, 3);
  EXPECT_EQ(memo, 0);
  EXPECT_EQ(count, 50);
  EXPECT_EQ(fields, 2);
  // 1 for the deletion flag, then 12 and 64 for the fields.
  EXPECT_EQ(length, 77);
  EXPECT_EQ(date, "20261221");
  std::string name, type;
  int16_t width = 0, decimals = -1;
  kit.tableFieldInfo(h, st, 2, name, type, width, decimals);
  EXPECT_EQ(name, "NOTE");
  EXPECT_EQ(type, "C");
  EXPECT_EQ(width, 64);
  EXPECT_EQ(decimals, 0);
  std::string buffer, value;
  // For record 26 the letter is 'a' + 26 % 26, which is 'a', and "Name 26" has 7 characters and
  // gets 5 spaces to fill its 12.
  kit.tableReadRecord(h, st, 26, buffer);
  ASSERT_EQ(st, 0);
  kit.tableGetField(h, st, 0, "name", value, buffer);
  EXPECT_EQ(value, "Name 26     ");
  kit.tableGetField(h, st, 2, "", value, buffer);
  EXPECT_EQ(value, std::string(64, 'a'));
  // Record numbers pass through the kit as doubles, so a fraction must be refused as well as 0, a
  // negative number and 51, one past the last record.
  for (double bad : {0.0, 51.0, 1.5, -1.0}) {
    kit.tableReadRecord(h, st, bad, buffer);
    EXPECT_EQ(st, kDbBadRecordNumber) << bad;
  }
  // Record 1 exists, so the refusal comes from the table being open for reading and not from the
  // number.
  kit.tableWriteRecord(h, st, 1, buffer);
  EXPECT_EQ(st, kDbReadOnly);
  kit.tableGetField(h, st, 0, "MISSING", value, buffer);
  EXPECT_EQ(st, kDbFieldNotFound);
  kit.tableClose(h, st, 0);
  EXPECT_EQ(st, 0);
}

TEST_F(TableTest, CallsOutOfTurnAreRefused) {
  int16_t h = create("TURN");
  int16_t st = -1;
  // A whole record for the one field defined below: the flag and one character.
  std::string buffer = " x";
  kit.tableWriteRecord(h, st, 1, buffer);
  EXPECT_EQ(st, kDbWrongState);
  // This refusal must leave the definition open, since the field is defined and the definition
  // ended right after it.
  kit.tableEndDefinition(h, st);
  EXPECT_NE(st, 0);  // no fields yet
  define(h, "X", 1);
  kit.tableEndDefinition(h, st);
  EXPECT_EQ(st, 0);
  int16_t number = 0;
  kit.tableDefineField(h, st, number, "Y", "C", 1, 0);
  EXPECT_EQ(st, kDbWrongState);
  kit.tableWriteRecord(h, st, 2, buffer);
  EXPECT_EQ(st, kDbBadRecordNumber);  // record 1 is not there yet
  kit.tableClose(h, st, 1);
}

// A walk stopped by ESC leaves the table unclosed; other programs must still read every
// record written so far.
TEST_F(TableTest, UnclosedTableStillCountsItsRecords) {
  int16_t h = create("OPEN");
  define(h, "X", 3);
  int16_t st = -1;
  kit.tableEndDefinition(h, st);
  std::string buffer = " abc";
  for (int r = 1; r <= 3; ++r) kit.tableWriteRecord(h, st, r, buffer);
  // Read while the table is still open, so the count and the end mark can only come from the
  // appends and not from the header written at close.
  std::vector<uint8_t> b = testing::readBytes(drive.host("OPEN.DBF"));
  EXPECT_EQ(getLe32(&b[4]), 3u);
  EXPECT_EQ(b.back(), 0x1A);
  kit.tableClose(h, st, 1);
}

TEST_F(TableTest, BadTablesGiveAStatus) {
  std::vector<uint8_t> good;
  {
    // The sound table has 65 bytes of header, four records of 9 bytes and the end mark, 102 bytes
    // in all; the damaged copies below are derived from it.
    int16_t h = create("GOOD");
    define(h, "NAME", 8);
    int16_t st = -1;
    kit.tableEndDefinition(h, st);
    std::string buffer = " abcdefgh";
    for (int r = 1; r <= 4; ++r) kit.tableWriteRecord(h, st, r, buffer);
    kit.tableClose(h, st, 1);
    good = testing::readBytes(drive.host("GOOD.DBF"));
  }
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Changes one byte in a copy, so each case carries a single fault.
  auto with = [&](size_t at, uint8_t v) {
    std::vector<uint8_t> b = good;
    b[at] = v;
    return b;
  };
  // The offsets are those of the header: 0x7f in byte 9 turns the length 65 into 32577, far past
  // 102 bytes; 10 in byte 8 is under the minimum of 33; a record length of 4 cannot hold the flag
  // and 8 characters; byte 32 + 16 is the first field's width.
  std::vector<Case> cases = {
      {"empty", {}},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"descriptors cut", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
      {"garbage", std::vector<uint8_t>(300, 0xA7)},
      {"version", with(0, 0x42)},
      {"header length past the end", with(9, 0x7f)},
      {"header length too small", with(8, 10)},
      {"record length shorter than the fields", with(10, 4)},
      {"zero width", with(32 + 16, 0)},
  };
  for (const Case& c : cases) {
    testing::writeBytes(drive.host("BAD.DBF"), c.bytes);
    int16_t h = 0, st = 0;
    kit.tableOpen(h, st, "D:\\BAD", 3, kTableOpenExisting);
    EXPECT_NE(st, 0) << c.what;
    if (st == 0) kit.tableClose(h, st, 0);
  }
  // Records cut off at the end: only whole ones are counted.
  std::vector<uint8_t> cut(good.begin(), good.end() - 6);
  // 96 bytes remain: after the header of 65 there are 31, which is three records of 9 and 4 bytes
  // of the fourth. The header still says 4, so the count of 3 comes from the file size.
  testing::writeBytes(drive.host("CUT.DBF"), cut);
  int16_t h = 0, st = -1, version, memo, fields, length;
  double count = 0;
  std::string date;
  kit.tableOpen(h, st, "D:\\CUT", 3, kTableOpenExisting);
  ASSERT_EQ(st, 0);
  kit.tableInfo(h, st, version, memo, count, fields, length, date);
  EXPECT_EQ(count, 3);
  kit.tableClose(h, st, 0);
}

}  // namespace
}  // namespace vlm::dbase
