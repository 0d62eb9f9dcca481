// Each operation of the table, killed at every rename, fsync, unlink and ftruncate it makes
// and at a sample of its writes; after each kill the folder is started as the program
// starts and every catalog the operation touches must read back whole (kill_rig.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/headless/headless_platform.h"
#include "tests/kill/kill_rig.h"
#include "utilities/work_files.h"

namespace vlm::kill {
namespace {

// Lays out a case's folder, reads its catalogs before and after an undisturbed run, then repeats
// the operation from the same starting files, once per kill point or per amount of free disk room,
// and judges each outcome against those two views. The operation runs in a child process, and for
// the kill runs that child is this same binary, which main sends to runCase. Both the operation
// and the reading of views can change the folder, so the prepared bytes are put back before each
// run.
std::string self() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink adds no terminating zero, so the string takes its length from n; a failed call gives
  // an empty path.
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

class KillTest : public ::testing::TestWithParam<KillCase> {
 protected:
  platform::HeadlessPlatform rig;
  // Built from rig.platform, so it must stay declared after rig.
  App app{rig.platform};

  std::map<std::string, CatalogView> views(const KillCase& c) {
    // This can change files on disk, so a caller that needs the folder as a run left it must read
    // it before calling views.
    startLikeTheProgram(rig.files);
    std::map<std::string, CatalogView> v;
    for (const std::string& name : c.catalogs) v[name] = readCatalogView(app, name);
    return v;
  }
};

TEST_P(KillTest, EveryKillLeavesTheCatalogsBeforeOrAfter) {
  const KillCase& c = GetParam();
  std::string why;
  if (!straceCanInject(&why)) GTEST_SKIP() << why;
  if (!c.pending.empty()) GTEST_SKIP() << c.pending;
  int32_t entries = c.entries;
  if (const char* n = std::getenv("VLM_KILL_ENTRIES")) entries = std::atoi(n);
  c.prepare(rig.files, entries);
  // Taken before the first views call, whose start-up work could already alter the files.
  const FolderFiles prepared = readFolder(rig.folder());
  const auto before = views(c);

  restoreFolder(rig.folder(), prepared);
  std::map<std::string, int> counts = countCalls(self(), c.name, rig.folder());
  const auto after = views(c);
  for (const auto& [name, view] : after) {
    // Judged against itself, a view cannot differ in its entries, so what can show here is a
    // broken chain, index or memo number.
    for (const std::string& f : judgeView(view, view, view)) {
      ADD_FAILURE() << name << " after an undisturbed run: " << f;
    }
    for (const IndexView& index : view.indexes) {
      // Stricter than judgeView, which accepts an index marked stale.
      EXPECT_FALSE(index.stale || index.missing)
          << name << " line " << index.line << ": an undisturbed run leaves every index whole";
    }
  }
  for (const std::string& f : checkOtherFiles(c.name, rig.files, true)) {
    ADD_FAILURE() << "after an undisturbed run: " << f;
  }
  // The failures above do not stop the test by themselves; this does, because a faulty "after"
  // view would be a worthless reference for the kill rounds.
  ASSERT_FALSE(HasFailure());

  int killed = 0, sound = 0;
  std::string table;
  std::map<std::string, std::pair<int, int>> byKind;  // kills, faults
  for (const KillPoint& point : killPoints(counts)) {
    // Call number N falls at the same moment of the operation only if the round starts from the
    // files the calls were counted on.
    restoreFolder(rig.folder(), prepared);
    bool wasKilled = runKilled(self(), c.name, rig.folder(), point);
    killed += wasKilled;
    const auto now = views(c);
    bool ok = true;
    for (const auto& [name, view] : now) {
      // Each catalog is compared alone, so one may read as before and another as after. The
      // lookups by name succeed because all three maps are filled from c.catalogs.
      for (const std::string& f : judgeView(view, before.at(name), after.at(name))) {
        ADD_FAILURE() << c.name << " killed at " << point.syscall << " #" << point.when << ": "
                      << name << " " << f;
        ok = false;
      }
    }
    for (const std::string& f : checkOtherFiles(c.name, rig.files, false)) {
      ADD_FAILURE() << c.name << " killed at " << point.syscall << " #" << point.when << ": " << f;
      ok = false;
    }
    // Read after views, so the start has already had its chance to remove work files.
    for (const auto& [file, bytes] : readFolder(rig.folder())) {
      if (utilities::isWorkFileName(file)) {
        ADD_FAILURE() << c.name << " killed at " << point.syscall << " #" << point.when
                      << ": the start left the work file " << file;
        ok = false;
      }
    }
    sound += ok;
    byKind[point.syscall].first += wasKilled;
    byKind[point.syscall].second += !ok;
  }
  // Without a kill the rounds would pass while proving nothing.
  EXPECT_GT(killed, 0) << "no run was killed: strace did not inject";
  std::printf("%-18s %6d entries:", c.name.c_str(), entries);
  for (const auto& [kind, n] : byKind) {
    // With 12 kills and 2 faulty rounds of a kind this prints 10/12.
    std::printf(" %s %d/%d", kind.c_str(), n.first - n.second, n.first);
  }
  std::printf("  (sound/killed; %d kills, %d sound)\n", killed, sound);
}

// The same operations on a disk that fills up: with no room, and with room for parts of
// what an undisturbed run writes.
TEST_P(KillTest, AFullDiskLeavesTheCatalogsBeforeOrAfter) {
  const KillCase& c = GetParam();
  if (!c.pending.empty()) GTEST_SKIP() << c.pending;
  int32_t entries = c.entries;
  if (const char* n = std::getenv("VLM_KILL_ENTRIES")) entries = std::atoi(n);
  c.prepare(rig.files, entries);
  const FolderFiles prepared = readFolder(rig.folder());
  const auto before = views(c);
  restoreFolder(rig.folder(), prepared);
  bool faulted = false;
  const int64_t used = runWithRoom(c.name, rig.folder(), -1, &faulted);
  ASSERT_FALSE(faulted);
  const auto after = views(c);
  int failedRuns = 0;
  for (int part = 0; part < 8; ++part) {
    // Multiplying first keeps the steps even: for 15 bytes, part 7 gives 105 / 8 = 13, where
    // dividing first would give 7. Part 0 is a full disk, and no part reaches the whole amount.
    int64_t room = used * part / 8;
    restoreFolder(rig.folder(), prepared);
    runWithRoom(c.name, rig.folder(), room, &faulted);
    failedRuns += faulted;
    // A failure the program saw cleans up after itself, without waiting for the next start.
    for (const auto& [file, bytes] : readFolder(rig.folder())) {
      EXPECT_FALSE(utilities::isWorkFileName(file))
          << c.name << " with " << room << " bytes free left the work file " << file;
    }
    // Must follow the work file check, since the start-up in views would remove the leftovers and
    // hide them.
    const auto now = views(c);
    for (const auto& [name, view] : now) {
      for (const std::string& f : judgeView(view, before.at(name), after.at(name), false)) {
        ADD_FAILURE() << c.name << " with " << room << " of " << used << " bytes free: " << name
                      << " " << f;
      }
    }
  }
  // (An index build that runs out of room reports it in the problem report, not as a fault.)
  std::printf("%-18s %d of 8 runs stopped by the full disk (%lld bytes written undisturbed)\n",
              c.name.c_str(), failedRuns, static_cast<long long>(used));
}

INSTANTIATE_TEST_SUITE_P(Operations, KillTest, ::testing::ValuesIn(killCases()),
                         [](const ::testing::TestParamInfo<KillCase>& param) {
                           // googletest needs these names unique and made of letters, digits and
                           // underscores, which binds the case names in the table.
                           return param.param.name;
                         });

}  // namespace
}  // namespace vlm::kill

int main(int argc, char** argv) {
  // Handled before googletest sees the arguments, so a driver run starts no tests and its exit
  // status is that of runCase.
  if (argc == 4 && std::strcmp(argv[1], "--kill-run") == 0) {
    return vlm::kill::runCase(argv[2], argv[3]);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
