#include "catalog/files/entry_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace vlm
