/*
 * Checks reading, validating and writing a catalog's two files, the 16-byte format records in
 * CATALOG.SET and the entries in CATALOG.DAT, plus the header codec and the memo file. The fixture
 * tests build both files as raw bytes on a headless platform, call read(), then compare the
 * decoded description or the bytes written back. The OpenCatalog object holds one entry buffer and
 * one format buffer that calls share, so a set or write acts on whatever the last read left there.
 * Tests that need a certain record therefore read it first. Expected bytes are spelt out by hand,
 * so a matching error in encoder and decoder would still show.
 */
#include "catalog/files/open_catalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "catalog/files/entries_header.h"
#include "catalog/files/format_record.h"
#include "catalog/files/memo_file.h"
#include "platform/fault.h"
#include "platform/headless/headless_platform.h"

namespace vlm {
namespace {

using std::string;

// MBF singles of the whole numbers the fixtures use, spelt out byte by byte.
const string kOne("\x00\x00\x00\x81", 4);
// The last byte is the exponent, with 0x81 for values from 1 to below 2, and the top bit of the
// third byte is the sign. The length 4 is needed because the literals contain NUL bytes, where a
// plain C string would end.
const string kTwo("\x00\x00\x00\x82", 4);
const string kThree("\x00\x00\x40\x82", 4);
const string kNine("\x00\x00\x10\x84", 4);
// Exponent 0x84 gives 8 and 0x20 in the third byte adds a quarter of it, so the value is 8 + 2 =
// 10.
const string kTen("\x00\x00\x20\x84", 4);
const string kTwelve("\x00\x00\x40\x84", 4);
const string kZero("\x00\x00\x00\x00", 4);
const string kMinusOne("\x00\x00\x80\x81", 4);

// Low byte first. Masking after the shift also gives negative values their two's complement bytes:
// -3 becomes FD FF.
string int16le(int v) {
  return string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// A title-view record: text(14) then an int16.
string titleRecord(const string& title, int code) {
  string t = title;
  // Longer titles are cut and shorter ones padded, so the code sits at byte 14 and the record is
  // 16 bytes whatever the title.
  t.resize(14, ' ');
  return t + int16le(code);
}

string zeros(size_t n) { return string(n, '\0'); }

// The entries header: count, 21 lengths, L, 4 unused bytes, padded to L.
string header(const string& count, const std::array<int, 22>& lengths, int recordLength,
              size_t padTo) {
  string h = count;
  // Index 0 of the array is skipped, so that a line's number is also its index. The count, 21
  // lengths, L and unused bytes come to 4 + 42 + 2 + 4 = 52 bytes before padding.
  for (int i = 1; i <= 21; ++i) h += int16le(lengths[static_cast<size_t>(i)]);
  h += int16le(recordLength);
  h += zeros(4);
  if (h.size() < padTo) h += zeros(padTo - h.size());
  return h;
}

// Each test gets a new platform, catalog and description. The write helpers only create files;
// nothing reaches `cat` until read() is called, so a test that rewrites a file must read again.
class CatalogFixture : public ::testing::Test {
 protected:
  platform::HeadlessPlatform rig;
  OpenCatalog files;
  CatalogDescription cat;

  // Format file of 44 records: line 1 "TITLE" code 3, line 2 "YEAR" code 4, the rest unset;
  // `extra` replaces records by number.
  void writeFormat(const std::map<int, string>& extra = {}) {
    string f;
    for (int n = 1; n <= 44; ++n) {
      string r = zeros(16);
      if (n == 1) r = titleRecord("TITLE", 3);
      if (n == 2) r = titleRecord("YEAR", 4);
      // A replacement is taken as it is, without padding. It must be exactly 16 bytes long, or all
      // records after it shift.
      if (auto it = extra.find(n); it != extra.end()) r = it->second;
      f += r;
    }
    rig.writeFile("CATALOG.SET", f);
  }
  // Entries file: header for lines 1 (30) and 2 (4), L = 54, then the given records.
  void writeEntries(const string& count, const std::vector<string>& records = {}) {
    std::array<int, 22> len{};
    len[1] = 30;
    len[2] = 4;
    // The fields need 4 + 30 + 4 + 3 * 4 = 50 bytes, which leaves bytes 50 to 53 of a record
    // unused. The header fills record 1, so entry n is record n + 1 and starts at byte 54 * n.
    string d = header(count, len, 54, 54);
    for (const auto& r : records) d += r;
    rig.writeFile("CATALOG.DAT", d);
  }
  // An entry record of the fixture layout (status, 30 + 4 characters, next, previous, memo).
  static string entry(const string& status, const string& title, const string& year,
                      const string& next = kZero, const string& prev = kZero,
                      const string& memo = kZero) {
    string t = title, y = year;
    t.resize(30, ' ');
    y.resize(4, ' ');
    string r = status + t + y + next + prev + memo;
    r.resize(54, '\0');
    return r;
  }
  void read() { files.readCatalog(rig.path("CATALOG.SET"), rig.path("CATALOG.DAT"), cat); }
};

TEST_F(CatalogFixture, ReadsLineDefinitionsAndHeader) {
  writeFormat();
  writeEntries(kTwo);
  read();
  EXPECT_EQ(cat.lineTitle[1], "TITLE         ");
  EXPECT_EQ(cat.lineTitle[2], "YEAR          ");
  EXPECT_EQ(cat.lineTitle[3], "NOT SET       ");
  EXPECT_EQ(cat.lineTitle[22], "ENTRY NUMBER  ");
  EXPECT_EQ(cat.lineCode[1], 3);
  EXPECT_EQ(cat.lineCode[2], 4);
  EXPECT_EQ(cat.lineLength[0], 4);
  EXPECT_EQ(cat.lineLength[1], 30);
  EXPECT_EQ(cat.lineLength[2], 4);
  EXPECT_EQ(cat.lineLength[3], 0);
  EXPECT_EQ(cat.lineLength[22], 4);
  EXPECT_EQ(cat.lineLength[24], 4);
  EXPECT_EQ(cat.recordLength, 54);
  EXPECT_EQ(cat.entryCount, 2);
  EXPECT_EQ(cat.currentEntry, 3);
  EXPECT_TRUE(cat.hasFormat);
  EXPECT_TRUE(cat.hasIndexedLine);
  EXPECT_EQ(entryFieldOffset(cat, 2), 34);
  EXPECT_EQ(entryFieldOffset(cat, kMemoField), 46);
}

TEST_F(CatalogFixture, TwelfthAndLaterIndexedLinesReadAsPlainText) {
  std::map<int, string> recs;
  for (int n = 1; n <= 13; ++n) recs[n] = titleRecord("L" + std::to_string(n), 3);
  recs[14] = titleRecord("VALUE", 5);
  writeFormat(recs);
  writeEntries(kZero);
  string before = rig.readFile("CATALOG.SET");
  read();
  for (int n = 1; n <= 11; ++n) EXPECT_EQ(cat.lineCode[static_cast<size_t>(n)], 3) << n;
  EXPECT_EQ(cat.lineCode[12], 2);
  EXPECT_EQ(cat.lineCode[13], 2);
  EXPECT_EQ(cat.lineCode[14], 5) << "indexed value lines are not limited";
  EXPECT_EQ(cat.lineTitle[12], "L12           ");
  EXPECT_EQ(rig.readFile("CATALOG.SET"), before) << "the file is not changed";
}

TEST_F(CatalogFixture, UnsetCodesShowNotSetAndDoNotIndex) {
  // Both lines have a length in the header, so it is the codes 1 and -3 alone that keep them from
  // being indexed.
  writeFormat({{1, titleRecord("HIDDEN", 1)}, {2, titleRecord("NEG", -3)}});
  writeEntries(kZero);
  read();
  EXPECT_EQ(cat.lineTitle[1], "NOT SET       ");
  EXPECT_EQ(cat.lineTitle[2], "NOT SET       ");
  EXPECT_FALSE(cat.hasIndexedLine);
}

TEST_F(CatalogFixture, IndexedLineIsCodeThreeOrFiveWithALength) {
  // Lines 1 (30 characters) and 2 (4 characters) have a length; line 3 has none.
  struct Case {
    int line, code;
    bool indexed;
  } cases[] = {
      {1, 3, true}, {2, 5, true}, {1, 2, false}, {2, 4, false}, {3, 3, false}, {3, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << " code " << c.code);
    // The base codes 2 and 4 are not indexed ones, so the line under test is the only one that can
    // set hasIndexedLine. That is why one expected value serves both checks.
    std::map<int, string> recs{{1, titleRecord("A", 2)}, {2, titleRecord("B", 4)}};
    recs[c.line] = titleRecord("X", c.code);
    writeFormat(recs);
    writeEntries(kZero);
    read();
    EXPECT_EQ(isIndexedLine(cat, c.line), c.indexed);
    EXPECT_EQ(cat.hasIndexedLine, c.indexed);
  }
}

// One stored header and what must be read from it. The stored values go through int16le, so they
// may be negative or out of range on purpose.
struct HeaderCase {
  const char* what;
  int length;        // stored for line 1
  int recordLength;  // stored L
  string count;
  int wantLength;
  int wantL;
  int wantCount;
  bool wantFormat;
};

TEST_F(CatalogFixture, HeaderValuesAreValidated) {
  // A length counts from 1 to 64, but a length of 1 alone makes no format. The cap of 1361 is the
  // record length with all 21 lines at 64 characters: 21 * 64 + 17. In the same way one line of 64
  // gives 81. The exponent 0xF0 stands for 2 to the power 111, far beyond any int, so the count
  // has to be capped before it is converted.
  const HeaderCase cases[] = {
      {"plain", 30, 54, kTen, 30, 54, 10, true},
      {"length 64 kept", 64, 81, kTen, 64, 81, 10, true},
      {"length 65 absent", 65, 54, kTen, 0, 54, 10, false},
      {"length 0 absent", 0, 54, kTen, 0, 54, 10, false},
      {"negative length absent", -4, 54, kTen, 0, 54, 10, false},
      {"length 1 is no format", 1, 54, kTen, 1, 54, 10, false},
      {"L capped at 1361", 30, 2000, kTen, 30, 1361, 10, true},
      {"L of a full format kept", 30, 1361, kTen, 30, 1361, 10, true},
      {"L of 0 reads 54", 30, 0, kTen, 30, 54, 10, true},
      {"negative count reads 0", 30, 54, kMinusOne, 30, 54, 0, true},
      {"huge count is capped", 30, 54, string("\x00\x00\x00\xF0", 4), 30, 54, 9999999, true},
  };
  writeFormat();
  for (const auto& c : cases) {
    std::array<int, 22> len{};
    len[1] = c.length;
    rig.writeFile("CATALOG.DAT", header(c.count, len, c.recordLength, 54));
    read();
    EXPECT_EQ(cat.lineLength[1], c.wantLength) << c.what;
    EXPECT_EQ(cat.recordLength, c.wantL) << c.what;
    // The open file must use the corrected L too, because the place of every entry is worked out
    // from it.
    EXPECT_EQ(files.entriesFile().recordLength(), c.wantL) << c.what;
    EXPECT_EQ(cat.entryCount, c.wantCount) << c.what;
    EXPECT_EQ(cat.currentEntry, c.wantCount + 1) << c.what;
    EXPECT_EQ(cat.hasFormat, c.wantFormat) << c.what;
  }
}

TEST_F(CatalogFixture, ReportSettingsAreValidated) {
  struct Case {
    const char* what;
    std::map<int, string> records;
    string formatName;
    int pageLength;
    string lockTop;
  };
  // The page length is bytes 14 and 15 of record 24 and counts from 4 to 500. The name in record
  // 22 needs code 2 and a first byte above the space and up to 154; it comes back without the
  // padding that line titles keep. For the lock in record 41, 0 is OFF, 2 is NO SPACE, and the
  // other codes tried here read ON.
  const Case cases[] = {
      {"absent records", {}, "STANDARD", 60, "OFF"},
      {"page length 3", {{24, zeros(14) + int16le(3)}}, "STANDARD", 60, "OFF"},
      {"page length 4", {{24, zeros(14) + int16le(4)}}, "STANDARD", 4, "OFF"},
      {"page length 500", {{24, zeros(14) + int16le(500)}}, "STANDARD", 500, "OFF"},
      {"page length 501", {{24, zeros(14) + int16le(501)}}, "STANDARD", 60, "OFF"},
      {"name set", {{22, titleRecord("LABELS", 2)}}, "LABELS", 60, "OFF"},
      {"name not marked set", {{22, titleRecord("LABELS", 1)}}, "STANDARD", 60, "OFF"},
      {"name starting with a space", {{22, titleRecord(" LABELS", 2)}}, "STANDARD", 60, "OFF"},
      {"name starting above 154", {{22, titleRecord("\x9BX", 2)}}, "STANDARD", 60, "OFF"},
      {"name starting at 154", {{22, titleRecord("\x9AX", 2)}}, "\x9AX", 60, "OFF"},
      {"lock top 1", {{41, titleRecord("Lock Top", 1)}}, "STANDARD", 60, "ON"},
      {"lock top 2", {{41, titleRecord("Lock Top", 2)}}, "STANDARD", 60, "NO SPACE"},
      {"lock top 7", {{41, titleRecord("Lock Top", 7)}}, "STANDARD", 60, "ON"},
  };
  for (const auto& c : cases) {
    writeFormat(c.records);
    writeEntries(kZero);
    read();
    EXPECT_EQ(cat.reportFormatName, c.formatName) << c.what;
    EXPECT_EQ(cat.pageLength, c.pageLength) << c.what;
    EXPECT_EQ(cat.lockTopLine, c.lockTop) << c.what;
  }
}

TEST_F(CatalogFixture, FlagsReadOnOnlyWhenStoredAsOne) {
  const std::pair<int, const char*> cases[] = {{0, "OFF"}, {1, "ON"}, {2, "OFF"}, {-1, "OFF"}};
  for (const auto& [v, text] : cases) {
    // Record 23 holds one flag in its first two bytes and another in its last two, so the value is
    // written at both ends. The flags of records 43 and 44 are in the code field.
    writeFormat({{23, int16le(v) + string(12, ' ') + int16le(v)},
                 {43, titleRecord("Case Set", v)},
                 {44, zeros(14) + int16le(v)}});
    writeEntries(kZero);
    read();
    EXPECT_EQ(cat.columnHeadings, text) << v;
    EXPECT_EQ(cat.dashedLine, text) << v;
    EXPECT_EQ(cat.caseFlag, v == 1 ? 1 : 0) << v;
    EXPECT_EQ(cat.sortFlag, v == 1 ? 1 : 0) << v;
  }
}

TEST_F(CatalogFixture, ChainValuesAreValidated) {
  struct Case {
    const char* what;
    string flag, last, first;
    bool on;
    int32_t wantLast, wantFirst;
  };
  const string k07("\x33\x33\x33\x80", 4);       // 0.7 (0.69999999)
  const string k075("\x00\x00\x40\x80", 4);      // 0.75
  // At exponent 0x98 neighbouring singles are exactly 1 apart, so the limit and the number just
  // above it differ only in the lowest byte.
  const string k10M("\x80\x96\x18\x98", 4);      // 10,000,000
  const string k9999999("\x7F\x96\x18\x98", 4);  // 9,999,999
  const string k125("\x00\x00\x20\x81", 4);      // 1.25
  const string k11("\xCD\xCC\x0C\x81", 4);       // 1.1
  // The singles are stored in the order flag, last, first. An end that is below 1 or above
  // 9,999,999 falls back to 1, the first entry. The flag allows for rounding: 1.1 still means on,
  // 1.25 does not.
  const Case cases[] = {
      {"zeros", kZero, kZero, kZero, false, 1, 1},
      {"sorted", kOne, kTwelve, kThree, true, 12, 3},
      {"flag 1.1", k11, kTwo, kTwo, true, 2, 2},
      {"flag 1.25", k125, kTwo, kTwo, false, 2, 2},
      {"below 0.7", kOne, k07, k075, true, 1, 1},
      {"limits", kOne, k9999999, k10M, true, 9999999, 1},
      {"negative", kOne, kMinusOne, kMinusOne, true, 1, 1},
  };
  for (const auto& c : cases) {
    writeFormat({{26, c.flag + c.last + c.first + kZero}});
    writeEntries(kZero);
    read();
    EXPECT_EQ(cat.chainOn, c.on) << c.what;
    EXPECT_EQ(cat.chainLast, c.wantLast) << c.what;
    EXPECT_EQ(cat.chainFirst, c.wantFirst) << c.what;
    EXPECT_EQ(cat.chainRestart, c.wantFirst) << c.what;
  }
}

// The entry screen moves the chain's ends without touching the flag; the sort switches the
// chain on and off with all three. The fourth single stays as it was either way.
TEST_F(CatalogFixture, ChainWritesKeepWhatTheyDoNotSet) {
  const string kOdd("\x12\x34\x00\x00", 4);  // a flag whose zero has an unusual encoding
  const string kSpare("spar", 4);
  // An exponent byte of 0 makes the value 0 whatever the other bytes hold. Decoding and encoding
  // this flag again would lose 12 34, so the exact bytes show whether it was left alone.
  writeFormat({{26, kOdd + kTwo + kTwo + kSpare}});
  writeEntries(kZero);
  read();
  files.writeChainEnds(12, 3);
  // Record 26 starts at byte 25 * 16 = 400. The arguments 12 and 3 are last and first, the order
  // in which they are stored.
  EXPECT_EQ(rig.readFile("CATALOG.SET").substr(25 * 16, 16), kOdd + kTwelve + kThree + kSpare);
  // The ends are swapped against the write before, so a value left over from it could not pass for
  // the new one.
  files.writeChainRecord(ChainRecord{1, 3, 12});
  EXPECT_EQ(rig.readFile("CATALOG.SET").substr(25 * 16, 16), kOne + kThree + kTwelve + kSpare);
  ChainRecord back = files.readChainRecord();
  EXPECT_EQ(back.flag, 1);
  EXPECT_EQ(back.last, 3);
  EXPECT_EQ(back.first, 12);
}

// The sort reads the record back whole to switch the chain off: whatever the file holds, the
// ends come back as whole numbers within the int32 range.
TEST_F(CatalogFixture, ChainEndsReadBackCutAndHeldInRange) {
  struct Case {
    const char* what;
    string stored;
    int32_t want;
  };
  // Unlike the description's chainLast and chainFirst, these values are not brought back to 1 when
  // they are out of range: -2.75 gives -2. Values beyond int32 must be held at its limits before
  // the conversion, since converting an out-of-range floating-point value to an integer is
  // undefined in C++.
  const Case cases[] = {
      {"whole", kTwelve, 12},
      {"fraction cut towards 0", string("\x00\x00\x30\x82", 4), 2},                // 2.75
      {"negative fraction", string("\x00\x00\xB0\x82", 4), -2},                    // -2.75
      {"one beyond the largest int32", string("\x00\x00\x00\xA0", 4), INT32_MAX},  // 2^31
      {"smallest int32", string("\x00\x00\x80\xA0", 4), INT32_MIN},                // -2^31
      {"largest single", string("\xFF\xFF\x7F\xFF", 4), INT32_MAX},
      {"most negative single", string("\xFF\xFF\xFF\xFF", 4), INT32_MIN},
  };
  for (const auto& c : cases) {
    writeFormat({{26, kOne + c.stored + c.stored + kZero}});
    writeEntries(kZero);
    read();
    ChainRecord back = files.readChainRecord();
    EXPECT_EQ(back.last, c.want) << c.what;
    EXPECT_EQ(back.first, c.want) << c.what;
  }
}

TEST_F(CatalogFixture, SortLevelsAreRead) {
  // Record 29 is sort level 1 and record 30 level 2. Level 3 has an all-zero record here and reads
  // code 0.
  writeFormat({{29, titleRecord("YEAR", 2)}, {30, titleRecord("TITLE", 2)}});
  writeEntries(kZero);
  read();
  EXPECT_EQ(cat.sortLevelTitle[1], "YEAR          ");
  EXPECT_EQ(cat.sortLevelCode[1], 2);
  EXPECT_EQ(cat.sortLevelCode[2], 2);
  EXPECT_EQ(cat.sortLevelCode[3], 0);
}

TEST_F(CatalogFixture, MissingEmptyOrTruncatedFilesReadAsNoFormatAndStayUnchanged) {
  struct Case {
    const char* what;
    bool write;
    string set, dat;
    bool format;
  };
  const Case cases[] = {
      {"missing", false, "", "", false},
      {"empty", true, "", "", false},
      {"truncated", true, titleRecord("TITLE", 3).substr(0, 15), string("\x00\x00\x20\x84\x1E", 5),
       true},
      {"garbage", true, string(700, '\xFF'), string(100, '\xFF'), false},
  };
  for (const auto& c : cases) {
    // All cases share one folder, so the files of the case before have to go first. On the first
    // pass there is nothing to remove, and the result of remove is ignored.
    std::remove(rig.path("CATALOG.SET").c_str());
    std::remove(rig.path("CATALOG.DAT").c_str());
    if (c.write) {
      rig.writeFile("CATALOG.SET", c.set);
      rig.writeFile("CATALOG.DAT", c.dat);
    }
    read();
    EXPECT_EQ(cat.hasFormat, c.format) << c.what;
    EXPECT_GE(cat.entryCount, 0) << c.what;
    EXPECT_GE(cat.recordLength, 1) << c.what;
    EXPECT_EQ(cat.pageLength, 60) << c.what;
    // Reading must neither create content nor pad a short file to whole records.
    EXPECT_EQ(rig.readFile("CATALOG.SET"), c.set) << c.what;
    EXPECT_EQ(rig.readFile("CATALOG.DAT"), c.dat) << c.what;
    files.readEntry(cat.currentEntry);  // reading past the end is harmless
  }
  // The truncated header: count 10, line 1 has its low byte 30 only.
  rig.writeFile("CATALOG.DAT", string("\x00\x00\x20\x84\x1E", 5));
  rig.writeFile("CATALOG.SET", titleRecord("TITLE", 3).substr(0, 15));
  read();
  EXPECT_EQ(cat.entryCount, 10);
  EXPECT_EQ(cat.lineLength[1], 30);
  EXPECT_EQ(cat.lineCode[1], 3) << "the missing high byte of the code reads 0";
}

TEST_F(CatalogFixture, EntryRecordRoundTripsByteForByte) {
  writeFormat();
  string rec2 = entry(kTwo, "CASABLANCA", "1942", kTwo, kOne, kThree);
  rec2[50] = 'Z';  // an unused byte beyond the memo field
  // Entry 1 differs from entry 2 in every field, and its memo of -1 shows that a negative number
  // comes back as stored.
  writeEntries(kTwo, {entry(kNine, "DELETED ONE", "1999", kOne, kOne, kMinusOne), rec2});
  read();

  Entry e = files.readEntry(2);
  EXPECT_EQ(e.status, 2.0);
  EXPECT_EQ(e.statusCode(), kStatusActive);
  EXPECT_EQ(e.line[1], "CASABLANCA" + string(20, ' '));
  EXPECT_EQ(e.line[2], "1942");
  EXPECT_EQ(e.line[3], "");
  EXPECT_EQ(e.next, 2);
  EXPECT_EQ(e.previous, 1);
  EXPECT_EQ(e.memo, 3);
  EXPECT_EQ(files.readEntry(1).memo, -1);
  EXPECT_EQ(files.readEntry(1).statusCode(), kStatusDeleted);

  // Decoding and encoding again changes nothing.
  files.readEntry(2);
  files.setEntry(files.entry());
  files.writeEntry(2);
  string dat = rig.readFile("CATALOG.DAT");
  EXPECT_EQ(dat.substr(108, 54), rec2);

  // A new entry written as record 4: the unused tail keeps what the last read left.
  files.readEntry(2);
  // The new entry is encoded over the buffer that still holds entry 2. Only the 50 bytes of fields
  // are set, so the Z at byte 50 goes along into the new record. The title is cut to 30 characters
  // and the year padded to 4.
  Entry n;
  n.status = kStatusActive;
  n.line[1] = "A TITLE LONGER THAN THIRTY CHARACTERS";
  n.line[2] = "85";
  n.next = 3;
  n.previous = 2;
  files.setEntry(n);
  files.writeEntry(3);
  dat = rig.readFile("CATALOG.DAT");
  // Writing entry 3 lengthens the file by one record: 4 * 54 = 216 bytes.
  ASSERT_EQ(dat.size(), 216u);
  EXPECT_EQ(dat.substr(162, 54), entry(kTwo, "A TITLE LONGER THAN THIRTY CHA", "85",
                                       string("\x00\x00\x40\x82", 4), kTwo, kZero)
                                         .substr(0, 50) +
                                     "Z" + zeros(3));
}

TEST_F(CatalogFixture, SingleFieldWritesKeepTheRestOfTheBuffer) {
  writeFormat();
  writeEntries(kOne, {entry(kTwo, "OLD TITLE", "2001", kOne, kOne, kTwelve)});
  read();
  files.readEntry(1);
  setEntryLine(files.entryBuffer(), files.layout(), 2, "2002");
  files.writeEntry(1);
  Entry e = files.readEntry(1);
  EXPECT_EQ(e.line[1], "OLD TITLE" + string(21, ' '));
  EXPECT_EQ(e.line[2], "2002");
  EXPECT_EQ(e.memo, 12);
}

TEST_F(CatalogFixture, RecordShorterThanItsLayoutIsSafe) {
  writeFormat();
  std::array<int, 22> len{};
  len[1] = 64;
  len[2] = 64;
  rig.writeFile("CATALOG.DAT", header(kOne, len, 60, 60) + string(60, 'x'));
  read();
  EXPECT_EQ(cat.recordLength, 60);
  Entry e = files.readEntry(1);
  EXPECT_EQ(e.line[1].size(), 64u);
  EXPECT_EQ(e.line[2], string(64, ' ')) << "beyond the record: spaces";
  EXPECT_EQ(e.memo, 0);
  files.setEntry(e);
  files.writeEntry(1);
  // Header and one entry, 60 bytes each: the fields that do not fit must not lengthen the record.
  EXPECT_EQ(rig.readFile("CATALOG.DAT").size(), 120u);
}

TEST_F(CatalogFixture, WriteEntryCountChangesOnlyTheCount) {
  writeFormat();
  writeEntries(kTen);
  string before = rig.readFile("CATALOG.DAT");
  read();
  files.writeEntryCount(12);
  string after = rig.readFile("CATALOG.DAT");
  EXPECT_EQ(after.substr(0, 4), kTwelve);
  EXPECT_EQ(after.substr(4), before.substr(4));
}

TEST_F(CatalogFixture, FormatRecordViews) {
  writeFormat();
  writeEntries(kZero);
  read();
  // Each setter changes one part of the 16-byte buffer, so the record is read first to keep the
  // other bytes.
  files.readFormatRecord(43);
  setFormatTitle(files.formatBuffer(), "Case Set");
  setFormatCode(files.formatBuffer(), 1);
  files.writeFormatRecord(43);
  files.readFormatRecord(26);
  // The same buffer seen as four singles, numbered from 0: flag, last, first and the spare one.
  setFormatSingle(files.formatBuffer(), 0, 1);
  setFormatSingle(files.formatBuffer(), 1, 12);
  setFormatSingle(files.formatBuffer(), 2, 3);
  files.writeFormatRecord(26);
  string f = rig.readFile("CATALOG.SET");
  EXPECT_EQ(f.substr(42 * 16, 16), titleRecord("Case Set", 1));
  EXPECT_EQ(f.substr(25 * 16, 12), kOne + kTwelve + kThree);
  read();
  EXPECT_EQ(cat.caseFlag, 1);
  EXPECT_TRUE(cat.chainOn);
  EXPECT_EQ(cat.chainFirst, 3);
}

TEST_F(CatalogFixture, MemoCounter) {
  writeFormat();
  writeEntries(kZero);
  read();
  EXPECT_EQ(files.readMemoCounter(), 1) << "absent record";
  // The counter advances only when the number given is the one it stands at. It stands at 1, so 2
  // leaves it there, and 1 moves it to 2.
  EXPECT_EQ(files.advanceMemoCounter(2), 1) << "a record other than the counter's";
  EXPECT_EQ(files.advanceMemoCounter(1), 2);
  // The counter lives in record 25, as a single followed by spaces.
  EXPECT_EQ(rig.readFile("CATALOG.SET").substr(24 * 16, 14), kTwo + string(10, ' '));
  files.writeMemoCounter(-5);
  EXPECT_EQ(files.readMemoCounter(), 1) << "below 1 reads 1";
}

TEST_F(CatalogFixture, ReadingThroughDosNames) {
  writeFormat();
  writeEntries(kNine);
  // Goes through the platform's file names instead of a host path, and the lower-case name has to
  // find CATALOG.SET.
  readCatalog(files, rig.files, "catalog.set", "CATALOG.DAT", cat);
  EXPECT_EQ(cat.entryCount, 9);
}

TEST_F(CatalogFixture, EntryNumberBelowZeroIsABadRecordFault) {
  writeFormat();
  writeEntries(kZero);
  read();
  // Caught by hand and not with EXPECT_THROW, because the fault's code is checked too. Entry -1
  // would be record 0, which lies before the header in record 1.
  try {
    files.readEntry(-1);
    FAIL() << "no fault";
  } catch (const platform::Fault& f) {
    EXPECT_EQ(f.code, platform::kBadRecordNumber);
  }
}

TEST(EntriesHeader, EncodesAtTheStoredOffsetsAndKeepsOtherBytes) {
  RecordBuffer r(60, 0xAA);
  EntriesHeader h;
  h.entryCount = 10;
  h.lineLength[1] = 30;
  h.lineLength[21] = 12;
  h.recordLength = recordLengthFor(h.lineLength);
  encodeHeader(h, r);
  // 30 + 12 + 17 = 59. With no lines the sum would be 17, and the least length of 54 applies, as
  // at the end of this test.
  EXPECT_EQ(h.recordLength, 59);
  EXPECT_EQ(string(r.begin(), r.begin() + 4), kTen);
  EXPECT_EQ(r[4], 30);
  EXPECT_EQ(r[44], 12);
  EXPECT_EQ(r[46], 59);
  EXPECT_EQ(r[48], 0xAA);
  EntriesHeader back = decodeHeader(r);
  EXPECT_EQ(back.lineLength, h.lineLength);
  EXPECT_EQ(back.recordLength, 59);
  std::array<int, 22> none{};
  EXPECT_EQ(recordLengthFor(none), 54);
}

TEST(MemoFile, TwentyLinesOf71RoundTrip) {
  platform::HeadlessPlatform rig;
  MemoFile memo;
  memo.open(rig.path("CATALOG.MEM"));
  MemoLines lines;
  lines[1] = "FIRST LINE";
  lines[20] = string(80, 'y');
  memo.write(2, lines);
  string bytes = rig.readFile("CATALOG.MEM");
  // A memo takes 20 * 71 = 1420 bytes, so memo 2 starts at byte 1420 and writing it makes the file
  // two memos long, though memo 1 was never written.
  ASSERT_EQ(bytes.size(), 2840u);
  EXPECT_EQ(bytes.substr(1420, 71), "FIRST LINE" + string(61, ' '));
  EXPECT_EQ(bytes.substr(1420 + 19 * 71, 71), string(71, 'y'));
  MemoLines back = memo.read(2);
  EXPECT_EQ(back[1], "FIRST LINE" + string(61, ' '));
  EXPECT_EQ(back[2], string(71, ' '));
  // A line that was written empty reads as spaces, while a memo past the end reads as NUL bytes,
  // so the two can be told apart.
  EXPECT_EQ(memo.read(7)[1], string(71, '\0')) << "beyond the end: zeros";
}

}  // namespace
}  // namespace vlm
