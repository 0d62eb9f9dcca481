/*
 * Takes the current folder's paths from DosFiles and derives the installed folder from
 * programFolder() by path text alone, without looking at the disk. When programFolder() is empty,
 * only the current folder counts.
 */
#include "platform/support_files.h"

#include <sys/stat.h>

#include "platform/command_processor.h"
#include "platform/dos_files.h"

namespace vlm::platform {

// Swaps the last path part for share/kivora: /opt/kivora/bin/ gives /opt/kivora/share/kivora, /bin
// gives /share/kivora and a bare bin gives ./share/kivora.
std::string installedSupportFolder(const std::string& programFolder) {
  std::string folder = programFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  size_t slash = folder.rfind('/');
  std::string prefix = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
  if (prefix.empty()) prefix = "/";
  return (prefix == "/" ? std::string() : prefix) + "/share/kivora";
}

std::string supportFilePath(const DosFiles& files, std::string_view name) {
  std::string local = files.hostPath(name);
  if (files.exists(name)) return local;
  std::string folder = programFolder();
  if (folder.empty()) return local;
  std::string installed = installedSupportFolder(folder) + "/" + std::string(name);
  struct stat st {};
  // A folder of that name does not count as the file.
  if (::stat(installed.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return installed;
  return local;
}

std::vector<std::string> supportFileFolders(const DosFiles& files) {
  // X only stands in for a file name, so that the folder part can be cut from its host path.
  std::string local = files.hostPath("X");
  size_t slash = local.find_last_of('/');
  std::vector<std::string> folders{slash == std::string::npos ? std::string(".")
                                   : slash == 0               ? std::string("/")
                                                              : local.substr(0, slash)};
  std::string folder = programFolder();
  if (!folder.empty()) folders.push_back(installedSupportFolder(folder));
  return folders;
}

}  // namespace vlm::platform
