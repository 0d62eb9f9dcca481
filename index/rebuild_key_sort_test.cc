/*
 * Checks the sorter against std::stable_sort over the same records, and checks that a pace
 * callback can stop it. One helper drives a whole sort in the order the sorter needs: fill a room
 * per record, finish, draw chunks until none come, release. The memory sizes are chosen so that
 * some sorts stay in memory while others spill runs to the scratch file and merge them.
 */
#include "index/rebuild_key_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace vlm {
namespace {

// Records of a key and a 4-byte tag, sorted with a memory of `inMemory` records; the order
// must be that of a stable sort by the key, bytes compared as unsigned.
struct Shape {
  const char* what;
  size_t keyLength;
  size_t count;
  size_t inMemory;
  int alphabet;  // distinct byte values, from 0x20 up; 0: any byte
};

std::vector<std::string> sortedBySorter(const Shape& s, const std::vector<std::string>& records) {
  RebuildKeySorter sorter(s.keyLength + 4, s.keyLength, s.inMemory,
                          std::filesystem::temp_directory_path().string());
  // The slot must be filled before room() is called again, since that call may sort and spill what
  // is held.
  for (const std::string& r : records) std::memcpy(sorter.room(), r.data(), r.size());
  EXPECT_EQ(sorter.count(), records.size());
  sorter.finish();
  std::vector<std::string> out;
  // Chunk sizes go 1, 8, 57, 400, 801 and so on; the + 1 keeps them above 0, for which next()
  // would return 0 and end the loop early.
  const uint8_t* p = nullptr;
  // Chunks of changing sizes, so that a chunk ends anywhere in a run's buffer.
  for (size_t most = 1; size_t n = sorter.next(&p, most); most = most * 7 % 1000 + 1) {
    for (size_t i = 0; i < n; ++i) {
      // Copied out at once, because the bytes stay valid only until the next call.
      out.emplace_back(reinterpret_cast<const char*>(p + i * (s.keyLength + 4)), s.keyLength + 4);
    }
  }
  sorter.release();
  return out;
}

TEST(RebuildKeySort, GivesTheOrderOfAStableSortByKey) {
  // A full memory spills when one more record arrives: 5000 records at 700 make seven runs and
  // leave 100 in memory.
  const Shape shapes[] = {
      {"nothing", 10, 0, 100, 4},
      {"one", 10, 1, 100, 4},
      {"in memory, few values", 25, 5000, 10000, 3},
      {"in memory, every byte value", 12, 5000, 10000, 0},
      {"short keys", 2, 3000, 10000, 5},
      {"long keys", 100, 2000, 10000, 2},
      {"all equal", 20, 3000, 10000, 1},
      {"runs, the last in memory", 25, 5000, 700, 3},
      {"runs, none left in memory", 8, 4000, 1000, 0},
      {"a run of one record each", 6, 50, 1, 3},
      {"many runs, equal keys across them", 3, 6000, 64, 2},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    std::mt19937 rng(static_cast<unsigned>(s.count * 31 + s.keyLength));
    std::vector<std::string> records;
    for (size_t i = 0; i < s.count; ++i) {
      std::string r(s.keyLength + 4, ' ');
      // A common beginning of changing length, then random bytes.
      size_t common = rng() % (s.keyLength + 1);
      for (size_t b = common; b < s.keyLength; ++b) {
        r[b] = s.alphabet == 0
                   ? static_cast<char>(rng() % 256)
                   : static_cast<char>(0x20 + rng() % static_cast<unsigned>(s.alphabet));
      }
      // The tag is the record's index, so equal keys stay distinguishable and a lost input order
      // shows up as a mismatch.
      auto n = static_cast<uint32_t>(i);
      r[s.keyLength] = static_cast<char>(n >> 24);
      r[s.keyLength + 1] = static_cast<char>(n >> 16);
      r[s.keyLength + 2] = static_cast<char>(n >> 8);
      r[s.keyLength + 3] = static_cast<char>(n);
      records.push_back(r);
    }
    std::vector<std::string> model = records;
    std::stable_sort(model.begin(), model.end(), [&s](const std::string& a, const std::string& b) {
      return std::memcmp(a.data(), b.data(), s.keyLength) < 0;
    });
    EXPECT_TRUE(sortedBySorter(s, records) == model);
  }
}

TEST(RebuildKeySort, APaceThatSaysStopEndsTheRecords) {
  // 100000 holds all 50000 records; 30000 spills one run and leaves 20000 for finish() to sort.
  for (size_t inMemory : {size_t{100000}, size_t{30000}}) {
    SCOPED_TRACE(inMemory);
    RebuildKeySorter sorter(12, 8, inMemory, std::filesystem::temp_directory_path().string());
    std::mt19937 rng(7);
    for (int i = 0; i < 50000; ++i) {
      uint8_t* p = sorter.room();
      for (int b = 0; b < 12; ++b) p[b] = static_cast<uint8_t>(rng());
    }
    int calls = 0;
    // Set after the adding, so the stop falls inside finish(): the first call continues, the
    // second stops.
    sorter.setPace([&calls] { return ++calls < 2; });
    sorter.finish();
    EXPECT_TRUE(sorter.stopped());
    const uint8_t* p = nullptr;
    EXPECT_EQ(sorter.next(&p, 100), 0u);
    sorter.release();
    // release() clears the stop along with the records.
    EXPECT_FALSE(sorter.stopped());
  }
}

}  // namespace
}  // namespace vlm
