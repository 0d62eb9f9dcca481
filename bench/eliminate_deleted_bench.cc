// Times eliminating the deleted entries of a catalog against cp of the same entries file.
//
// A catalog of 1,000,000 entries (or the count given on the command line), every tenth one
// deleted, with seven lines (a record of 158 bytes), is made in a scratch folder. Timed in
// the same run: `cp` of its .DAT, cp followed by a flush of the copy to disk (the
// elimination flushes its new file before renaming it over the old one), the elimination
// with the sort chain off and with the chain on (its links renumbered), and copying all
// entries into a new catalog. Then, on the same catalog with its title and director lines
// indexed: the elimination as the Utilities menu runs it (the indexes made anew after it),
// against the sum of the elimination alone and Make new indexes alone on the result. Each
// is timed three times (these last three five times) and the best time kept, as the
// machine may be busy; a copy made for a timed step is flushed to disk first. Printed: each
// time and its ratio to cp, and the menu's ratio to that sum with the resident memory it
// leaves.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_catalog.h"
#include "bench/bench_util.h"
#include "catalog/files/catalog_description.h"
#include "catalog/files/open_catalog.h"
#include "frame/toolbox/toolbox.h"
#include "index/index_state.h"
#include "index/rebuild_indexes.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"
#include "utilities/copy_entries.h"
#include "utilities/eliminate_deleted.h"

namespace {

using vlm::bench::Clock;
using vlm::bench::seconds;

constexpr int kLengths[] = {30, 20, 10, 4, 25, 12, 40};

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

// The best of `runs` runs; a failed run (-1) fails the whole.
template <typename F>
double best(F&& step, int runs = 3) {
  double b = 1e30;
  for (int i = 0; i < runs; ++i) {
    double t = step();
    if (t < 0) return -1;
    b = std::min(b, t);
  }
  return b;
}

double timeCp(const std::string& from, const std::string& to, bool flush) {
  std::remove(to.c_str());
  Clock::time_point start = Clock::now();
  if (!run("cp '" + from + "' '" + to + "'")) return -1;
  if (flush) {
    int fd = ::open(to.c_str(), O_RDONLY);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  return seconds(start);
}

double timeElimination(vlm::platform::HeadlessPlatform& machine, bool chainOn, int32_t n,
                       const char* master = "MASTER.DAT") {
  if (!run("cp '" + machine.path(master) + "' '" + machine.path("BENCH.DAT") + "'")) {
    return -1;
  }
  ::sync();  // the copy is on the disk: its write-back does not fall into the time
  vlm::utilities::EliminationJob job;
  job.dataPath = machine.path("BENCH.DAT");
  job.workPath = machine.path(vlm::utilities::kEliminationWorkFile);
  job.recordLength = 17;
  job.fieldWidth.fill(0);
  job.fieldWidth[0] = 4;
  for (size_t i = 0; i < std::size(kLengths); ++i) {
    job.fieldWidth[i + 1] = kLengths[i];
    job.recordLength += kLengths[i];
  }
  job.fieldWidth[vlm::kNextField] = job.fieldWidth[vlm::kPreviousField] =
      job.fieldWidth[vlm::kMemoField] = 4;
  job.chainOn = chainOn;
  job.chainFirst = 1;
  job.chainLast = n - 1;  // kept: every tenth entry is deleted
  Clock::time_point start = Clock::now();
  vlm::utilities::EliminationResult r = vlm::utilities::eliminateDeletedEntries(job, nullptr);
  double took = seconds(start);
  if (r.deleted != n / 10 || (chainOn && !r.chainOn)) return -1;
  return took;
}

// The elimination from the Utilities menu on INDEXED (its two indexed lines made anew
// afterwards), on a fresh copy of INDEXMASTER.DAT.
double timeMenuElimination(vlm::platform::HeadlessPlatform& machine, long* residentAfterKb) {
  if (!run("cp '" + machine.path("INDEXMASTER.DAT") + "' '" + machine.path("INDEXED.DAT") + "'")) {
    return -1;
  }
  ::sync();
  vlm::App app(machine.platform);
  app.state.catalogName = "INDEXED";
  app.state.dataFileName = "INDEXED.DAT";
  app.state.formatFileName = "INDEXED.SET";
  vlm::readCatalog(app.catalogFiles, machine.files, "INDEXED.SET", "INDEXED.DAT", app.catalog);
  machine.console.key("y").pause(1).key("\r");
  Clock::time_point start = Clock::now();
  vlm::utilities::runEliminateDeleted(app);
  double took = seconds(start);
  *residentAfterKb = vlm::bench::residentKb();
  return took;
}

// Make new indexes alone on INDEXED as the elimination left it.
double timeMakeNewIndexes(vlm::platform::HeadlessPlatform& machine) {
  vlm::OpenCatalog files;
  vlm::CatalogDescription catalog;
  vlm::readCatalog(files, machine.files, "INDEXED.SET", "INDEXED.DAT", catalog);
  vlm::Toolbox tb(machine.platform);
  vlm::IndexState indexes(machine.files);
  machine.console.key("y");
  Clock::time_point start = Clock::now();
  vlm::RebuildResult r =
      vlm::rebuildIndexes(tb, indexes, catalog, files, "INDEXED", "INDEXED.DAT", nullptr);
  double took = seconds(start);
  return r == vlm::RebuildResult::kDone ? took : -1;
}

double timeCopy(vlm::platform::HeadlessPlatform& machine, int32_t n) {
  using namespace vlm::utilities;
  machine.files.remove("COPY.DAT");
  machine.files.remove("COPY.SET");
  Clock::time_point start = Clock::now();
  CatalogSide from = readCatalogSide(machine.files, "MASTER");
  CatalogSide to = makeNewTarget(machine.files, "COPY", from.title, from.length);
  EntryAppender appender(machine.path(workFileName("COPY.DAT")), to.length, to.recordLength,
                         to.count);
  CopyJob job;
  job.sourcePath = machine.path("MASTER.DAT");
  job.sourceLength = from.length;
  job.sourceRecordLength = from.recordLength;
  job.sourceCount = from.count;
  for (int line = 1; line <= vlm::kLineCount; ++line) job.map[static_cast<size_t>(line)] = line;
  copyEntries(job, appender, nullptr);
  appender.finish();
  commitNewTarget(machine.files, "COPY");
  double took = seconds(start);
  return appender.count() == n ? took : -1;
}

}  // namespace

int main(int argc, char** argv) {
  int32_t n = argc > 1 ? static_cast<int32_t>(std::atol(argv[1])) : 1000000;
  vlm::platform::HeadlessPlatform machine;
  vlm::CatalogShape shape;
  const char* titles[] = {"TITLE", "STARRING", "CATEGORY", "YEAR", "DIRECTOR", "SHELF", "NOTES"};
  for (size_t i = 0; i < std::size(kLengths); ++i) shape.lines[i + 1] = {titles[i], 2, kLengths[i]};
  shape.entryCount = n;
  shape.text = [](int32_t e, int line) { return std::to_string(e * 7 + line) + " TEXT"; };
  shape.status = [](int32_t e) { return e % 10 == 0 ? 9 : 2; };
  if (!vlm::bench::writeBenchCatalog(machine.files, "MASTER", shape)) return 1;
  // A first cp brings the file into the page cache, as it is for every timed step after.
  timeCp(machine.path("MASTER.DAT"), machine.path("WARM.DAT"), false);
  double cp =
      best([&] { return timeCp(machine.path("MASTER.DAT"), machine.path("CP.DAT"), false); });
  double cpFlushed =
      best([&] { return timeCp(machine.path("MASTER.DAT"), machine.path("CP.DAT"), true); });
  double plain = best([&] { return timeElimination(machine, false, n); });
  double chained = best([&] { return timeElimination(machine, true, n); });
  double copy = best([&] { return timeCopy(machine, n); });
  if (cp <= 0 || plain < 0 || chained < 0 || copy < 0) {
    std::printf("a step failed\n");
    return 1;
  }

  // The same catalog with its title and director indexed, as the menu eliminates it.
  vlm::CatalogShape indexedShape = shape;
  indexedShape.lines[1].code = 3;
  indexedShape.lines[5].code = 3;
  indexedShape.text = [](int32_t e, int line) {
    uint64_t x = static_cast<uint64_t>(e) * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(line);
    std::string t(static_cast<size_t>(kLengths[line - 1] / 2), ' ');
    for (char& c : t) {
      x ^= x >> 31;
      x *= 0xBF58476D1CE4E5B9ULL;
      c = static_cast<char>('A' + (x >> 40) % 26);
    }
    return t;
  };
  if (!vlm::bench::writeBenchCatalog(machine.files, "INDEXED", indexedShape)) return 1;
  if (!run("mv '" + machine.path("INDEXED.DAT") + "' '" + machine.path("INDEXMASTER.DAT") + "'")) {
    return 1;
  }
  long idle = vlm::bench::residentKb();
  long residentAfter = 0;
  // Five runs each: the menu's best is the best of sums of two times that vary with the
  // disk, which lies above the sum of the two best by more the fewer the runs.
  double menu = best([&] { return timeMenuElimination(machine, &residentAfter); }, 5);
  // INDEXED.DAT is now as the elimination leaves it: Make new indexes alone runs on that.
  double alone = best([&] { return timeMakeNewIndexes(machine); }, 5);
  double eliminationAlone =
      best([&] { return timeElimination(machine, false, n, "INDEXMASTER.DAT"); }, 5);
  if (menu < 0 || alone < 0 || eliminationAlone < 0) {
    std::printf("a step with indexes failed\n");
    return 1;
  }

  std::printf("%d entries of %d bytes, every tenth deleted\n", n, 17 + 141);
  std::printf("%-38s %9s %9s\n", "", "seconds", "x cp");
  auto line = [&](const char* what, double s) {
    std::printf("%-38s %9.3f %9.2f\n", what, s, s / cp);
  };
  line("cp of the .DAT", cp);
  line("cp, then the copy flushed to disk", cpFlushed);
  line("elimination, sort chain off", plain);
  line("elimination, sort chain renumbered", chained);
  line("copy into a new catalog", copy);
  line("elimination alone, two indexed lines", eliminationAlone);
  line("Make new indexes alone", alone);
  line("elimination from the menu, indexes made", menu);
  std::printf("menu / (elimination + Make new indexes): %.2f; resident after: %+.1f MB\n",
              menu / (eliminationAlone + alone), (residentAfter - idle) / 1024.0);
  return 0;
}
