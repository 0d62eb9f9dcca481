// The record of a recovery under way: PELLMONT.RCV, beside PELLMONT.SET.
//
// A recovery unpacks the backup into a work folder beside the catalog, then puts each
// unpacked file in the place of the catalog's file of that name, keeping the file it
// replaces under its kept name (the last letter of its extension changed to "~":
// CATALOG.SE~, CATALOG.DA~ ...). So that a kill or a failure between two of these moves
// never leaves the catalog made of two generations, the recovery first marks the catalog's
// indexes stale (they are filled from the recovered entries when the catalog is next
// loaded), then writes this record (whole, under a temporary name that replaces the old one
// only when it is complete), moves the files and removes the record and the work folder. At
// the next start a record still there means the recovery was cut short: it is finished, or,
// when a file cannot be moved, undone.
//
// The text, CR LF line ends:
//   VLM RECOVERY
//   FOLDER <host path>          the work folder the backup was unpacked into
//   CATALOG <name>              the catalog restored
//   FILE <0|1><TAB><name><TAB><host path>
//                               one line per file, in the order they are moved: 1 when a
//                               file was under the target name as the recovery began, the
//                               unpacked file's name in the work folder, and the target
//   END
#ifndef VLM_UTILITIES_RECOVERY_JOURNAL_H_
#define VLM_UTILITIES_RECOVERY_JOURNAL_H_

#include <functional>
#include <string>
#include <vector>

namespace vlm::utilities {

inline constexpr const char* kRecoveryJournalName = "PELLMONT.RCV";
// The start of the name of every work folder a recovery unpacks into, and of those a
// backup builds its archive in.
inline constexpr const char* kRecoveryFolderPrefix = "VLMREC-";
inline constexpr const char* kBackupFolderPrefix = "VLMBAK-";

struct RestoredFile {
  bool replaces = false;  // a file was under the target name as the recovery began
  std::string unpacked;   // its name in the work folder
  std::string target;     // host path
};

struct RecoveryPlan {
  std::string folder;   // host path of the work folder
  std::string catalog;  // the catalog restored, as the program names it
  std::vector<RestoredFile> files;
};

// The name a replaced file is kept under: its last character changed to "~".
std::string keptName(const std::string& path);

// The journal's lines, and the plan read back from them. Reading refuses (false) a journal
// that is cut or malformed, whose folder is not a recovery's work folder, or that moves a
// file to anything but a catalog file (.SET, .DAT, .MEM, .MCR) beside the work folder or a
// report format file (.FMT) in `formatFolder`, the folder of the journal.
std::vector<std::string> encodeRecoveryPlan(const RecoveryPlan& plan);
bool decodeRecoveryPlan(const std::vector<std::string>& lines, const std::string& formatFolder,
                        RecoveryPlan* plan);

enum class RecoveryOutcome {
  kDone,      // every file in place, the journal and work folder gone
  kUndone,    // every file back as it was, the journal gone
  kNoStart,   // the indexes' mark or the journal could not be written: nothing was moved
  kStranded,  // a file could not be moved back: the journal and work folder stay
};

// What the recovery calls before it writes its journal: marks the indexes of the catalog
// restored stale, so that none is used with the entries it was not made from. False when
// the mark could not be written: nothing is moved then.
using MarkIndexesStale = std::function<bool(const std::string& catalog)>;

// Flushes the unpacked files to the disk, calls `mark`, writes the journal (host path
// `journal`), moves the files, flushes their folders, removes the journal and then the work
// folder. `step`, when given, is called after each of these writes, flushes, renames and
// removals (the tests end the process there). A move that fails undoes the moves made.
RecoveryOutcome carryOutRecovery(const RecoveryPlan& plan, const std::string& journal,
                                 const MarkIndexesStale& mark,
                                 const std::function<void()>& step = {});

// At start: when the journal (host path) is there, finishes the recovery it records (or
// undoes it) and removes it with the work folder; a journal that is cut or malformed is
// removed and nothing is moved, one the disk cannot read now is kept. True when a journal
// was found.
bool finishInterruptedRecovery(const std::string& journal);

// The work folder a journal (host path) still needs ("" when there is no journal, or one
// that cannot be read back).
std::string folderInUse(const std::string& journal);

// Removes a work folder left by a backup or recovery that was killed or failed: its files,
// then the folder itself. A folder holding folders is not one of ours and stays.
void removeWorkFolder(const std::string& folder);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_RECOVERY_JOURNAL_H_
