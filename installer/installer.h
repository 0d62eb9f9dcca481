// VLMSETUP, the installer: asks for a drive and a directory, offers to check the FILES
// line of C:\CONFIG.SYS, makes the directory, runs the distribution's unpacking script
// QZT01XP.BAT there and copies the help file beside the programs.
#ifndef VLM_INSTALLER_INSTALLER_H_
#define VLM_INSTALLER_INSTALLER_H_

#include <string>
#include <vector>

namespace vlm {

class Toolbox;

enum class InstallOutcome {
  kEscaped,          // ESC at one of the prompts
  kDirectoryFailed,  // the target directory could not be made or entered
  kUnpackFailed,     // the unpacking script could not be run or failed
  kComplete,         // everything installed
  kCopyFailed,       // installed, but the help file could not be copied
};

inline constexpr const char* kUnpackScript = "QZT01XP.BAT";
inline constexpr const char* kSupportFile = "PELLMONT.HLP";

// The directory answer as the installer uses it: empty, or a second character that is a
// space, gives "\"; a "\" is put in front when missing. Returns "" for an answer holding a
// drive letter (":"), which is refused.
std::string normaliseTargetDirectory(const std::string& typed);

// The FILES line of a CONFIG.SYS: true when it has to get "FILES=20" appended (no line
// holding FILES among its first 500, or the first one setting fewer than 20 files).
bool configNeedsFiles(const std::vector<std::string>& lines);

// A text as one word of a POSIX shell command line, quoted when it holds anything but
// letters, digits and /._-+,:@% (shown to the user to type or paste).
std::string shellWord(const std::string& text);

// Runs the installer; the source is the current drive and directory.
InstallOutcome runInstaller(Toolbox& tb);

}  // namespace vlm

#endif  // VLM_INSTALLER_INSTALLER_H_
