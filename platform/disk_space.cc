/*
 * Keeps one optional budget for the whole process, which limitDiskSpace() replaces and
 * claimDiskSpace() draws down.
 */
#include "platform/disk_space.h"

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
  // With 10 bytes free, a growth of 15 is granted 10 and the next one 0; a negative budget also
  // grants 0.
  int64_t granted = std::min(growth, std::max<int64_t>(limit->freeBytes, 0));
  limit->freeBytes -= granted;
  return granted;
}

}  // namespace vlm::platform
