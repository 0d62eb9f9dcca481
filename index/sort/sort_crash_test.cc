// A sort killed at any moment leaves the catalog as it was or fully sorted, or, for the
// moment of the switch from one to the other, with the chain off.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "catalog/files/open_catalog.h"
#include "index/sort/sort_module.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"
#include "tests/support/catalog_builder.h"

namespace vlm {
namespace {

class SortKillTest : public ::testing::Test {
 protected:
  platform::HeadlessPlatform rig;

  void SetUp() override {
    CatalogShape shape = catalogShape({{"TITLE", 3, 30}, {"DIRECTOR", 3, 20}});
    shape.entryCount = 60000;
    shape.text = [](int32_t e, int line) {
      uint32_t h = static_cast<uint32_t>(e) * 2654435761u + static_cast<uint32_t>(line);
      return (line == 1 ? std::string("The Night ") : std::string("Director ")) +
             std::to_string(h % (line == 1 ? 50000u : 900u));
    };
    writeCatalog(rig.files, "CATALOG", shape);
  }

  // Sorts in a child process; killed after `after` unless it is negative. Returns whether
  // the child ran to its end.
  bool sortInChild(const std::vector<int>& levels, std::chrono::microseconds after) {
    pid_t pid = fork();
    if (pid == 0) {
      App app(rig.platform);
      readCatalog(app.catalogFiles, rig.files, "CATALOG.SET", "CATALOG.DAT", app.catalog);
      SortOutcome r = sortCatalog(app, levels, false);
      _exit(r == SortOutcome::kDone ? 0 : 1);
    }
    if (after.count() >= 0) {
      std::this_thread::sleep_for(after);
      kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  struct State {
    std::string entries;
    std::string chainRecord;  // format record 26
    std::string levelRecords;
  };
  State state() {
    std::string set = rig.readFile("CATALOG.SET");
    auto record = [&set](int n) { return set.substr(static_cast<size_t>(n - 1) * 16, 16); };
    State s{rig.readFile("CATALOG.DAT"), record(26), {}};
    for (int n = 29; n <= 38; ++n) s.levelRecords += record(n);
    return s;
  }
  void restore(const State& s, const std::string& set) {
    rig.writeFile("CATALOG.DAT", s.entries);
    rig.writeFile("CATALOG.SET", set);
  }
};

TEST_F(SortKillTest, AKilledSortLeavesTheOldChainOrTheNewOne) {
  // Before: sorted by director, so there is an old chain that must survive.
  ASSERT_TRUE(sortInChild({2}, std::chrono::microseconds(-1)));
  const State before = state();
  const std::string beforeSet = rig.readFile("CATALOG.SET");
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(sortInChild({1, 2}, std::chrono::microseconds(-1)));
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  const State sorted = state();
  ASSERT_NE(sorted.entries, before.entries);

  // Kills spread over the whole sort and a little past it, each at a random point of its
  // own stretch.
  std::mt19937 rng(12);
  int asBefore = 0, asSorted = 0, switching = 0;
  const int rounds = 20;
  for (int round = 0; round < rounds; ++round) {
    restore(before, beforeSet);
    const int64_t stretch = took.count() * 12 / 10 / rounds + 1;
    auto at = std::chrono::microseconds(stretch * round + static_cast<int64_t>(rng()) % stretch);
    sortInChild({1, 2}, at);
    State now = state();
    bool old = now.entries == before.entries && now.chainRecord == before.chainRecord &&
               now.levelRecords == before.levelRecords;
    bool done = now.entries == sorted.entries && now.chainRecord == sorted.chainRecord &&
                now.levelRecords == sorted.levelRecords;
    // For the moments of the switch itself (the rename of the new entries file) the chain
    // is off: the catalog reads unsorted, never with a broken chain.
    bool off = now.chainRecord.substr(0, 4) == std::string(4, '\0') &&
               (now.entries == before.entries || now.entries == sorted.entries);
    EXPECT_TRUE(old || done || off)
        << "killed after " << at.count() << " us of " << took.count() << ": entries "
        << (now.entries == before.entries) << (now.entries == sorted.entries) << " chain record "
        << (now.chainRecord == before.chainRecord) << (now.chainRecord == sorted.chainRecord)
        << " level records " << (now.levelRecords == before.levelRecords)
        << (now.levelRecords == sorted.levelRecords);
    asBefore += old;
    asSorted += done;
    switching += off;
  }
  std::printf("as before %d, sorted %d, chain off while switching %d\n", asBefore, asSorted,
              switching);
}

}  // namespace
}  // namespace vlm
