// Prints one report of a small catalog through the printer the environment names
// (VLM_PRINTER, or the default printer of the print system), for the test against a real
// print server: cups_print_test.sh runs it once into a file and once through CUPS and
// compares the bytes that arrived.
#include <cstdio>
#include <memory>

#include "catalog/entry_screen.h"
#include "platform/fault.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"
#include "report/report_output.h"
#include "report/report_walk_outputs.h"
#include "report/totals.h"
#include "tests/support/catalog_builder.h"
#include "tests/support/problem_report_stand_in.h"

int main() {
  using namespace vlm;
  platform::HeadlessPlatform rig;
  std::unique_ptr<platform::Printer> printer = platform::printerFromEnvironment();
  platform::Platform machine{rig.console, rig.files, *printer, rig.commands};
  App app(machine);
  ReportShownEntryTotals shownEntryTotals(app);
  app.entryScreenLinks.totals = &shownEntryTotals;
  vlm::testing::ProblemReportStandIn problems([](int code) {
    std::fprintf(stderr, "the printer failed (error %d)\n", code);
    return false;
  });
  app.frame.problemReporter = &problems;

  CatalogShape shape;
  shape.lines[1] = {"AUTHOR", 2, 12};
  shape.lines[2] = {"PRICE", 4, 8};
  const char* authors[] = {"SMITH", "SMITH", "JONES", "BROWN"};
  const char* prices[] = {"12.50", "7", "1,500", "3.25"};
  for (int i = 0; i < 4; ++i) {
    Entry e;
    e.status = 2;
    e.line[1] = authors[i];
    e.line[2] = prices[i];
    shape.entries.push_back(e);
  }
  try {
    writeCatalog(rig.files, "CATALOG", shape);
    readCatalog(app.catalogFiles, rig.files, "CATALOG.SET", "CATALOG.DAT", app.catalog);
  } catch (const platform::Fault& f) {
    std::fprintf(stderr, "could not make the catalog: %s\n", f.detail.c_str());
    return 2;
  }
  ReportLayout& lay = app.reportLayout;
  lay.itemRow[1] = 1, lay.itemColumn[1] = 1, lay.itemWidth[1] = 12;
  lay.itemRow[2] = 1, lay.itemColumn[2] = 20, lay.itemWidth[2] = 8;
  lay.reportLength = 1;
  app.catalog.pageLength = 6;  // page ends, so form feeds travel too
  app.catalog.columnHeadings = "ON";
  app.catalog.dashedLine = "ON";
  app.catalog.lockTopLine = "ON";  // backspaces travel too
  app.state.outputDestination = kToPrinterContinuous;

  if (!startReport(app, ReportWalk::kEntryRange)) return 3;
  for (int n = 1; n <= 4; ++n) {
    loadEntry(app, n);
    outputEntry(app);
  }
  finishReport(app);
  return app.state.quitRequested ? 4 : 0;
}
