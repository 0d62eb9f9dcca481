// Runs the long operations of VLM in a pseudo-terminal, as a user starts them from the
// menus, on a catalog of 1,000,000 entries (or the counts given on the command line), and
// measures from the program's terminal output the longest stretch without a screen update
// in each, and the resident memory of the program after each against the idle program.
//
// The catalog: 148-byte entries with catalog-like texts (bench/catalog_texts.h), its title
// and director indexed, its year a value line, every tenth entry deleted. In turn: Make new
// indexes; the two-level sort by director, then title; a sequential search (F8) for a
// title no entry has; the totals (Ctrl-ENTER); a global search for a text no entry has; the
// alphabetical listing of the titles to the report file; copying every entry into a new
// catalog, then into a catalog of one entry with the same lines indexed (its indexes made
// anew); importing a CSV file of as many rows as a new catalog through the dBase import;
// eliminating the deleted entries (its indexes made anew); the floppy backup through the
// archiver (left out, and said so, when lha is not installed). Printed per operation: its
// time, the longest stretch without output in milliseconds, and the resident memory
// afterwards minus the idle program's (as it was before the first operation), in MB, with
// the idle program's itself.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/catalog_texts.h"
#include "tests/e2e/harness.h"
#include "tests/support/catalog_builder.h"

namespace {

using vlm::e2e::Cell;
using vlm::e2e::TerminalSession;
namespace keys = vlm::e2e::keys;
using Clock = std::chrono::steady_clock;

long residentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

struct Measure {
  double seconds = -1;
  double longestGapMs = -1;
  double residentMb = 0;
};

// Reads the program's output until done() holds, timing the stretches between pieces of
// output; the stretch from the last key sent counts as well.
Measure watch(TerminalSession& s, const std::function<bool()>& done, int timeoutS = 1800) {
  Measure m;
  Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  size_t seen = s.rawOutput().size();
  double longest = 0;
  // SCREEN_GAP_SHOW set: the screen as it stood when the longest stretch began is printed.
  const bool show = std::getenv("SCREEN_GAP_SHOW") != nullptr;
  std::string before, shown, ended;
  while (!done()) {
    s.pump(5);
    Clock::time_point now = Clock::now();
    if (s.rawOutput().size() != seen) {
      seen = s.rawOutput().size();
      double gap = std::chrono::duration<double, std::milli>(now - last).count();
      const bool longer = gap > longest;
      if (longer) {
        longest = gap;
        shown = before;
      }
      last = now;
      if (show) before = s.screenDump();
      if (show && longer) ended = before;
    }
    if (now - start > std::chrono::seconds(timeoutS) || !s.running()) return m;
  }
  m.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  m.longestGapMs = longest;
  if (show) {
    std::printf("the longest stretch began on this screen:\n%s\nand ended on this one:\n%s\n",
                shown.c_str(), ended.c_str());
  }
  return m;
}

bool onMainScreen(TerminalSession& s) { return s.textAt(2, 61, 17) == "   Main Screen   "; }

bool utility(TerminalSession& s, const std::string& item) {
  s.sendKeys(keys::alt('u'));
  std::optional<Cell> at = s.waitForMenuItem(item);
  if (!at) return false;
  s.sendSgrClick(at->row, at->column);
  return true;
}

// Writes a CSV file of n rows with a header: the title, director, year and genre of the
// benchmark's entries.
bool writeCsv(const std::string& path, int32_t n) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::fputs("Title,Director,Year,Genre\r\n", f);
  for (int32_t e = 1; e <= n; ++e) {
    std::string row;
    for (int line = 1; line <= 4; ++line) {
      if (line > 1) row += ',';
      row += vlm::bench::CatalogTexts::text(e, line);
    }
    row += "\r\n";
    std::fwrite(row.data(), 1, row.size(), f);
  }
  return std::fclose(f) == 0;
}

bool haveArchiver() { return std::system("command -v lha > /dev/null 2>&1") == 0; }

void print(const char* what, int32_t n, const Measure& m) {
  std::printf("%10d  %-34s %9.3f %10.0f %10.1f\n", n, what, m.seconds, m.longestGapMs,
              m.residentMb);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int32_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<int32_t>(std::atol(argv[i])));
  if (sizes.empty()) sizes = {1000000};
  std::printf("%10s  %-34s %9s %10s %10s\n", "entries", "operation", "seconds", "stall ms",
              "after MB");
  for (int32_t n : sizes) {
    vlm::e2e::ScratchDir dir;
    if (!dir.copySupport(vlm::e2e::Support::kWithoutSampleCatalog)) return 1;
    vlm::CatalogShape shape = vlm::bench::CatalogTexts::shape(n);
    shape.text = [](int32_t e, int line) { return vlm::bench::CatalogTexts::text(e, line); };
    shape.status = [](int32_t e) { return e % 10 == 0 ? 9 : 2; };
    shape.lines[3].code = vlm::kCodeValue;  // the year, for the totals
    vlm::writeCatalogInFolder(dir.path(), "CATALOG", shape);
    vlm::CatalogShape target = shape;
    target.entryCount = 1;
    vlm::writeCatalogInFolder(dir.path(), "TARGET", target);
    if (!writeCsv(dir.pathOf("ITEMS.CSV"), n)) {
      std::printf("could not write the CSV file\n");
      return 1;
    }
    ::sync();

    vlm::e2e::SessionOptions options = vlm::e2e::programIn(dir);
    options.env["VLM_DRIVE_A"] = dir.makeFolder("FLOPPY");
    TerminalSession s(options);
    if (!s.started() || !s.waitForText(2, 61, "   Main Screen   ", 600000)) {
      std::printf("VLM did not start: %s\n", s.error().c_str());
      return 1;
    }
    s.settle(300);
    const long idle = residentKb(s.pid());
    std::printf("%10d  %-34s %9s %10s %10.1f\n", n, "idle, before the first", "", "",
                idle / 1024.0);
    auto after = [&](Measure m) {
      s.settle(300);
      m.residentMb = (residentKb(s.pid()) - idle) / 1024.0;
      return m;
    };

    // Make new indexes.
    if (!utility(s, "Make new indexes") || !s.waitForTextAnywhere("OK to start (Y/N)?")) {
      std::printf("no Make new indexes\n%s\n", s.screenDump().c_str());
      return 1;
    }
    s.sendKeys("Y");
    // Over when its window has gone.
    Measure rebuild = watch(s, [&] { return s.find("[ MAKE NEW INDEXES ]") == std::nullopt; });
    print("Make new indexes", n, after(rebuild));

    // The sort by director, then title.
    if (!utility(s, "Sort [ OFF ]") || !s.waitForTextAnywhere("SORT MENU - FILENAME IN USE:")) {
      std::printf("no sort menu\n%s\n", s.screenDump().c_str());
      return 1;
    }
    s.sendKeys("B");
    s.sendKeys("A");
    if (!s.waitForTextAnywhere("\u2514\u2500 TITLE")) return 1;
    s.sendKeys(keys::kF6);
    if (!s.waitForTextAnywhere("Do you want to include blank lines")) return 1;
    s.sendKeys("n");
    Measure sort = watch(s, [&] { return onMainScreen(s); });
    print("sort, two levels", n, after(sort));

    // A sequential search for a title no entry has: every entry is read.
    s.sendKeys("Qqqq");
    if (!s.waitForText(3, 16, "Qqqq")) return 1;
    s.sendKeys(keys::kF8);
    Measure sequential =
        watch(s, [&] { return s.screenDump().find("NO ENTRIES FOUND") != std::string::npos; });
    s.sendKeys("x");
    if (!s.waitUntil([&] { return onMainScreen(s); })) return 1;
    print("sequential search, no match", n, after(sequential));

    // The totals of the value line over the whole catalog.
    s.sendKeys(keys::ctrl('j'));
    Measure totals = watch(s, [&] { return s.textAt(24, 30, 20) == "  TOTALS COMPLETE   "; });
    print("totals (Ctrl-ENTER)", n, after(totals));

    // A global search for a text no entry has.
    s.sendKeys(keys::alt('s'));
    if (!s.waitForTextAnywhere("List by entry numbers")) return 1;
    s.sendKeys("G");
    s.sendKeys(keys::kEnter);
    if (!s.waitForText(10, 10, "Enter search criteria: ")) return 1;
    s.sendKeys("Qqqq");
    s.sendKeys(keys::kEnter);
    Measure global = watch(s, [&] {
      std::string shown = s.screenDump();
      return shown.find("NO ENTRIES FOUND") != std::string::npos ||
             shown.find("END OF SEARCH") != std::string::npos;
    });
    s.sendKeys("x");
    if (!s.waitUntil([&] { return onMainScreen(s); })) return 1;
    print("global search, no match", n, after(global));

    // The alphabetical listing of the titles to the report file.
    s.sendKeys(keys::alt('r'));
    if (!s.waitForTextAnywhere("Send To [ MONITOR  ]")) return 1;
    s.sendKeys(keys::kEnter);
    if (!s.waitForText(11, 10, "[ ] ASCII (document) file")) return 1;
    for (int i = 0; i < 3; ++i) s.sendKeys(keys::kTab);
    if (!s.waitForText(11, 10, "[X] ASCII")) return 1;
    s.sendKeys(keys::kEnter);
    if (!s.waitUntil([&] { return s.textAt(11, 10, 9) != "[X] ASCII"; })) return 1;
    s.sendKeys(keys::alt('s'));
    if (!s.waitForTextAnywhere("List by entry numbers")) return 1;
    s.sendKeys("A");
    s.sendKeys(keys::kEnter);
    if (!s.waitForText(11, 14, "for this report: ")) return 1;
    s.sendKeys(keys::kEnter);
    if (!s.waitForText(25, 1, " ENTER TITLE: ")) return 1;
    s.sendKeys(keys::kEnter);
    Measure listing =
        watch(s, [&] { return s.screenDump().find("End of index.") != std::string::npos; });
    s.sendKeys("x");
    if (!s.waitUntil([&] { return onMainScreen(s); })) return 1;
    print("alphabetical listing to a file", n, after(listing));

    auto backOnMainScreen = [&](const std::string& windowText) {
      return onMainScreen(s) && s.screenDump().find(windowText) == std::string::npos;
    };
    // Every entry of CATALOG copied into `into` through the copy screen.
    auto copyCatalogInto = [&](const char* into, Measure* m) {
      if (!utility(s, "Copy a catalog") ||
          !s.waitForTextAnywhere("Select a catalog to copy from")) {
        return false;
      }
      s.sendKeys(keys::kEsc);
      if (!s.waitForTextAnywhere("Enter new drive, path and filename")) return false;
      s.sendKeys("CATALOG");
      s.sendKeys(keys::kEnter);
      if (!s.waitForTextAnywhere("Select a catalog to copy to")) return false;
      s.sendKeys(keys::kEsc);
      if (!s.waitForTextAnywhere("Enter new drive, path and filename")) return false;
      s.sendKeys(into);
      s.sendKeys(keys::kEnter);
      if (!s.waitForTextAnywhere(" F6 - START COPYING ")) return false;
      s.sendKeys(keys::kF6);
      *m = watch(s, [&] { return backOnMainScreen(" F6 - START COPYING "); });
      return true;
    };

    // Every entry copied into a new catalog, whose indexes are then made.
    Measure copy;
    if (!copyCatalogInto("COPY", &copy)) return 1;
    print("copy into a new catalog", n, after(copy));

    // Every entry copied into a catalog of one entry with the same lines indexed, whose
    // indexes are then made anew.
    Measure copyIndexed;
    if (!copyCatalogInto("TARGET", &copyIndexed)) return 1;
    print("copy into an indexed catalog", n, after(copyIndexed));

    // The CSV file imported as a new catalog through the dBase import.
    if (!utility(s, "Import a dBase file")) {
      std::printf("no dBase import\n%s\n", s.screenDump().c_str());
      return 1;
    }
    if (!s.waitForTextAnywhere("Enter new drive, path and filename")) return 1;
    s.sendKeys("ITEMS.CSV");
    s.sendKeys(keys::kEnter);
    if (!s.waitForTextAnywhere(" F6 - START COPYING ")) {
      std::printf("no import screen\n%s\n", s.screenDump().c_str());
      return 1;
    }
    s.sendKeys(keys::kF6);
    Measure import = watch(s, [&] { return backOnMainScreen(" F6 - START COPYING "); });
    print("CSV import through the dBase import", n, after(import));

    // Eliminating the deleted entries.
    if (!utility(s, "Eliminate deleted entries") ||
        !s.waitForTextAnywhere("Do you want to continue (Y/N)?")) {
      return 1;
    }
    s.sendKeys("Y");
    Measure elimination =
        watch(s, [&] { return s.screenDump().find("entries deleted.") != std::string::npos; });
    s.sendKeys("x");
    if (!s.waitUntil([&] { return onMainScreen(s); })) return 1;
    print("eliminating deleted entries", n, after(elimination));

    // The floppy backup of the catalog through the archiver.
    if (haveArchiver()) {
      s.sendKeys(keys::alt('x'));
      if (!s.waitForText(6, 50, " Backup to floppy")) return 1;
      s.sendSgrClick(6, 52);
      if (!s.waitForText(7, 10, "This function provides")) return 1;
      s.sendKeys("x");
      if (!s.waitForText(7, 20, "CATALOG BACKUP AND RECOVERY UTILITY")) return 1;
      s.sendKeys("b");
      if (!s.waitForText(12, 13, "A - floppy drive A")) return 1;
      s.sendKeys("a");
      Measure backup = watch(s, [&] { return s.textAt(8, 5, 12) == "Backup done:"; });
      s.sendKeys("x");
      if (!s.waitUntil([&] { return onMainScreen(s); })) return 1;
      print("floppy backup through lha", n, after(backup));
    } else {
      std::printf("%10d  %-34s (lha is not installed)\n", n, "floppy backup");
    }

    s.sendKeys(keys::alt('x'));
    if (s.waitForText(3, 50, " Exit VLM")) s.sendKeys(keys::kEnter);
    s.waitForExit(60000);
  }
  return 0;
}
