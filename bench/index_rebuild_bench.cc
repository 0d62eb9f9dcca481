// Times the index rebuild of a catalog against SQLite creating an index on the same texts.
//
// For each size (100,000 and 1,000,000 entries unless sizes are given on the command line)
// a catalog is made with one indexed line of 25 characters holding random texts; the
// rebuild ("MAKE NEW INDEXES") runs on it as from the Utilities menu, and the same texts are
// loaded into a SQLite table (sqlite3 command line) where CREATE INDEX is timed. Printed:
// both times, their ratio, the time per key and the peak memory of the rebuild.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "catalog/files/open_catalog.h"
#include "frame/toolbox/toolbox.h"
#include "index/index_state.h"
#include "index/rebuild_indexes.h"
#include "index/test_catalog.h"
#include "platform/headless/headless_platform.h"

namespace {

using vlm::bench::Clock;
using vlm::bench::peakKb;
using vlm::bench::resetPeak;
using vlm::bench::seconds;

std::vector<std::string> randomTexts(int32_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::vector<std::string> texts(static_cast<size_t>(n), std::string(25, ' '));
  for (auto& t : texts) {
    for (char& c : t) c = letters[rng() % 52];
  }
  return texts;
}

// SQLite: the texts in a table, then CREATE INDEX timed by the shell's own timer.
double sqliteIndexSeconds(const std::string& folder, const std::vector<std::string>& texts) {
  std::string csv = folder + "/texts.csv";
  std::string db = folder + "/bench.sqlite";
  {
    std::ofstream out(csv);
    for (size_t i = 0; i < texts.size(); ++i) out << (i + 1) << ',' << texts[i] << '\n';
  }
  std::remove(db.c_str());
  std::string load = "sqlite3 '" + db +
                     "' 'CREATE TABLE entries(id INTEGER PRIMARY KEY, title TEXT);' "
                     "'.mode csv' '.import " +
                     csv + " entries' > /dev/null";
  if (std::system(load.c_str()) != 0) return -1;
  std::string out = folder + "/timer.txt";
  std::string index = "sqlite3 '" + db +
                      "' '.timer on' 'CREATE INDEX by_title ON entries(title);' > '" + out +
                      "' 2>&1";
  Clock::time_point start = Clock::now();
  if (std::system(index.c_str()) != 0) return -1;
  double wall = seconds(start);
  std::ifstream in(out);
  std::string word;
  while (in >> word) {
    if (word == "real") {
      double real = 0;
      if (in >> real) return real;
    }
  }
  return wall;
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
  std::printf("%10s %12s %12s %8s %12s %12s\n", "entries", "rebuild s", "sqlite s", "ratio",
              "us per key", "peak MB");
  for (int32_t n : sizes) {
    vlm::platform::HeadlessPlatform machine;
    std::vector<std::string> texts = randomTexts(n, static_cast<unsigned>(n));
    vlm::TestCatalog shape;
    shape.lines = {{"TITLE", 3, 25}, {"NOTES", 2, 30}};
    shape.entryCount = n;
    shape.text = [&texts](int32_t e, int line) {
      return line == 1 ? texts[static_cast<size_t>(e - 1)] : std::string("notes");
    };
    if (vlm::writeTestCatalog(machine.path("BENCH.SET"), machine.path("BENCH.DAT"), shape) != 0) {
      std::printf("could not write the catalog\n");
      return 1;
    }
    double sqlite = sqliteIndexSeconds(machine.folder(), texts);

    vlm::OpenCatalog files;
    vlm::CatalogDescription catalog;
    vlm::readCatalog(files, machine.files, "BENCH.SET", "BENCH.DAT", catalog);
    vlm::Toolbox tb(machine.platform);
    vlm::IndexState indexes(machine.files);
    machine.console.key("y");
    std::vector<std::string>().swap(texts);
    resetPeak();
    long before = peakKb();
    Clock::time_point start = Clock::now();
    vlm::RebuildResult result =
        vlm::rebuildIndexes(tb, indexes, catalog, files, "BENCH", "BENCH.DAT", nullptr);
    double rebuild = seconds(start);
    long peak = peakKb();
    if (result != vlm::RebuildResult::kDone) {
      std::printf("the rebuild failed\n");
      return 1;
    }
    std::printf("%10d %12.3f %12.3f %8.2f %12.3f %12.1f\n", n, rebuild, sqlite,
                sqlite > 0 ? rebuild / sqlite : 0.0, rebuild * 1e6 / n,
                peak > 0 ? peak / 1024.0 : -1.0);
    (void)before;
  }
  return 0;
}
