#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/fault.h"

namespace vlm::platform {
namespace {

namespace fs = std::filesystem;

std::string tempPath(const char* name) {
  char tmpl[] = "/tmp/vlm-rec-XXXXXX";
  return std::string(mkdtemp(tmpl)) + "/" + name;
}

TEST(RecordFile, ReadBeyondEndGivesZerosAndShortRecordIsZeroPadded) {
  std::string p = tempPath("T.DAT");
  std::ofstream(p, std::ios::binary) << "ABCDEFG";  // one full record of 4, one of 3
  RecordFile f;
  f.open(p, 4);
  f.read(2);
  EXPECT_EQ(f.buffer(), (std::vector<uint8_t>{'E', 'F', 'G', 0}));
  f.read(9);
  EXPECT_EQ(f.buffer(), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(f.recordCount(), 2);
}

TEST(RecordFile, WriteBeyondEndExtendsTheFile) {
  std::string p = tempPath("T.DAT");
  RecordFile f;
  f.open(p, 2);
  f.buffer() = {'x', 'y'};
  f.write(3);
  EXPECT_EQ(f.byteSize(), 6);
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
  EXPECT_EQ(f.tryOpen("/proc/version/X", 10), kPathNotFound);
}

TEST(TextLines, CrLfRoundTripAndLoneLf) {
  std::string p = tempPath("T.TXT");
  ASSERT_EQ(writeTextLines(p, {"one", "", "three"}), 0);
  std::ifstream in(p, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(raw, "one\r\n\r\nthree\r\n");
  std::ofstream(p, std::ios::binary) << "a\nb\r\nc\x1aignored";
  std::vector<std::string> lines;
  ASSERT_EQ(readTextLines(p, &lines), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(readTextLines("/nonexistent/none.txt", &lines), kFileNotFound);
}

}  // namespace
}  // namespace vlm::platform
