/*
 * Gathers appended bytes in memory and writes them to an unnamed file in blocks of up to 1 MiB.
 * size_ counts written and pending bytes together, so the written part is size_ - pending_.size(),
 * which flushing and shrinking rely on. Reads flush first and then fetch by position, so the
 * descriptor's own offset plays no part.
 */
#include "platform/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/disk_space.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vlm::platform {

namespace {
constexpr size_t kPendingBytes = 1 << 20;
}

ScratchFile::~ScratchFile() { close(); }

Status ScratchFile::open(const std::string& folder) {
  // Drops a file already open and sets fd_ to -1, which the test for the named fallback needs.
  close();
  const std::string dir = folder.empty() ? std::string(".") : folder;
  folder_ = dir;
#if defined(O_TMPFILE)
  fd_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
  if (fd_ < 0) {
    // Folders whose file system has no unnamed files: a named one, unlinked at once.
    std::string pattern = dir + "/.vlm-scratch-XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) return Status::fromErrno(errno);
    ::unlink(pattern.c_str());
  }
  size_ = 0;
  pending_.clear();
  return Status::done();
}

void ScratchFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  // Swapping with an empty vector frees the buffer, where clear() would keep its capacity.
  std::vector<uint8_t>().swap(pending_);
}

Status ScratchFile::flushBuffer() {
  const uint8_t* p = pending_.data();
  size_t left = pending_.size();
  // Worked out before a grant can lower left: with 2,500,000 bytes appended, 402,848 are pending
  // and go at 2,097,152.
  off_t at = static_cast<off_t>(size_ - left);
  bool full = false;
  if (diskSpaceLimited()) {
    // A disk that tests have made small: what does not fit is not written.
    const auto granted =
        static_cast<size_t>(claimDiskSpace(folder_ + "/", static_cast<int64_t>(left)));
    full = granted < left;
    left = granted;
  }
  while (left > 0) {
    ssize_t w = ::pwrite(fd_, p, left, at);
    if (w < 0) {
      if (errno == EINTR) continue;
      // pending_ stays as it was, so the next flush finds the same offset and writes these bytes
      // again.
      return Status::fromErrno(errno);
    }
    if (w == 0) return Status::fromErrno(ENOSPC);
    p += w;
    at += w;
    left -= static_cast<size_t>(w);
  }
  pending_.clear();
  if (full) return Status::fromErrno(ENOSPC);
  return Status::done();
}

Status ScratchFile::append(const void* data, size_t n) {
  if (fd_ < 0) return Status::fromErrno(EBADF);
  const auto* p = static_cast<const uint8_t*>(data);
  if (pending_.capacity() < kPendingBytes) pending_.reserve(kPendingBytes);
  while (n > 0) {
    size_t room = kPendingBytes - pending_.size();
    size_t take = n < room ? n : room;
    pending_.insert(pending_.end(), p, p + take);
    // Counted before the flush, which subtracts the pending bytes from size_ to find its offset.
    size_ += take;
    p += take;
    n -= take;
    if (pending_.size() == kPendingBytes) {
      if (Status err = flushBuffer(); !err.ok()) return err;
    }
  }
  return Status::done();
}

Status ScratchFile::readAt(uint64_t offset, void* data, size_t n) {
  if (fd_ < 0) return Status::fromErrno(EBADF);
  if (!pending_.empty()) {
    if (Status err = flushBuffer(); !err.ok()) return err;
  }
  if (offset + n > size_) return Status::fromErrno(EINVAL);
  auto* p = static_cast<uint8_t*>(data);
  while (n > 0) {
    ssize_t r = ::pread(fd_, p, n, static_cast<off_t>(offset));
    if (r < 0) {
      if (errno == EINTR) continue;
      return Status::fromErrno(errno);
    }
    // The range was checked against size_, so an end of file here means missing data; without this
    // the loop would not end.
    if (r == 0) return Status::fromErrno(EIO);
    p += r;
    offset += static_cast<uint64_t>(r);
    n -= static_cast<size_t>(r);
  }
  return Status::done();
}

Status ScratchFile::reset() {
  if (fd_ < 0) return Status::fromErrno(EBADF);
  pending_.clear();
  size_ = 0;
  return Status::fromErrno(::ftruncate(fd_, 0) == 0 ? 0 : errno);
}

Status ScratchFile::shrinkTo(uint64_t size) {
  if (fd_ < 0) return Status::fromErrno(EBADF);
  const uint64_t written = size_ - pending_.size();
  pending_.clear();
  // With 2,097,152 bytes written and 402,848 pending, a size of 2,300,000 gives 2,097,152. Taking
  // the smaller value keeps ftruncate from growing the file.
  size_ = size < written ? size : written;
  return Status::fromErrno(::ftruncate(fd_, static_cast<off_t>(size_)) == 0 ? 0 : errno);
}

void releaseFreeMemory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace vlm::platform
