// An advisory lock on a host file that no other program may hold at the same time, so two
// copies of VLM working in one folder never share a scratch file. Released when the lock
// goes away or the program ends.
#ifndef VLM_PLATFORM_FILE_LOCK_H_
#define VLM_PLATFORM_FILE_LOCK_H_

#include <string>

#include "platform/status.h"

namespace vlm::platform {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Creates the file when it is missing and locks it, without waiting: kAccessDenied when
  // another program holds the lock, or why the file cannot be made.
  Status acquire(const std::string& hostPath);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_FILE_LOCK_H_
