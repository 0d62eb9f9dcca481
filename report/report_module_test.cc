/*
 * Runs the module on a headless machine with no keys scripted, so an operation that waits for
 * input ends in ScriptExhausted and its first screen stays readable. Loading the format and an
 * unknown code must return normally instead.
 */
#include "report/report_module.h"

#include <gtest/gtest.h>

#include <string>

#include "catalog/files/open_catalog.h"
#include "frame/state/next.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"
#include "tests/support/catalog_builder.h"

namespace vlm {
namespace {

// Each code reaches its own operation, told by the first screen that operation shows.
TEST(ReportModule, EachCodeOpensItsOwnScreen) {
  struct Case {
    int code;
    int row, column;
    std::string text;
  } cases[] = {
      {kChooseDestinationCode, 8, 10, "[X] Monitor"},
      {kFloppyBackupCode, 7, 10, "This function provides a simple catalog backup"},
      {kReportDesignerCode, 1, 10, " SET REPORT FORMAT "},
  };
  for (const Case& c : cases) {
    // A new machine and App for each code, so that no screen text is left over from the case
    // before.
    platform::HeadlessPlatform rig;
    App app{rig.platform};
    CatalogShape shape;
    shape.lines[1] = {"TITLE", 3, 30};
    writeCatalog(rig.files, "CATALOG", shape);
    readCatalog(app.catalogFiles, rig.files, "CATALOG.SET", "CATALOG.DAT", app.catalog);
    app.catalog.reportFormatName = "LIST";
    EXPECT_THROW(runReportModule(app, c.code), platform::ScriptExhausted) << c.code;
    EXPECT_EQ(rig.console.textAt(c.row, c.column, static_cast<int>(c.text.size())), c.text)
        << c.code;
  }
}

TEST(ReportModule, LoadingTheFormatAndAnUnknownCodeAskNothing) {
  platform::HeadlessPlatform rig;
  App app{rig.platform};
  app.catalog.reportFormatName = "LIST";
  EXPECT_EQ(runReportModule(app, kLoadReportFormatCode), Next::kKeyLoop);
  EXPECT_TRUE(rig.fileExists("LIST.FMT")) << "a missing format is created empty";
  EXPECT_EQ(runReportModule(app, 999), Next::kKeyLoop);
  // Row 1 is where the designer puts its heading, so a blank row shows that neither call opened
  // it.
  EXPECT_EQ(rig.console.textAt(1, 1, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace vlm
