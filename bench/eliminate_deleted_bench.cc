// Times eliminating the deleted entries of a catalog against cp of the same entries file.
//
// A catalog of 1,000,000 entries (or the count given on the command line), every tenth one
// deleted, with seven lines (a record of 158 bytes), is made in a scratch folder. Timed in
// the same run: `cp` of its .DAT, cp followed by a flush of the copy to disk (the
// elimination flushes its new file before renaming it over the old one), the elimination
// with the sort chain off and with the chain on (its links renumbered), and copying all
// entries into a new catalog. Each is timed three times and the best time kept, as the
// machine may be busy. Printed: each time and its ratio to cp.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_catalog.h"
#include "bench/bench_util.h"
#include "catalog/files/catalog_description.h"
#include "platform/headless/headless_platform.h"
#include "utilities/copy_entries.h"
#include "utilities/eliminate_deleted.h"

namespace {

using vlm::bench::Clock;
using vlm::bench::seconds;

constexpr int kLengths[] = {30, 20, 10, 4, 25, 12, 40};

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

// The best of three runs; a failed run (-1) fails the whole.
template <typename F>
double best(F&& step) {
  double b = 1e30;
  for (int i = 0; i < 3; ++i) {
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

double timeElimination(vlm::platform::HeadlessPlatform& machine, bool chainOn, int32_t n) {
  if (!run("cp '" + machine.path("MASTER.DAT") + "' '" + machine.path("BENCH.DAT") + "'")) {
    return -1;
  }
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
  return 0;
}
