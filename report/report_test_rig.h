// A small catalog of books on a headless machine, with the report and totals hooks in
// place, for the report tests: 1 AUTHOR (12), 2 PRICE (value, 8), 3 TITLE (10).
#ifndef VLM_REPORT_REPORT_TEST_RIG_H_
#define VLM_REPORT_REPORT_TEST_RIG_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/entry_screen.h"
#include "catalog/entry_test_rig.h"
#include "report/destination.h"
#include "report/report_output.h"
#include "report/report_walk_outputs.h"
#include "report/totals.h"
#include "search/walk_outputs_test_util.h"

namespace vlm::testing {

struct Book {
  std::string author, price, title;
  double status = 2;
};

inline CatalogShape bookShape(const std::vector<Book>& books) {
  CatalogShape s;
  s.lines[1] = {"AUTHOR", 2, 12};
  s.lines[2] = {"PRICE", 4, 8};
  s.lines[3] = {"TITLE", 2, 10};
  for (const Book& b : books) {
    Entry e;
    e.status = b.status;
    e.line[1] = b.author;
    e.line[2] = b.price;
    e.line[3] = b.title;
    s.entries.push_back(e);
  }
  return s;
}

inline std::vector<Book> sampleBooks() {
  return {{"SMITH", "12.50", "Alpha"}, {"SMITH", "7", "Beta"}, {"JONES", "1,500", "Gamma"}};
}

// Bytes as a reader can compare them: CR, LF, FF and BS named, other control bytes in hex.
inline std::string visible(const std::string& bytes) {
  std::string out;
  for (unsigned char ch : bytes) {
    if (ch == '\r') {
      out += "<CR>";
    } else if (ch == '\n') {
      out += "<LF>\n";
    } else if (ch == '\f') {
      out += "<FF>";
    } else if (ch == '\b') {
      out += "<BS>";
    } else if (ch < 32 || ch > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", ch);
      out += hex;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

inline std::string expectedFile(const std::string& name) {
  std::ifstream in(std::string(VLM_SOURCE_ROOT) + "/report/testdata/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Compares output with an expected file of report/testdata; a difference is shown with
// the line ends and form feeds visible.
#define EXPECT_OUTPUT(actual, file)                                                      \
  do {                                                                                   \
    std::string expected_ = ::vlm::testing::expectedFile(file);                          \
    std::string actual_ = (actual);                                                      \
    EXPECT_EQ(actual_, expected_) << "expected (" << (file) << "):\n"                    \
                                  << ::vlm::testing::visible(expected_) << "\nactual:\n" \
                                  << ::vlm::testing::visible(actual_);                   \
  } while (0)

class ReportRig {
 public:
  explicit ReportRig(const std::vector<Book>& books = sampleBooks()) {
    r.open(bookShape(books));
    r.app.entryScreenLinks.totals = &shownEntryTotals;
    totalsOutputs.show = [this] { showTotals(r.app); };
    totalsOutputs.clear = [this] { clearTotals(r.app); };
    r.app.search.outputs = &totalsOutputs;
    // One row: AUTHOR at column 1, PRICE at 15, TITLE at 25.
    place(1, 1, 1, 12);
    place(2, 1, 15, 8);
    place(3, 1, 25, 10);
    layout().reportLength = 1;
  }
  ReportLayout& layout() { return r.app.reportLayout; }
  void place(int item, int row, int column, int width) {
    layout().itemRow[static_cast<size_t>(item)] = static_cast<int16_t>(row);
    layout().itemColumn[static_cast<size_t>(item)] = static_cast<int16_t>(column);
    layout().itemWidth[static_cast<size_t>(item)] = static_cast<int16_t>(width);
  }
  void show(int n) { loadEntry(r.app, n); }
  // A whole walk: the report started, every entry shown and output, the report finished.
  // False when the start was cancelled.
  bool report(ReportWalk walk, const std::vector<int>& entries) {
    if (!startReport(r.app, walk)) return false;
    for (int n : entries) {
      show(n);
      outputEntry(r.app);
    }
    finishReport(r.app);
    return true;
  }
  void destination(int d) { r.app.state.outputDestination = static_cast<int16_t>(d); }
  platform::HeadlessConsole& keys() { return r.rig.console; }
  std::string printed() const { return r.rig.printer.output; }
  std::string text(int row, int col, int n) const { return r.text(row, col, n); }

  EntryRig r;
  // The walks show and clear the totals through the report's totals, as the program does.
  FakeWalkOutputs totalsOutputs;
  ReportShownEntryTotals shownEntryTotals{r.app};
  App& app = r.app;
};

}  // namespace vlm::testing

#endif  // VLM_REPORT_REPORT_TEST_RIG_H_
