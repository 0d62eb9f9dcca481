#include "utilities/floppy_backup.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "catalog/files/catalog_file_names.h"
#include "frame/state/next.h"
#include "frame/text/byte_fields.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/mouse_input.h"
#include "index/catalog_indexes.h"
#include "index/index_stale.h"
#include "platform/binary_file.h"
#include "platform/host_paths.h"
#include "platform/scratch_file.h"
#include "platform/temporary_folder.h"
#include "utilities/catalog_names.h"
#include "utilities/line_printer.h"
#include "utilities/lzh_listing.h"
#include "utilities/recovery_journal.h"

namespace vlm::utilities {

namespace {

constexpr Rect kBackupRect{6, 5, 14, 74};
constexpr int kDriveWaitTicks = 6;
constexpr int kTranscriptAttribute = 7;
constexpr size_t kLongestWords = 66;
constexpr size_t kLongestMessage = 71;
// The catalog file names a recovery may restore besides the current catalog's: a name
// proper of at most 8 characters.
constexpr size_t kLongestCatalogName = 8;
// The settings file's name, which no restored catalog may take.
constexpr const char* kSettingsName = "PELLMONT";

constexpr const char* kIntroduction[] = {
    "This function provides a simple catalog backup system that",
    "uses one formatted floppy disk to save a backup copy of",
    "your catalog.  If your catalog contains more entries than",
    "one backup disk can hold, then you will need to purchase",
    "a hard disk backup utility.  When backed-up your catalog",
    "will be compressed and one disk should hold about one",
    "meg of catalog files.  Push any key... ",
};

int textAttribute(BackupContext ctx) {
  return Toolbox::makeAttribute(ctx.state.colours.textFore, ctx.state.colours.textBack);
}

// Both column bounds are inclusive.
bool leftClickOn(const UserInput& in, int row, int first, int last) {
  return in.button == 0 && in.row == row && in.column >= first && in.column <= last;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool sameLetters(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

// "E", "B" or "R" by key or click.
char chooseWork(Toolbox& tb) {
  auto answer = [](const ModalEvent& e) {
    UserInput in = userInputOf(e);
    char k = in.key.size() == 1
                 ? static_cast<char>(std::toupper(static_cast<unsigned char>(in.key[0])))
                 : '\0';
    if (k == 'E' || in.button == 1 || leftClickOn(in, 12, 13, 20)) return modalDone('E');
    if (k == 'B' || leftClickOn(in, 12, 28, 37)) return modalDone('B');
    if (k == 'R' || leftClickOn(in, 12, 46, 56)) return modalDone('R');
    return kModalGoesOn;
  };
  return static_cast<char>(runModal(tb, answer, keyOrPressRules()));
}

// The drive letter as typed ("A", "a", "B" or "b"; a click gives the capital), or 0 when
// the user left with the right button.
char chooseDrive(Toolbox& tb) {
  auto answer = [](const ModalEvent& e) {
    UserInput in = userInputOf(e);
    if (in.key == "A" || in.key == "a" || in.key == "B" || in.key == "b") {
      return modalDone(in.key[0]);
    }
    if (in.button == 1) return modalDone(0);
    if (leftClickOn(in, 12, 13, 30)) return modalDone('A');
    if (leftClickOn(in, 12, 39, 56)) return modalDone('B');
    return kModalGoesOn;
  };
  return static_cast<char>(runModal(tb, answer, keyOrPressRules()));
}

bool writeBatch(platform::DosFiles& files, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  platform::BinaryFile f;
  // Truncating matters because the recovery batch is shorter than the backup batch, whose last
  // lines would otherwise stay behind in the file.
  if (!f.open(files.hostPath("BU.BAT"), platform::BinaryFile::Mode::kCreateTrunc).ok()) {
    return false;
  }
  return f.writeAt(0, text.data(), text.size()).ok();
}

// What the archiver runs print, on the cleared screen: each command as the batch file has
// it, then the archiver's own lines.
class Transcript {
 public:
  explicit Transcript(Toolbox& tb) : tb_(tb), out_(tb, 1, kTranscriptAttribute) {}
  // The line is put on the screen at once, since the archiver's output is handed over when its run
  // has ended and the user would meanwhile see nothing.
  void command(const std::string& line) {
    out_.line(line.substr(0, 80));
    tb_.console().present();
  }
  void output(const std::string& text) {
    std::string line;
    // Prints the collected line in pieces of 80 columns: 170 characters give rows of 80, 80 and
    // 10. A line that is empty after trimming prints nothing, so blank lines of the archiver
    // disappear.
    auto flush = [&] {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      for (size_t at = 0; at < line.size(); at += 80) out_.line(line.substr(at, 80));
      line.clear();
    };
    // A tab becomes one space and other control characters, carriage returns among them, are
    // dropped. The flush after the loop prints a last line that has no newline.
    for (char c : text) {
      if (c == '\n') {
        flush();
      } else if (c == '\t') {
        line += ' ';
      } else if (static_cast<unsigned char>(c) >= 32) {
        line += c;
      }
    }
    flush();
  }

 private:
  Toolbox& tb_;
  LinePrinter out_;
};

// The archiver's last words: its last line that says something.
std::string lastWords(const std::string& output) {
  // Walks backwards line by line, with end just past the line being looked at. For "OK\nNo
  // file\r\n" the first step finds the empty text after the last newline, the second finds "No
  // file\r", whose control character turns into a space and is trimmed away.
  size_t end = output.size();
  while (end > 0) {
    size_t start = output.rfind('\n', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    std::string line = output.substr(start, end - start);
    for (char& c : line) {
      if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) {
      line = line.substr(first, line.find_last_not_of(' ') - first + 1);
      // A longer line keeps its first 63 characters and gets "...", which makes 66 again.
      return line.size() > kLongestWords ? line.substr(0, kLongestWords - 3) + "..." : line;
    }
    // start - 1 is the newline before this line, so the next search begins in front of it. At the
    // start of the text, end becomes 0 and the loop stops.
    end = start == 0 ? 0 : start - 1;
  }
  return {};
}

LzhListing readArchiveListing(const std::string& hostPath) {
  return readLzhListingOfFile(hostPath);
}

struct ArchiverRun {
  int status = -1;
  std::string output;
  bool stopped = false;  // by ESC
};

// Runs the archiver; while it works, row 25 shows for how long (in tenths of seconds, so
// that the screen moves) and what ESC does, and ESC stops it.
ArchiverRun runArchiver(BackupContext ctx, Transcript& transcript, const std::string& shown,
                        const std::string& folder, const std::vector<std::string>& args,
                        const std::string& escapeLeaves) {
  transcript.command(shown);
  ArchiverRun r;
  Toolbox& tb = ctx.toolbox;
  platform::Console& console = tb.console();
  const uint32_t start = console.ticks();
  auto goingOn = [&] {
    uint32_t tenths = (console.ticks() - start) * 10 / 18;
    std::string line = " LHA is at work: " + std::to_string(tenths / 10) + "." +
                       std::to_string(tenths % 10) + " s.  ESC stops it; " + escapeLeaves;
    tb.printAtPos(25, 1, fitText(line, 80), Toolbox::makeAttribute(0, 7));
    console.present();
    if (escapeTyped(tb)) r.stopped = true;
    return !r.stopped;
  };
  r.status = ctx.platform.commands.runCollecting(folder, kArchiverProgram, args, r.output, goingOn);
  tb.printAtPos(25, 1, std::string(80, ' '), kTranscriptAttribute);
  transcript.output(r.output);
  return r;
}

std::vector<std::string> archiverMissing(const std::string& consequence) {
  return {std::string("The archiver LHA (the program \"") + kArchiverProgram +
              "\") could not be started.",
          std::string("It is in the Debian package ") + kArchiverPackage + ".", consequence};
}

// The archiver's words after a failure, or its exit status when it said nothing.
void addWords(std::vector<std::string>& lines, const ArchiverRun& r) {
  // Nothing is added when the archiver was silent and ended with 0, which happens when the size
  // check is what failed.
  std::string w = lastWords(r.output);
  if (!w.empty()) {
    lines.push_back("LHA: " + w);
  } else if (r.status != 0) {
    lines.push_back("LHA ended with status " + std::to_string(r.status) + ".");
  }
}

// The drive's folder, or a message that it is not there.
bool driveFolder(platform::DosFiles& files, char drive, std::string* root,
                 std::vector<std::string>* message, const char* consequence) {
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
  std::string d(1, letter);
  *root = files.driveRoot(letter);
  if (root->empty()) {
    *message = {"Drive " + d + ": is not set up: VLM_DRIVE_" + d + " names no folder for it.",
                consequence};
    return false;
  }
  if (!platform::isHostFolder(*root)) {
    *message = {"Drive " + d + ": is not ready: the folder " + *root + " does not exist.",
                consequence};
    return false;
  }
  return true;
}

std::string archiveHostPath(platform::DosFiles& files, char drive) {
  // The backslash puts the archive in the root of the drive, whatever its current directory.
  return files.hostPath(
      std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive)))) +
      ":\\GOBACKUP.LZH");
}

std::string bareName(const std::string& hostPath) { return platform::hostNameOf(hostPath); }

// A status in the words the messages use.
std::string statusWords(const platform::Status& s) {
  switch (s.kind) {
    case platform::StatusKind::kOk:
      return "done";
    case platform::StatusKind::kNotFound:
      return "not found";
    case platform::StatusKind::kAccessDenied:
      return "access denied";
    case platform::StatusKind::kDiskFull:
      return "the disk is full";
    case platform::StatusKind::kTooManyFiles:
      return "too many files open";
    case platform::StatusKind::kCorrupt:
      return "its contents are damaged";
    case platform::StatusKind::kIoError:
      break;
  }
  return "a disk error";
}

// Which of a catalog's files a backup holds.
enum class Need { kAlways, kWhenThere };

struct CatalogFile {
  std::string dosName;
  Need need;
};

// The files a backup of the current catalog holds, in the order the batch file names them:
// the format, memo and entries files, then the macro file and the report format file the
// catalog names when they are there.
std::vector<CatalogFile> filesToBackUp(const platform::DosFiles& files, const ProgramState& s,
                                       const CatalogDescription& catalog) {
  std::vector<CatalogFile> out{{s.formatFileName, Need::kAlways},
                               {s.memoFileName, Need::kAlways},
                               {s.dataFileName, Need::kAlways}};
  if (files.exists(s.macroFileName)) out.push_back({s.macroFileName, Need::kWhenThere});
  std::string format = reportFormatFileName(catalog.reportFormatName);
  if (files.exists(format)) out.push_back({format, Need::kWhenThere});
  return out;
}

std::vector<std::string> dosNames(const std::vector<CatalogFile>& list) {
  std::vector<std::string> names;
  for (const auto& f : list) names.push_back(f.dosName);
  return names;
}

// Removes the work folders a backup or recovery that was killed or failed left in `folder`
// (a host path), except `keep`.
void removeLeftovers(const std::string& folder, const char* prefix, const std::string& keep) {
  std::vector<std::string> names;
  if (!platform::listHostFolder(folder, &names, true).ok()) return;
  std::string p = prefix;
  for (const auto& n : names) {
    // A work folder's name is the prefix and six characters of its own.
    if (n.size() != p.size() + 6 || n.compare(0, p.size(), p) != 0) continue;
    std::string path = folder + "/" + n;
    if (path != keep) removeWorkFolder(path);
  }
}

std::vector<std::string> backUp(BackupContext ctx, char drive, Transcript& transcript,
                                const std::vector<std::string>& names,
                                const std::vector<std::string>& batch) {
  platform::DosFiles& files = ctx.platform.files;
  std::string root;
  std::vector<std::string> message;
  if (!driveFolder(files, drive, &root, &message, "Nothing was backed up.")) return message;
  std::string d(1, drive);
  std::string shownArchive = d + ":GOBACKUP.LZH";
  std::string target = archiveHostPath(files, drive);
  std::string kept = platform::isHostFile(target)
                         ? "The previous backup " + shownArchive + " is unchanged."
                         : "No backup was written on " + d + ":.";

  std::vector<std::string> hostPaths;
  for (size_t i = 0; i < names.size(); ++i) {
    std::string host = files.hostPath(names[i]);
    if (i == 1 && !platform::isHostFile(host)) {
      // A catalog without memos has no memo file yet; its backup holds an empty one.
      platform::BinaryFile memo;
      memo.open(host, platform::BinaryFile::Mode::kCreate);
    }
    if (!platform::isHostFile(host)) {
      return {"The catalog file " + names[i] + " is missing.", kept};
    }
    hostPaths.push_back(platform::absoluteHostPath(host));
  }

  removeLeftovers(root, kBackupFolderPrefix, {});
  platform::TemporaryFolder work(root, kBackupFolderPrefix);
  if (!work.ok()) return {"Drive " + d + ": cannot be written: " + work.error() + ".", kept};
  std::string archive = work.path() + "/GOBACKUP.LZH";
  for (size_t i = 0; i < names.size(); ++i) {
    // Each file is added from its own folder by its bare name, so that the archive holds
    // no folders.
    std::string bare = bareName(hostPaths[i]);
    ArchiverRun r = runArchiver(ctx, transcript, batch[i + 1], platform::hostFolderOf(hostPaths[i]),
                                {"a", archive, bare}, "the previous backup stays.");
    if (r.stopped) return {"The backup was stopped.", kept};
    if (r.status == -1) return archiverMissing(kept);
    LzhListing listing = readArchiveListing(archive);
    const LzhMember* saved = findMember(listing, bare);
    if (r.status != 0 || !listing.ok || saved == nullptr ||
        saved->originalSize != platform::hostFileSize(hostPaths[i])) {
      std::vector<std::string> lines{"The backup failed: LHA did not save " + names[i] + "."};
      addWords(lines, r);
      lines.push_back(kept);
      return lines;
    }
  }
  if (platform::Status moved = platform::renameHostFile(archive, target); !moved.ok()) {
    return {"The new backup could not take the place of " + shownArchive + ":",
            statusWords(moved) + ".", kept};
  }
  platform::syncHostFolder(root);
  return {"Backup done: " + std::to_string(names.size()) + " files saved in " + shownArchive + "."};
}

// The file in `folder` whose name is `name`, letter case ignored ("" when there is none).
std::string findInFolder(const std::string& folder, const std::string& name) {
  std::vector<std::string> names;
  platform::listHostFolder(folder, &names);
  for (const auto& n : names) {
    if (sameLetters(n, name)) return folder + "/" + n;
  }
  return {};
}

// The name after the drive and folder of a DOS name.
std::string dosBareName(const std::string& name) {
  size_t cut = name.find_last_of("\\:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The catalog an archive holds the format, memo and entries files of, when it holds just
// one ("" otherwise), in capitals.
std::string backedUpCatalog(const LzhListing& listing) {
  std::string found;
  for (const auto& m : listing.members) {
    std::string name = upper(m.name);
    if (name.size() <= 4 || name.substr(name.size() - 4) != ".DAT") continue;
    std::string stem = name.substr(0, name.size() - 4);
    if (!findMember(listing, stem + ".SET") || !findMember(listing, stem + ".MEM")) continue;
    if (!found.empty()) return {};
    found = stem;
  }
  return found;
}

// A name a restored catalog may have beside the current one: a plain name proper that the
// catalog choice accepts, and not the settings file's.
bool usableCatalogName(const std::string& stem) {
  if (stem.empty() || stem.size() > kLongestCatalogName || sameLetters(stem, kSettingsName)) {
    return false;
  }
  if (stem.find_first_of(".:\\123456789") != std::string::npos) return false;
  return isValidFileName(stem + ".MCR") != 0;
}

std::string journalPath(const platform::DosFiles& files) {
  return platform::absoluteHostPath(files.hostPath(kRecoveryJournalName));
}

// What a recovery restores: the catalog, and each file the archive holds of it with the
// DOS name it takes the place of.
struct Restoring {
  std::string catalog;
  bool current = false;  // the program's current catalog
  std::vector<CatalogFile> files;
};

Restoring restoringCatalog(const ProgramState& s, const std::string& other) {
  Restoring r;
  CatalogFileNames names{s.formatFileName, s.dataFileName, s.memoFileName, s.macroFileName};
  r.current = other.empty();
  r.catalog = s.catalogName;
  if (!r.current) {
    r.catalog = directoryPart(s.dataFileName) + other;
    names = catalogFileNames(r.catalog);
  }
  r.files = {{names.formatFileName, Need::kAlways},
             {names.memoFileName, Need::kAlways},
             {names.dataFileName, Need::kAlways},
             {names.macroFileName, Need::kWhenThere}};
  return r;
}

// The names the replaced files are kept under, as a list for the closing message.
std::string keptList(const RecoveryPlan& plan) {
  std::vector<std::string> kept;
  for (const auto& f : plan.files) {
    if (f.replaces) kept.push_back(bareName(keptName(f.target)));
  }
  std::string list;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) list += i + 1 == kept.size() ? " and " : ", ";
    list += kept[i];
  }
  return list;
}

std::vector<std::string> recover(BackupContext ctx, char drive, Transcript& transcript,
                                 const std::vector<std::string>& batch) {
  platform::DosFiles& files = ctx.platform.files;
  const char* nothing = "Nothing was recovered.";
  std::string root;
  std::vector<std::string> message;
  if (!driveFolder(files, drive, &root, &message, nothing)) return message;
  std::string d(1, drive);
  std::string shownArchive = d + ":GOBACKUP.LZH";
  std::string archive = platform::absoluteHostPath(archiveHostPath(files, drive));
  if (!platform::isHostFile(archive)) {
    return {"There is no backup on " + d + ": (" + shownArchive + " was not found).", nothing};
  }
  // Everything about the archive is checked before anything of the catalog is touched.
  if (platform::hostFileSize(archive) == 0) {
    return {shownArchive + " is empty: it is not a catalog backup.", nothing};
  }
  LzhListing listing = readArchiveListing(archive);
  if (!listing.ok) return {shownArchive + " is damaged or is not an LHA archive.", nothing};
  if (listing.members.empty()) {
    return {shownArchive + " holds no files: it is not a catalog backup.", nothing};
  }
  for (const auto& m : listing.members) {
    if (!m.folder.empty()) {
      return {shownArchive + " holds files in folders: it is not a catalog backup.", nothing};
    }
  }
  Restoring restoring = restoringCatalog(ctx.state, "");
  for (const auto& f : restoring.files) {
    if (f.need == Need::kWhenThere || findMember(listing, dosBareName(f.dosName))) continue;
    std::string other = backedUpCatalog(listing);
    if (other.empty()) {
      return {"The backup on " + d + ": does not hold " + dosBareName(f.dosName) + ".", nothing};
    }
    if (!usableCatalogName(other)) {
      return {"The backup on " + d + ": holds the catalog " + other + ",",
              "a name no catalog can have here.", nothing};
    }
    restoring = restoringCatalog(ctx.state, other);
    break;
  }
  std::string journal = journalPath(files);
  if (platform::isHostFile(journal)) {
    return {"An earlier recovery could not be finished (" + std::string(kRecoveryJournalName) +
                " is there):",
            "VLM finishes or undoes it when it starts again.", nothing};
  }

  const char* unchanged = "The catalog's files are unchanged.";
  if (restoring.current) {
    // The program must not go on working on files replaced under it: they are closed here
    // and the catalog is read again afterwards.
    ctx.catalogFiles.close();
    closeCatalogIndexes(ctx.indexes);
  }
  std::string folder = platform::hostFolderOf(
      platform::absoluteHostPath(files.hostPath(restoring.files[2].dosName)));
  removeLeftovers(folder, kRecoveryFolderPrefix, {});
  platform::TemporaryFolder work(folder, kRecoveryFolderPrefix);
  if (!work.ok()) return {"No room to unpack beside the catalog: " + work.error() + ".", unchanged};
  ArchiverRun r = runArchiver(ctx, transcript, batch[0], work.path(), {"e", archive},
                              "the catalog stays as it is.");
  if (r.stopped) return {"The recovery was stopped.", unchanged};
  if (r.status == -1) return archiverMissing(unchanged);

  RecoveryPlan plan;
  plan.folder = work.path();
  plan.catalog = restoring.catalog;
  auto unpackedAs = [&](const std::string& bare, std::string* found) {
    const LzhMember* m = findMember(listing, bare);
    if (m == nullptr) return true;
    *found = findInFolder(work.path(), bare);
    return r.status == 0 && !found->empty() && platform::hostFileSize(*found) == m->originalSize;
  };
  auto add = [&](const std::string& dosName, const std::string& found) {
    std::string target = platform::absoluteHostPath(files.hostPath(dosName));
    plan.files.push_back({platform::isHostFile(target), bareName(found), target});
  };
  for (const auto& f : restoring.files) {
    std::string bare = dosBareName(f.dosName), found;
    if (!unpackedAs(bare, &found)) {
      std::vector<std::string> lines{"The recovery failed: LHA did not unpack " + bare + "."};
      addWords(lines, r);
      lines.push_back(unchanged);
      return lines;
    }
    if (!found.empty()) add(f.dosName, found);
  }
  // The report format the restored format file names comes back with it when the backup
  // holds it; the indexes the restored format has are marked stale before anything moves,
  // and are filled from the recovered entries when the catalog is next loaded (the current
  // one at once, as it is read again).
  OpenCatalog unpacked;
  CatalogDescription restored;
  unpacked.readCatalog(work.path() + "/" + plan.files[0].unpacked,
                       work.path() + "/" + plan.files[2].unpacked, restored);
  unpacked.close();
  std::string format = reportFormatFileName(restored.reportFormatName), found;
  if (findMember(listing, format) && unpackedAs(format, &found)) add(format, found);
  std::set<int> indexed;
  for (int line = 1; line <= kIndexLines; ++line) {
    if (isIndexedLine(restored, line)) indexed.insert(line);
  }
  auto mark = [&](const std::string& catalog) {
    return indexed.empty() || markIndexesStale(files, catalog, indexed).ok();
  };
  switch (carryOutRecovery(plan, journal, mark)) {
    case RecoveryOutcome::kNoStart:
      return {"The recovery could not start: the record of its moves (" +
                  std::string(kRecoveryJournalName) +
                  ") or the indexes' mark could not be written.",
              unchanged};
    case RecoveryOutcome::kUndone:
      return {"The recovery could not put the unpacked files in place and was undone.", unchanged};
    case RecoveryOutcome::kStranded:
      work.keep();
      return {"The recovery could neither put the unpacked files in place nor put the",
              "catalog's files back. VLM finishes or undoes it when it starts again."};
    case RecoveryOutcome::kDone:
      break;
  }
  std::vector<std::string> lines;
  std::string count = std::to_string(plan.files.size()) + " files";
  if (restoring.current) {
    lines.push_back("Recovery done: " + count + " restored from " + shownArchive + ".");
  } else {
    lines.push_back("Recovery done: catalog " + dosBareName(restoring.catalog) + " restored from " +
                    shownArchive + " (" + count + ").");
    lines.push_back("To work on it, choose it with Choose another catalog.");
  }
  if (std::string kept = keptList(plan); !kept.empty()) {
    lines.push_back("The files it replaced are kept as " + kept + ".");
  }
  return lines;
}

// The message lines, each broken between words to fit the window.
std::vector<std::string> wrapped(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (std::string l : lines) {
    while (l.size() > kLongestMessage) {
      // The space may stand at index 71 itself, which leaves a full line of 71 characters. With 80
      // characters and the last usable space at index 60, the pieces are 60 and 19 long, the space
      // being dropped. Without a space, or with one just at the start, the line is cut hard at 71
      // and no character is lost.
      size_t cut = l.rfind(' ', kLongestMessage);
      if (cut == std::string::npos || cut == 0) cut = kLongestMessage;
      out.push_back(l.substr(0, cut));
      l.erase(0, l[cut] == ' ' ? cut + 1 : cut);
    }
    out.push_back(l);
  }
  return out;
}

void showResult(Toolbox& tb, int attr, const std::vector<std::string>& lines) {
  tb.openPopup(kMessageRect);
  int row = 8;
  for (const auto& l : wrapped(lines)) {
    // There is room for five lines, rows 8 to 12, above the prompt on row 13; further lines are
    // not shown.
    if (row > 12) break;
    tb.printAtPos(row++, 5, l, attr);
  }
  tb.printAtPos(13, 5, "Push any key... ", attr);
  waitKeyOrPress(tb);
  tb.closePopup();
}

}  // namespace

std::vector<std::string> backupBatchLines(char drive, const std::vector<std::string>& files) {
  std::string archive = std::string(1, drive) + ":GOBACKUP";
  std::vector<std::string> lines{"DEL " + archive + ".LZH"};
  for (const auto& name : files) lines.push_back("LHA A " + archive + " " + name);
  lines.push_back("EXIT");
  return lines;
}

std::vector<std::string> recoveryBatchLines(char drive) {
  return {"LHA E " + std::string(1, drive) + ":GOBACKUP ", "EXIT"};
}

void finishBackupWork(const platform::DosFiles& files) {
  std::string journal = journalPath(files);
  finishInterruptedRecovery(journal);
  // A journal still there keeps its work folder; one that cannot be read keeps them all.
  std::string inUse = folderInUse(journal);
  std::string here = platform::hostFolderOf(journal);
  if (!platform::isHostFile(journal) || !inUse.empty()) {
    removeLeftovers(here, kRecoveryFolderPrefix, inUse);
  }
  // Backups are built on the floppy, which may be the current folder too.
  removeLeftovers(here, kBackupFolderPrefix, {});
  for (char drive : {'A', 'B'}) {
    std::string root = files.driveRoot(drive);
    if (!root.empty() && platform::isHostFolder(root)) {
      removeLeftovers(root, kBackupFolderPrefix, {});
    }
  }
}

Next runFloppyBackup(BackupContext ctx) {
  Toolbox& tb = ctx.toolbox;
  int attr = textAttribute(ctx);
  tb.openPopup(kBackupRect);
  int row = 7;
  for (const char* line : kIntroduction) tb.printAtPos(row++, 10, line, attr);
  // A key or a left click goes on; a right click does not.
  runModal(
      tb, [](const ModalEvent& e) { return e.isPress(1) ? kModalGoesOn : modalDone(0); },
      keyOrPressRules());
  tb.closePopup();

  tb.openPopup(kBackupRect);
  tb.printAtPos(7, 20, "CATALOG BACKUP AND RECOVERY UTILITY", attr);
  tb.printAtPos(10, 10, "Push the letter that specifies what you want to do: ", attr);
  tb.printAtPos(12, 13, "E - Exit       B - Backup        R - Recover ", attr);
  char work = chooseWork(tb);
  char drive = 0;
  if (work != 'E') {
    tb.waitTicks(kDriveWaitTicks);
    tb.printAtPos(12, 13, std::string(48, ' '), attr);
    tb.printAtPos(12, 13, "A - floppy drive A        B - floppy drive B ", attr);
    tb.printAtPos(10, 10,
                  std::string(work == 'B' ? "Push the letter for the drive to backup to."
                                          : "Push the letter for the drive to recover from.") +
                      std::string(10, ' '),
                  attr);
    drive = chooseDrive(tb);
  }
  if (drive == 0) {
    tb.closePopup();
    tb.showPointer();
    return Next::kKeyLoop;
  }

  tb.hidePointer();
  tb.clearRectangle(Rect{1, 1, 25, 80}, kTranscriptAttribute);
  tb.locate(1, 1);
  std::vector<std::string> saved =
      dosNames(filesToBackUp(ctx.platform.files, ctx.state, ctx.catalog));
  std::vector<std::string> batch =
      work == 'B' ? backupBatchLines(drive, saved) : recoveryBatchLines(drive);
  Transcript transcript(tb);
  std::vector<std::string> result;
  bool recovery = work == 'R';
  if (!writeBatch(ctx.platform.files, batch)) {
    result = {"BU.BAT could not be written in the current folder.",
              recovery ? "Nothing was recovered." : "Nothing was backed up."};
    recovery = false;
  } else if (recovery) {
    result = recover(ctx, drive, transcript, batch);
  } else {
    result = backUp(ctx, drive, transcript, saved, batch);
  }
  // What the transcript and the archiver's output took goes back.
  platform::releaseFreeMemory();
  // Keys and clicks that came while the archiver ran are not taken as the answer to the
  // message.
  while (tb.console().keyWaiting()) tb.console().readKey();
  takePresses(tb, 0);
  takePresses(tb, 1);
  showResult(tb, attr, result);
  tb.closePopup();
  tb.showPointer();
  return recovery ? Next::kReload : Next::kMainScreen;
}

}  // namespace vlm::utilities
