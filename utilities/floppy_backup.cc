/*
 * Backs up the current catalog's three files into one LHA archive on a floppy drive's folder, or
 * restores them from it. runFloppyBackup asks for the work and the drive, writes BU.BAT and calls
 * backUp or recover, which start the archiver themselves and show the batch lines as a transcript.
 * Both work in a temporary folder on the file system of their target, check the size of each file,
 * and rename the results into place as the last step, so a failure before that leaves the old
 * files standing. Their message lines end up in showResult.
 */
#include "utilities/floppy_backup.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "frame/state/next.h"
#include "frame/toolbox/mouse_input.h"
#include "platform/binary_file.h"
#include "platform/temporary_folder.h"
#include "utilities/line_printer.h"
#include "utilities/lzh_listing.h"

namespace vlm::utilities {

namespace fs = std::filesystem;

namespace {

constexpr Rect kBackupRect{6, 5, 14, 74};
constexpr int kDriveWaitTicks = 6;
constexpr int kTranscriptAttribute = 7;
// "LHA: " takes 5 characters in front of these words, and 5 + 66 is the 71 of kLongestMessage, so
// the archiver's words stay on one line.
constexpr size_t kLongestWords = 66;
constexpr size_t kLongestMessage = 71;
// A larger archive is not read into memory. Its listing comes back empty, so backUp and recover
// find no member in it and report a failure.
constexpr uintmax_t kLargestArchive = 256u * 1024 * 1024;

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

// "E", "B" or "R" by key or click.
char chooseWork(Toolbox& tb) {
  for (;;) {
    UserInput in = waitKeyOrPress(tb);
    // A key of more than one character becomes '\0' and matches no choice. The cast to unsigned
    // char is needed because toupper is undefined for negative values.
    char k = in.key.size() == 1
                 ? static_cast<char>(std::toupper(static_cast<unsigned char>(in.key[0])))
                 : '\0';
    // The column ranges follow the menu text that runFloppyBackup prints from column 13: "E -
    // Exit" fills 13 to 20, "B - Backup" 28 to 37 and "R - Recover" 46 to 56. Text and ranges must
    // change together.
    if (k == 'E' || in.button == 1 || leftClickOn(in, 12, 13, 20)) return 'E';
    if (k == 'B' || leftClickOn(in, 12, 28, 37)) return 'B';
    if (k == 'R' || leftClickOn(in, 12, 46, 56)) return 'R';
  }
}

// The drive letter as typed ("A", "a", "B" or "b"; a click gives the capital), or 0 when
// the user left with the right button.
char chooseDrive(Toolbox& tb) {
  for (;;) {
    UserInput in = waitKeyOrPress(tb);
    // The letter keeps its case because it goes as typed into the batch lines and most messages;
    // driveFolder and archiveHostPath turn it into a capital for the lookup.
    if (in.key == "A" || in.key == "a" || in.key == "B" || in.key == "b") return in.key[0];
    if (in.button == 1) return 0;
    // These ranges match the drive line printed at column 13: "A - floppy drive A" ends at 30 and
    // "B - floppy drive B" runs from 39 to 56.
    if (leftClickOn(in, 12, 13, 30)) return 'A';
    if (leftClickOn(in, 12, 39, 56)) return 'B';
  }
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
  std::error_code ec;
  uintmax_t size = fs::file_size(hostPath, ec);
  // The error also covers an archive that the archiver never created.
  if (ec || size > kLargestArchive) return {};
  std::ifstream in(hostPath, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return readLzhListing(bytes);
}

// A status of -1 is read by the callers as an archiver that could not be started; other values are
// its exit status.
struct ArchiverRun {
  int status = -1;
  std::string output;
};

// The text in shown is for the screen alone. What is run comes from args, with folder as the
// working folder, so the two can differ in paths.
ArchiverRun runArchiver(BackupContext ctx, Transcript& transcript, const std::string& shown,
                        const std::string& folder, const std::vector<std::string>& args) {
  transcript.command(shown);
  ArchiverRun r;
  r.status = ctx.platform.commands.runCollecting(folder, kArchiverProgram, args, r.output);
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
  std::error_code ec;
  if (root->empty()) {
    *message = {"Drive " + d + ": is not set up: VLM_DRIVE_" + d + " names no folder for it.",
                consequence};
    return false;
  }
  if (!fs::is_directory(*root, ec)) {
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

std::string bareName(const std::string& hostPath) { return fs::path(hostPath).filename().string(); }

// The catalog's three files in the order the batch file names them.
std::vector<std::string> catalogFiles(const ProgramState& s) {
  // The order is relied on by index: backUp takes entry 1 for the memo file and entry 2 for the
  // entries file, and pairs entry i with batch line i + 1. recover uses entry 2 to find the
  // catalog's folder.
  return {s.formatFileName, s.memoFileName, s.dataFileName};
}

// Returns the lines to show, for success and failure alike. The previous archive stays in place
// until the final rename, which is what the line in kept promises on each failure after it is set.
std::vector<std::string> backUp(BackupContext ctx, char drive, Transcript& transcript,
                                const std::vector<std::string>& batch) {
  platform::DosFiles& files = ctx.platform.files;
  std::string root;
  std::vector<std::string> message;
  if (!driveFolder(files, drive, &root, &message, "Nothing was backed up.")) return message;
  std::string d(1, drive);
  std::string shownArchive = d + ":GOBACKUP.LZH";
  std::string target = archiveHostPath(files, drive);
  std::error_code ec;
  std::string kept = fs::exists(target, ec)
                         ? "The previous backup " + shownArchive + " is unchanged."
                         : "No backup was written on " + d + ":.";

  std::vector<std::string> names = catalogFiles(ctx.state);
  std::vector<std::string> hostPaths;
  for (size_t i = 0; i < names.size(); ++i) {
    std::string host = files.hostPath(names[i]);
    // A failure to create the memo file is not looked at here, as the check for a regular file
    // that follows reports it.
    if (i == 1 && !fs::exists(host, ec)) {
      // A catalog without memos has no memo file yet; its backup holds an empty one.
      platform::BinaryFile memo;
      memo.open(host, platform::BinaryFile::Mode::kCreate);
    }
    if (!fs::is_regular_file(host, ec)) {
      return {"The catalog file " + names[i] + " is missing.", kept};
    }
    hostPaths.push_back(host);
  }
  // The archiver runs in this folder and is given bare names, so the archive holds no folders;
  // recover refuses one that does. This needs the three files to lie in the same folder.
  std::string folder = fs::absolute(fs::path(hostPaths[2]).parent_path(), ec).string();

  // The work folder lies on the target drive itself because a rename cannot cross file systems.
  // The drive must therefore hold the old and the new archive together for a while.
  platform::TemporaryFolder work(root, "VLMBAK-");
  if (!work.ok()) return {"Drive " + d + ": cannot be written: " + work.error() + ".", kept};
  std::string archive = work.path() + "/GOBACKUP.LZH";
  for (size_t i = 0; i < names.size(); ++i) {
    std::string bare = bareName(hostPaths[i]);
    // Each run adds one file to the same archive. batch[i + 1] skips the DEL line, which is not
    // carried out here.
    ArchiverRun r = runArchiver(ctx, transcript, batch[i + 1], folder, {"a", archive, bare});
    if (r.status == -1) return archiverMissing(kept);
    LzhListing listing = readArchiveListing(archive);
    const LzhMember* saved = findMember(listing, bare);
    auto size = static_cast<int64_t>(fs::file_size(hostPaths[i], ec));
    // An exit status of 0 is not enough: the archive is read back after each run and must list the
    // file with the size it has on disk.
    if (r.status != 0 || !listing.ok || saved == nullptr || saved->originalSize != size) {
      std::vector<std::string> lines{"The backup failed: LHA did not save " + names[i] + "."};
      addWords(lines, r);
      lines.push_back(kept);
      return lines;
    }
  }
  // The rename replaces an existing archive of that name, so no deletion comes before it.
  fs::rename(archive, target, ec);
  if (ec) {
    return {"The new backup could not take the place of " + shownArchive + ":", ec.message() + ".",
            kept};
  }
  return {"Backup done: " + std::to_string(names.size()) + " files saved in " + shownArchive + "."};
}

// The file in `folder` whose name is `name`, letter case ignored ("" when there is none).
std::string findInFolder(const std::string& folder, const std::string& name) {
  // The name is wrapped in a listing of one member so that findMember compares it by the same rule
  // as the names inside an archive.
  LzhListing wanted;
  wanted.members.push_back(LzhMember{name, "", 0});
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (e.is_regular_file(ec) && findMember(wanted, e.path().filename().string())) {
      return e.path().string();
    }
  }
  return {};
}

// The catalog an archive holds the entries file of, when it holds just one ("" otherwise).
std::string backedUpCatalog(const LzhListing& listing) {
  std::string found;
  for (const auto& m : listing.members) {
    // Just ".DAT" with nothing in front has no catalog name and is passed over. "ITEMS.DAT" gives
    // "ITEMS", while a second .DAT member makes the answer "" because it would be ambiguous.
    std::string ext = m.name.size() > 4 ? m.name.substr(m.name.size() - 4) : "";
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext != ".DAT") continue;
    if (!found.empty()) return {};
    found = m.name.substr(0, m.name.size() - 4);
  }
  return found;
}

// The archive is checked completely before the catalog is closed, and the unpacked files are
// checked completely before the first one is replaced. Returns the lines to show.
std::vector<std::string> recover(BackupContext ctx, char drive, Transcript& transcript,
                                 const std::vector<std::string>& batch) {
  platform::DosFiles& files = ctx.platform.files;
  const char* nothing = "Nothing was recovered.";
  std::string root;
  std::vector<std::string> message;
  if (!driveFolder(files, drive, &root, &message, nothing)) return message;
  std::string d(1, drive);
  std::string shownArchive = d + ":GOBACKUP.LZH";
  std::string archive = archiveHostPath(files, drive);
  std::error_code ec;
  if (!fs::is_regular_file(archive, ec)) {
    return {"There is no backup on " + d + ": (" + shownArchive + " was not found).", nothing};
  }
  LzhListing listing = readArchiveListing(archive);
  if (!listing.ok) return {shownArchive + " is damaged or is not an LHA archive.", nothing};
  for (const auto& m : listing.members) {
    if (!m.folder.empty()) {
      return {shownArchive + " holds files in folders: it is not a catalog backup.", nothing};
    }
  }
  std::vector<std::string> names = catalogFiles(ctx.state);
  std::vector<std::string> targets;
  for (const auto& n : names) {
    targets.push_back(files.hostPath(n));
    if (!findMember(listing, bareName(targets.back()))) {
      std::vector<std::string> lines{"The backup on " + d + ": does not hold " +
                                     bareName(targets.back()) + "."};
      std::string other = backedUpCatalog(listing);
      std::string dat = bareName(files.hostPath(ctx.state.dataFileName));
      // The hint is given when the current catalog's own .DAT is not in the archive. With BOOKS
      // open and a backup of TAPES, it names TAPES; if BOOKS.DAT is there and another file is
      // missing, it is left out.
      if (!other.empty() && !findMember(listing, dat)) {
        lines.push_back("It holds the catalog " + other + ": choose that catalog, then recover.");
      }
      lines.push_back(nothing);
      return lines;
    }
  }

  // The program must not go on working on files replaced under it: they are closed here
  // and the catalog is read again afterwards.
  ctx.catalogFiles.close();
  const char* unchanged = "The catalog's files are unchanged.";
  // Beside the catalog, so that the renames at the end stay within one file system.
  platform::TemporaryFolder work(fs::path(targets[2]).parent_path().string(), "VLMREC-");
  if (!work.ok()) return {"No room to unpack beside the catalog: " + work.error() + ".", unchanged};
  // The archive path is made absolute because the archiver runs inside the work folder, where a
  // relative path would lead elsewhere.
  ArchiverRun r = runArchiver(ctx, transcript, batch[0], work.path(),
                              {"e", fs::absolute(archive, ec).string()});
  if (r.status == -1) return archiverMissing(unchanged);
  std::vector<std::string> unpacked;
  for (const auto& target : targets) {
    std::string bare = bareName(target);
    std::string found = findInFolder(work.path(), bare);
    // m cannot be null here: the loop over names has already returned if the archive lacked one of
    // these files.
    const LzhMember* m = findMember(listing, bare);
    if (r.status != 0 || found.empty() ||
        static_cast<int64_t>(fs::file_size(found, ec)) != m->originalSize) {
      std::vector<std::string> lines{"The recovery failed: LHA did not unpack " + bare + "."};
      addWords(lines, r);
      lines.push_back(unchanged);
      return lines;
    }
    unpacked.push_back(found);
  }
  // The files are replaced one at a time. If a later rename fails, the earlier files are already
  // the restored ones, so this message cannot use the line in unchanged.
  for (size_t i = 0; i < targets.size(); ++i) {
    fs::rename(unpacked[i], targets[i], ec);
    if (ec) {
      return {"Only part of the catalog was restored: " + names[i] + " could not be replaced",
              "(" + ec.message() + ")."};
    }
  }
  return {"Recovery done: " + std::to_string(names.size()) + " files restored from " +
          shownArchive + "."};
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

std::vector<std::string> backupBatchLines(char drive, const ProgramState& state) {
  std::string archive = std::string(1, drive) + ":GOBACKUP";
  std::vector<std::string> lines{"DEL " + archive + ".LZH"};
  for (const auto& name : catalogFiles(state)) lines.push_back("LHA A " + archive + " " + name);
  lines.push_back("EXIT");
  return lines;
}

std::vector<std::string> recoveryBatchLines(char drive) {
  return {"LHA E " + std::string(1, drive) + ":GOBACKUP ", "EXIT"};
}

Next runFloppyBackup(BackupContext ctx) {
  Toolbox& tb = ctx.toolbox;
  int attr = textAttribute(ctx);
  tb.openPopup(kBackupRect);
  int row = 7;
  for (const char* line : kIntroduction) tb.printAtPos(row++, 10, line, attr);
  // A key or a left click goes on; a right click does not.
  while (waitKeyOrPress(tb).button == 1) {
  }
  tb.closePopup();

  // This window stays open under the transcript and the result; each way out below closes it once
  // and shows the pointer again.
  tb.openPopup(kBackupRect);
  tb.printAtPos(7, 20, "CATALOG BACKUP AND RECOVERY UTILITY", attr);
  tb.printAtPos(10, 10, "Push the letter that specifies what you want to do: ", attr);
  tb.printAtPos(12, 13, "E - Exit       B - Backup        R - Recover ", attr);
  char work = chooseWork(tb);
  // Stays 0 after "E" and after a right click in chooseDrive, so one test further down covers both
  // ways of leaving.
  char drive = 0;
  if (work != 'E') {
    tb.waitTicks(kDriveWaitTicks);
    tb.printAtPos(12, 13, std::string(48, ' '), attr);
    tb.printAtPos(12, 13, "A - floppy drive A        B - floppy drive B ", attr);
    // The ten spaces wipe out the end of the earlier prompt: the shorter new text has 43
    // characters and the old one 52.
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
  std::vector<std::string> batch =
      work == 'B' ? backupBatchLines(drive, ctx.state) : recoveryBatchLines(drive);
  Transcript transcript(tb);
  std::vector<std::string> result;
  bool recovery = work == 'R';
  if (!writeBatch(ctx.platform.files, batch)) {
    result = {"BU.BAT could not be written in the current folder.",
              recovery ? "Nothing was recovered." : "Nothing was backed up."};
    // Neither job has run and the catalog is still open, so this makes the return value the main
    // screen instead of a reload.
    recovery = false;
  } else if (recovery) {
    result = recover(ctx, drive, transcript, batch);
  } else {
    result = backUp(ctx, drive, transcript, batch);
  }
  // Keys and clicks that came while the archiver ran are not taken as the answer to the
  // message.
  while (tb.console().keyWaiting()) tb.console().readKey();
  takePresses(tb, 0);
  takePresses(tb, 1);
  showResult(tb, attr, result);
  tb.closePopup();
  tb.showPointer();
  // A recovery asks for a reload even when it failed, because recover may have closed the
  // catalog's files before the failure.
  return recovery ? Next::kReload : Next::kMainScreen;
}

}  // namespace vlm::utilities
