/*
 * Copies a regular file through a ".part" file beside the target and renames it into place only
 * when everything was written, so a failed copy leaves an existing target as it was. The result
 * tells whether source, target or disk failed.
 */
#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace vlm::platform {
namespace {

// EIO points at the disk itself, whichever side was being used.
CopyResult sourceFailure(int error) {
  return {Status::fromErrno(error), error == EIO ? CopyFailure::kDisk : CopyFailure::kSource};
}

CopyResult targetFailure(int error) {
  return {Status::fromErrno(error), error == EIO ? CopyFailure::kDisk : CopyFailure::kTarget};
}

}  // namespace

CopyResult copyHostFile(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return {Status::fromErrno(errno), CopyFailure::kSource};
  struct stat st {};
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return {Status::fromErrno(EISDIR), CopyFailure::kSource};
  }
  std::string partial = to + ".part";
  int out = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    // close() may change errno, so it is saved first.
    int e = errno;
    ::close(in);
    return targetFailure(e);
  }
  std::vector<char> buffer(1 << 16);
  CopyResult result;
  for (;;) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      result = sourceFailure(errno);
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      // write() may take fewer bytes than offered, so the rest is offered again.
      ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        result = targetFailure(errno);
        break;
      }
      done += w;
    }
    if (!result.ok()) break;
  }
  ::close(in);
  // Some write errors show up only at close(), but an earlier failure is kept.
  if (::close(out) != 0 && result.ok()) result = targetFailure(errno);
  if (result.ok() && std::rename(partial.c_str(), to.c_str()) != 0) {
    result = targetFailure(errno);
  }
  if (!result.ok()) ::unlink(partial.c_str());
  return result;
}

}  // namespace vlm::platform
