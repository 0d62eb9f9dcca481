// DOS file names over the host file system.
//
// Drive letters map to host folders: C: is the host root unless VLM_DRIVE_C names another
// folder, and VLM_DRIVE_A, VLM_DRIVE_B ... map the others. "\" separates folders. A name
// matches an existing file or folder whatever the letter case; a file or folder that does
// not exist yet is made in upper case. Relative names are relative to the process's current
// folder, which is the current directory of the current drive.
#ifndef VLM_PLATFORM_DOS_FILES_H_
#define VLM_PLATFORM_DOS_FILES_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace vlm::platform {

class DosFiles {
 public:
  // Drive mappings from the VLM_DRIVE_<letter> environment variables.
  static DosFiles fromEnvironment();

  DosFiles();

  void mapDrive(char letter, std::string hostFolder);
  // The host folder of a drive letter ("" when the drive is not mapped; C: is "/" by default).
  std::string driveRoot(char letter) const;

  // Resolves a DOS file name to a host path. Never fails: a name that cannot exist still
  // yields a path on which opening fails.
  std::string hostPath(std::string_view dosName) const;

  char currentDrive() const;             // 'A'..'Z'
  std::string currentDirectory() const;  // "\" or "\DATA\VIDEO"
  // Done, or the failure with its DOS error code: a drive that is not mapped or a folder
  // that is not there reads as "path not found", a folder that is already there (made) or
  // cannot go (removed) as "path/file access error".
  Status changeDrive(char letter);
  Status changeDirectory(std::string_view dosPath);
  Status makeDirectory(std::string_view dosPath);
  Status removeDirectory(std::string_view dosPath);

  // Names (without folder) of the files matching a pattern with DOS wildcards ("*", "?"),
  // in directory order, upper-cased. Directories are listed only when asked.
  std::vector<std::string> findFiles(std::string_view pattern, bool directories = false) const;

  bool exists(std::string_view dosName) const;        // a regular file
  bool folderExists(std::string_view dosName) const;  // a folder
  int64_t size(std::string_view dosName) const;       // -1 when it does not exist
  // Deletes a regular file; kNotFound when there is none of that name.
  Status remove(std::string_view dosName) const;
  // Renames a regular file; kNotFound when there is none, and a failure when the new name
  // exists already.
  Status rename(std::string_view oldName, std::string_view newName) const;

 private:
  std::array<std::string, 26> roots_;
  char drive_ = 'C';
};

// The parts of a DOS file name: a drive and folders ("A:", "\COLL\") stand before its name
// proper, which follows the last ":" or "\"; the extension of the name proper starts at its
// first dot ("A:\COLL.OLD\VIDEOS.V1.DAT" has the extension ".V1.DAT"). Every rule that
// takes a name without its extension or asks whether it has one goes through these.
size_t nameProperStart(std::string_view dosName);
// The name cut before the extension of its name proper (a dot in a folder name stays).
std::string_view withoutExtension(std::string_view dosName);
bool hasExtension(std::string_view dosName);

// True when a name (no folder part) matches a DOS wildcard pattern, letter case ignored.
bool matchesDosPattern(std::string_view name, std::string_view pattern);

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_DOS_FILES_H_
