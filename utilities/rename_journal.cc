#include "utilities/rename_journal.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "catalog/files/catalog_file_names.h"
#include "index/index_names.h"
#include "index/index_stale.h"
#include "platform/binary_file.h"
#include "platform/record_file.h"
#include "utilities/catalog_names.h"
#include "utilities/catalog_setting.h"

namespace vlm::utilities {

namespace {

constexpr std::string_view kFirstLine = "VLM RENAME";
constexpr int kMarkerChosen = 2;
// The four catalog files and an index file for each of the 21 lines.
constexpr size_t kMostMoves = 4 + 21;
constexpr size_t kLongestName = 128;

bool startsWith(std::string_view s, std::string_view head) {
  return s.substr(0, head.size()) == head;
}

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

bool plainName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 32; });
}

std::string extensionOf(std::string_view name) {
  std::string dir = directoryPart(name);
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot < dir.size()) return {};
  return std::string(name.substr(dot));
}

// A move may only take a file of the folder to a name of the new catalog with the same
// extension: a journal written by anything else cannot move other files.
bool allowedMove(const FileMove& m, const std::string& newCatalog) {
  if (!plainName(m.from) || !plainName(m.to) || sameLetters(m.from, m.to)) return false;
  if (!sameLetters(extensionOf(m.from), extensionOf(m.to))) return false;
  if (!sameLetters(directoryPart(m.from), directoryPart(m.to))) return false;
  const CatalogFileNames own = catalogFileNames(newCatalog);
  for (const std::string* name :
       {&own.dataFileName, &own.formatFileName, &own.macroFileName, &own.memoFileName}) {
    if (m.to == *name) return true;
  }
  if (m.to == staleMarkFileName(newCatalog)) return true;
  for (int line = 1; line <= 21; ++line) {
    if (m.to == indexFileName(newCatalog, line)) return true;
  }
  return false;
}

// Moves back every file moved and stores the old name. The journal is removed only when
// every file is back: otherwise it stays, so that the next start tries again rather than
// leave the catalog split between the two names with nothing to say so.
RenameOutcome putBack(const platform::DosFiles& files, const RenamePlan& plan) {
  bool whole = true;
  for (auto m = plan.moves.rbegin(); m != plan.moves.rend(); ++m) {
    if (files.exists(m->to) && !files.exists(m->from)) {
      whole = files.rename(m->to, m->from).ok() && whole;
    }
  }
  writeCatalogSetting(files, plan.oldCatalog, plan.oldMarker);
  if (!whole) return RenameOutcome::kStranded;
  files.remove(kRenameJournalName);
  return RenameOutcome::kUndone;
}

// Moves every file not moved yet, stores the new name and removes the journal.
RenameOutcome complete(const platform::DosFiles& files, const RenamePlan& plan,
                       const std::function<void()>& step) {
  for (const FileMove& m : plan.moves) {
    if (files.exists(m.from)) {
      // An index (or index mark) under the new name is a stale one: the catalog's own
      // replaces it.
      if (files.exists(m.to) && (extensionOf(m.to) == ".NDX" || extensionOf(m.to) == ".IXS")) {
        files.remove(m.to);
      }
      if (!files.rename(m.from, m.to).ok()) return putBack(files, plan);
    }
    if (step) step();
  }
  writeCatalogSetting(files, plan.newCatalog, kMarkerChosen);
  if (step) step();
  files.remove(kRenameJournalName);
  return RenameOutcome::kDone;
}

}  // namespace

std::vector<std::string> encodeRenamePlan(const RenamePlan& plan) {
  std::vector<std::string> lines{std::string(kFirstLine),
                                 "OLD " + std::to_string(plan.oldMarker) + " " + plan.oldCatalog,
                                 "NEW " + plan.newCatalog};
  for (const FileMove& m : plan.moves) lines.push_back("MOVE " + m.from + "\t" + m.to);
  lines.push_back("END");
  return lines;
}

bool decodeRenamePlan(const std::vector<std::string>& lines, RenamePlan* out) {
  if (lines.size() < 4 || lines.size() > 4 + kMostMoves) return false;
  if (lines[0] != kFirstLine || lines.back() != "END") return false;
  RenamePlan plan;

  std::string_view old = lines[1];
  if (!startsWith(old, "OLD ")) return false;
  old.remove_prefix(4);
  size_t space = old.find(' ');
  if (space == std::string_view::npos || space == 0 || space > 6) return false;
  int marker = 0;
  for (char c : old.substr(0, space)) {
    if (c < '0' || c > '9') return false;
    marker = marker * 10 + (c - '0');
  }
  plan.oldMarker = marker;
  plan.oldCatalog = std::string(old.substr(space + 1));
  if (!plainName(plan.oldCatalog)) return false;

  if (!startsWith(lines[2], "NEW ")) return false;
  plan.newCatalog = lines[2].substr(4);
  if (!plainName(plan.newCatalog)) return false;

  for (size_t i = 3; i + 1 < lines.size(); ++i) {
    std::string_view l = lines[i];
    if (!startsWith(l, "MOVE ")) return false;
    l.remove_prefix(5);
    size_t tab = l.find('\t');
    if (tab == std::string_view::npos) return false;
    FileMove m{std::string(l.substr(0, tab)), std::string(l.substr(tab + 1))};
    if (!allowedMove(m, plan.newCatalog)) return false;
    plan.moves.push_back(std::move(m));
  }
  *out = std::move(plan);
  return true;
}

RenameOutcome carryOutRename(const platform::DosFiles& files, const RenamePlan& plan,
                             const std::function<void()>& step) {
  std::string text;
  for (const std::string& l : encodeRenamePlan(plan)) text += l + "\r\n";
  if (!platform::replaceFileAtomically(files.hostPath(kRenameJournalName), text.data(), text.size())
           .ok()) {
    return RenameOutcome::kNoStart;
  }
  if (step) step();
  return complete(files, plan, step);
}

bool finishInterruptedRename(const platform::DosFiles& files) {
  if (!files.exists(kRenameJournalName)) return false;
  std::vector<std::string> lines;
  RenamePlan plan;
  // A journal the disk cannot give back now is kept for a later start; one that reads but
  // makes no sense (cut or tampered with) is removed and nothing is moved.
  if (!platform::readTextLines(files.hostPath(kRenameJournalName), &lines).ok()) return true;
  if (!decodeRenamePlan(lines, &plan)) {
    files.remove(kRenameJournalName);
    return true;
  }
  complete(files, plan, {});
  return true;
}

}  // namespace vlm::utilities
