#include "catalog/files/entry_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/text/mbf_single.h"
#include "platform/headless/headless_platform.h"

namespace vlm {
namespace {

// Each entry's record holds its own number at its start and at its end; the file ends in
// the middle of the last record, so that a block ends short of a whole one.
class EntryScannerTest : public ::testing::Test {
 protected:
  static constexpr int kLength = 100;
  static constexpr int32_t kEntries = 12000;  // a little over two large blocks

  void SetUp() override {
    std::string bytes(kLength, 'H');
    for (int32_t n = 1; n <= kEntries; ++n) {
      std::string r = std::to_string(n);
      r.resize(kLength - 6, '.');
      r += std::to_string(n % 1000000 + 1000000).substr(1);
      bytes += r;
    }
    bytes.resize(bytes.size() - kLength / 2);
    rig.writeFile("E.DAT", bytes);
    ASSERT_TRUE(scanner.open(rig.path("E.DAT"), kLength).ok());
  }

  // What entry n reads as: the number at its start, or "cut" / "zeros" for the cut last
  // record and the records past the end of the file.
  std::string seen(int32_t n) {
    const uint8_t* r = scanner.entry(n);
    std::string record(reinterpret_cast<const char*>(r), kLength);
    if (record == std::string(kLength, '\0')) return "zeros";
    if (record.substr(kLength / 2) == std::string(kLength / 2, '\0')) return "cut";
    std::string number = record.substr(0, record.find('.'));
    if (std::to_string(n % 1000000 + 1000000).substr(1) != record.substr(kLength - 6)) {
      return "torn " + number;
    }
    return number;
  }
  static std::string expected(int32_t n) {
    if (n == kEntries) return "cut";
    if (n > kEntries) return "zeros";
    return std::to_string(n);
  }

  platform::HeadlessPlatform rig;
  EntryScanner scanner;
};

// Whatever the order, by large blocks, by small ones or both, every entry reads as stored.
TEST_F(EntryScannerTest, EveryOrderOfReadingGivesTheStoredEntries) {
  struct Case {
    const char* what;
    std::vector<int32_t> order;
  };
  std::vector<Case> cases(4);
  cases[0].what = "forwards to past the end";
  for (int32_t n = 1; n <= kEntries + 3; ++n) cases[0].order.push_back(n);
  cases[1].what = "backwards";
  for (int32_t n = kEntries; n >= 1; --n) cases[1].order.push_back(n);
  cases[2].what = "jumping about, as along a sort chain";
  for (int32_t k = 0; k < kEntries; ++k) {
    cases[2].order.push_back(1 + static_cast<int32_t>((int64_t{k} * 7919) % kEntries));
  }
  cases[3].what = "a jump, then on from it in both directions";
  for (int32_t from : {9000, 300, 5243, kEntries - 2}) {
    for (int32_t n = from; n < from + 60 && n <= kEntries + 1; ++n) cases[3].order.push_back(n);
    for (int32_t n = from - 1; n > from - 60 && n >= 1; --n) cases[3].order.push_back(n);
  }
  for (const Case& c : cases) {
    scanner.forget();
    std::string wrong;
    for (int32_t n : c.order) {
      if (seen(n) != expected(n)) wrong += std::to_string(n) + ":" + seen(n) + " ";
    }
    EXPECT_EQ(wrong, "") << c.what;
  }
}

// Records of 16 bytes: the entry's number as text, then at byte 8 the single that links it
// to the next entry of a chain. A walk that follows the links asks for each entry in turn.
class LinkedScannerTest : public ::testing::Test {
 protected:
  static constexpr int kLength = 16;
  static constexpr int kLink = 8;
  static constexpr int32_t kEntries = 5000;

  // Writes the file with link[n] as entry n's link (link[0] unused).
  void write(const std::vector<int32_t>& link) {
    std::string bytes(kLength, 'H');
    for (int32_t n = 1; n <= kEntries; ++n) {
      std::string r = std::to_string(n);
      r.resize(kLength, ' ');
      uint8_t single[4];
      doubleToMbf(link[static_cast<size_t>(n)], single);
      r.replace(kLink, 4, reinterpret_cast<const char*>(single), 4);
      bytes += r;
    }
    rig.writeFile("E.DAT", bytes);
  }
  std::string text(const uint8_t* record) {
    if (std::string(reinterpret_cast<const char*>(record), kLength) == std::string(kLength, '\0')) {
      return "zeros";
    }
    std::string t(reinterpret_cast<const char*>(record), kLink);
    return t.substr(0, t.find(' '));
  }
  // Follows the links from `first` as a chain walk does, for at most `steps` entries: the
  // entries it came to and the text of each as read, or where they differ.
  std::string walk(int32_t first, int steps) {
    std::string wrong;
    int32_t r = first;
    for (int k = 0; k < steps && r >= 1 && r <= kEntries + 2; ++k) {
      scanner.followLinks(kLink);
      const uint8_t* record = scanner.entry(r);
      std::string want = r <= kEntries ? std::to_string(r) : "zeros";
      if (text(record) != want) wrong += std::to_string(r) + ":" + text(record) + " ";
      int32_t next = wholeNumber(mbfToDouble(record + kLink));
      if (next == r) break;
      r = next;
    }
    return wrong;
  }

  platform::HeadlessPlatform rig;
  EntryScanner scanner;
};

// Along any chain, whole, broken off, leading out of the file or round in a circle, each
// entry reads as stored, the ones past the end of the file as zeros.
TEST_F(LinkedScannerTest, EveryEntryAlongTheLinksReadsAsStored) {
  struct Case {
    const char* what;
    int32_t cut;  // an entry whose link is changed to `to`, 0 for none
    int32_t to;
  };
  const Case cases[] = {
      {"the whole chain, its last entry linked to itself", 0, 0},
      {"a link of 0 in the middle", 2500, 0},
      {"a link past the end of the file", 1200, kEntries + 1},
      {"a circle back to an earlier entry", 4000, 17},
  };
  // A shuffled chain through every entry.
  std::vector<int32_t> order;
  for (int32_t k = 0; k < kEntries; ++k) {
    order.push_back(1 + static_cast<int32_t>((int64_t{k} * 3571) % kEntries));
  }
  for (const Case& c : cases) {
    std::vector<int32_t> link(kEntries + 1);
    for (size_t k = 0; k < order.size(); ++k) {
      link[static_cast<size_t>(order[k])] = order[std::min(k + 1, order.size() - 1)];
    }
    if (c.cut > 0) link[static_cast<size_t>(c.cut)] = c.to;
    write(link);
    ASSERT_TRUE(scanner.open(rig.path("E.DAT"), kLength).ok());
    EXPECT_EQ(walk(order[0], kEntries + 10), "") << c.what;
    // Entries asked for out of the links' order read as stored as well.
    std::string wrong;
    for (int32_t n : {7, 4999, 7, 8, 1}) {
      scanner.followLinks(kLink);
      if (text(scanner.entry(n)) != std::to_string(n)) wrong += std::to_string(n) + " ";
    }
    EXPECT_EQ(wrong, "") << c.what;
    scanner.close();
  }
}

// Entries written since, or a file cut short by another program, read as the file now has
// them once the scanner has forgotten what it held; ending the walk gives the view back.
TEST_F(LinkedScannerTest, AfterForgettingTheFileIsReadAsItIsNow) {
  std::vector<int32_t> link(kEntries + 1);
  for (int32_t n = 1; n <= kEntries; ++n) link[static_cast<size_t>(n)] = std::min(n + 1, kEntries);
  write(link);
  ASSERT_TRUE(scanner.open(rig.path("E.DAT"), kLength).ok());
  EXPECT_EQ(walk(1, 100), "");
  std::filesystem::resize_file(rig.path("E.DAT"), kLength * 51);  // entries 1 to 50 left
  scanner.forget();
  scanner.followLinks(kLink);
  EXPECT_EQ(text(scanner.entry(40)), "40");
  EXPECT_EQ(text(scanner.entry(60)), "zeros") << "past the new end";
  scanner.followLinks(-1);
  EXPECT_EQ(text(scanner.entry(41)), "41");
}

}  // namespace
}  // namespace vlm
