#include "index/record_sorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace vlm {
namespace {

using Record = std::vector<uint8_t>;

// Every pass of the sorter against a stable sort of the same records by the same bytes,
// in memory and spilled to scratch runs of a few records each, whole memoryfuls or parts
// of one; the sorter given back at once or a part at a time.
TEST(RecordSorterTest, PassesMatchAStableSortInMemoryAndInRuns) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  struct Case {
    const char* what;
    size_t recordSize;
    bool unique;  // records end in their own number
    size_t memoryBytes;
    std::vector<size_t> passes;
    size_t runParts = 1;
    bool releaseInParts = false;
  } cases[] = {
      {"in memory", 14, true, 1 << 20, {10, 0, 5}},
      {"in memory, each pass from the one before", 14, true, 1 << 20, {10, 5, 0, 0, 3}},
      {"equal records in memory, each pass from the one before", 3, false, 1 << 20, {2, 1, 0}},
      {"runs, first pass as gathered", 14, true, 600, {10, 5, 0, 10}},
      {"runs, first pass in another order", 14, true, 2000, {0, 10}},
      {"equal records keep the order of adding", 3, false, 300, {0}},
      {"equal records in memory", 3, false, 1 << 20, {1}},
      {"half memoryfuls", 14, true, 2000, {10, 0}, 2, true},
      {"thirds, equal records keep the order of adding", 3, false, 400, {0}, 3, true},
      {"parts, in memory", 14, true, 1 << 20, {0}, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937 rng(9);
    std::vector<Record> records;
    for (uint32_t i = 0; i < 3000; ++i) {
      Record r(c.recordSize);
      // Few distinct bytes, so long stretches of records share their beginnings.
      for (auto& b : r) b = static_cast<uint8_t>("ABC"[rng() % 3]);
      if (c.unique) {
        for (int k = 0; k < 4; ++k)
          r[c.recordSize - 4 + k] = static_cast<uint8_t>(i >> (24 - 8 * k));
      }
      records.push_back(r);
    }
    RecordSorter sorter(c.recordSize, c.memoryBytes, folder, c.passes.front());
    sorter.setRunParts(c.runParts);
    for (const Record& r : records) sorter.add(r.data());
    EXPECT_EQ(sorter.spilled(), c.memoryBytes < 3000 * c.recordSize);
    for (size_t from : c.passes) {
      SCOPED_TRACE(from);
      std::vector<Record> want = records;
      std::stable_sort(want.begin(), want.end(), [from](const Record& a, const Record& b) {
        return std::lexicographical_compare(a.begin() + static_cast<std::ptrdiff_t>(from), a.end(),
                                            b.begin() + static_cast<std::ptrdiff_t>(from), b.end());
      });
      std::vector<Record> got;
      sorter.startPass(from);
      while (const uint8_t* r = sorter.next()) got.emplace_back(r, r + c.recordSize);
      EXPECT_TRUE(got == want);
    }
    if (c.releaseInParts) {
      int calls = 1;
      while (!sorter.releaseSome(4096)) ++calls;
      // A spilled sorter cuts its scratch files a part at a time.
      EXPECT_EQ(calls > 1, c.memoryBytes < 3000 * c.recordSize);
    } else {
      sorter.release();
    }
    EXPECT_EQ(sorter.count(), 0u);
    EXPECT_FALSE(sorter.spilled());
  }
}

// The work a pass does before its first record keeps its pace, and a pace that says stop
// ends the pass without records, in memory and in runs alike; release() makes the sorter
// usable again.
TEST(RecordSorterTest, APaceThatSaysStopEndsThePass) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  struct Case {
    const char* what;
    size_t memoryBytes;
    size_t from;
  } cases[] = {
      {"in memory", 64 << 20, 0},
      {"runs in the pass's order", 1 << 20, 0},
      {"runs sorted again", 1 << 20, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool stop : {false, true}) {
      RecordSorter sorter(8, c.memoryBytes, folder, 0);
      int calls = 0;
      sorter.setPace([&](uint64_t) {
        ++calls;
        return !stop;
      });
      std::mt19937 rng(3);
      for (uint32_t i = 0; i < 200000 && !sorter.stopped(); ++i) {
        uint8_t r[8];
        for (int k = 0; k < 4; ++k) r[k] = static_cast<uint8_t>(rng());
        for (int k = 0; k < 4; ++k) r[4 + k] = static_cast<uint8_t>(i >> (24 - 8 * k));
        sorter.add(r);
      }
      if (!sorter.stopped()) sorter.startPass(c.from);
      EXPECT_GT(calls, 0);
      EXPECT_EQ(sorter.stopped(), stop);
      size_t got = 0;
      while (sorter.next() != nullptr) ++got;
      EXPECT_EQ(got, stop ? 0u : 200000u);
      sorter.release();
      EXPECT_FALSE(sorter.stopped());
    }
  }
}

}  // namespace
}  // namespace vlm
