/*
 * Writes 200000 pseudo-random bytes to a file in a temporary folder and compares reads through one
 * FilePictureSource with them.
 */
#include "viewer/picture_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vlm::viewer {
namespace {

// Reads of every size and place, across the blocks the file is read in, give the file's
// bytes; reads past the end give what is left, then nothing.
TEST(FilePictureSourceTest, PiecesAnywhereGiveTheFilesBytes) {
  // mkdtemp writes the folder's real name over the X's, so it needs a string it can change.
  std::string folder = (std::filesystem::temp_directory_path() / "vlm-pic-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string path = folder + "/BIG.PCX";
  std::vector<uint8_t> bytes(200000);
  std::mt19937 rng(4);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before the source opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  FilePictureSource source;
  ASSERT_TRUE(source.open(path));
  EXPECT_EQ(source.size(), 200000);
  // The source keeps its block from case to case, so the order matters. The read of 20 at 65530
  // takes 6 bytes from the first block and 14 from the next; the one of 70000 exceeds a block and
  // goes straight to the file.
  struct Case {
    int64_t offset;
    size_t n;
  } cases[] = {{0, 128},     {128, 512},   {65530, 20}, {65536, 1}, {1000, 70000},  {199990, 100},
               {200000, 10}, {300000, 10}, {-5, 10},    {5, 0},     {131000, 2000}, {0, 200000}};
  for (const Case& c : cases) {
    std::vector<uint8_t> got(c.n + 1, 0xEE);
    size_t n = source.readAt(c.offset, got.data(), c.n);
    size_t want = c.offset < 0 || c.offset >= 200000
                      ? 0
                      : std::min(c.n, static_cast<size_t>(200000 - c.offset));
    ASSERT_EQ(n, want) << c.offset << " " << c.n;
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(got[i], bytes[static_cast<size_t>(c.offset) + i]);
    EXPECT_EQ(got[n], 0xEE) << "nothing written past what was read";
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vlm::viewer
