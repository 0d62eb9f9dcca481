/*
 * Leads the user through questions in a text box, then installs from the starting drive and
 * directory into the chosen one. The questions repeat as a group until the user confirms them;
 * then the target is made or entered, the archives are unpacked there and the help file is copied.
 * These steps depend on the current drive and directory: the source is noted before a question
 * changes them, and the target must be current before unpacking starts. The text lines share a
 * running row number, and ESC at a prompt travels as an exception that becomes an ordinary
 * outcome.
 */
#include "installer/installer.h"

#include <string>
#include <string_view>
#include <vector>

#include "frame/fields/fields.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/toolbox.h"
#include "manual/info_screen.h"
#include "platform/file_copy.h"
#include "platform/keys.h"
#include "platform/record_file.h"

namespace vlm {
namespace {

constexpr int kMaxDirectory = 35;
// Bounds both the search that shows the FILES line and the one that judges it, so the two look at
// the same lines.
constexpr int kMaxConfigLines = 500;
constexpr int kEnoughFiles = 20;
constexpr const char* kConfigFile = "C:\\CONFIG.SYS";
constexpr const char* kErrorTune = "L8O2CC";
constexpr const char* kTitle = " Kivora (VLM) - Installation Utility ";
// The widest text line of the box (columns kInfoColumn to 71).
constexpr size_t kLineWidth = 62;

// ESC at a prompt: the installer ends.
struct Escaped {};

class Installer {
 public:
  explicit Installer(Toolbox& tb) : tb_(tb), colours_(infoColours(tb)) {}

  InstallOutcome run() {
    try {
      // Must come first: chooseDrive changes the current drive, and the source would then be taken
      // from the target.
      readSource();
      for (;;) {
        welcome();
        chooseDrive();
        chooseDirectory();
        if (drive_ != 'A' && drive_ != 'B') checkConfig();
        // N goes back to the welcome screen. The target directory has not been made at this point,
        // so a rejected name leaves no folder behind.
        if (yes(row_ + 1, "Is the above correct (Y/N)? ")) break;
      }
      if (directory_ != "\\" && !makeDirectory()) return InstallOutcome::kDirectoryFailed;
      // Just one of these two steps runs, and either leaves the target as the current directory.
      // unpack and copySupportFile both rely on that.
      if (directory_ == "\\" && !enterRoot()) return InstallOutcome::kDirectoryFailed;
      if (!unpack()) return InstallOutcome::kUnpackFailed;
      bool copied = copySupportFile();
      finish(copied);
      return copied ? InstallOutcome::kComplete : InstallOutcome::kCopyFailed;
    } catch (const Escaped&) {
      return InstallOutcome::kEscaped;
    }
  }

 private:
  // The drive and directory the installer was started from; the directory ends with "\".
  void readSource() {
    sourceDrive_ = static_cast<char>(tb_.currentDrive());
    std::string dir = tb_.files().currentDirectory();
    // The root is "\" alone and already ends in a backslash. So "\DIST" on D: gives "D:\DIST\",
    // while the root gives "D:\".
    if (dir.size() > 1) dir += '\\';
    source_ = std::string(1, sourceDrive_) + ":" + dir;
  }

  void screen(const std::string& title) { drawInfoScreen(tb_, colours_, title, {}); }
  // Moves row_ on after printing, so a caller that wants the cursor on the line just written uses
  // row_ - 1.
  void say(const std::string& text) { tb_.printAtPos(row_++, kInfoColumn, text, colours_.text); }
  void clearBox() {
    clearInfoBox(tb_, colours_);
    row_ = kInfoFirstRow;
  }

  // Waits for a key on behalf of the prompts. ESC does not return: it throws past the asking
  // method to run, so callers need no check of their own.
  std::string key() {
    std::string k = waitForKey(tb_);
    if (k.size() == 1 && k[0] == key::kEsc) throw Escaped{};
    return k;
  }

  // A Y/N question; the answer is shown after it.
  bool yes(int row, const std::string& question) {
    tb_.printAtPos(row, kInfoColumn, question, colours_.text);
    tb_.locate(row, kInfoColumn + static_cast<int>(question.size()));
    std::string k = key();
    // Any key other than Y or y counts as NO, ENTER included; ESC has already left through key().
    bool y = k == "Y" || k == "y";
    tb_.printAt(y ? "YES " : "NO ", colours_.text);
    row_ = row + 1;
    return y;
  }

  void welcome() {
    drawInfoScreen(tb_, colours_, kTitle,
                   {"This utility will setup a directory and copy the VLM files",
                    "(including documentation) to that directory.  You will be",
                    "able to specify the drive and directory you want to use.",
                    "All you need to do is answer the questions as they appear", "on the screen.",
                    "This installation utility will not make any changes to your",
                    "AUTOEXEC.BAT or CONFIG.SYS files without your permission."});
    // The seven lines above fill rows 6 to 12, and row 14 is the last one inside the box.
    tb_.printAtPos(14, kInfoColumn, " Push any key (or ESC to exit)... ", colours_.text);
    key();
  }

  // The last drive letter that stands for a folder of this machine.
  char lastDrive() const {
    // Searches downwards and stops at the first letter with a folder. Letters below it may still
    // be unmapped, so the range in the prompt is only a hint and changeDrive decides.
    for (char d = 'Z'; d > 'A'; --d) {
      if (!tb_.files().driveRoot(d).empty()) return d;
    }
    return 'A';
  }

  void chooseDrive() {
    for (;;) {
      clearBox();
      say("Push the letter for the drive to install the");
      say(std::string("software on (A to ") + lastDrive() + "): ");
      tb_.locate(row_ - 1, kInfoColumn + 19);
      std::string k = key();
      // Keys that arrive as more than one character, such as ALT combinations, become '?', which
      // fails the letter test and is refused like an unknown drive.
      char letter = k.size() == 1 ? k[0] : '?';
      if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
      // Changing to the drive is also the test that it exists. The range check stands first so
      // that only capital letters reach changeDrive.
      if (letter >= 'A' && letter <= 'Z' && tb_.files().changeDrive(letter).ok()) {
        drive_ = letter;
        return;
      }
      say(std::string("The ") + letter + " drive does not exist.  Push any key to");
      say("enter another drive letter... ");
      key();
    }
  }

  void chooseDirectory() {
    for (;;) {
      clearBox();
      say(std::string("Using drive ") + drive_ + ":");
      say("Push ENTER to use VLM as the directory name.  If you");
      say("do not want to use \\VLM as the directory, type the new PATH");
      say("over the \\VLM PATH setting shown below.  If you are using");
      say("multiple versions of VLM, use a different directory for each.");
      ++row_;
      say("Enter directory: ");
      tb_.locate(row_ - 1, kInfoColumn + 17);
      // Set anew on each pass, so ENTER alone accepts \VLM and a refused answer is not offered
      // again.
      std::string typed = "\\VLM";
      int digits = 0, exitCode = 0, attribute = colours_.text;
      editText(tb_, typed, kMaxDirectory, true, digits, exitCode, attribute);
      // The field editor reports ESC through its exit code and not through key(), so it is turned
      // into the same exception here.
      if (exitCode == kFieldCancelled) throw Escaped{};
      std::string dir = normaliseTargetDirectory(typed);
      // Empty means only that a colon was found; a blank answer has already become "\".
      if (dir.empty()) {
        say("DO NOT ENTER A DRIVE LETTER. Push any key...");
        key();
        continue;
      }
      directory_ = dir;
      // Leaves just the two choices in the box, on rows 6 and 7, for the later confirmation to
      // refer to. What checkConfig says starts at row 8.
      clearBox();
      say(std::string("Using drive ") + drive_ + ":");
      say("Using directory " + directory_);
      return;
    }
  }

  void checkConfig() {
    // C: standing for the root of this machine is no DOS disk: nothing there needs a FILES
    // line, and the installer writes nothing into the root.
    if (tb_.files().driveRoot('C') == "/") {
      say("The FILES setting of CONFIG.SYS is not needed on this system.");
      return;
    }
    say("The root directory on your hard disk needs to have a CONFIG.SYS");
    say("file with a line that has FILES set to at least 20 (FILES=20)");
    if (!yes(row_, "Do you want to check for a CONFIG.SYS file (Y/N)? ")) return;
    const std::string checking = "Checking the C: drive... ";
    // Printed without say so that row_ stays on this line for the finding; both branches below
    // then move it on themselves.
    tb_.printAtPos(row_, kInfoColumn, checking, colours_.text);
    std::string path = tb_.files().hostPath(kConfigFile);
    std::vector<std::string> lines;
    if (tb_.files().exists(kConfigFile) && platform::readTextLines(path, &lines).ok()) {
      // The finding goes on the same line, after the words that announced the search.
      tb_.printAtPos(row_, kInfoColumn + static_cast<int>(checking.size()), " CONFIG.SYS found.",
                     colours_.text);
      ++row_;
      // Follows the same first-match rule as configNeedsFiles, so the line shown is the line that
      // decides.
      for (size_t i = 0; i < lines.size() && i < kMaxConfigLines; ++i) {
        if (lines[i].find("FILES") != std::string::npos) {
          // With " Found " in front, 50 characters make 57, which fits the 62 columns of a text
          // line.
          say(" Found " + lines[i].substr(0, 50));
          break;
        }
      }
      if (configNeedsFiles(lines) && !platform::appendTextLine(path, "FILES=20").ok()) {
        sayConfigNotWritten();
      }
      return;
    }
    ++row_;
    tb_.clearRectangle(Rect{row_, 8, 14, 72}, colours_.text);
    say("CONFIG.SYS file not be found in the root directory of the");
    say("C: drive.  Would you like to install a generic CONFIG.SYS");
    // N stops the condition before anything is written, so the message appears only after a write
    // that failed. The generic 25 files also satisfy configNeedsFiles in a later run.
    if (yes(row_, "file (Y/N)? ") &&
        !platform::writeTextLines(path, {"FILES=25", "BUFFERS=20"}).ok()) {
      sayConfigNotWritten();
    }
  }

  // A CONFIG.SYS the disk refused is said, so that nobody counts on a line that is not there.
  void sayConfigNotWritten() { say("CONFIG.SYS could not be written: add FILES=20 to it."); }

  std::string targetPath() const { return std::string(1, drive_) + ":" + directory_; }

  void showDirectoryProblem() {
    clearBox();
    say("Problem with using specified directory.");
    say("You may need to specify a different directory or");
    say("de-archive the files manually.  These key files are: ");
    say("VLM, PELLMONT.HLP, PELLMONT.SET, VLM.DOC and all");
    say("files that end with SET or DAT.  Push any key... ");
    key();
  }

  bool enterRoot() {
    platform::DosFiles& files = tb_.files();
    if (!files.changeDrive(drive_).ok() || !files.changeDirectory("\\").ok()) {
      showDirectoryProblem();
      return false;
    }
    return true;
  }

  bool makeDirectory() {
    clearBox();
    say("Creating the directory.        " + targetPath());
    platform::DosFiles& files = tb_.files();
    // Each step runs only when those before it succeeded, so one check at the end covers them all.
    platform::Status r = files.changeDrive(drive_);
    if (r.ok()) r = files.changeDirectory("\\");
    // A directory that is already there is installed into again (an update).
    if (r.ok() && !files.folderExists(directory_)) r = files.makeDirectory(directory_);
    if (r.ok()) r = files.changeDirectory(directory_);
    if (!r.ok()) {
      showDirectoryProblem();
      return false;
    }
    return true;
  }

  // The distribution's script unpacks the archives into the current folder, the target.
  bool unpack() {
    std::string script = tb_.files().hostPath(source_ + kUnpackScript);
    // The script gets the source and only the drive of the target, for example "D:\" and "E:". The
    // target directory reaches it as the current folder.
    int status =
        tb_.platform().commands.run("/bin/sh", {script, source_, std::string(1, drive_) + ":"});
    if (status == 0) return true;
    std::string d(1, sourceDrive_);
    clearBox();
    say("Either the disk is full or your version of DOS does ");
    say("not support the DOS SHELL command.  To install manually ");
    say("set the DOS prompt to the " + d + ": drive and enter " + d + ":KIVORA ");
    say("When that finishes enter " + d + ":VLM-DOC ");
    tb_.printAtPos(14, kInfoColumn, " Push any key... ", colours_.text);
    key();
    return false;
  }

  bool copySupportFile() {
    screen(kTitle);
    // screen() redraws the box but leaves row_ alone, so it has to be reset here.
    row_ = kInfoFirstRow;
    say(std::string("COPYING: ") + kSupportFile);
    // The target is a bare file name, resolved against the current drive and directory that
    // makeDirectory or enterRoot set.
    platform::CopyResult r = platform::copyHostFile(tb_.files().hostPath(source_ + kSupportFile),
                                                    tb_.files().hostPath(kSupportFile));
    if (r.ok()) return true;
    std::string reason = r.failure == platform::CopyFailure::kSource ? "Can't find source file."
                         : r.failure == platform::CopyFailure::kTarget
                             ? "Can't save in target directory."
                             : "Possible physical problem with disk.";
    say(std::string("Error in copying ") + kSupportFile + ". " + reason);
    tb_.console().playTune(kErrorTune);
    return false;
  }

  void finish(bool copied) {
    // Leaves a blank row: after a good copy the closing text starts on row 8, after a failed one
    // on row 9, because the error took row 7.
    ++row_;
    if (copied) {
      say("INSTALLATION COMPLETE.  To start the software, type");
      std::string command = "cd " + shellWord(tb_.files().hostPath(targetPath())) + " && ./VLM";
      // Cuts the command into pieces of 60 characters, which with the two leading spaces fill 62
      // columns. A command of 130 characters takes three rows: 60, 60 and 10.
      for (size_t at = 0; at < command.size(); at += kLineWidth - 2) {
        say("  " + command.substr(at, kLineWidth - 2));
      }
    } else {
      say("Errors encountered.  All files may not be copied.");
    }
    // Uses waitForKey directly: ESC here must not turn a finished installation into kEscaped.
    waitForKey(tb_);
  }

  Toolbox& tb_;
  InfoColours colours_;
  char sourceDrive_ = 'C';
  std::string source_;
  // A capital letter, which the comparison with 'A' and 'B' in run depends on.
  char drive_ = 'C';
  // Starts with "\" and holds no colon, so it can be put straight after the drive and its colon.
  std::string directory_ = "\\VLM";
  int row_ = kInfoFirstRow;
};

}  // namespace

std::string shellWord(const std::string& text) {
  // An empty text needs quotes too, or the shell would see no word at all.
  bool plain = !text.empty();
  for (char c : text) {
    bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                std::string_view("/._-+,:@%").find(c) != std::string_view::npos;
    if (!safe) plain = false;
  }
  if (plain) return text;
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the text closes them, adds an
  // escaped quote and opens them again: ann's becomes 'ann'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string normaliseTargetDirectory(const std::string& typed) {
  std::string dir = typed;
  size_t end = dir.find_last_not_of(' ');
  dir = end == std::string::npos ? std::string() : dir.substr(0, end + 1);
  if (dir.empty() || (typed.size() >= 2 && typed[1] == ' ')) return "\\";
  if (dir[0] != '\\') dir.insert(dir.begin(), '\\');
  // A colon is refused wherever it stands: "C:\X" has become "\C:\X" by now and still gives "".
  if (dir.find(':') != std::string::npos) return "";
  return dir;
}

bool configNeedsFiles(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size() && i < kMaxConfigLines; ++i) {
    const std::string& line = lines[i];
    if (line.find("FILES") == std::string::npos) continue;
    size_t eq = line.find('=');
    // "FILES = 40" reads as 40; a line without "=" counts as 0 and so asks for the addition.
    double files = eq == std::string::npos ? 0 : readLeadingNumber(line.substr(eq + 1));
    // Returns at the first line holding FILES, so a later one has no say; exactly 20 is enough.
    return files < kEnoughFiles;
  }
  return true;
}

// A fresh Installer each time, so no answers carry over. The current drive and directory do stay
// where the run left them.
InstallOutcome runInstaller(Toolbox& tb) { return Installer(tb).run(); }

}  // namespace vlm
