// The dBase table destination: field names from titles, the records written, the kit's
// refusals with their messages, and the table as other programs read it.
#include "report/dbase_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "catalog/entry_screen.h"
#include "catalog/entry_test_rig.h"
#include "frame/state/modes.h"
#include "index/dbase/db_kit.h"
#include "platform/disk_space.h"
#include "search/search_test_rig.h"
#include "search/walk_outputs_test_util.h"

namespace vlm {
namespace {

using testing::EntryRig;

// Titles come padded with blanks to 14 characters, so the first space usually ends the name. The
// limit of ten applies only to a title with no space at all: ABCDEFGHIJKLMN is cut to ABCDEFGHIJ,
// while DESCRIPTION, ended by its padding, keeps all 11.
TEST(DbaseFieldName, TakesTheTitleUpToItsFirstSpaceOrTenCharacters) {
  struct Case {
    const char* title;
    const char* name;
  } cases[] = {
      {"AUTHOR        ", "AUTHOR"},      {"TITLE         ", "TITLE"},
      {"YEAR BOUGHT   ", "YEAR"},        {"ABCDEFGHIJKLMN", "ABCDEFGHIJ"},
      {"DESCRIPTION   ", "DESCRIPTION"},  // 11 characters: the kit refuses it
  };
  for (const Case& c : cases) EXPECT_EQ(dbaseFieldName(c.title), c.name) << c.title;
}

// Stands in for a walk: the rig opens a catalog, loadEntry fills the display texts, and
// writeDbaseEntry turns them into records.
class DbaseOutputTest : public ::testing::Test {
 protected:
  void open(const CatalogShape& shape) {
    r.open(shape);
    r.app.toolbox.probeMouse();
  }
  // The context holds references only, so a copy made by a test works on the rig's own kit,
  // catalog and output state. That is how one context can start, write and finish the table in
  // separate calls.
  DbaseOutputContext context() {
    return DbaseOutputContext{r.app.indexes.kit, r.rig.files, r.app.toolbox, r.app.catalog, name, 7,
                              r.app.dbaseOutput};
  }
  // Loads entries as a walk would and writes each one.
  void writeEntries(DbaseOutputContext& c, std::initializer_list<int> entries) {
    // The entry must be loaded before the write, which takes its field texts from what loadEntry
    // leaves in the entry screen's state.
    for (int n : entries) {
      loadEntry(r.app, n);
      EXPECT_TRUE(writeDbaseEntry(c, r.app.entry.displayText)) << "entry " << n;
    }
  }
  std::string run(const std::string& command) {
    std::string out;
    // The deleter closes the pipe on each way out. When popen fails the result is an empty string,
    // which makes the caller's comparison fail.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
    return out;
  }

  EntryRig r;
  std::string name = "CATALOG";
};

CatalogShape books() {
  CatalogShape s;
  s.lines[1] = {"AUTHOR", 2, 12};
  s.lines[2] = {"TITLE", 3, 20};
  s.lines[4] = {"YEAR BOUGHT", 4, 4};
  for (const char* t : {"Smith", "Jones", "Brown"}) {
    Entry e;
    e.status = 2;
    e.line[1] = t;
    e.line[2] = std::string("Book of ") + t;
    e.line[4] = "1999";
    s.entries.push_back(e);
  }
  return s;
}

// The table is marked as code page 437 (language driver 1), so readers that go by the mark
// read the accented letters back as those letters.
TEST_F(DbaseOutputTest, OtherProgramsReadAccentedLettersBackByTheCodePageMark) {
  CatalogShape s;
  s.lines[1] = {"AUTHOR", 2, 16};
  s.lines[2] = {"TITLE", 2, 12};
  // The bytes are code page 437 letters, for example A4 for n with tilde. The first string is
  // split after A1 because the "a" that follows is a hex digit and would otherwise be read as part
  // of the escape.
  const std::pair<const char*, const char*> books[] = {
      {"Garc\xA1"
       "a M\xA0rquez",
       "Cien a\xA4os"},
      {"M\x81ller", "\x82t\x82"},
  };
  for (const auto& [author, title] : books) {
    Entry e;
    e.status = 2;
    e.line[1] = author;
    e.line[2] = title;
    s.entries.push_back(e);
  }
  open(s);
  DbaseOutputContext c = context();
  ASSERT_TRUE(startDbaseOutput(c));
  writeEntries(c, {1, 2});
  finishDbaseOutput(c);
  std::string dbf = r.rig.readFile("CATALOG.DBF");
  // Stops the test on a short file, so that reading byte 29 of the 32-byte header stays in range.
  ASSERT_GE(dbf.size(), 32u);
  EXPECT_EQ(static_cast<unsigned char>(dbf[29]), 0x01) << "the language driver of code page 437";

  // A missing reader fails the test instead of skipping it, so a machine without the tool can't
  // pass unnoticed.
  if (std::system("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") != 0) {
    FAIL() << "python3-dbfread is missing (tools/install-deps.sh installs it)";
  }
  std::string path = r.rig.path("CATALOG.DBF");
  // No encoding given: dbfread takes the table's mark.
  std::string py =
      "PYTHONIOENCODING=utf-8 /usr/bin/python3 -c \"import dbfread,sys; "
      "[print(r['AUTHOR'], r['TITLE'], sep='|') for r in dbfread.DBF(sys.argv[1])]\" " +
      path + " 2>&1";
  // Python is told to print UTF-8, so the expected text holds the letters as Unicode and not as
  // the bytes stored in the table.
  EXPECT_EQ(run(py), "Garc\u00eda M\u00e1rquez|Cien a\u00f1os\nM\u00fcller|\u00e9t\u00e9\n");
  if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0) {
    FAIL() << "gdal-bin is missing (tools/install-deps.sh installs it)";
  }
  // The second reader is also given no encoding. Its error output is joined to the text, so a
  // failure prints the cause.
  std::string info = run("ogrinfo -ro -al -q " + path + " 2>&1");
  for (const char* shown :
       {"AUTHOR (String) = Garc\u00eda M\u00e1rquez", "TITLE (String) = Cien a\u00f1os",
        "AUTHOR (String) = M\u00fcller", "TITLE (String) = \u00e9t\u00e9"}) {
    EXPECT_NE(info.find(shown), std::string::npos) << shown << "\n" << info;
  }
}

TEST_F(DbaseOutputTest, WritesOneCharacterFieldPerLineAndARecordPerEntry) {
  open(books());
  DbaseOutputContext c = context();
  ASSERT_TRUE(startDbaseOutput(c));
  writeEntries(c, {1, 2, 3});
  finishDbaseOutput(c);
  EXPECT_FALSE(r.app.dbaseOutput.open);

  // A second kit on the same files reads the table back, so nothing the writing kit keeps in
  // memory can stand in for what is on disk.
  dbase::DbKit kit(r.rig.files);
  int16_t h = 0, st = 0, version = 0, memo = 0, fields = 0, length = 0;
  double count = 0;
  std::string date;
  kit.tableOpen(h, st, "CATALOG", 3, dbase::kTableOpenExisting);
  ASSERT_EQ(st, 0);
  kit.tableInfo(h, st, version, memo, count, fields, length, date);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(fields, 3);
  // The record is one byte longer than its fields, for the deletion mark that dBase puts in front:
  // 1 + 12 + 20 + 4 = 37.
  EXPECT_EQ(length, 1 + 12 + 20 + 4);
  const char* names[] = {"AUTHOR", "TITLE", "YEAR"};
  const int widths[] = {12, 20, 4};
  for (int f = 1; f <= 3; ++f) {
    std::string fname, type;
    int16_t width = 0, decimals = 0;
    kit.tableFieldInfo(h, st, f, fname, type, width, decimals);
    EXPECT_EQ(fname, names[f - 1]);
    EXPECT_EQ(type, "C");
    EXPECT_EQ(width, widths[f - 1]);
  }
  std::string record;
  kit.tableReadRecord(h, st, 2, record);
  // The leading blank marks a record that isn't deleted. Each text is then filled with blanks to
  // its field's width: "Jones" to 12 and "Book of Jones" to 20.
  EXPECT_EQ(record, " Jones       Book of Jones       1999");
  kit.tableClose(h, st, 0);
}

TEST_F(DbaseOutputTest, ReplacesAnOlderTableOfTheCatalog) {
  open(books());
  DbaseOutputContext c = context();
  ASSERT_TRUE(startDbaseOutput(c));
  writeEntries(c, {1, 2, 3});
  finishDbaseOutput(c);
  // The same context starts a second table after the first was finished, so finishing must leave
  // the output state fit for a new start.
  ASSERT_TRUE(startDbaseOutput(c));
  writeEntries(c, {2});
  finishDbaseOutput(c);
  std::string dbf = r.rig.readFile("CATALOG.DBF");
  ASSERT_GE(dbf.size(), 8u);
  // Byte 4 is the lowest byte of the header's record count. It would be 3 if the old table had
  // stayed and 4 if the new record had been added to it.
  EXPECT_EQ(static_cast<unsigned char>(dbf[4]), 1) << "one record in the new table";
}

// Both titles of the first case shorten to YEAR, and the second case gives a name of 11
// characters. The kit refuses these while fields are being defined, which is why the message shows
// step 1.
TEST_F(DbaseOutputTest, RefusedFieldNamesAreShownWithTheirLineAndTheWalkStops) {
  struct Case {
    const char* first;
    const char* second;
    const char* line11;
  } cases[] = {
      {"YEAR BOUGHT", "YEAR SOLD", "Duplicate field names are not allowed in dBase"},
      {"NAME", "DESCRIPTION", "DESCRIPTION is not a valid dBase field name."},
  };
  for (const Case& k : cases) {
    CatalogShape s;
    s.lines[1] = {k.first, 2, 10};
    s.lines[2] = {k.second, 2, 10};
    open(s);
    DbaseOutputContext c = context();
    // No key yet: the message stays up, waiting.
    EXPECT_THROW(startDbaseOutput(c), platform::ScriptExhausted);
    EXPECT_EQ(r.text(9, 10, 28), "Error in using dBase file  1");
    EXPECT_EQ(r.text(10, 10, 17), "dBase problem #: ");
    EXPECT_EQ(r.text(11, 10, static_cast<int>(std::string(k.line11).size())), k.line11);
    EXPECT_EQ(r.text(12, 10, 17), " Push any key... ");
    // The exception left the message window open, so the test closes it before the second attempt.
    r.app.toolbox.closePopup();

    r.keys().type("x");
    // The first attempt was cut short inside the message, so the output state is set back to its
    // defaults before the table is started again.
    r.app.dbaseOutput = DbaseOutput{};
    EXPECT_FALSE(startDbaseOutput(c)) << k.second;
    EXPECT_FALSE(r.app.dbaseOutput.open) << "the table is closed after a refusal";
    EXPECT_FALSE(r.rig.fileExists("CATALOG.DBF")) << "no table is made";
    EXPECT_FALSE(r.rig.fileExists("CATALOG.DB$")) << "and nothing is left beside";
  }
}

// Reads the work file while the table is still open. This holds only if the header's record count
// and the records reach the disk with each write and do not wait for the close.
TEST_F(DbaseOutputTest, OtherProgramsReadTheTableEvenWhenTheWalkNeverFinished) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") != 0) {
    FAIL() << "python3-dbfread is missing (tools/install-deps.sh installs it)";
  }
  open(books());
  DbaseOutputContext c = context();
  ASSERT_TRUE(startDbaseOutput(c));
  writeEntries(c, {1, 2});
  // Not finished: as a program killed in the middle of a walk leaves the table beside.
  std::string path = r.rig.path("CATALOG.DB$");
  std::string py =
      "/usr/bin/python3 -c \"import dbfread,sys; t=dbfread.DBF(sys.argv[1]); "
      "print([f.name+':'+str(f.length) for f in t.fields]); "
      "[print(r['AUTHOR'], r['TITLE'], r['YEAR'], sep='|') for r in t]\" " +
      path;
  EXPECT_EQ(run(py),
            "['AUTHOR:12', 'TITLE:20', 'YEAR:4']\nSmith|Book of Smith|1999\n"
            "Jones|Book of Jones|1999\n");
  // Writing goes on after the outside read, and the finished table must hold all three records
  // under its final name.
  writeEntries(c, {3});
  finishDbaseOutput(c);
  path = r.rig.path("CATALOG.DBF");
  EXPECT_FALSE(r.rig.fileExists("CATALOG.DB$"));
  if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0) {
    FAIL() << "gdal-bin is missing (tools/install-deps.sh installs it)";
  }
  std::string info = run("ogrinfo -ro -al -q " + path + " 2>&1");
  EXPECT_NE(info.find("AUTHOR (String) = Brown"), std::string::npos) << info;
  EXPECT_NE(info.find("TITLE (String) = Book of Jones"), std::string::npos) << info;
  // ogrinfo counts records from 0, so number 2 is the third one, written after the first read.
  EXPECT_NE(info.find("OGRFeature(CATALOG):2"), std::string::npos) << info;
}

// A listing sent to the dBase table on a disk that fills up half way, through the keys: the
// table of the last listing stays, the message says the disk is full, and the listing ends
// there, without its totals.
TEST(DbaseOutputFullDisk, TheOldTableStaysAndTheListingEndsWithTheReason) {
  // Without a key the message stays up to be read; with one the listing ends.
  for (bool keyGiven : {false, true}) {
    // Names the pass in a failure message, since both passes run the same checks up to the full
    // disk.
    SCOPED_TRACE(keyGiven);
    testing::SearchRig t;
    App& app = t.r.app;
    // Each callback builds a new context. The open table is carried from one call to the next by
    // the output state in the app, not by the context.
    auto context = [&app, &t] {
      return DbaseOutputContext{app.indexes.kit, t.r.rig.files,         app.toolbox,
                                app.catalog,     app.state.catalogName, 7,
                                app.dbaseOutput};
    };
    // The walk's table callbacks are routed to the real functions, so the listing drives the code
    // under test in its own order of start, write and finish.
    testing::FakeWalkOutputs outputs;
    outputs.startTable = [&] {
      DbaseOutputContext c = context();
      return startDbaseOutput(c);
    };
    outputs.writeTable = [&] {
      DbaseOutputContext c = context();
      return writeDbaseEntry(c, app.entry.displayText);
    };
    outputs.finishTable = [&] {
      DbaseOutputContext c = context();
      finishDbaseOutput(c);
    };
    app.search.outputs = &outputs;
    t.open(testing::films(30));
    app.state.outputDestination = kToDbase;
    t.form({{4, "Drama"}});
    t.f(8).press("x").go();
    const std::string old = t.r.rig.readFile("CATALOG.DBF");
    // All 30 films match the form. The at() call throws on a file too short to have a count, where
    // plain indexing would be undefined.
    ASSERT_EQ(static_cast<unsigned char>(old.at(4)), 30) << "the first listing's 30 records";

    // Set up after the first listing and in force until the end of this pass, so only the second
    // listing meets the full disk.
    platform::DiskSpaceGuard full(platform::DiskSpaceLimit{600, t.r.rig.folder()});
    t.form({{4, "Drama"}});
    t.f(8);
    if (!keyGiven) {
      // With no key in the script, go() comes back while the message is still up, and the screen
      // can be read. The next pass starts with a new rig.
      t.go();
      const std::string screen = t.r.rig.console.screenDump();
      EXPECT_NE(screen.find("dBase problem #:  100"), std::string::npos) << screen;
      EXPECT_NE(screen.find("The disk is full: the table is not made, an older one is kept."),
                std::string::npos)
          << screen;
      continue;
    }
    t.press("x").go();
    EXPECT_EQ(t.r.rig.console.screenDump().find("TOTAL LISTED"), std::string::npos)
        << "a listing that failed claims no total";
    EXPECT_FALSE(t.endOfSearch()) << "the listing goes no further";
    // The whole file is compared, not just its count, so even a partly overwritten old table would
    // be noticed.
    EXPECT_EQ(t.r.rig.readFile("CATALOG.DBF"), old);
    EXPECT_FALSE(t.r.rig.fileExists("CATALOG.DB$"));
    EXPECT_EQ(t.mode(), kModeMainScreen);
  }
}

}  // namespace
}  // namespace vlm
