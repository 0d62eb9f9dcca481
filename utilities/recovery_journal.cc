#include "utilities/recovery_journal.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "platform/binary_file.h"
#include "platform/host_paths.h"
#include "platform/record_file.h"

namespace vlm::utilities {

namespace {

constexpr std::string_view kFirstLine = "VLM RECOVERY";
// The four files of a catalog and one report format file.
constexpr size_t kMostFiles = 5;
constexpr size_t kLongestPath = 1024;

bool startsWith(std::string_view s, std::string_view head) {
  return s.substr(0, head.size()) == head;
}

bool plainText(std::string_view s) {
  if (s.empty() || s.size() > kLongestPath) return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 32; });
}

bool absolutePath(std::string_view s) { return plainText(s) && s[0] == '/'; }

std::string upperExtension(const std::string& path) {
  std::string name = platform::hostNameOf(path);
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

// A file may only go to a catalog file beside the work folder or to a report format file in
// the journal's folder: a journal written by anything else cannot move other files.
bool allowedTarget(const std::string& target, const std::string& folder,
                   const std::string& formatFolder) {
  if (!absolutePath(target)) return false;
  std::string ext = upperExtension(target);
  if (ext == ".FMT") return platform::hostFolderOf(target) == formatFolder;
  if (ext != ".SET" && ext != ".DAT" && ext != ".MEM" && ext != ".MCR") return false;
  return platform::hostFolderOf(target) == platform::hostFolderOf(folder);
}

std::string unpackedPath(const RecoveryPlan& plan, const RestoredFile& f) {
  return plan.folder + "/" + f.unpacked;
}

void advance(const std::function<void()>& step) {
  if (step) step();
}

// Moves back every file moved and puts back every file it replaced. The journal is removed
// only when all are back: otherwise it stays, so that the next start tries again rather than
// leave the catalog made of two generations with nothing to say so.
RecoveryOutcome putBack(const RecoveryPlan& plan, const std::string& journal) {
  bool whole = true;
  for (auto f = plan.files.rbegin(); f != plan.files.rend(); ++f) {
    std::string unpacked = unpackedPath(plan, *f);
    std::string kept = keptName(f->target);
    if (!platform::isHostFile(unpacked) && platform::isHostFile(f->target)) {
      whole = platform::renameHostFile(f->target, unpacked).ok() && whole;
    }
    if (f->replaces && !platform::isHostFile(f->target) && platform::isHostFile(kept)) {
      whole = platform::renameHostFile(kept, f->target).ok() && whole;
    }
  }
  if (!whole) return RecoveryOutcome::kStranded;
  platform::removeHostFile(journal);
  removeWorkFolder(plan.folder);
  return RecoveryOutcome::kUndone;
}

// Moves every file not moved yet (keeping the one it replaces), flushes the folders and
// removes the journal and the work folder.
RecoveryOutcome complete(const RecoveryPlan& plan, const std::string& journal,
                         const std::function<void()>& step) {
  std::set<std::string> folders;
  for (const RestoredFile& f : plan.files) {
    std::string unpacked = unpackedPath(plan, f);
    std::string kept = keptName(f.target);
    folders.insert(platform::hostFolderOf(f.target));
    if (!platform::isHostFile(unpacked)) continue;
    if (platform::isHostFile(f.target)) {
      if (!platform::renameHostFile(f.target, kept).ok()) return putBack(plan, journal);
      advance(step);
    } else if (!f.replaces && platform::isHostFile(kept)) {
      // A kept file of an earlier recovery is not one this recovery replaced.
      platform::removeHostFile(kept);
      advance(step);
    }
    if (!platform::renameHostFile(unpacked, f.target).ok()) return putBack(plan, journal);
    advance(step);
  }
  for (const std::string& folder : folders) {
    platform::syncHostFolder(folder);
    advance(step);
  }
  platform::removeHostFile(journal);
  advance(step);
  removeWorkFolder(plan.folder);
  return RecoveryOutcome::kDone;
}

bool readPlan(const std::string& journal, RecoveryPlan* plan, bool* unreadable) {
  std::vector<std::string> lines;
  *unreadable = !platform::readTextLines(journal, &lines).ok();
  if (*unreadable) return false;
  return decodeRecoveryPlan(lines, platform::hostFolderOf(journal), plan);
}

}  // namespace

std::string keptName(const std::string& path) {
  if (path.empty()) return path;
  std::string kept = path;
  kept.back() = '~';
  return kept;
}

std::vector<std::string> encodeRecoveryPlan(const RecoveryPlan& plan) {
  std::vector<std::string> lines{std::string(kFirstLine), "FOLDER " + plan.folder,
                                 "CATALOG " + plan.catalog};
  for (const RestoredFile& f : plan.files) {
    lines.push_back(std::string("FILE ") + (f.replaces ? "1" : "0") + "\t" + f.unpacked + "\t" +
                    f.target);
  }
  lines.push_back("END");
  return lines;
}

bool decodeRecoveryPlan(const std::vector<std::string>& lines, const std::string& formatFolder,
                        RecoveryPlan* out) {
  if (lines.size() < 5 || lines.size() > 4 + kMostFiles) return false;
  if (lines[0] != kFirstLine || lines.back() != "END") return false;
  RecoveryPlan plan;
  if (!startsWith(lines[1], "FOLDER ")) return false;
  plan.folder = lines[1].substr(7);
  if (!absolutePath(plan.folder) ||
      !startsWith(platform::hostNameOf(plan.folder), kRecoveryFolderPrefix)) {
    return false;
  }
  if (!startsWith(lines[2], "CATALOG ")) return false;
  plan.catalog = lines[2].substr(8);
  if (!plainText(plan.catalog)) return false;

  std::set<std::string> targets;
  for (size_t i = 3; i + 1 < lines.size(); ++i) {
    std::string_view l = lines[i];
    if (!startsWith(l, "FILE ")) return false;
    l.remove_prefix(5);
    if (l.size() < 2 || (l[0] != '0' && l[0] != '1') || l[1] != '\t') return false;
    RestoredFile f;
    f.replaces = l[0] == '1';
    l.remove_prefix(2);
    size_t tab = l.find('\t');
    if (tab == std::string_view::npos) return false;
    f.unpacked = std::string(l.substr(0, tab));
    f.target = std::string(l.substr(tab + 1));
    if (!plainText(f.unpacked) || f.unpacked.find('/') != std::string::npos || f.unpacked == "." ||
        f.unpacked == "..") {
      return false;
    }
    if (!allowedTarget(f.target, plan.folder, formatFolder)) return false;
    if (!targets.insert(f.target).second) return false;
    plan.files.push_back(std::move(f));
  }
  *out = std::move(plan);
  return true;
}

RecoveryOutcome carryOutRecovery(const RecoveryPlan& plan, const std::string& journal,
                                 const MarkIndexesStale& mark, const std::function<void()>& step) {
  // The unpacked files reach the disk before any of them takes a catalog file's place.
  for (const RestoredFile& f : plan.files) {
    if (!platform::syncHostFile(unpackedPath(plan, f)).ok()) return RecoveryOutcome::kNoStart;
    advance(step);
  }
  if (mark) {
    if (!mark(plan.catalog)) return RecoveryOutcome::kNoStart;
    advance(step);
  }
  std::string text;
  for (const std::string& l : encodeRecoveryPlan(plan)) text += l + "\r\n";
  if (!platform::replaceFileAtomically(journal, text.data(), text.size()).ok()) {
    return RecoveryOutcome::kNoStart;
  }
  advance(step);
  return complete(plan, journal, step);
}

bool finishInterruptedRecovery(const std::string& journal) {
  if (!platform::isHostFile(journal)) return false;
  RecoveryPlan plan;
  bool unreadable = false;
  // A journal the disk cannot give back now is kept for a later start; one that reads but
  // makes no sense (cut or tampered with) is removed and nothing is moved.
  if (!readPlan(journal, &plan, &unreadable)) {
    if (!unreadable) platform::removeHostFile(journal);
    return true;
  }
  complete(plan, journal, {});
  return true;
}

std::string folderInUse(const std::string& journal) {
  RecoveryPlan plan;
  bool unreadable = false;
  if (!platform::isHostFile(journal) || !readPlan(journal, &plan, &unreadable)) return {};
  return plan.folder;
}

void removeWorkFolder(const std::string& folder) {
  std::vector<std::string> inner;
  if (!platform::listHostFolder(folder, &inner, true).ok() || !inner.empty()) return;
  std::vector<std::string> names;
  platform::listHostFolder(folder, &names);
  for (const std::string& n : names) platform::removeHostFile(folder + "/" + n);
  platform::removeHostFolder(folder);
}

}  // namespace vlm::utilities
