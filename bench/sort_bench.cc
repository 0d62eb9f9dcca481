// Times the sort of a catalog against sort(1) ordering the same keys.
//
// For each size (100,000, 1,000,000 and 3,000,000 entries unless sizes are given on the
// command line) a catalog of 148-byte entries with catalog-like texts is made
// (bench/catalog_texts.h). The sort runs by title alone (one level) and by director then
// title (two levels) as from the sort menu; the same keys, one line each, go through
// `LC_ALL=C sort -s` both with its threads and with --parallel=1. Printed for each run: the
// times, the ratio to single-threaded sort(1), the peak resident memory of the sort and the
// resident memory once it is over.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_catalog.h"
#include "bench/bench_util.h"
#include "bench/catalog_texts.h"
#include "catalog/files/open_catalog.h"
#include "index/sort/sort_module.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"

namespace {

using vlm::bench::CatalogTexts;
using vlm::bench::Clock;
using vlm::bench::commandSeconds;
using vlm::bench::peakKb;
using vlm::bench::resetPeak;
using vlm::bench::residentKb;
using vlm::bench::seconds;

// The keys of the levels, most significant first, as sort(1) reads them.
void writeKeys(const std::string& path, int32_t n, const std::vector<int>& levels) {
  std::ofstream out(path);
  auto pad = [](std::string t, size_t w) {
    t.resize(w, ' ');
    return t;
  };
  for (int32_t e = 1; e <= n; ++e) {
    for (size_t i = 0; i < levels.size(); ++i) {
      if (i > 0) out << '\t';
      out << pad(CatalogTexts::text(e, levels[i]), levels[i] == 1 ? 25 : 20);
    }
    out << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int32_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<int32_t>(std::atol(argv[i])));
  if (sizes.empty()) sizes = {100000, 1000000, 3000000};
  std::printf("%9s %7s %9s %10s %10s %8s %9s %9s\n", "entries", "levels", "sort s", "sort(1) s",
              "parallel1", "ratio", "peak MB", "after MB");
  for (int32_t n : sizes) {
    vlm::platform::HeadlessPlatform machine;
    vlm::CatalogShape shape = CatalogTexts::shape(n);
    shape.text = [](int32_t e, int line) { return CatalogTexts::text(e, line); };
    if (!vlm::bench::writeBenchCatalog(machine.files, "CATALOG", shape)) return 1;
    for (const std::vector<int>& levels : {std::vector<int>{1}, std::vector<int>{2, 1}}) {
      std::string keys = machine.path("keys.txt");
      writeKeys(keys, n, levels);
      // What was just written reaches the disk before anything is timed, so no run waits
      // for the writing of another.
      ::sync();
      std::string fields = levels.size() == 1 ? "-k1,1" : "-k1,1 -k2,2";
      std::string cmd = "LC_ALL=C sort -s -t '\t' " + fields + " '" + keys + "' > '" +
                        machine.path("sorted.txt") + "'";
      // SORT_BENCH_OURS=1 leaves sort(1) out, for profiling the sort alone.
      const bool oursOnly = std::getenv("SORT_BENCH_OURS") != nullptr;
      double threaded = oursOnly ? 0 : commandSeconds(cmd);
      double single =
          oursOnly ? 0
                   : commandSeconds("LC_ALL=C sort --parallel=1 -s -t '\t' " + fields + " '" +
                                    keys + "' > '" + machine.path("sorted.txt") + "'");
      std::remove(keys.c_str());

      vlm::App app(machine.platform);
      vlm::readCatalog(app.catalogFiles, machine.files, "CATALOG.SET", "CATALOG.DAT", app.catalog);
      ::sync();
      resetPeak();
      Clock::time_point start = Clock::now();
      vlm::SortOutcome r = vlm::sortCatalog(app, levels, true);
      double ours = seconds(start);
      long peak = peakKb();
      long after = residentKb();
      if (r != vlm::SortOutcome::kDone) {
        std::printf("the sort failed\n");
        return 1;
      }
      std::printf("%9d %7zu %9.3f %10.3f %10.3f %8.2f %9.1f %9.1f\n", n, levels.size(), ours,
                  threaded, single, single > 0 ? ours / single : 0.0, peak / 1024.0,
                  after / 1024.0);
      std::fflush(stdout);
    }
  }
  return 0;
}
