// A headless machine with a small catalog on disk and the entry screen's hooks installed,
// for the entry screen and entry editing tests. The files are read back byte by byte, so
// the tests check what is on disk rather than what the program believes.
#ifndef VLM_CATALOG_ENTRY_TEST_RIG_H_
#define VLM_CATALOG_ENTRY_TEST_RIG_H_

#include <string>
#include <utility>
#include <vector>

#include "catalog/entry_hooks.h"
#include "catalog/entry_screen_for_editors.h"
#include "catalog/files/open_catalog.h"
#include "frame/key_loop.h"
#include "frame/main_screen.h"
#include "frame/state/next.h"
#include "frame/text/mbf_single.h"
#include "index/catalog_indexes.h"
#include "index/dbase/db_kit.h"
#include "index/index_names.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"
#include "programs/app.h"
#include "tests/support/catalog_builder.h"
#include "utilities/colour_settings.h"

namespace vlm::testing {

// Lines of the test catalog: 1 TITLE (indexed, 20), 2 YEAR (value, 4), 3 absent,
// 4 GENRE (10), 5 MINUTES (indexed value, 3), 6-20 absent, 21 PICTURE (12).
inline CatalogShape testCatalogShape() {
  CatalogShape s;
  s.lines[1] = {"TITLE", 3, 20};
  s.lines[2] = {"YEAR", 4, 4};
  s.lines[4] = {"GENRE", 2, 10};
  s.lines[5] = {"MINUTES", 5, 3};
  s.lines[21] = {"PICTURE", 2, 12};
  return s;
}

inline Entry testEntry(const std::string& title, const std::string& year = "1990",
                       const std::string& genre = "Drama", double status = 2) {
  Entry e;
  e.status = status;
  e.line[1] = title;
  e.line[2] = year;
  e.line[4] = genre;
  e.line[5] = "95";
  e.line[21] = "";
  return e;
}

// Entries 1..n titled "Film 1" .. "Film n".
inline std::vector<Entry> films(int n) {
  std::vector<Entry> v;
  for (int i = 1; i <= n; ++i) v.push_back(testEntry("Film " + std::to_string(i)));
  return v;
}

// The function keys as the main screen programs them.
inline std::string fkey(int n) { return std::string(1, static_cast<char>(168 + n)); }

class EntryRig {
 public:
  EntryRig() {
    app.toolbox.probeMouse();
    installEntryActions(app);
    app.editors.entryScreen = &memoEntryScreen;
    app.actions.colourModule = [this](int code) { return runColourModule(app, code); };
  }

  // Writes the catalog and reads it in, as the program does at start-up.
  // The index of every indexed line is built and opened too.
  void open(const CatalogShape& s) {
    closeCatalogIndexes(app.indexes);
    shape = s;
    writeCatalog(rig.files, "CATALOG", shape);
    EXPECT_EQ(writeCatalogIndexes(rig.files, "CATALOG"), 0);
    reopen();
  }
  void reopen() {
    readCatalog(app.catalogFiles, rig.files, "CATALOG.SET", "CATALOG.DAT", app.catalog);
    openCatalogIndexes(app.toolbox, app.indexes, app.catalog, "CATALOG", "CATALOG.DAT", false);
    app.state.screenMode = kModeMainScreen;
  }

  // Runs the program's loop from the main screen until the script is used up.
  void run() { runFrom(Next::kMainScreen); }
  void runFrom(Next first) {
    try {
      runProgram(app, first);
    } catch (const platform::ScriptExhausted&) {
    }
  }
  platform::HeadlessConsole& keys() { return rig.console; }

  std::string text(int row, int col, int n) const { return rig.console.textAt(row, col, n); }
  int attr(int row, int col) const { return rig.console.attrAt(row, col); }

  // --- The entries file as it is on disk ---
  std::string dat() const { return rig.readFile("CATALOG.DAT"); }
  int recordLength() const { return shapeRecordLength(shape); }
  RecordBuffer record(int n) const {  // record n (1 = header)
    std::string d = dat();
    size_t L = static_cast<size_t>(recordLength());
    RecordBuffer r(L, 0);
    size_t start = static_cast<size_t>(n - 1) * L;
    for (size_t i = 0; i < L && start + i < d.size(); ++i) {
      r[i] = static_cast<uint8_t>(d[start + i]);
    }
    return r;
  }
  Entry stored(int entry) const { return decodeEntry(record(entry + 1), app.catalog); }
  double headerCount() const { return getSingle(record(1), 0); }
  // Format record 26 as stored: flag, last, first.
  double chainField(int i) const {
    std::string f = rig.readFile("CATALOG.SET");
    RecordBuffer r(16, 0);
    for (size_t k = 0; k < 16 && 25 * 16 + k < f.size(); ++k) {
      r[k] = static_cast<uint8_t>(f[25 * 16 + k]);
    }
    return getSingle(r, static_cast<size_t>(4 * i));
  }

  // The keys of a line's index file in index order, with their entry numbers, read from
  // the file by a kit of their own.
  std::vector<std::pair<std::string, int>> indexKeys(int line) const {
    std::vector<std::pair<std::string, int>> keys;
    dbase::DbKit kit(rig.files);
    int16_t handle = 0, status = 0;
    kit.indexOpen(handle, status, indexFileName("CATALOG", line), 3, 0, "", 0, 0,
                  dbase::kIndexOpenExisting);
    EXPECT_EQ(status, 0) << "index of line " << line;
    if (status != 0) return keys;
    for (int op = dbase::kMoveFirst;; op = dbase::kMoveNext) {
      std::string key;
      double record = 0;
      kit.indexMove(handle, status, key, record, op);
      if (status != 0) break;
      keys.emplace_back(key, static_cast<int>(record));
    }
    kit.indexClose(handle, status);
    return keys;
  }

  platform::HeadlessPlatform rig;
  App app{rig.platform};
  EntryScreenForEditors memoEntryScreen{app};
  CatalogShape shape;
};

}  // namespace vlm::testing

#endif  // VLM_CATALOG_ENTRY_TEST_RIG_H_
