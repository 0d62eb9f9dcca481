#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/binary_file.h"
#include "platform/fault.h"

namespace vlm::platform {
namespace {

namespace fs = std::filesystem;

std::string tempPath(const char* name) {
  // mkdtemp replaces the X characters in place, so the template must be a writable array and not a
  // string literal.
  char tmpl[] = "/tmp/vlm-rec-XXXXXX";
  return std::string(mkdtemp(tmpl)) + "/" + name;
}

TEST(RecordFile, ReadBeyondEndGivesZerosAndShortRecordIsZeroPadded) {
  std::string p = tempPath("T.DAT");
  // The temporary stream is destroyed at the end of this statement, so the bytes are in the file
  // before open() sees it.
  std::ofstream(p, std::ios::binary) << "ABCDEFG";  // one full record of 4, one of 3
  RecordFile f;
  f.open(p, 4);
  f.read(2);
  EXPECT_EQ(f.buffer(), (std::vector<uint8_t>{'E', 'F', 'G', 0}));
  f.read(9);
  EXPECT_EQ(f.buffer(), (std::vector<uint8_t>{0, 0, 0, 0}));
  // 7 bytes at 4 a record round up to 2, and reading record 9 has not made the file longer.
  EXPECT_EQ(f.recordCount(), 2);
}

TEST(RecordFile, WriteBeyondEndExtendsTheFile) {
  std::string p = tempPath("T.DAT");
  RecordFile f;
  f.open(p, 2);
  f.buffer() = {'x', 'y'};
  f.write(3);
  // Record 3 starts at offset (3 - 1) * 2 = 4 and ends at 6.
  EXPECT_EQ(f.byteSize(), 6);
  // Record 1 was never written. Reading it also wipes 'x', 'y' from the buffer, so the read of
  // record 3 below has to fetch them from the file.
  f.read(1);
  EXPECT_EQ(f.buffer(), (std::vector<uint8_t>{0, 0}));
  f.read(3);
  EXPECT_EQ(f.buffer(), (std::vector<uint8_t>{'x', 'y'}));
}

TEST(RecordFile, FailuresRaiseTheDosCode) {
  RecordFile f;
  try {
    f.open("/nonexistent-dir/X.DAT", 10);
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code, kFileNotFound);
  }
  // /proc/version is a file used here as a folder, which gives the path code and not the file
  // code; tryOpen hands it back without raising.
  EXPECT_EQ(f.tryOpen("/proc/version/X", 10).dosCode, kPathNotFound);
}

TEST(TextLines, CrLfRoundTripAndLoneLf) {
  std::string p = tempPath("T.TXT");
  ASSERT_TRUE(writeTextLines(p, {"one", "", "three"}).ok());
  std::ifstream in(p, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(raw, "one\r\n\r\nthree\r\n");
  // The hex escape ends before the 'i', which is no hex digit, so the text holds one Ctrl-Z. The
  // "c" before it has no line end and still counts as a line.
  std::ofstream(p, std::ios::binary) << "a\nb\r\nc\x1aignored";
  std::vector<std::string> lines;
  ASSERT_TRUE(readTextLines(p, &lines).ok());
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(readTextLines("/nonexistent/none.txt", &lines).dosCode, kFileNotFound);
}

}  // namespace
}  // namespace vlm::platform

namespace vlm::platform {
namespace {

TEST(RecordFile, ReadAheadSeesItsOwnWritesAndTheEndOfTheFile) {
  std::string p = tempPath("R.DAT");
  RecordFile f;
  f.open(p, 3);
  for (int r = 1; r <= 10; ++r) {
    f.buffer() = {static_cast<uint8_t>('a' + r), 'x', 'y'};
    f.write(r);
  }
  // The file is 30 bytes long, so one block holds all ten records, and the writes made during the
  // loop fall inside it.
  f.setReadAhead(64 * 1024);
  std::string seen;
  for (int r = 1; r <= 11; ++r) {
    f.read(r);
    // A zero byte is shown as '0' so that the record past the end is visible in the string.
    seen.push_back(static_cast<char>(f.buffer()[0] ? f.buffer()[0] : '0'));
    if (r == 4) {
      // Records already in the block change under it.
      f.buffer() = {'Z', 'x', 'y'};
      f.write(5);
      const uint8_t q = 'Q';
      f.writeBytes(6, 0, &q, 1);
    }
  }
  EXPECT_EQ(seen, "bcdeZQhijk0") << "record 11 lies beyond the end and reads as zeros";
  // Going back to an earlier record must still work after the read past the end.
  f.read(2);
  EXPECT_EQ(f.buffer()[0], 'c');
}

// Records handed over ahead read as they do without, in any order and any number of times,
// those past the end of the file included; a write lets them go, so it is always seen.
TEST(RecordFile, PreloadedRecordsReadAsWrittenAndAWriteIsSeen) {
  std::string p = tempPath("P.DAT");
  RecordFile f;
  f.open(p, 5);
  for (int r = 1; r <= 300; ++r) {
    f.buffer() = {static_cast<uint8_t>(r), static_cast<uint8_t>(r >> 8), 'x', 'y', 'z'};
    f.write(r);
  }
  {
    std::ofstream(p, std::ios::binary | std::ios::app) << "AB";  // record 301 cut short
  }
  auto text = [&](int64_t r) {
    f.read(r);
    return std::string(f.buffer().begin(), f.buffer().end());
  };
  std::vector<std::string> want(305);
  for (int r = 1; r <= 304; ++r) want[static_cast<size_t>(r)] = text(r);
  EXPECT_EQ(want[301], std::string("AB\0\0\0", 5));
  EXPECT_EQ(want[303], std::string(5, '\0'));
  std::vector<int64_t> order = {250, 3, 301, 3, 303, 299, 1, 0, -4, 120};
  f.preload(order);
  EXPECT_TRUE(f.preloaded(250));
  EXPECT_FALSE(f.preloaded(2));
  for (int64_t r : {250, 3, 301, 3, 303, 299, 1, 120, 2, 7, 250}) {
    EXPECT_EQ(text(r), want[static_cast<size_t>(r)]) << "record " << r;
  }
  f.buffer() = {'N', 'E', 'W', '!', '!'};
  f.write(120);
  EXPECT_FALSE(f.preloaded(250)) << "a write lets the records go";
  EXPECT_EQ(text(120), "NEW!!");
  f.preload({120, 5});
  EXPECT_EQ(text(120), "NEW!!");
  f.dropPreload();
  EXPECT_FALSE(f.preloaded(120));
  EXPECT_EQ(text(5), want[5]);
}

// Another program cuts the file short under a view of it: a read of the pages past the new
// end is ended without harm to the program, a read of the pages left goes through, and
// records preloaded from then on are read as the file now has them.
TEST(FileView, AFileCutShortUnderItEndsTheReadNotTheProgram) {
  std::string p = tempPath("CUT.DAT");
  std::ofstream(p, std::ios::binary) << std::string(3 * 4096, 'a');
  RecordFile records;
  records.open(p, 4096);
  records.preload({1, 3});
  BinaryFile file;
  ASSERT_TRUE(file.open(p, BinaryFile::Mode::kReadOnly).ok());
  FileView view;
  ASSERT_TRUE(view.map(file, 3 * 4096).ok());
  fs::resize_file(p, 4096);  // as another program would, through a file of its own

  char got[4] = {};
  auto readPast = [&] { std::memcpy(got, view.data() + 2 * 4096 + 8, sizeof got); };
  EXPECT_FALSE(view.readGuarded(readPast));
  auto readKept = [&] { std::memcpy(got, view.data() + 100, sizeof got); };
  EXPECT_TRUE(view.readGuarded(readKept));
  EXPECT_EQ(std::string(got, sizeof got), "aaaa");

  records.preload({3, 1, 2});
  records.read(3);
  EXPECT_EQ(records.buffer(), std::vector<uint8_t>(4096, 0));
  records.read(1);
  EXPECT_EQ(records.buffer(), std::vector<uint8_t>(4096, 'a'));
  fs::remove_all(fs::path(p).parent_path());
}

// A long write that sends its blocks on to the disk as it goes reads back as written, and
// a file that is no regular file has nothing to send.
TEST(BinaryFile, WritingBackAlongAWriteKeepsItsBytes) {
  std::string p = tempPath("LONG.DAT");
  BinaryFile f;
  ASSERT_TRUE(f.open(p, BinaryFile::Mode::kCreateTrunc).ok());
  const int64_t block = 1 << 20;
  std::vector<uint8_t> bytes(static_cast<size_t>(block));
  const int64_t blocks = BinaryFile::kWriteBackLag / block + 3;
  for (int64_t b = 0; b < blocks; ++b) {
    std::fill(bytes.begin(), bytes.end(), static_cast<uint8_t>(b));
    ASSERT_TRUE(f.writeAt(b * block, bytes.data(), bytes.size()).ok());
    ASSERT_TRUE(f.writeBackAlong(b * block, block).ok()) << b;
  }
  for (int64_t b : {int64_t{0}, blocks / 2, blocks - 1}) {
    uint8_t got = 0;
    size_t n = 0;
    ASSERT_TRUE(f.readAt(b * block + 77, &got, 1, &n).ok());
    EXPECT_EQ(got, static_cast<uint8_t>(b));
  }
  BinaryFile device;
  ASSERT_TRUE(device.open("/dev/null", BinaryFile::Mode::kReadWrite).ok());
  ASSERT_TRUE(device.writeAt(0, bytes.data(), 16).ok());
  EXPECT_TRUE(device.writeBackAlong(0, 16).ok());
  fs::remove_all(fs::path(p).parent_path());
}

TEST(RecordFile, ReadAheadSmallerThanTheFileGivesEveryRecordAsWritten) {
  // 40 records of 1000 bytes over three places of 4 KB: blocks are dropped and read
  // again as the reads jump about, records straddle blocks, and writes meet kept and
  // dropped blocks alike.
  std::string p = tempPath("BIG.DAT");
  RecordFile f;
  f.open(p, 1000);
  auto fill = [&](int r, uint8_t tag) {
    f.buffer().assign(1000, tag);
    // The first byte holds the record number (40 at most, so it fits), which tells a wrong record
    // from a stale one; the tag in the other bytes tells which write was last.
    f.buffer()[0] = static_cast<uint8_t>(r);
    f.write(r);
  };
  std::vector<uint8_t> expected(41, 0);
  for (int r = 1; r <= 40; ++r) {
    fill(r, 'a');
    expected[static_cast<size_t>(r)] = 'a';
  }
  f.setReadAhead(12 * 1024);
  std::string wrong;
  for (int pass = 0; pass < 3; ++pass) {
    for (int k = 0; k < 40; ++k) {
      // 17 and 40 share no factor, so each pass visits all 40 records once, in jumps: pass 0
      // starts 1, 18, 35, 12. The pass offset moves the starting point.
      int r = 1 + (k * 17 + pass * 5) % 40;
      if (k % 7 == 3) {
        fill(r, static_cast<uint8_t>('b' + pass));
        expected[static_cast<size_t>(r)] = static_cast<uint8_t>('b' + pass);
      }
      f.read(r);
      const std::vector<uint8_t>& b = f.buffer();
      // Bytes near both ends are compared because a record may straddle two blocks: record 5
      // covers bytes 4000 to 4999 and crosses 4096, so one half could be stale alone.
      bool right = b[0] == r && b[1] == expected[static_cast<size_t>(r)] &&
                   b[999] == expected[static_cast<size_t>(r)];
      if (!right) wrong += std::to_string(r) + " ";
    }
  }
  EXPECT_EQ(wrong, "");
  // With the read-ahead off the records come from the file itself, which shows that the writes
  // reached it and not just the kept blocks.
  f.setReadAhead(0);
  for (int r = 1; r <= 40; ++r) {
    f.read(r);
    EXPECT_EQ(f.buffer()[500], expected[static_cast<size_t>(r)]) << "record " << r;
  }
}

}  // namespace
}  // namespace vlm::platform

namespace vlm::platform {
namespace {

TEST(RecordFile, FieldBatchWritesOnlyTheFieldsInAnyOrder) {
  std::string p = tempPath("B.DAT");
  RecordFile f;
  f.open(p, 4);
  for (int r = 1; r <= 6; ++r) {
    f.buffer() = {'a', 'b', 'c', 'd'};
    f.write(r);
  }
  std::vector<RecordFile::FieldWrite> w;
  // The records are out of order on purpose, and 9 lies beyond the six that exist.
  for (int r : {5, 2, 3, 9}) {
    RecordFile::FieldWrite fw{r, {}};
    fw.bytes[0] = static_cast<uint8_t>('0' + r);
    fw.bytes[1] = 'X';
    w.push_back(fw);
  }
  // Offset 1 and width 2 replace 'b' and 'c' only. Record 9 begins at byte 32, so its field lands
  // at 33 and 34, and records 7 and 8 read as zeros.
  f.writeFieldBatch(1, 2, w);
  EXPECT_TRUE(w.empty());
  std::string all;
  for (int r = 1; r <= 9; ++r) {
    f.read(r);
    for (uint8_t c : f.buffer()) all.push_back(c ? static_cast<char>(c) : '.');
  }
  EXPECT_EQ(all, "abcda2Xda3Xdabcda5Xdabcd.........9X.")
      << "a record beyond the end is made, the others keep their other bytes";
}

TEST(ReplaceFile, UnsyncedReplacementGivesTheWholeNewFileAndLeavesNothingBeside) {
  std::string p = tempPath("SCREEN.PPM");
  // The third content is shorter than the second, so a tail left from the longer file would show.
  for (std::string bytes : {std::string("first picture"), std::string("second, longer picture"),
                            std::string("third")}) {
    ASSERT_TRUE(replaceFileUnsynced(p, bytes.data(), bytes.size()).ok());
    std::ifstream in(p, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, bytes);
    EXPECT_FALSE(fs::exists(p + ".NEW"));
  }
  EXPECT_FALSE(replaceFileUnsynced("/nonexistent-folder/X.PPM", "x", 1).ok());
}

}  // namespace
}  // namespace vlm::platform
