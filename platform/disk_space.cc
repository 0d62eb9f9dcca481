/*
 * Keeps one process-wide optional budget of free bytes, which claimDiskSpace() draws down and
 * diskIsFull() consults before it asks the host file system.
 */
#include "platform/disk_space.h"

#include <sys/statvfs.h>

#include <algorithm>

namespace vlm::platform {

namespace {
std::optional<DiskSpaceLimit>& current() {
  static std::optional<DiskSpaceLimit> limit;
  return limit;
}
}  // namespace

bool diskSpaceLimited() { return current().has_value(); }

int64_t diskSpaceLeft() { return current() ? current()->freeBytes : -1; }

void limitDiskSpace(std::optional<DiskSpaceLimit> limit) { current() = std::move(limit); }

int64_t claimDiskSpace(const std::string& hostPath, int64_t growth) {
  std::optional<DiskSpaceLimit>& limit = current();
  if (!limit || growth <= 0) return growth;
  if (!limit->folder.empty() && hostPath.rfind(limit->folder, 0) != 0) return growth;
  // With 100 bytes left, a growth of 300 is granted 100 and the next one 0; a negative budget
  // counts as 0.
  int64_t granted = std::min(growth, std::max<int64_t>(limit->freeBytes, 0));
  limit->freeBytes -= granted;
  return granted;
}

bool diskIsFull(const std::string& hostPath) {
  std::optional<DiskSpaceLimit>& limit = current();
  if (limit && (limit->folder.empty() || hostPath.rfind(limit->folder, 0) == 0)) {
    return limit->freeBytes <= 0;
  }
  std::string folder = hostPath;
  struct statvfs fs {};
  // A file not made yet cannot be asked about, so its folder is: "/x" gives "/", "x" gives ".". If
  // that fails too, the disk is not called full.
  if (::statvfs(folder.c_str(), &fs) != 0) {
    size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    if (::statvfs(folder.c_str(), &fs) != 0) return false;
  }
  return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize < 64 * 1024;
}

}  // namespace vlm::platform
