/*
 * Drives the choose and delete screens through runCatalogUtility on a headless platform with
 * scripted keys and clicks, then checks the screen text, the files and the value returned. A
 * script that runs out at a prompt throws, and the fixture's run() turns that into a flag, so a
 * test can read the screen as it stands while waiting. The popup is still open after such a stop,
 * and a test that goes on closes it itself. The tests of typed names and delete answers build a
 * new platform and App for each case.
 */
#include "utilities/report_format_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalog/files/open_catalog.h"
#include "frame/state/next.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"
#include "programs/app.h"
#include "tests/support/catalog_builder.h"
#include "utilities/catalog_utility.h"

namespace vlm::utilities {
namespace {

const std::string kEsc(1, key::kEsc);
const std::string kEnter(1, key::kEnter);

// A catalog with one line, open as the program keeps it, and record 22 naming "OLDNAME".
class ReportFormatNames : public ::testing::Test {
 protected:
  // Record 22 is 16 bytes: the title in the first 14, the code in the last 2. readCatalog takes
  // the current name, OLDNAME, from it.
  ReportFormatNames() {
    app.toolbox.setMousePresent(true);
    RecordBuffer r22(16, 0);
    putText(r22, 0, 14, "OLDNAME");
    putInt16(r22, 14, 2);
    CatalogShape shape = catalogShape({{"TITLE", 2, 10}});
    shape.formatRecords = {{kReportFormatRecord, r22}};
    writeCatalog(rig.files, "CATALOG", shape);
    readCatalog(app.catalogFiles, rig.files, "CATALOG.SET", "CATALOG.DAT", app.catalog);
  }

  // Runs a utility code; a script that runs out while it waits ends the run there.
  Next run(int code) {
    // The value returned after a stop is the same kKeyLoop that a successful choice gives, so
    // stoppedWaiting is what tells them apart. It is not cleared here: a test that runs again and
    // checks it must reset it first.
    try {
      return runCatalogUtility(app, code);
    } catch (const platform::ScriptExhausted&) {
      stoppedWaiting = true;
      return Next::kKeyLoop;
    }
  }
  std::string text(int row, int col, int n) { return rig.console.textAt(row, col, n); }
  // Record 22 of the catalog's format file as on disk: the 14-character title and the code.
  std::string storedTitle() { return rig.readFile("CATALOG.SET").substr(21 * 16, 14); }
  // Record 22 starts at byte 21 * 16 = 336, so its code is at byte 350.
  int storedCode() {
    RecordBuffer b;
    std::string s = rig.readFile("CATALOG.SET");
    b.assign(s.begin(), s.end());
    return getInt16(b, 21 * 16 + 14);
  }

  // Declared before app, which is built on its platform and so must be destroyed before it.
  platform::HeadlessPlatform rig;
  App app{rig.platform};
  bool stoppedWaiting = false;
};

TEST_F(ReportFormatNames, ChoosingFromTheListMakesItCurrentAndLeavesItsFileAlone) {
  rig.writeFile("LABELS.FMT", "labels bytes");
  rig.writeFile("WIDE.FMT", "wide bytes");
  ASSERT_EQ(app.catalog.reportFormatName, "OLDNAME");
  // The list is left waiting first, to see the screen.
  run(kChooseReportFormat);
  EXPECT_TRUE(stoppedWaiting);
  EXPECT_EQ(text(3, 3, 42), "The current report format name is: OLDNAME");
  EXPECT_EQ(text(4, 3, 45), "Push ESC to exit or to enter new format name.");
  EXPECT_EQ(text(6, 5, 1), "\xC9") << "the pick list at row 6, column 5";
  // The stop skipped the code's own closing of the popup; without this the window level would not
  // be back to 0 at the end.
  app.toolbox.closePopup();

  stoppedWaiting = false;
  rig.console.type("W").key(kEnter);
  EXPECT_EQ(run(kChooseReportFormat), Next::kKeyLoop);
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_EQ(app.catalog.reportFormatName, "WIDE");
  EXPECT_EQ(storedTitle(), "WIDE          ");
  EXPECT_EQ(storedCode(), 2);
  EXPECT_EQ(rig.readFile("WIDE.FMT"), "wide bytes");
  EXPECT_EQ(rig.readFile("LABELS.FMT"), "labels bytes");
  EXPECT_EQ(app.toolbox.windowLevel(), 0);
}

// "SHORT" with trailing spaces is accepted because the entry is trimmed before the check, which
// refuses a space inside a name. The empty entry is tried with and without a list, since both ways
// must end in the same typed entry.
TEST_F(ReportFormatNames, TypedNames) {
  struct Case {
    bool withList;  // a .FMT file exists: ESC in the list leads to the typed name
    const char* typed;
    const char* current;
    const char* stored;
  } cases[] = {
      {false, "", "STANDARD", "STANDARD      "},
      {true, "", "STANDARD", "STANDARD      "},
      {false, "MYLIST", "MYLIST", "MYLIST        "},
      // Longer than 8: record 22 keeps 14, the current name (and its file) 8.
      {false, "LONGERNAME12345", "LONGERNA", "LONGERNAME1234"},
      {true, "SHORT   ", "SHORT", "SHORT         "},
  };
  for (const Case& c : cases) {
    platform::HeadlessPlatform r;
    App a{r.platform};
    r.writeFile("CATALOG.SET", formatFileBytes(catalogShape({{"TITLE", 2}})));
    readCatalog(a.catalogFiles, r.files, "CATALOG.SET", "CATALOG.DAT", a.catalog);
    if (c.withList) {
      r.writeFile("OTHER.FMT", "");
      r.console.key(kEsc);
    }
    r.console.type(c.typed).key(kEnter);
    EXPECT_EQ(runCatalogUtility(a, kChooseReportFormat), Next::kKeyLoop) << c.typed;
    EXPECT_EQ(a.catalog.reportFormatName, c.current) << c.typed;
    EXPECT_EQ(r.readFile("CATALOG.SET").substr(21 * 16, 14), c.stored) << c.typed;
    EXPECT_FALSE(r.fileExists(std::string(c.current) + ".FMT")) << "choosing makes no file";
  }
}

// No key is scripted, so the run stops at the first prompt that waits, which must be the typed
// entry.
TEST_F(ReportFormatNames, WithoutAnyFormatFileTheNameIsAskedForAtOnce) {
  run(kChooseReportFormat);
  EXPECT_TRUE(stoppedWaiting);
  EXPECT_EQ(text(20, 7, 44), "Enter new report format name (ESC to exit): ");
  EXPECT_EQ(text(4, 3, 20), std::string(20, ' ')) << "no list, no list prompt";
}

// ESC drops what was typed. The whole format file is compared, so a change to any record would
// show.
TEST_F(ReportFormatNames, EscAtTheTypedNameLeavesWithoutChange) {
  std::string before = rig.readFile("CATALOG.SET");
  rig.console.type("NEWNAME").key(kEsc);
  EXPECT_EQ(run(kChooseReportFormat), Next::kMainScreen);
  EXPECT_EQ(app.catalog.reportFormatName, "OLDNAME");
  EXPECT_EQ(rig.readFile("CATALOG.SET"), before);
  EXPECT_EQ(app.toolbox.windowLevel(), 0);
}

// The names hold in turn a space, a period, a colon, a backslash and an asterisk. The script has
// no key for the explanation, so each run stops with it on the screen.
TEST_F(ReportFormatNames, InvalidNamesAreExplainedAndTheScreenStartsAgain) {
  std::string before = rig.readFile("CATALOG.SET");
  for (const char* bad : {"TWO WORDS", "LIST.FMT", "C:LIST", "A\\B", "LIST*"}) {
    stoppedWaiting = false;
    rig.console.type(bad).key(kEnter);
    run(kChooseReportFormat);
    EXPECT_TRUE(stoppedWaiting) << bad;
    const std::string lines[] = {" This is not a valid report name.  Report names can not have",
                                 " more than 8 characters.  They may not contain spaces or    ",
                                 " punctuation such as \\, :, or periods.  Push any key...    "};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(text(3 + i, 3, static_cast<int>(lines[i].size())), lines[i]) << bad;
    }
    EXPECT_EQ(text(24, 1, 19), "SAVING NEW NAME... ");
    app.toolbox.closePopup();
  }
  // After a key the screen starts again, and a good name is then taken.
  rig.console.type("A B").key(kEnter).key("x").type("GOOD").key(kEnter);
  // The "x" only answers the explanation; the second pass then reads GOOD as a new entry.
  EXPECT_EQ(run(kChooseReportFormat), Next::kKeyLoop);
  EXPECT_EQ(app.catalog.reportFormatName, "GOOD");
  EXPECT_EQ(app.toolbox.windowLevel(), 0);
  EXPECT_NE(rig.readFile("CATALOG.SET"), before);
}

// The clicks one column right of the Y and one row below it pin down its single cell. In each case
// ENTER first picks LABELS in the list, then the answer is read. The current name equals the name
// of the file to delete, to show that deleting it does not reset the name.
TEST_F(ReportFormatNames, DeleteAnswers) {
  struct Case {
    const char* name;
    std::function<void(platform::HeadlessConsole&)> answer;
    bool deleted;
  } cases[] = {
      {"Y", [](auto& c) { c.key("Y"); }, true},
      {"y", [](auto& c) { c.key("y"); }, true},
      {"n", [](auto& c) { c.key("n"); }, false},
      {"ENTER", [](auto& c) { c.key(kEnter); }, false},
      {"click on the Y", [](auto& c) { c.clickCell(22, 33); }, true},
      {"click next to it", [](auto& c) { c.clickCell(22, 34); }, false},
      {"click a row lower", [](auto& c) { c.clickCell(23, 33); }, false},
      {"right click on the Y", [](auto& c) { c.clickCell(22, 33, 2); }, false},
  };
  for (const auto& c : cases) {
    platform::HeadlessPlatform r;
    App a{r.platform};
    a.toolbox.setMousePresent(true);
    a.catalog.reportFormatName = "LABELS";
    r.writeFile("LABELS.FMT", "x");
    r.console.key(kEnter);
    c.answer(r.console);
    // The keys are only queued so far, so the difference taken later covers the whole run.
    uint32_t before = r.console.ticks();
    EXPECT_EQ(runCatalogUtility(a, kDeleteReportFormat), Next::kRedrawKeyBar) << c.name;
    EXPECT_EQ(!r.fileExists("LABELS.FMT"), c.deleted) << c.name;
    if (c.deleted) {
      EXPECT_GE(r.console.ticks() - before, 20u) << "the wait before deleting";
    }
    EXPECT_EQ(a.catalog.reportFormatName, "LABELS") << "the current name is kept";
    EXPECT_EQ(a.toolbox.windowLevel(), 0);
  }
}

TEST_F(ReportFormatNames, DeleteScreen) {
  rig.writeFile("LABELS.FMT", "x");
  rig.console.key(kEnter);
  run(kDeleteReportFormat);
  EXPECT_TRUE(stoppedWaiting);
  EXPECT_EQ(text(3, 3, 60), "DELETE A REPORT FORMAT.  The current format name is: OLDNAME");
  EXPECT_EQ(text(4, 3, 17), "Push ESC to exit.");
  // LABELS is padded to 8, giving 18 + 8 + 8 = 34 characters, so the Y stays at column 33 for
  // shorter names too.
  EXPECT_EQ(text(22, 5, 34), "OK to delete file LABELS   (Y/N)? ");
  EXPECT_EQ(text(24, 2, 78), std::string(78, '\xCD'));
  app.toolbox.closePopup();

  // ESC in the list leaves at once.
  stoppedWaiting = false;
  rig.console.key(kEsc);
  EXPECT_EQ(run(kDeleteReportFormat), Next::kRedrawKeyBar);
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_TRUE(rig.fileExists("LABELS.FMT"));
}

// The first run has no key and stops on the message; the second has one and must return with the
// popup closed.
TEST_F(ReportFormatNames, DeletingWithoutAnyFormatFileSaysSoAndReturns) {
  run(kDeleteReportFormat);
  EXPECT_TRUE(stoppedWaiting);
  EXPECT_EQ(text(5, 3, 54), "There is no report format to delete.  Push any key... ");
  app.toolbox.closePopup();
  stoppedWaiting = false;
  rig.console.key("x");
  EXPECT_EQ(run(kDeleteReportFormat), Next::kRedrawKeyBar);
  EXPECT_FALSE(stoppedWaiting);
  EXPECT_EQ(app.toolbox.windowLevel(), 0);
}

}  // namespace
}  // namespace vlm::utilities
