// Times the alphabetical listing of a catalog to the report file against single-threaded
// `LC_ALL=C sort -s` ordering the same texts.
//
// Sizes: 1,000,000 entries unless sizes are given on the command line. The catalog has an
// indexed title line of random texts; its index is made as from the Utilities menu, then
// the listing runs through the key loop to destination 4 until the end of the index, the
// report output writing each entry's title on a row of its own; a key then ends the wait at
// the end of the index. Both are timed three times and the best time kept, as the machine may
// be busy. Printed: both times, their ratio, the time per entry, the growth of the peak
// memory during the first listing and the resident memory after the last against before.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_catalog.h"
#include "bench/bench_util.h"
#include "catalog/entry_hooks.h"
#include "catalog/files/open_catalog.h"
#include "frame/key_loop.h"
#include "frame/main_screen.h"
#include "index/rebuild_indexes.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"
#include "report/report_hooks.h"
#include "report/report_output.h"
#include "report/report_walk_outputs.h"
#include "report/totals.h"
#include "search/index_search.h"
#include "search/search_hooks.h"

namespace {

using vlm::bench::Clock;
using vlm::bench::commandSeconds;
using vlm::bench::peakKb;
using vlm::bench::resetPeak;
using vlm::bench::residentKb;
using vlm::bench::seconds;

constexpr int kTitleLength = 25;
constexpr int kRuns = 3;

std::string title(int32_t entry) {
  uint64_t x = static_cast<uint64_t>(entry) * 0x9E3779B97F4A7C15ULL;
  std::string t(kTitleLength, ' ');
  for (char& c : t) {
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ULL;
    c = static_cast<char>('A' + (x >> 40) % 26);
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int32_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<int32_t>(std::atol(argv[i])));
  if (sizes.empty()) sizes = {1000000};
  std::printf("%10s %11s %9s %8s %8s %10s %9s\n", "entries", "listing s", "sort s", "ratio",
              "us/entry", "growth MB", "after MB");
  for (int32_t n : sizes) {
    vlm::platform::HeadlessPlatform machine;
    vlm::CatalogShape shape = vlm::catalogShape({{"TITLE", 3, kTitleLength}, {"NOTES", 2, 30}});
    shape.entryCount = n;
    shape.text = [](int32_t e, int line) { return line == 1 ? title(e) : std::string("notes"); };
    if (!vlm::bench::writeBenchCatalog(machine.files, "CATALOG", shape)) return 1;
    {
      std::ofstream out(machine.path("titles.txt"));
      for (int32_t e = 1; e <= n; ++e) out << title(e) << '\n';
    }
    std::string sort = "LC_ALL=C sort -s --parallel=1 '" + machine.path("titles.txt") + "' > '" +
                       machine.path("sorted.txt") + "'";
    ::sync();  // what was written is on the disk before anything is timed
    double sortSeconds = 1e30;
    for (int run = 0; run < kRuns; ++run) {
      double took = commandSeconds(sort);
      if (took < 0) {
        std::printf("sort failed\n");
        return 1;
      }
      sortSeconds = std::min(sortSeconds, took);
    }

    vlm::App app(machine.platform);
    vlm::installEntryActions(app);
    vlm::installSearchActions(app);
    vlm::SearchWalkAfterSave walkAfterSave(app);
    app.entryScreenLinks.walk = &walkAfterSave;
    vlm::readCatalog(app.catalogFiles, machine.files, "CATALOG.SET", "CATALOG.DAT", app.catalog);
    machine.console.key("y");
    if (vlm::rebuildIndexes(app.toolbox, app.indexes, app.catalog, app.catalogFiles, "CATALOG",
                            "CATALOG.DAT", nullptr) != vlm::RebuildResult::kDone) {
      std::printf("the index could not be made\n");
      return 1;
    }

    // The report module's own output, laid out as one row holding the title.
    vlm::installReportActions(app);
    vlm::ReportWalkOutputs outputs(app);
    app.search.outputs = &outputs;
    vlm::ReportShownEntryTotals shownEntryTotals(app);
    app.entryScreenLinks.totals = &shownEntryTotals;
    app.reportLayout.itemRow[1] = 1;
    app.reportLayout.itemColumn[1] = 1;
    app.reportLayout.itemWidth[1] = kTitleLength;
    app.reportLayout.reportLength = 1;
    app.state.outputDestination = vlm::kToFile;
    vlm::showMainScreen(app);
    ::sync();
    resetPeak();
    long before = residentKb();
    long peak = 0, after = 0;
    double listing = 1e30;
    for (int run = 0; run < kRuns; ++run) {
      // The file name (REPORT.DOC), no title, and the key that ends the wait at the end.
      machine.console.key("\r").key("\r").pause(1).key("\r");
      app.entry.editRow = 3;
      Clock::time_point start = Clock::now();
      try {
        vlm::runProgram(app, vlm::alphabeticalListing(app));
      } catch (const vlm::platform::ScriptExhausted&) {
        // The key loop waits for the next key; the listing is over.
      }
      listing = std::min(listing, seconds(start));
      if (run == 0) peak = peakKb();
      after = residentKb();
      int64_t lines = 0;
      {
        std::ifstream in(machine.path("REPORT.DOC"));
        std::string line;
        while (std::getline(in, line))
          lines += line.size() > 1 && line[0] >= 'A' && line[0] <= 'Z' ? 1 : 0;
      }
      if (lines != n) {
        std::printf("the listing gave %lld entries, not %d\n", static_cast<long long>(lines), n);
        return 1;
      }
    }
    std::printf("%10d %11.3f %9.3f %8.2f %8.3f %10.1f %9.1f\n", n, listing, sortSeconds,
                sortSeconds > 0 ? listing / sortSeconds : 0.0, listing * 1e6 / n,
                before > 0 && peak > 0 ? (peak - before) / 1024.0 : -1.0,
                before > 0 && after > 0 ? (after - before) / 1024.0 : -1.0);
    std::fflush(stdout);
  }
  return 0;
}
