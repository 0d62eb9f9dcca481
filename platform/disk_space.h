// A disk that fills up, for tests: while a limit is set, writes that make files grow take
// their new bytes from a budget of free space, and a write that needs more than is left
// writes what still fits and fails with "disk full", as a real full disk does. Rewriting
// bytes a file already has needs no space. Without a limit nothing changes.
#ifndef VLM_PLATFORM_DISK_SPACE_H_
#define VLM_PLATFORM_DISK_SPACE_H_

#include <cstdint>
#include <optional>
#include <string>

namespace vlm::platform {

struct DiskSpaceLimit {
  int64_t freeBytes = 0;
  std::string folder;  // only files under this host folder ("" for every file)
};

// Sets (or, with nullopt, lifts) the limit. Tests only.
void limitDiskSpace(std::optional<DiskSpaceLimit> limit);

// The room still free under the limit (-1 when none is set). Tests only.
int64_t diskSpaceLeft();

// For the file layer: true while a limit is set.
bool diskSpaceLimited();
// For the file layer: how many of `growth` new bytes of the file at hostPath may be
// written; takes them from the budget. Returns growth when no limit applies.
int64_t claimDiskSpace(const std::string& hostPath, int64_t growth);

// True when the disk that holds hostPath (a file or a folder) has no room left to speak of:
// under 64 KB free, or the test limit used up. For telling a full disk from other write
// failures.
bool diskIsFull(const std::string& hostPath);

// A scope that sets a limit and lifts it again.
class DiskSpaceGuard {
 public:
  explicit DiskSpaceGuard(DiskSpaceLimit limit) { limitDiskSpace(std::move(limit)); }
  ~DiskSpaceGuard() { limitDiskSpace(std::nullopt); }
  DiskSpaceGuard(const DiskSpaceGuard&) = delete;
  DiskSpaceGuard& operator=(const DiskSpaceGuard&) = delete;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_DISK_SPACE_H_
