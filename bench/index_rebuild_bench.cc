// Times the index rebuild of a catalog against SQLite creating indexes on the same texts.
//
// For each size (100,000 and 1,000,000 entries unless sizes are given on the command line)
// a catalog of 148-byte entries with catalog-like texts is made (bench/catalog_texts.h),
// with two indexed lines: the title (30 characters, key 25) and the director (20). The
// rebuild ("MAKE NEW INDEXES") runs on it as from the Utilities menu; the same texts are
// loaded into a SQLite table, and CREATE INDEX on both columns is timed by the sqlite3
// shell itself (.timer on) and as the whole sqlite3 process. Printed: the times, the ratio
// to SQLite's own timing, the index bytes per key, the peak resident memory of the rebuild
// and the resident memory once it is over. With REBUILD_BENCH_KEEP=<folder> the index files
// made are copied there; REBUILD_BENCH_OURS=1 leaves SQLite out.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_catalog.h"
#include "bench/bench_util.h"
#include "bench/catalog_texts.h"
#include "catalog/files/open_catalog.h"
#include "frame/toolbox/toolbox.h"
#include "index/index_state.h"
#include "index/rebuild_indexes.h"
#include "platform/headless/headless_platform.h"

namespace {

using vlm::bench::CatalogTexts;
using vlm::bench::Clock;
using vlm::bench::commandSeconds;
using vlm::bench::peakKb;
using vlm::bench::resetPeak;
using vlm::bench::residentKb;
using vlm::bench::seconds;

struct SqliteTimes {
  double inside = -1;   // the shell's own timer, summed over both statements
  double process = -1;  // the whole sqlite3 process
};

SqliteTimes sqliteIndexSeconds(const std::string& folder, int32_t n) {
  std::string csv = folder + "/texts.csv";
  std::string db = folder + "/bench.sqlite";
  {
    std::ofstream out(csv);
    for (int32_t e = 1; e <= n; ++e) {
      out << e << ",\"" << CatalogTexts::text(e, 1) << "\",\"" << CatalogTexts::text(e, 2)
          << "\"\n";
    }
  }
  std::remove(db.c_str());
  SqliteTimes t;
  std::string load = "sqlite3 '" + db +
                     "' 'CREATE TABLE entries(id INTEGER PRIMARY KEY, title TEXT, director "
                     "TEXT);' '.mode csv' '.import " +
                     csv + " entries' > /dev/null";
  if (std::system(load.c_str()) != 0) return t;
  std::remove(csv.c_str());
  std::string commands = folder + "/commands.sql";
  {
    std::ofstream out(commands);
    out << ".timer on\nCREATE INDEX by_title ON entries(title);\n"
           "CREATE INDEX by_director ON entries(director);\n";
  }
  std::string timer = folder + "/timer.txt";
  ::sync();
  t.process = commandSeconds("sqlite3 '" + db + "' < '" + commands + "' > '" + timer + "' 2>&1");
  std::ifstream in(timer);
  std::string word;
  t.inside = 0;
  while (in >> word) {
    if (word == "real") {
      double real = 0;
      if (in >> real) t.inside += real;
    }
  }
  // The database stays until the rebuild has been timed too: freeing a large file just
  // before it would charge the system's giving back of the memory to the rebuild.
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int32_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<int32_t>(std::atol(argv[i])));
  if (sizes.empty()) sizes = {100000, 1000000};
  if (std::system("command -v sqlite3 > /dev/null 2>&1") != 0) {
    std::printf("sqlite3 is not installed\n");
    return 1;
  }
  std::printf("%9s %10s %10s %10s %7s %9s %9s %9s %9s\n", "entries", "rebuild s", "sqlite s",
              "sqlite p", "ratio", "us/key", "B/key", "peak MB", "after MB");
  for (int32_t n : sizes) {
    vlm::platform::HeadlessPlatform machine;
    vlm::CatalogShape shape = CatalogTexts::shape(n);
    shape.text = [](int32_t e, int line) { return CatalogTexts::text(e, line); };
    if (!vlm::bench::writeBenchCatalog(machine.files, "BENCH", shape)) return 1;
    SqliteTimes sqlite =
        std::getenv("REBUILD_BENCH_OURS") ? SqliteTimes{} : sqliteIndexSeconds(machine.folder(), n);

    vlm::OpenCatalog files;
    vlm::CatalogDescription catalog;
    vlm::readCatalog(files, machine.files, "BENCH.SET", "BENCH.DAT", catalog);
    vlm::Toolbox tb(machine.platform);
    vlm::IndexState indexes(machine.files);
    machine.console.key("y");
    // What was just written reaches the disk before anything is timed.
    ::sync();
    resetPeak();
    Clock::time_point start = Clock::now();
    vlm::RebuildResult result =
        vlm::rebuildIndexes(tb, indexes, catalog, files, "BENCH", "BENCH.DAT", nullptr);
    double rebuild = seconds(start);
    long peak = peakKb();
    long after = residentKb();
    std::remove((machine.folder() + "/bench.sqlite").c_str());
    if (result != vlm::RebuildResult::kDone) {
      std::printf("the rebuild failed\n");
      return 1;
    }
    if (const char* keep = std::getenv("REBUILD_BENCH_KEEP")) {
      // The index files made are kept there, to be compared with those of another build.
      for (const char* f : {"BENCHX01.NDX", "BENCHX02.NDX"}) {
        std::filesystem::copy_file(machine.path(f), std::string(keep) + "/" + std::to_string(n) + f,
                                   std::filesystem::copy_options::overwrite_existing);
      }
    }
    double bytes = 0;
    for (const char* f : {"BENCHX01.NDX", "BENCHX02.NDX"}) {
      bytes += static_cast<double>(std::filesystem::file_size(machine.path(f)));
    }
    std::printf("%9d %10.3f %10.3f %10.3f %7.2f %9.3f %9.1f %9.1f %9.1f\n", n, rebuild,
                sqlite.inside, sqlite.process, sqlite.inside > 0 ? rebuild / sqlite.inside : 0.0,
                rebuild * 1e6 / n, bytes / (2.0 * n), peak / 1024.0, after / 1024.0);
    std::fflush(stdout);
  }
  return 0;
}
