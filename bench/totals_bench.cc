// Times Ctrl-ENTER (the totals of the value lines over the whole catalog) against reading
// the same entries file with cat(1) to /dev/null and against SQLite summing the same values
// (`select sum(v)` over a table of them), measured in the same run.
//
// The catalog has 1,000,000 entries (or the sizes given on the command line) of a 20-letter
// text line and a value line of 8 characters holding numbers with two decimals. Printed:
// the three times and the ratios of ours to cat and to SQLite. With TOTALS_BENCH_REPEAT=n
// the totals run n times more (for a profile) and the best of those is printed too.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_catalog.h"
#include "bench/bench_util.h"
#include "catalog/files/open_catalog.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"
#include "report/totals.h"

namespace {

using vlm::bench::Clock;
using vlm::bench::seconds;

double catSeconds(const std::string& path) {
  std::string cmd = "cat '" + path + "' > /dev/null";
  Clock::time_point start = Clock::now();
  if (std::system(cmd.c_str()) != 0) return -1;
  return seconds(start);
}

// The values in an SQLite table (in memory); the time of the sum alone. *sum receives it.
double sqliteSeconds(const std::vector<double>& values, double* sum) {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) return -1;
  sqlite3_exec(db, "create table t(v real); begin", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "insert into t values(?)", -1, &insert, nullptr);
  for (double v : values) {
    sqlite3_bind_double(insert, 1, v);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "select sum(v) from t", -1, &q, nullptr);
  Clock::time_point start = Clock::now();
  if (sqlite3_step(q) == SQLITE_ROW) *sum = sqlite3_column_double(q, 0);
  double t = seconds(start);
  sqlite3_finalize(q);
  sqlite3_close(db);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int32_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<int32_t>(std::atol(argv[i])));
  if (sizes.empty()) sizes = {1000000};
  std::printf("%10s %10s %10s %10s %8s %8s\n", "entries", "ours s", "cat s", "sqlite s", "/cat",
              "/sqlite");
  for (int32_t n : sizes) {
    vlm::platform::HeadlessPlatform machine;
    std::mt19937_64 rng(static_cast<unsigned>(n));
    std::vector<double> values(static_cast<size_t>(n));
    std::vector<std::string> texts(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      long cents = static_cast<long>(rng() % 1000000);
      values[static_cast<size_t>(i)] = static_cast<double>(cents) / 100.0;
      char buf[16];
      std::snprintf(buf, sizeof buf, "%ld.%02ld", cents / 100, cents % 100);
      texts[static_cast<size_t>(i)] = buf;
    }
    vlm::CatalogShape shape = vlm::catalogShape({{"NAME", 2, 20}, {"PRICE", 4, 8}});
    shape.entryCount = n;
    shape.text = [&](int32_t e, int line) {
      return line == 1 ? std::string("ABCDEFGHIJKLMNOPQRST") : texts[static_cast<size_t>(e - 1)];
    };
    if (!vlm::bench::writeBenchCatalog(machine.files, "CATALOG", shape)) return 1;
    double sqlSum = 0;
    double sql = sqliteSeconds(values, &sqlSum);
    catSeconds(machine.path("CATALOG.DAT"));  // the file in the page cache for all three
    double cat = catSeconds(machine.path("CATALOG.DAT"));

    vlm::App app(machine.platform);
    vlm::readCatalog(app.catalogFiles, machine.files, "CATALOG.SET", "CATALOG.DAT", app.catalog);
    Clock::time_point start = Clock::now();
    vlm::calculateTotals(app);
    double ours = seconds(start);
    if (const char* r = std::getenv("TOTALS_BENCH_REPEAT")) {
      double best = 1e9;
      for (int k = std::atoi(r); k > 0; --k) {
        Clock::time_point t = Clock::now();
        vlm::calculateTotals(app);
        best = std::min(best, seconds(t));
      }
      std::printf("best of repeats %.4f\n", best);
    }
    std::string shown = machine.console.textAt(4, 69, 11);
    std::printf("%10d %10.4f %10.4f %10.4f %8.2f %8.2f\n", n, ours, cat, sql,
                cat > 0 ? ours / cat : 0.0, sql > 0 ? ours / sql : 0.0);
    std::printf("%10s shown \"%s\", SQLite's sum %.2f, records of %d bytes\n", "", shown.c_str(),
                sqlSum, app.catalog.recordLength);
  }
  return 0;
}
