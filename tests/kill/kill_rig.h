// The kill tests: an operation of the program is run in a process of its own under strace,
// which kills it with SIGKILL at the Nth call of a chosen system call (every rename, fsync,
// unlink and ftruncate of the run, and sampled writes). After each kill the folder is
// opened as the program's next start opens it, and each catalog the operation touches must
// read back whole:
//   - it opens (or, for a catalog the operation makes, is absent as before);
//   - its entries (status, lines, memo number) are those before the operation or those
//     after an undisturbed run;
//   - its sort chain, when on, runs from its first entry to its last, each entry once, each
//     pointing back to the one before;
//   - each index holds exactly one key per entry, with the entry's key, or is marked stale;
//   - no two entries share a memo record, and the memo counter lies past every one in use.
//
// An operation is one row of the table in kill_cases.cc: how its folder is laid out, what
// it does (a feature run on the program state with scripted keys), and the catalogs it
// touches. The test binary is its own driver: "--kill-run CASE FOLDER" runs one operation
// in FOLDER and exits.
//
// VLM_KILL_SHOW=1 lets the traced runs write to the terminal. VLM_KILL_ENTRIES=N makes each case's
// catalog N entries large; VLM_KILL_ALL=1 kills at every write instead of a sample: the large
// sweep, run by hand.
#ifndef VLM_TESTS_KILL_KILL_RIG_H_
#define VLM_TESTS_KILL_KILL_RIG_H_

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "catalog/files/entry_record.h"
#include "platform/dos_files.h"
#include "platform/headless/headless_console.h"
#include "programs/app.h"

namespace vlm::kill {

struct KillCase {
  std::string name;
  // Lays out the folder (the current folder; `entries` is the size of the main catalog).
  std::function<void(const platform::DosFiles& files, int32_t entries)> prepare;
  // The operation, in the driver process: keys are scripted on `console` before the
  // feature runs; a script that runs out ends the run.
  std::function<void(App& app, platform::HeadlessConsole& console)> run;
  // The catalogs the operation touches, checked after each kill.
  std::vector<std::string> catalogs;
  int32_t entries = 300;  // the main catalog's size in the test run
  // Why the case is skipped for now: a fault it finds that is not mended yet.
  std::string pending;
};

// The faults of files besides the catalogs that a case's operation writes (a table), after
// each run (`undisturbed`: the run that was not killed); none for most cases.
std::vector<std::string> checkOtherFiles(const std::string& caseName,
                                         const platform::DosFiles& files, bool undisturbed);

// The table of operations.
const std::vector<KillCase>& killCases();
// Test names show the case's name.
void PrintTo(const KillCase& c, std::ostream* os);

// What a catalog's files say, read as the next start reads them.
struct IndexView {
  int line = 0;
  bool stale = false;                                  // marked to be filled again at the next load
  bool missing = false;                                // no index file
  std::vector<std::pair<std::string, uint32_t>> keys;  // in index order
  std::string error;                                   // the index could not be read
};
struct CatalogView {
  bool exists = false;  // both its format file and its entries file are there
  std::vector<Entry> entries;
  bool chainOn = false;
  int32_t chainFirst = 1, chainLast = 1;
  int32_t nextFreeMemo = 1;  // the memo counter: every memo record in use lies below it
  std::vector<IndexView> indexes;
  std::vector<std::string> expectedKeys[kLineCount + 1];  // the key of each entry, by line
};

// The repair of the entry count runs as the main screen runs it.
CatalogView readCatalogView(App& app, const std::string& catalog);

// The faults of a view: against the views before and after the operation (their entries),
// the chain, and each index against the entries. Empty when the catalog is sound. A chain
// switched off under unchanged entries is a fault too unless `chainMayBeOff` (a kill in the
// moment of a rename may leave it so; a failure the program saw must not).
std::vector<std::string> judgeView(const CatalogView& view, const CatalogView& before,
                                   const CatalogView& after, bool chainMayBeOff = true);

// What the program does at its start before it opens a catalog: journals finished or
// undone, work files that no journal needs removed.
void startLikeTheProgram(const platform::DosFiles& files);

// Every file of a folder (no subfolders), by name.
using FolderFiles = std::map<std::string, std::string>;
FolderFiles readFolder(const std::string& folder);
// Makes the folder hold exactly these files.
void restoreFolder(const std::string& folder, const FolderFiles& files);

// The strace runs. `traced` counts the calls of each kind an undisturbed run makes.
struct KillPoint {
  std::string syscall;
  int when = 1;
};
bool straceCanInject(std::string* why);
std::map<std::string, int> countCalls(const std::string& self, const std::string& caseName,
                                      const std::string& folder);
// The kill points of a run with these counts: every call of the rare kinds, a sample of
// the writes (all of them with VLM_KILL_ALL).
std::vector<KillPoint> killPoints(const std::map<std::string, int>& counts);
// Runs the case killed at the point; true when the process was killed there.
bool runKilled(const std::string& self, const std::string& caseName, const std::string& folder,
               const KillPoint& point);

// The driver's side: runs the named case in the folder. Returns the exit status: 0, or 4
// when the run ended with a fault (a full disk).
int runCase(const std::string& caseName, const std::string& folder);

// Runs the case in a child process on a disk with `room` bytes free (below 0: no limit).
// Returns the bytes the run took of the room; *faulted tells whether it ended with a fault.
int64_t runWithRoom(const std::string& caseName, const std::string& folder, int64_t room,
                    bool* faulted);

}  // namespace vlm::kill

#endif  // VLM_TESTS_KILL_KILL_RIG_H_
