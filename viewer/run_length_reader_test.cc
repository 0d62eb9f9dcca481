/*
 * Checks the expansion of runs against streams written out by hand, served from memory. The same
 * stream is read in portions of several sizes, because the output must not depend on how the
 * caller slices its reads or on where a block ends.
 */
#include "viewer/run_length_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vlm::viewer {
namespace {

// Reads the whole stream in portions of the given size.
std::vector<uint8_t> readAll(const std::vector<uint8_t>& file, int64_t start, size_t portion) {
  MemoryPictureSource src(file.data(), file.size());
  RunLengthReader reader(src, start);
  std::vector<uint8_t> out;
  std::vector<uint8_t> buf(portion);
  for (;;) {
    const size_t got = reader.read(buf.data(), portion);
    out.insert(out.end(), buf.begin(), buf.begin() + static_cast<long>(got));
    // A short portion marks the end. Three bytes read one at a time need a fourth call, which
    // returns 0.
    if (got < portion) break;
  }
  return out;
}

TEST(RunLengthReader, RunsAndPlainBytes) {
  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
    std::vector<uint8_t> expect;
  };
  const std::vector<Case> cases = {
      {"plain", {1, 2, 3}, {1, 2, 3}},
      {"192 is a plain byte", {192, 5}, {192, 5}},
      {"193 is a run of one", {193, 200}, {200}},
      {"longest run", {255, 7}, std::vector<uint8_t>(63, 7)},
      {"run of a run byte", {194, 255, 1}, {255, 255, 1}},
      {"run byte at the very end gives nothing", {9, 200}, {9}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    // The run of 63 is cut into many pieces by the small portions and fits whole into 64.
    for (size_t portion : {1u, 2u, 5u, 64u}) {
      EXPECT_EQ(readAll(c.stream, 0, portion), c.expect) << c.name << " portion " << portion;
    }
  }
}

TEST(RunLengthReader, RunAtTheLastByteOfABlockTakesItsDataFromTheNext) {
  std::vector<uint8_t> file(128, 0xEE);  // a header that must not be read as data
  std::vector<uint8_t> data(511, 1);
  data.push_back(196);  // the last byte of the first block: a run of 4 ...
  data.push_back(42);   // ... of the first byte of the second block
  data.push_back(3);
  file.insert(file.end(), data.begin(), data.end());
  // 511 ones, the run of four 42s and the final 3 make 516 bytes.
  std::vector<uint8_t> expect(516, 42);
  std::fill(expect.begin(), expect.begin() + 511, 1);
  expect.back() = 3;
  // 511 stops just before the run byte, 512 stops after the first 42, and 1000 takes everything in
  // one call.
  for (size_t portion : {80u, 511u, 512u, 1000u}) {
    EXPECT_EQ(readAll(file, 128, portion), expect) << portion;
  }
}

TEST(RunLengthReader, RunCarriesOverIntoTheNextPortion) {
  const std::vector<uint8_t> file = {200, 9, 1};  // 8 nines, then 1
  MemoryPictureSource src(file.data(), file.size());
  RunLengthReader reader(src, 0);
  uint8_t row[3];
  ASSERT_EQ(reader.read(row, 3), 3u);
  ASSERT_EQ(reader.read(row, 3), 3u);
  ASSERT_EQ(reader.read(row, 3), 3u);
  EXPECT_EQ(row[0], 9);
  EXPECT_EQ(row[1], 9);
  EXPECT_EQ(row[2], 1);
  // The third read was filled exactly, so the reader learns of the end only when this call asks
  // for more.
  EXPECT_EQ(reader.read(row, 3), 0u);
  EXPECT_TRUE(reader.ended());
}

}  // namespace
}  // namespace vlm::viewer
