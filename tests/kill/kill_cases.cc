// The operations the kill tests kill: one row each. To add one, lay out its folder in
// `prepare` with the test-catalog builder, run the feature in `run` as the program runs it
// (keys scripted on the console, function keys as the programmed-key table gives them), and
// list the catalogs it touches.
#include <unistd.h>

#include <string>
#include <vector>

#include "catalog/entry_hooks.h"
#include "catalog/entry_screen_for_editors.h"
#include "catalog/files/catalog_file_names.h"
#include "catalog/files/open_catalog.h"
#include "editors/editor_hooks.h"
#include "frame/key_loop.h"
#include "frame/state/request_codes.h"
#include "index/catalog_indexes.h"
#include "index/dbase/db_kit.h"
#include "index/index_actions.h"
#include "index/index_stale.h"
#include "index/sort/sort_module.h"
#include "platform/binary_file.h"
#include "platform/command_processor.h"
#include "platform/fault.h"
#include "report/dbase_output.h"
#include "search/search_hooks.h"
#include "search/walk_outputs_test_util.h"
#include "tests/kill/kill_rig.h"
#include "tests/support/catalog_builder.h"
#include "utilities/catalog_utility.h"
#include "utilities/csv_import.h"
#include "utilities/eliminate_deleted.h"
#include "utilities/floppy_backup.h"

namespace vlm::kill {
namespace {

const std::string kEsc(1, '\x1b');
const std::string kEnter(1, '\r');
const std::string kF6(1, static_cast<char>(174));  // F6 under the main screen's keys
const std::string kF1(1, static_cast<char>(169));
const std::string kF5(1, static_cast<char>(173));
const std::string kF8(1, static_cast<char>(176));
const std::string kPgDn = std::string(1, '\0') + static_cast<char>(81);

// Entries 1..count in one sort chain in entry order, every `deleteEvery`th deleted.
std::vector<Entry> chainedEntries(int32_t count, const std::string& prefix, int deleteEvery) {
  std::vector<Entry> v;
  for (int32_t n = 1; n <= count; ++n) {
    // Titles out of entry order, so that an index is not the entry order.
    uint32_t h = static_cast<uint32_t>(n) * 2654435761u;
    Entry e = entryOf({prefix + " " + std::to_string(h % 100000u), std::to_string(1950 + n % 60),
                       "NOTE " + std::to_string(n)});
    e.next = n < count ? n + 1 : n;
    e.previous = n > 1 ? n - 1 : n;
    e.memo = n;  // its own memo record
    if (deleteEvery > 0 && n % deleteEvery == 0) e.status = 9;
    v.push_back(e);
  }
  return v;
}

// TITLE (indexed), YEAR (indexed), NOTE.
CatalogShape tapes(std::vector<Entry> entries, bool chained) {
  CatalogShape shape =
      catalogShape({{"TITLE", 3, 24}, {"YEAR", 3, 4}, {"NOTE", 2, 30}}, std::move(entries));
  shape.chainOn = chained;
  shape.chainFirst = 1;
  shape.chainLast = static_cast<int32_t>(shape.entries.size());
  shape.nextFreeMemo = static_cast<int32_t>(shape.entries.size()) + 1;
  return shape;
}

void writeIndexed(const platform::DosFiles& files, const std::string& name,
                  const CatalogShape& shape) {
  writeCatalog(files, name, shape);
  writeCatalogIndexes(files, name);
}

// Opens a catalog as the program's start does: its files, then its indexes.
void load(App& app, const std::string& name) {
  const CatalogFileNames own = catalogFileNames(name);
  app.state.catalogName = name;
  app.state.dataFileName = own.dataFileName;
  app.state.formatFileName = own.formatFileName;
  readCatalog(app.catalogFiles, app.platform.files, own.formatFileName, own.dataFileName,
              app.catalog);
  openCatalogIndexes(app.toolbox, app.indexes, app.catalog, name, own.dataFileName);
}

// A chained, indexed catalog whose entries 1..4 have memos 1..4 (the counter at 5) and the
// others none.
CatalogShape withMemos(int32_t n) {
  std::vector<Entry> entries = chainedEntries(n, "TAPE", 0);
  CatalogShape shape = tapes(std::move(entries), true);
  for (int32_t k = 0; k < n; ++k) shape.entries[static_cast<size_t>(k)].memo = k < 4 ? k + 1 : 0;
  for (int32_t m = 1; m <= 4; ++m) shape.memos[m] = {"MEMO " + std::to_string(m)};
  shape.nextFreeMemo = 5;
  return shape;
}

// The entry screen as the program runs it, from the main screen, with the keys scripted.
void entryScreen(App& app, const std::string& name) {
  load(app, name);
  app.state.memoFileName = catalogFileNames(name).memoFileName;
  installEntryActions(app);
  installEditorActions(app);
  EntryScreenForEditors memoEntryScreen(app);
  app.editors.entryScreen = &memoEntryScreen;
  runProgram(app, Next::kMainScreen);
  app.editors.entryScreen = nullptr;
}

// A backup of the catalog when it held other entries, GOBACKUP.LZH beside it (the folder
// stands for floppy A), and the catalog as it is now, with its indexes.
void backedUpThenChanged(const platform::DosFiles& files, int32_t n) {
  writeCatalog(files, "CATALOG", tapes(chainedEntries(n, "SAVED", 0), true));
  platform::BinaryFile memo;
  memo.open(files.hostPath("CATALOG.MEM"), platform::BinaryFile::Mode::kCreate);
  memo.close();
  platform::HeadlessConsole console;
  platform::HostCommandProcessor archiver(console);
  std::string said;
  archiver.runCollecting("", "lha",
                         {"a", "GOBACKUP.LZH", "CATALOG.SET", "CATALOG.MEM", "CATALOG.DAT"}, said);
  writeIndexed(files, "CATALOG", tapes(chainedEntries(n / 2, "TYPED", 0), true));
}

// The recovery from floppy A as the eXit menu runs it, with the real archiver, and the
// catalog read again afterwards, which fills its indexes.
void recoverFromFloppy(App& app, platform::HeadlessConsole& console) {
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr) return;
  app.platform.files.mapDrive('A', here);
  platform::HostCommandProcessor archiver(console);
  platform::Platform machine{console, app.platform.files, app.platform.printer, archiver};
  App withArchiver(machine);
  load(withArchiver, "CATALOG");
  withArchiver.state.memoFileName = "CATALOG.MEM";
  withArchiver.state.macroFileName = "CATALOG.MCR";
  console.type("xrA").pause(20).key("x");
  if (utilities::runFloppyBackup(withArchiver) == Next::kReload) load(withArchiver, "CATALOG");
}

// No work folder of a backup or recovery is left after the start.
std::vector<std::string> checkWorkFolders(const platform::DosFiles& files) {
  std::vector<std::string> faults;
  for (const std::string& name : files.findFiles("VLM*", true)) {
    if (name.rfind("VLMBAK-", 0) == 0 || name.rfind("VLMREC-", 0) == 0) {
      faults.push_back("the start left the work folder " + name);
    }
  }
  return faults;
}

// The table of an earlier listing: one field, 5 records.
void writeOldTable(const platform::DosFiles& files) {
  dbase::DbKit kit(files);
  int16_t h = 0, st = 0, field = 0;
  kit.tableOpen(h, st, "CATALOG", 3, dbase::kTableCreate);
  kit.tableDefineField(h, st, field, "OLD", "C", 8, 0);
  kit.tableEndDefinition(h, st);
  for (int n = 1; n <= 5; ++n) kit.tableWriteRecord(h, st, n, " OLD TEXT");
  kit.tableClose(h, st, 1);
}

// The table is the old one or the whole new one (`entries` records of 3 fields), and it
// reads to its end.
std::vector<std::string> checkTable(const platform::DosFiles& files, int32_t entries,
                                    bool finished) {
  dbase::DbKit kit(files);
  int16_t h = 0, st = 0, version = 0, memo = 0, fields = 0, length = 0;
  double count = 0;
  std::string date;
  kit.tableOpen(h, st, "CATALOG", 3, dbase::kTableOpenExisting);
  if (st != 0) return {"CATALOG.DBF does not open (" + std::to_string(st) + ")"};
  kit.tableInfo(h, st, version, memo, count, fields, length, date);
  std::vector<std::string> faults;
  bool old = fields == 1 && count == 5;
  bool whole = fields == 3 && count == entries;
  if (finished && !whole) {
    faults.push_back("CATALOG.DBF is not the new table of " + std::to_string(entries) + " records");
  } else if (!old && !whole) {
    faults.push_back("CATALOG.DBF holds " + std::to_string(static_cast<int>(count)) +
                     " records of " + std::to_string(fields) + " fields, neither the old table " +
                     "nor the new");
  }
  std::string record;
  kit.tableReadRecord(h, st, count, record);
  if (count >= 1 && st != 0) faults.push_back("the table's last record cannot be read");
  kit.tableClose(h, st, 0);
  return faults;
}

void copyKeys(platform::HeadlessConsole& console, const std::string& from, const std::string& to) {
  console.key(kEsc).type(from).key(kEnter);
  console.key(kEsc).type(to).key(kEnter).key(kF6);
}

// Rows for VLMCSV's import: the tapes' lines, every third row with a memo of two lines.
void writeCsvRows(const platform::DosFiles& files, int32_t n) {
  std::string text = "TITLE,YEAR,NOTE,memo\r\n";
  for (int32_t k = 1; k <= n; ++k) {
    text += "CSV " + std::to_string(k * 7919 % 10007) + "," + std::to_string(1960 + k % 50) +
            ",\"ROW, " + std::to_string(k) + "\"," + (k % 3 == 0 ? "\"ONE\nTWO\"" : "") + "\r\n";
  }
  platform::BinaryFile f;
  platform::raiseIfFailed(
      f.open(files.hostPath("ROWS.CSV"), platform::BinaryFile::Mode::kCreateTrunc));
  platform::raiseIfFailed(f.writeAt(0, text.data(), text.size()));
  platform::raiseIfFailed(f.close());
}

// VLMCSV's import of ROWS.CSV into a catalog, as the program runs it.
void importCsv(App& app, const std::string& catalog) {
  utilities::CsvPlan plan = utilities::planCsvImport(
      app.platform.files, app.platform.files.hostPath("ROWS.CSV"), catalog, {});
  if (plan.ok) utilities::runCsvImport(app.platform.files, app.indexes.kit, plan);
}

}  // namespace

const std::vector<KillCase>& killCases() {
  static const std::vector<KillCase> cases = {
      {"CopyIntoExisting",
       [](const platform::DosFiles& files, int32_t n) {
         writeIndexed(files, "SRC", tapes(chainedEntries(n, "SOURCE", 0), false));
         writeIndexed(files, "CATALOG", tapes(chainedEntries(n / 4, "TARGET", 0), true));
       },
       [](App& app, platform::HeadlessConsole& console) {
         load(app, "CATALOG");
         copyKeys(console, "SRC", "CATALOG");
         utilities::runCatalogUtility(app, kCopySource);
       },
       {"CATALOG", "SRC"},
       300,
       ""},
      {"CsvImportIntoExisting",
       [](const platform::DosFiles& files, int32_t n) {
         writeIndexed(files, "CATALOG", withMemos(n / 4));
         writeCsvRows(files, n);
       },
       [](App& app, platform::HeadlessConsole&) { importCsv(app, "CATALOG"); },
       {"CATALOG"},
       300,
       ""},
      {"CsvImportIntoNew",
       [](const platform::DosFiles& files, int32_t n) {
         writeIndexed(files, "CATALOG", tapes(chainedEntries(10, "OWN", 0), false));
         writeCsvRows(files, n);
       },
       [](App& app, platform::HeadlessConsole&) { importCsv(app, "NEWCAT"); },
       {"NEWCAT"},
       300,
       ""},
      {"CopyIntoNew",
       [](const platform::DosFiles& files, int32_t n) {
         writeIndexed(files, "SRC", tapes(chainedEntries(n, "SOURCE", 0), false));
         writeIndexed(files, "CATALOG", tapes(chainedEntries(10, "OWN", 0), false));
       },
       [](App& app, platform::HeadlessConsole& console) {
         load(app, "CATALOG");
         copyKeys(console, "SRC", "NEWCAT");
         utilities::runCatalogUtility(app, kCopySource);
       },
       {"NEWCAT", "SRC"},
       300,
       ""},
      {"EliminateDeleted",
       [](const platform::DosFiles& files, int32_t n) {
         writeIndexed(files, "CATALOG", tapes(chainedEntries(n, "TAPE", 7), true));
       },
       [](App& app, platform::HeadlessConsole& console) {
         load(app, "CATALOG");
         console.key("Y").key("x");
         utilities::runEliminateDeleted(app);
       },
       {"CATALOG"},
       300,
       ""},
      {"MakeNewIndexes",
       [](const platform::DosFiles& files, int32_t n) {
         writeIndexed(files, "CATALOG", tapes(chainedEntries(n, "TAPE", 0), true));
       },
       [](App& app, platform::HeadlessConsole& console) {
         load(app, "CATALOG");
         console.key("Y");
         makeNewIndexes(app);
       },
       {"CATALOG"},
       300,
       ""},
      {"LoadFillsIndexes",
       [](const platform::DosFiles& files, int32_t n) {
         // Line 1's index is missing, line 2's marked stale over entries it does not hold.
         writeIndexed(files, "CATALOG", tapes(chainedEntries(n / 2, "TAPE", 0), true));
         writeCatalog(files, "CATALOG", tapes(chainedEntries(n, "TAPE", 0), true));
         files.remove("CATALO01.NDX");
         markIndexesStale(files, "CATALOG", {2});
       },
       [](App& app, platform::HeadlessConsole&) { load(app, "CATALOG"); },
       {"CATALOG"},
       300,
       ""},
      {"Sort",
       [](const platform::DosFiles& files, int32_t n) {
         writeIndexed(files, "CATALOG", tapes(chainedEntries(n, "TAPE", 0), true));
       },
       [](App& app, platform::HeadlessConsole&) {
         load(app, "CATALOG");
         sortCatalog(app, {2, 1}, false);
       },
       {"CATALOG"},
       300,
       ""},
      {"SaveNewEntry",
       [](const platform::DosFiles& files, int32_t n) {
         writeIndexed(files, "CATALOG", tapes(chainedEntries(n, "TAPE", 0), true));
       },
       [](App& app, platform::HeadlessConsole& console) {
         console.type("A NEW TAPE\r1999").key(kF5);
         entryScreen(app, "CATALOG");
       },
       {"CATALOG"},
       300,
       ""},
      {"SaveEditedEntry",
       [](const platform::DosFiles& files, int32_t n) {
         writeIndexed(files, "CATALOG", tapes(chainedEntries(n, "TAPE", 0), true));
       },
       [](App& app, platform::HeadlessConsole& console) {
         // The entry before the last: taken out of the chain and put at its end.
         console.key(kF1).key(kF1).type("RETITLED").key(kF5);
         entryScreen(app, "CATALOG");
       },
       {"CATALOG"},
       300,
       ""},
      {"DbaseOutput",
       [](const platform::DosFiles& files, int32_t n) {
         writeIndexed(files, "CATALOG", tapes(chainedEntries(n, "TAPE", 0), true));
         writeOldTable(files);
       },
       [](App& app, platform::HeadlessConsole& console) {
         // Every entry, found by F8 for the text NOTE on line 3, sent to the dBase table.
         app.state.outputDestination = kToDbase;
         auto context = [&app] {
           return DbaseOutputContext{app.indexes.kit, app.platform.files,    app.toolbox,
                                     app.catalog,     app.state.catalogName, 7,
                                     app.dbaseOutput};
         };
         testing::FakeWalkOutputs outputs;
         outputs.startTable = [context] {
           DbaseOutputContext c = context();
           return startDbaseOutput(c);
         };
         outputs.writeTable = [context, &app] {
           DbaseOutputContext c = context();
           return writeDbaseEntry(c, app.entry.displayText);
         };
         outputs.finishTable = [context] {
           DbaseOutputContext c = context();
           finishDbaseOutput(c);
         };
         app.search.outputs = &outputs;
         installSearchActions(app);
         SearchWalkAfterSave walkAfterSave(app);
         app.entryScreenLinks.walk = &walkAfterSave;
         console.key(kEnter).key(kEnter).type("NOTE").key(kF8).pause(1).key("x");
         entryScreen(app, "CATALOG");
       },
       {"CATALOG"},
       300,
       ""},
      {"MemoOnAnEntry",
       [](const platform::DosFiles& files, int32_t n) {
         writeIndexed(files, "CATALOG", withMemos(n));
       },
       [](App& app, platform::HeadlessConsole& console) {
         console.key(kF1).key(kPgDn).type("A MEMO").key(kEsc);
         entryScreen(app, "CATALOG");
       },
       {"CATALOG"},
       300,
       ""},
      {"MemoOnANewEntry",
       [](const platform::DosFiles& files, int32_t n) {
         writeIndexed(files, "CATALOG", withMemos(n));
       },
       [](App& app, platform::HeadlessConsole& console) {
         console.type("WITH A MEMO").key(kPgDn).type("ITS MEMO").key(kEsc).key(kF5);
         entryScreen(app, "CATALOG");
       },
       {"CATALOG"},
       300,
       ""},
      {"RecoverFromFloppy", backedUpThenChanged, recoverFromFloppy, {"CATALOG"}, 300, ""},
  };
  return cases;
}

std::vector<std::string> checkOtherFiles(const std::string& caseName,
                                         const platform::DosFiles& files, bool undisturbed) {
  if (caseName == "DbaseOutput") return checkTable(files, 300, undisturbed);
  if (caseName == "RecoverFromFloppy") return checkWorkFolders(files);
  return {};
}

}  // namespace vlm::kill
