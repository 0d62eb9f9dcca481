// Files and folders named by host paths, for the program's own work files outside the DOS
// names of a catalog: archives, temporary folders and what is unpacked into them. Every
// call reports through a Status or a plain answer; nothing here raises a Fault.
#ifndef VLM_PLATFORM_HOST_PATHS_H_
#define VLM_PLATFORM_HOST_PATHS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/status.h"

namespace vlm::platform {

bool isHostFile(const std::string& path);    // a regular file
bool isHostFolder(const std::string& path);  // a folder
// The size of a regular file; -1 when there is none.
int64_t hostFileSize(const std::string& path);

// The path made absolute against the current folder (unchanged when it is already).
std::string absoluteHostPath(const std::string& path);
// The name after the last "/" (the folder part is hostFolderOf, platform/binary_file.h).
std::string hostNameOf(const std::string& path);

// The names of the regular files (or, when asked, the folders) in a folder, in directory
// order. A folder that cannot be read gives its failure and no names.
Status listHostFolder(const std::string& folder, std::vector<std::string>* names,
                      bool folders = false);

// Reads a whole file of at most `most` bytes; a larger one is refused as corrupt.
Status readHostFile(const std::string& path, std::string* bytes, int64_t most);

// Gives a file another name in the same file system; a file already under the new name is
// replaced at once, so a reader sees one or the other, never neither.
Status renameHostFile(const std::string& from, const std::string& to);
// Removes an empty folder; one that is not there counts as removed.
Status removeHostFolder(const std::string& folder);

// Flushes a file's bytes, or a folder's list of names, to the disk.
Status syncHostFile(const std::string& path);
Status syncHostFolder(const std::string& folder);

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_HOST_PATHS_H_
