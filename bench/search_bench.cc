// Times the sequential search scanning a catalog of 200-byte entries with three active
// criteria and no match, against SQLite counting the rows where instr() finds the same
// three texts in the same columns, and against reading the entries file with cat. The scan
// runs twice: in entry-number order, then along a sort chain that visits the entries in an
// order shuffled against the file (as a sort leaves it), each against the same cat.
//
// Sizes: 1,000,000 entries unless sizes are given on the command line. The first two
// criteria occur in every entry, the third in none, so every entry is tested on all three.
// Printed per order: the three times, the scan's ratios to SQLite and to cat, the growth of
// the peak memory during the scan and the resident memory after it against before it. With
// SEARCH_BENCH_REPEAT=n the scan runs n times more, each in a program started afresh (for a
// profile), and the best time is printed too.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_catalog.h"
#include "bench/bench_util.h"
#include "catalog/files/open_catalog.h"
#include "frame/main_screen.h"
#include "frame/text/mbf_single.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"
#include "search/sequential_search.h"

namespace {

using vlm::bench::Clock;
using vlm::bench::commandSeconds;
using vlm::bench::peakKb;
using vlm::bench::resetPeak;
using vlm::bench::residentKb;
using vlm::bench::seconds;

// Lines of 40, 40, 40, 40 and 23 characters: with the 17 bytes of status, chain and memo
// fields, records of 200 bytes.
constexpr int kLengths[] = {40, 40, 40, 40, 23};
constexpr const char* kColumns[] = {"a", "b", "c", "d", "e"};
// The criteria of lines 1, 3 and 5.
constexpr const char* kFirst = "QX";
constexpr const char* kSecond = "ZZ";
constexpr const char* kNever = "NOPE!";

// The text of a line of an entry, made afresh from the numbers: lower-case letters, with
// the first criterion somewhere in line 1 and the second in line 3.
std::string lineText(int32_t entry, int line) {
  uint64_t x = static_cast<uint64_t>(entry) * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(line);
  int n = kLengths[line - 1];
  std::string t(static_cast<size_t>(n), ' ');
  for (char& c : t) {
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ULL;
    c = static_cast<char>('a' + (x >> 40) % 26);
  }
  auto at = static_cast<size_t>((x >> 20) % static_cast<uint64_t>(n - 2));
  if (line == 1) t.replace(at, 2, kFirst);
  if (line == 3) t.replace(at, 2, kSecond);
  return t;
}

// Gives the entries of CATALOG.DAT (records of 200 bytes, entry n at record n + 1) the links
// of a sort chain through them in a shuffled order; its first and last entries in *first and
// *last. False when the file cannot be read or written.
bool writeShuffledChain(const std::string& path, int32_t n, int32_t* first, int32_t* last) {
  constexpr size_t kRecord = 200;
  constexpr size_t kNext = 4 + 40 + 40 + 40 + 40 + 23;
  std::vector<int32_t> order(static_cast<size_t>(n));
  for (int32_t e = 0; e < n; ++e) order[static_cast<size_t>(e)] = e + 1;
  uint64_t x = 0x2545F4914F6CDD1DULL;
  for (size_t i = order.size(); i > 1; --i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    std::swap(order[i - 1], order[static_cast<size_t>(x % i)]);
  }
  std::vector<int32_t> place(static_cast<size_t>(n) + 1);
  for (size_t i = 0; i < order.size(); ++i)
    place[static_cast<size_t>(order[i])] = static_cast<int32_t>(i);
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  if (f == nullptr) return false;
  constexpr int32_t kBatch = 65536;
  std::vector<uint8_t> bytes(kRecord * kBatch);
  bool ok = true;
  for (int32_t from = 1; ok && from <= n; from += kBatch) {
    int32_t count = std::min(kBatch, n - from + 1);
    size_t size = kRecord * static_cast<size_t>(count);
    long at = static_cast<long>(kRecord) * from;
    ok = std::fseek(f, at, SEEK_SET) == 0 && std::fread(bytes.data(), 1, size, f) == size;
    for (int32_t k = 0; ok && k < count; ++k) {
      auto p = static_cast<size_t>(place[static_cast<size_t>(from + k)]);
      int32_t next = order[std::min(p + 1, order.size() - 1)];
      int32_t previous = order[p > 0 ? p - 1 : 0];
      uint8_t* record = bytes.data() + kRecord * static_cast<size_t>(k);
      vlm::doubleToMbf(next, record + kNext);
      vlm::doubleToMbf(previous, record + kNext + 4);
    }
    ok = ok && std::fseek(f, at, SEEK_SET) == 0 && std::fwrite(bytes.data(), 1, size, f) == size;
  }
  ok = std::fclose(f) == 0 && ok;
  *first = order.front();
  *last = order.back();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int32_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<int32_t>(std::atol(argv[i])));
  if (sizes.empty()) sizes = {1000000};
  std::printf("%10s %-8s %9s %9s %9s %9s %9s %10s %9s\n", "entries", "order", "scan s", "sqlite s",
              "cat s", "/sqlite", "/cat", "growth MB", "after MB");
  for (int32_t n : sizes) {
    vlm::platform::HeadlessPlatform machine;
    vlm::CatalogShape shape;
    for (int i = 0; i < 5; ++i)
      shape.lines[static_cast<size_t>(i + 1)] = {std::string("LINE") + kColumns[i], 2, kLengths[i]};
    shape.entryCount = n;
    shape.text = lineText;
    if (!vlm::bench::writeBenchCatalog(machine.files, "CATALOG", shape)) return 1;
    int32_t chainFirst = 1;
    int32_t chainLast = 1;
    if (!writeShuffledChain(machine.path("CATALOG.DAT"), n, &chainFirst, &chainLast)) {
      std::printf("could not write the sort chain\n");
      return 1;
    }

    // The same texts in an SQLite table.
    std::string csv = machine.path("texts.csv");
    {
      std::ofstream out(csv);
      out << "a,b,c,d,e\n";
      for (int32_t e = 1; e <= n; ++e) {
        for (int line = 1; line <= 5; ++line) out << (line > 1 ? "," : "") << lineText(e, line);
        out << '\n';
      }
    }
    std::string db = machine.path("texts.db");
    if (commandSeconds("sqlite3 '" + db + "' '.mode csv' '.import " + csv + " t'") < 0) {
      std::printf("sqlite3 could not import the texts\n");
      return 1;
    }
    std::string query = std::string("SELECT count(*) FROM t WHERE instr(a,'") + kFirst +
                        "')>0 AND instr(c,'" + kSecond + "')>0 AND instr(e,'" + kNever + "')>0;";
    std::string sqlite = "sqlite3 '" + db + "' \"" + query + "\" > /dev/null";
    std::string cat = "cat '" + machine.path("CATALOG.DAT") + "' > /dev/null";
    ::sync();                // what was written is on the disk before anything is timed
    commandSeconds(sqlite);  // both warm the page cache first
    commandSeconds(cat);
    double sqliteSeconds = commandSeconds(sqlite);
    double catSeconds = commandSeconds(cat);

    // One scan in a program started afresh: its seconds, the growth of its peak memory and
    // its resident memory after the scan. Along the chain, the catalog's chain is turned on.
    bool alongChain = false;
    auto scan = [&](long* peak, long* before, long* after) {
      vlm::App app(machine.platform);
      vlm::readCatalog(app.catalogFiles, machine.files, "CATALOG.SET", "CATALOG.DAT", app.catalog);
      if (alongChain) {
        app.catalog.chainOn = true;
        app.catalog.chainFirst = chainFirst;
        app.catalog.chainRestart = chainFirst;
        app.catalog.chainLast = chainLast;
      }
      vlm::showMainScreen(app);
      auto type = [&](int line, const std::string& text) {
        for (size_t c = 0; c < text.size(); ++c) {
          app.entry.grid[static_cast<size_t>(line)][c + 1] = std::string(1, text[c]);
        }
      };
      type(1, kFirst);
      type(3, kSecond);
      type(5, kNever);
      resetPeak();
      *before = residentKb();
      Clock::time_point start = Clock::now();
      try {
        vlm::startSequentialSearch(app);
      } catch (const vlm::platform::ScriptExhausted&) {
        // The end message waits for a key; the scan is over.
      }
      double t = seconds(start);
      *peak = peakKb();
      *after = residentKb();
      return t;
    };
    for (bool chain : {false, true}) {
      alongChain = chain;
      long peak = 0;
      long before = 0;
      long after = 0;
      double scanSeconds = scan(&peak, &before, &after);
      if (const char* r = std::getenv("SEARCH_BENCH_REPEAT")) {
        // More scans for a profile; the best is shown beside the first.
        double best = scanSeconds;
        for (int k = std::atoi(r); k > 0; --k) {
          long p = 0;
          long b = 0;
          long a = 0;
          best = std::min(best, scan(&p, &b, &a));
        }
        std::printf("best of repeats %.4f\n", best);
      }
      // Along the chain the end is the "no entries" line; in entry order the end message.
      bool ended = chain ? machine.console.textAt(25, 1, 17) == " NO ENTRIES FOUND"
                         : machine.console.textAt(24, 1, 15) == " END OF SEARCH ";
      if (!ended) {
        std::printf("the scan did not run to the end\n");
        return 1;
      }
      std::printf("%10d %-8s %9.3f %9.3f %9.3f %9.2f %9.2f %10.1f %9.1f\n", n,
                  chain ? "chain" : "entries", scanSeconds, sqliteSeconds, catSeconds,
                  sqliteSeconds > 0 ? scanSeconds / sqliteSeconds : 0.0,
                  catSeconds > 0 ? scanSeconds / catSeconds : 0.0,
                  before > 0 && peak > 0 ? (peak - before) / 1024.0 : -1.0,
                  before > 0 && after > 0 ? (after - before) / 1024.0 : -1.0);
    }
  }
  return 0;
}
