// The record of a catalog rename under way: PELLMONT.REN, beside PELLMONT.SET.
//
// A rename moves several files one by one and stores the new name in PELLMONT.SET last. So
// that a crash or a kill between two of these leaves nothing half done, the rename first
// writes this record (whole, under a temporary name that replaces the old only when it is
// complete), then moves the files, stores the name and removes the record. At the next
// start a record still there means the rename was cut short: it is finished, or, when a
// file cannot be moved, undone, so that the settings name the catalog where its files are.
//
// The text, CR LF line ends:
//   VLM RENAME
//   OLD <marker> <name>     the catalog name and marker PELLMONT.SET held before
//   NEW <name>              the name stored when the rename is done (marker 2)
//   MOVE <from><TAB><to>    one line per file, in the order they are moved
//   END
#ifndef VLM_UTILITIES_RENAME_JOURNAL_H_
#define VLM_UTILITIES_RENAME_JOURNAL_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/dos_files.h"

namespace vlm::utilities {

inline constexpr const char* kRenameJournalName = "PELLMONT.REN";

struct FileMove {
  std::string from, to;  // DOS names
};

struct RenamePlan {
  std::string oldCatalog;  // as PELLMONT.SET held it
  int oldMarker = 0;
  std::string newCatalog;
  std::vector<FileMove> moves;
};

// The journal's lines, and the plan read back from them. Reading refuses (false) a journal
// that is cut, malformed, or holds a move that does not take a file to a name of the new
// catalog with the same extension in the same folder.
std::vector<std::string> encodeRenamePlan(const RenamePlan& plan);
bool decodeRenamePlan(const std::vector<std::string>& lines, RenamePlan* plan);

enum class RenameOutcome {
  kDone,      // every file under the new name, the new name stored, the journal gone
  kUndone,    // every file back under its old name, the old name stored, the journal gone
  kNoStart,   // the journal could not be written: nothing was moved
  kStranded,  // a file could not be moved back: the journal stays for the next start
};

// Writes the journal, moves the files, stores the new name and removes the journal. `step`,
// when given, is called after the journal is written and after each move and write (the
// tests end the process there). A move that fails undoes the moves made.
RenameOutcome carryOutRename(const platform::DosFiles& files, const RenamePlan& plan,
                             const std::function<void()>& step = {});

// At start: when a journal is there, finishes the rename it records (or undoes it) and
// removes it; a journal that is cut or malformed is removed and nothing is moved, one the
// disk cannot read now is kept. True when a journal was found.
bool finishInterruptedRename(const platform::DosFiles& files);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_RENAME_JOURNAL_H_
