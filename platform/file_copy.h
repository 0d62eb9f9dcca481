// Copying a whole file from one host path to another, with where a failed copy stopped.
#ifndef VLM_PLATFORM_FILE_COPY_H_
#define VLM_PLATFORM_FILE_COPY_H_

#include <string>

#include "platform/status.h"

namespace vlm::platform {

// The part of a copy that failed.
enum class CopyFailure {
  kNone,
  kSource,  // the source is missing or cannot be read
  kTarget,  // the target could not take the file
  kDisk,    // the disk itself reported an input/output error
};

struct CopyResult {
  Status status;
  CopyFailure failure = CopyFailure::kNone;

  bool ok() const { return status.ok(); }
};

// The new file is written beside the target and renamed over it when complete.
CopyResult copyHostFile(const std::string& from, const std::string& to);

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_FILE_COPY_H_
