/*
 * Takes an exclusive flock without waiting and keeps it through an open descriptor; fd_ is -1
 * while no lock is held.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fault.h"

namespace vlm::platform {

Status FileLock::acquire(const std::string& hostPath) {
  // Any lock already held is given up first, even if the new one then fails.
  release();
  int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Status::fromErrno(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return Status{StatusKind::kAccessDenied, kPermissionDenied};
  }
  fd_ = fd;
  return Status::done();
}

void FileLock::release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace vlm::platform
