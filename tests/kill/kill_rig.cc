/*
 * Runs one catalog operation under strace, kills it with SIGKILL at a chosen system call and
 * judges what it left on disk. An undisturbed run under countCalls gives the number of calls of
 * each kind, killPoints picks calls from those numbers, and runKilled dies at one of them.
 * startLikeTheProgram does the clean-up of a program start, after which readCatalogView reads the
 * catalog and judgeView holds it against views from before and after the operation. The runs
 * change the folder they work in, so readFolder and restoreFolder keep its files and put them
 * back. runWithRoom tries the same cases with limited disk space, in a forked child without
 * strace.
 */
#include "tests/kill/kill_rig.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "catalog/files/catalog_file_names.h"
#include "catalog/files/open_catalog.h"
#include "catalog/files/repair_entry_count.h"
#include "index/dbase/db_kit.h"
#include "index/index_keys.h"
#include "index/index_names.h"
#include "index/index_stale.h"
#include "platform/disk_space.h"
#include "utilities/floppy_backup.h"
#include "utilities/rename_journal.h"
#include "utilities/work_files.h"

namespace vlm::kill {

namespace fs = std::filesystem;

namespace {

// The kinds of call a run is killed at: each of these at every call, and the writes at a
// sample of them.
const std::vector<std::string> kEveryCall = {"rename",    "renameat", "renameat2", "fsync",
                                             "fdatasync", "unlink",   "unlinkat",  "ftruncate"};
const std::vector<std::string> kSampled = {"write", "pwrite64"};
// Both limits must be at least 2: killPoints divides by the limit less one when it spreads its
// points.
constexpr int kWriteSamples = 6;
constexpr int kMostOfAKind = 40;

// Joins both lists with commas, as strace's trace= option takes them:
// "rename,renameat,...,write,pwrite64".
std::string traceList() {
  std::string list;
  for (const auto* kinds : {&kEveryCall, &kSampled}) {
    for (const std::string& k : *kinds) list += (list.empty() ? "" : ",") + k;
  }
  return list;
}

// Runs a command (no shell); returns its wait status.
int runCommand(const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    // execvp wants char* but does not write through it. The pointers lead into args, which must
    // stay unchanged until the exec.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The traced program's own output is of no interest.
    if (FILE* devnull = std::getenv("VLM_KILL_SHOW") ? nullptr : std::fopen("/dev/null", "w")) {
      dup2(fileno(devnull), 1);
      dup2(fileno(devnull), 2);
    }
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. 127 is the status straceCanInject reads as a missing
    // program; _exit keeps the child from running the exit handlers and flushing the stdio buffers
    // it got from its parent.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// The links next and previous are left out on purpose of the comparison's result: entries with the
// same content but other links count as the same, and judgeView checks the chain by walking it.
bool sameEntry(const Entry& a, const Entry& b) {
  return a.statusCode() == b.statusCode() && a.line == b.line && a.memo == b.memo;
}

bool sameEntries(const std::vector<Entry>& a, const std::vector<Entry>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameEntry);
}

}  // namespace

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KillCase. Test output then shows the case's name instead of its bytes.
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

// Collects what judgeView needs: entries, chain ends, memo counter, and for each indexed line both
// the keys the index holds and the keys the entries call for. Problems with an index are recorded
// in its IndexView and do not stop the reading.
CatalogView readCatalogView(App& app, const std::string& catalog) {
  CatalogView view;
  platform::DosFiles& files = app.platform.files;
  const CatalogFileNames own = catalogFileNames(catalog);
  view.exists = files.exists(own.formatFileName) && files.exists(own.dataFileName);
  // The entries stay empty here, so a catalog lacking either file compares equal to one with no
  // entries.
  if (!view.exists) return view;
  // As the program opens it: the catalog read, then the entry count repaired as the main
  // screen does when it is entered.
  OpenCatalog open;
  CatalogDescription description;
  readCatalog(open, files, own.formatFileName, own.dataFileName, description);
  // Must come before the loop below, which takes its upper bound from the description's entry
  // count.
  repairEntryCount(open, description, app.toolbox, 7);
  for (int32_t n = 1; n <= description.entryCount; ++n) view.entries.push_back(open.readEntry(n));
  view.chainOn = description.chainOn;
  view.chainFirst = description.chainFirst;
  view.chainLast = description.chainLast;
  view.nextFreeMemo = open.readMemoCounter();
  std::set<int> stale = staleIndexLines(files, catalog);
  dbase::DbKit kit(files);
  for (int line = 1; line <= kLineCount; ++line) {
    if (!isIndexedLine(description, line)) continue;
    // Keys are added in entry order, so position 0 belongs to entry 1. judgeView relies on this
    // when it turns positions back into record numbers.
    for (const Entry& e : view.entries) {
      view.expectedKeys[line].push_back(buildIndexKey(description, line, e));
    }
    IndexView index;
    index.line = line;
    index.stale = stale.count(line) > 0;
    std::string name = indexFileName(catalog, line);
    if (!files.exists(name)) {
      index.missing = true;
      view.indexes.push_back(index);
      continue;
    }
    int16_t h = 0, s = 0;
    kit.indexOpen(h, s, name, 3, 0, "", 0, 0, dbase::kIndexOpenExisting);
    if (s != 0) {
      index.error = "cannot be opened (" + std::to_string(s) + ")";
    } else {
      std::string key;
      double record = 0;
      // The walk stops at the first status other than 0. Reaching the end of the index is the
      // normal way out; another status means that the keys collected so far are incomplete, and is
      // kept as the error.
      for (kit.indexMove(h, s, key, record, dbase::kMoveFirst); s == 0;
           kit.indexMove(h, s, key, record, dbase::kMoveNext)) {
        index.keys.emplace_back(key, static_cast<uint32_t>(record));
      }
      if (s != dbase::kDbEndOfIndex && s != 0) {
        index.error = "cannot be read (" + std::to_string(s) + ")";
      }
      kit.indexClose(h, s);
    }
    view.indexes.push_back(index);
  }
  open.close();
  return view;
}

// Returns one sentence for each fault, and an empty list when the view is acceptable. The entries
// must equal those of before or of after as a whole; a mixture of the two is a fault.
std::vector<std::string> judgeView(const CatalogView& view, const CatalogView& before,
                                   const CatalogView& after, bool chainMayBeOff) {
  std::vector<std::string> faults;
  // A catalog that is not there and one without entries hold the same.
  if (!sameEntries(view.entries, before.entries) && !sameEntries(view.entries, after.entries)) {
    std::ostringstream s;
    s << "holds " << view.entries.size() << " entries, neither the " << before.entries.size()
      << " before nor the " << after.entries.size() << " after";
    faults.push_back(s.str());
  }
  // A chain that is off is reported only if the entries are still those from before. chainMayBeOff
  // drops this check for callers that allow it.
  if (!chainMayBeOff && before.chainOn && !view.chainOn &&
      sameEntries(view.entries, before.entries)) {
    faults.push_back("has its sort chain switched off, its entries unchanged");
  }
  auto count = static_cast<int32_t>(view.entries.size());
  if (view.chainOn && count > 0) {
    // One place more than there are entries, as entry numbers start at 1.
    std::vector<bool> seen(static_cast<size_t>(count) + 1, false);
    // The ends of a chain point to themselves. With entries 1, 2, 3 in order, entry 1 has previous
    // 1, which is why the walk starts with previous equal to chainFirst; entry 3 has next 3, which
    // ends it with at = 3, to be compared with chainLast.
    int32_t at = view.chainFirst, previous = view.chainFirst;
    int32_t steps = 0;
    std::string broken;
    for (;;) {
      // Tested before the entry is fetched, since a damaged link may lie outside the vector. The
      // seen marks also make the loop end on a circular chain.
      if (at < 1 || at > count || seen[static_cast<size_t>(at)]) {
        broken = "leads to entry " + std::to_string(at) + " twice or outside the entries";
        break;
      }
      seen[static_cast<size_t>(at)] = true;
      ++steps;
      const Entry& e = view.entries[static_cast<size_t>(at - 1)];
      if (e.previous != previous) {
        broken = "entry " + std::to_string(at) + " points back to " + std::to_string(e.previous) +
                 ", not " + std::to_string(previous);
        break;
      }
      if (e.next == at) break;
      previous = at;
      at = e.next;
    }
    // Entries copied in behind a chain are not in it: the chain need not reach them all.
    if (broken.empty() && at != view.chainLast) {
      broken = "ends at " + std::to_string(at) + " after " + std::to_string(steps) +
               " entries, the chain's last being " + std::to_string(view.chainLast);
    }
    if (!broken.empty()) faults.push_back("the sort chain " + broken);
  }
  // Memo links the operation wrote (those that differ from before): none may share its
  // record with another entry, nor lie at or past the counter, which gives it out again.
  auto wroteMemo = [&](int32_t n) {
    // Entries beyond the old count are new, so their links count as written. This test must come
    // first: it keeps the lookup in before.entries within its range.
    return n > static_cast<int32_t>(before.entries.size()) ||
           before.entries[static_cast<size_t>(n - 1)].memo !=
               view.entries[static_cast<size_t>(n - 1)].memo;
  };
  std::map<int32_t, int32_t> memoOwner;
  for (int32_t n = 1; n <= count; ++n) {
    int32_t memo = view.entries[static_cast<size_t>(n - 1)].memo;
    if (memo >= 1) memoOwner.emplace(memo, n);
  }
  for (int32_t n = 1; n <= count; ++n) {
    int32_t memo = view.entries[static_cast<size_t>(n - 1)].memo;
    if (memo < 1 || !wroteMemo(n)) continue;
    int32_t owner = memoOwner[memo];
    if (owner != n) {
      faults.push_back("memo record " + std::to_string(memo) + " belongs to entries " +
                       std::to_string(owner) + " and " + std::to_string(n));
    }
    // With memo records 1 to 4 in use and the counter at 5, a new memo takes record 5 and the
    // counter must then read 6. An entry holding 5 while the counter still reads 5 would share its
    // record with the next memo.
    if (memo >= view.nextFreeMemo) {
      faults.push_back("entry " + std::to_string(n) + " has memo record " + std::to_string(memo) +
                       ", which the counter (" + std::to_string(view.nextFreeMemo) +
                       ") gives to the next memo");
    }
  }
  for (const IndexView& index : view.indexes) {
    std::string line = "the index of line " + std::to_string(index.line);
    if (index.stale || index.missing) continue;  // filled at the next load
    if (!index.error.empty()) {
      faults.push_back(line + " " + index.error);
      continue;
    }
    const std::vector<std::string>& want = view.expectedKeys[index.line];
    std::vector<std::pair<std::string, uint32_t>> expected;
    // Position n stands for record n + 1, the number an index stores beside the key.
    for (size_t n = 0; n < want.size(); ++n) {
      expected.emplace_back(want[n], static_cast<uint32_t>(n + 1));
    }
    std::vector<std::pair<std::string, uint32_t>> got = index.keys;
    // Both sides are sorted, so the comparison covers which key and record pairs are there,
    // duplicates included, but not the order in which the index delivered them.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    if (got != expected) {
      faults.push_back(line + " holds " + std::to_string(got.size()) + " keys for " +
                       std::to_string(expected.size()) + " entries, not theirs, unmarked");
    }
  }
  return faults;
}

void startLikeTheProgram(const platform::DosFiles& files) {
  utilities::finishInterruptedRename(files);
  utilities::finishBackupWork(files);
  utilities::removeLeftWorkFiles(files);
}

// Takes the regular files directly in the folder, byte for byte in binary mode; subfolders and
// what they hold are not kept.
FolderFiles readFolder(const std::string& folder) {
  FolderFiles out;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().filename().string()] =
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return out;
}

// Empties the folder first, subfolders included, so that work files and folders of a killed run do
// not reach the next one. What comes back is just what readFolder kept.
void restoreFolder(const std::string& folder, const FolderFiles& files) {
  for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
  for (const auto& [name, bytes] : files) {
    std::ofstream out(fs::path(folder) / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

// Tells whether kill runs are possible here, and on false writes the reason to *why, which must
// not be null. The first command only shows whether strace can be started; the second must end
// with 0, which proves that tracing is permitted.
bool straceCanInject(std::string* why) {
  int status = runCommand({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=getpid", "-e",
                           "inject=getpid:signal=SIGKILL:when=1", "/bin/sh", "-c", "exit 0"});
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    *why = "strace is not installed";
    return false;
  }
  // The shell may call getpid or not; what matters is that strace could trace it.
  status = runCommand({"strace", "-qq", "-o", "/dev/null", "/bin/true"});
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *why = "strace cannot trace here (ptrace is not allowed)";
    return false;
  }
  return true;
}

// Runs the case to its end under strace, which changes the folder, and counts the logged calls by
// name. self is a program that accepts --kill-run with a case and a folder. The process number in
// the log's name keeps test processes running side by side apart.
std::map<std::string, int> countCalls(const std::string& self, const std::string& caseName,
                                      const std::string& folder) {
  std::string log = fs::temp_directory_path() / ("vlm-kill-" + std::to_string(getpid()) + ".log");
  runCommand({"strace", "-f", "-qq", "-o", log, "-e", "trace=" + traceList(), self, "--kill-run",
              caseName, folder});
  std::map<std::string, int> counts;
  std::ifstream in(log);
  std::string row;
  while (std::getline(in, row)) {
    // "PID name(args) = result", or "PID <... name resumed>" for the second half of a call.
    size_t at = row.find(' ');
    if (at == std::string::npos) continue;
    // Skips the padding after the process number. From "812 rename(...) = 0" the name taken is
    // "rename", from the first letter up to the bracket. A call logged in two halves is counted at
    // its first half only.
    at = row.find_first_not_of(' ', at);
    if (at == std::string::npos || row.compare(at, 4, "<...") == 0) continue;
    size_t open = row.find('(', at);
    if (open == std::string::npos) continue;
    counts[row.substr(at, open - at)]++;
  }
  std::remove(log.c_str());
  return counts;
}

// Turns counts into call numbers, which start at 1. With VLM_KILL_ALL set, the limit is the count
// itself, so every call counted becomes a point.
std::vector<KillPoint> killPoints(const std::map<std::string, int>& counts) {
  const bool all = std::getenv("VLM_KILL_ALL") != nullptr;
  std::vector<KillPoint> points;
  auto spread = [&](const std::string& kind, int count, int most) {
    if (count <= most) {
      for (int n = 1; n <= count; ++n) points.push_back({kind, n});
      return;
    }
    for (int i = 0; i < most; ++i) {
      // Spreads the points evenly from the first call to the last. For 101 writes and 6 samples
      // this gives 1, 21, 41, 61, 81 and 101. As count exceeds most here, no number comes twice;
      // the 64-bit product cannot overflow.
      points.push_back(
          {kind, 1 + static_cast<int>(static_cast<int64_t>(i) * (count - 1) / (most - 1))});
    }
  };
  for (const auto& [kind, count] : counts) {
    bool every = std::find(kEveryCall.begin(), kEveryCall.end(), kind) != kEveryCall.end();
    spread(kind, count, all ? count : every ? kMostOfAKind : kWriteSamples);
  }
  return points;
}

// Returns true if the run died by SIGKILL, and false if it ended otherwise, for example because it
// made fewer calls of this kind than point.when. SIGKILL is 9, so the exit status looked for is
// 137.
bool runKilled(const std::string& self, const std::string& caseName, const std::string& folder,
               const KillPoint& point) {
  int status =
      runCommand({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + point.syscall, "-e",
                  "inject=" + point.syscall + ":signal=SIGKILL:when=" + std::to_string(point.when),
                  self, "--kill-run", caseName, folder});
  // strace ends as its tracee did: killed by the signal, or with its exit status.
  return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
         (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
}

// Runs the case with room bytes of disk space and returns how many it used. A negative room stands
// for 2^40 bytes, which serves to measure the need. The fork keeps the limit and the change of
// folder out of the calling process.
int64_t runWithRoom(const std::string& caseName, const std::string& folder, int64_t room,
                    bool* faulted) {
  constexpr int64_t kPlenty = int64_t{1} << 40;
  int fds[2];
  if (pipe(fds) != 0) return 0;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    platform::DiskSpaceGuard limit(platform::DiskSpaceLimit{room < 0 ? kPlenty : room, folder});
    int rc = runCase(caseName, folder);
    int64_t used = (room < 0 ? kPlenty : room) - platform::diskSpaceLeft();
    if (write(fds[1], &used, sizeof used) != static_cast<ssize_t>(sizeof used)) rc = 3;
    _exit(rc);
  }
  // The parent must give up its writing end before it reads: otherwise a child that dies without
  // writing would leave the read waiting forever instead of at end of file, where used becomes 0.
  close(fds[1]);
  int64_t used = 0;
  if (read(fds[0], &used, sizeof used) != static_cast<ssize_t>(sizeof used)) used = 0;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  *faulted = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  return used;
}

// Returns 0 when the case ran, 2 for an unknown case or a folder that cannot be entered, and 4 for
// an unexpected exception. The current folder is changed for the whole process and not set back,
// so callers give each run a process of its own.
int runCase(const std::string& caseName, const std::string& folder) {
  const std::vector<KillCase>& cases = killCases();
  auto it = std::find_if(cases.begin(), cases.end(),
                         [&](const KillCase& c) { return c.name == caseName; });
  if (it == cases.end()) return 2;
  if (chdir(folder.c_str()) != 0) return 2;
  platform::HeadlessConsole console;
  platform::DosFiles files;
  platform::CapturePrinter printer;
  platform::RecordingCommandProcessor commands;
  platform::Platform machine{console, files, printer, commands};
  App app(machine);
  app.toolbox.setMousePresent(false);
  try {
    // Running out of scripted keys is a normal end, not a failure: the script of SaveNewEntry, for
    // one, stops at F5 with the main screen still running.
    it->run(app, console);
  } catch (const platform::ScriptExhausted&) {
  } catch (...) {
    return 4;
  }
  return 0;
}

}  // namespace vlm::kill
