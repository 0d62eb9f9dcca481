// Where a file that ships with the programs is found: in the current folder, as on DOS,
// or else where `make install` put it (share/kivora beside the programs' bin folder).
#ifndef VLM_PLATFORM_SUPPORT_FILES_H_
#define VLM_PLATFORM_SUPPORT_FILES_H_

#include <string>
#include <string_view>
#include <vector>

namespace vlm::platform {

class DosFiles;

// The installed copies' folder for programs running from `programFolder`.
std::string installedSupportFolder(const std::string& programFolder);

// The host path of a support file: the current folder's copy when there is one, else the
// installed copy when there is one, else the current folder's path (which then fails to
// open as a missing file does).
std::string supportFilePath(const DosFiles& files, std::string_view name);

// The host folders supportFilePath looks in, in its order: the current folder, then the
// installed copies' folder (when the programs' folder is known).
std::vector<std::string> supportFileFolders(const DosFiles& files);

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_SUPPORT_FILES_H_
