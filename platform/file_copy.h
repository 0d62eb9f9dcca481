// Copying a whole file from one host path to another, with the DOS copy result: 0, or a
// code whose range tells where the copy failed.
#ifndef VLM_PLATFORM_FILE_COPY_H_
#define VLM_PLATFORM_FILE_COPY_H_

#include <string>

namespace vlm::platform {

enum CopyResult : int {
  kCopied = 0,
  kCopySourceMissing = 2,  // below 6: the source
  kCopySourceUnreadable = 5,
  kCopyTargetRefused = 8,  // 6 to 12: the target could not take the file
  kCopyDeviceFault = 29,   // above 12: the disk itself
};

// The new file is written beside the target and renamed over it when complete.
int copyHostFile(const std::string& from, const std::string& to);

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_FILE_COPY_H_
