/*
 * Wraps POSIX descriptors for reads and writes at given offsets, maps files read-only into memory,
 * and replaces whole files through a temporary beside them. Errors come back as a Status built
 * from errno; methods that need a descriptor answer EBADF while none is open. The replace
 * functions write through a BinaryFile, then rename or exchange names, with flushing just in the
 * atomic variant. A FileView borrows the descriptor while mapping and is read under a temporary
 * SIGBUS handler that jumps back out of a failed read.
 */
#include "platform/binary_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/disk_space.h"

namespace vlm::platform {

namespace {

// Thread body for closeInBackground. The descriptor travels as the pointer's own value, so there
// is no allocation whose lifetime the detached thread and the caller would have to share.
void* closeDescriptor(void* fd) {
  ::close(static_cast<int>(reinterpret_cast<intptr_t>(fd)));
  return nullptr;
}

}  // namespace

BinaryFile::~BinaryFile() { close(); }

// Leaves -1 in the source, so its destructor finds nothing to close and the descriptor keeps a
// single owner.
BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  // Without this test a self-move would close the very descriptor it is about to keep.
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

// Drops any file already held first, so a failed open leaves the object closed rather than on the
// old file. fd_ and path_ are set once all checks have passed.
Status BinaryFile::open(const std::string& hostPath, Mode mode) {
  close();
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::kReadOnly:
      flags |= O_RDONLY;
      break;
    case Mode::kReadWrite:
      flags |= O_RDWR;
      break;
    case Mode::kCreate:
      flags |= O_RDWR | O_CREAT;
      break;
    case Mode::kCreateTrunc:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
  }
  int fd = ::open(hostPath.c_str(), flags, 0644);
  if (fd < 0) return Status::fromErrno(errno);
  struct stat st {};
  // The system lets a directory be opened read-only, so that case has to be caught here; the
  // writing modes are refused by open itself.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Status::fromErrno(EISDIR);
  }
  fd_ = fd;
  path_ = hostPath;
  return Status::done();
}

// Loops because pread may deliver less than asked. Reaching the end of the file is success with
// *got below n; after an error *got still counts the bytes that arrived before it.
Status BinaryFile::readAt(int64_t offset, void* data, size_t n, size_t* got) {
  *got = 0;
  if (fd_ < 0) return Status::fromErrno(EBADF);
  if (offset < 0) return Status::fromErrno(EINVAL);
  auto* p = static_cast<char*>(data);
  while (*got < n) {
    ssize_t r = ::pread(fd_, p + *got, n - *got, offset + static_cast<int64_t>(*got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return Status::fromErrno(errno);
    }
    if (r == 0) break;
    *got += static_cast<size_t>(r);
  }
  return Status::done();
}

namespace {

// Carries on after short writes and interrupted calls, moving buffer and offset by the same count.
// On an error, the bytes before it may already be in the file.
Status writeAll(int fd, int64_t offset, const char* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::pwrite(fd, p + done, n - done, offset + static_cast<int64_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return Status::fromErrno(errno);
    }
    done += static_cast<size_t>(r);
  }
  return Status::done();
}

}  // namespace

Status BinaryFile::writeAt(int64_t offset, const void* data, size_t n) {
  if (fd_ < 0) return Status::fromErrno(EBADF);
  if (offset < 0) return Status::fromErrno(EINVAL);
  const auto* p = static_cast<const char*>(data);
  int64_t oldSize = 0;
  if (diskSpaceLimited() && size(&oldSize).ok()) {
    // A disk that tests have made small: the bytes past the end of the file need room, and
    // what does not fit is not written.
    const int64_t end = offset + static_cast<int64_t>(n);
    // Just bytes beyond both the old end and the write's start count as growth. With a file of 100
    // bytes, 30 bytes at offset 90 end at 120 and grow it by 20. If 5 are granted, 120 - 15 - 90 =
    // 15 bytes fit: they are written, and the call still reports ENOSPC.
    const int64_t growth = end - std::max(oldSize, offset);
    const int64_t granted = claimDiskSpace(path_, growth);
    if (granted < growth) {
      const auto fits = static_cast<size_t>(end - (growth - granted) - offset);
      if (Status r = writeAll(fd_, offset, p, fits); !r.ok()) return r;
      return Status::fromErrno(ENOSPC);
    }
  }
  return writeAll(fd_, offset, p, n);
}

// The old view goes first, so after a failure or a size of 0 the view is empty. The size isn't
// compared with the file's real length.
Status FileView::map(const BinaryFile& file, int64_t size) {
  unmap();
  if (size <= 0) return Status::done();
  if (file.fd_ < 0) return Status::fromErrno(EBADF);
  void* p = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, file.fd_, 0);
  if (p == MAP_FAILED) return Status::fromErrno(errno);
  data_ = static_cast<const uint8_t*>(p);
  size_ = size;
  return Status::done();
}

void FileView::unmap() {
  if (data_ != nullptr) ::munmap(const_cast<uint8_t*>(data_), static_cast<size_t>(size_));
  data_ = nullptr;
  size_ = 0;
}

namespace {

// Where a read of a view under guard goes back to when a page of it has no file behind it
// any more; none outside such a read.
thread_local sigjmp_buf* tGuardedRead = nullptr;
// The SIGBUS handling in force before the guard was put up.
struct sigaction gBeforeGuard {};

void onBusError(int, siginfo_t*, void*) {
  if (tGuardedRead != nullptr) siglongjmp(*tGuardedRead, 1);
  // Not a read under guard: the handling that was there before takes it, as the
  // instruction that failed runs again when this handler returns.
  ::sigaction(SIGBUS, &gBeforeGuard, nullptr);
}

}  // namespace

bool FileView::readGuarded(void (*read)(void*), void* context) const {
  struct sigaction guard {};
  guard.sa_sigaction = onBusError;
  guard.sa_flags = SA_SIGINFO;
  sigemptyset(&guard.sa_mask);
  struct sigaction before {};
  if (::sigaction(SIGBUS, &guard, &before) != 0) return false;
  gBeforeGuard = before;
  sigjmp_buf back;
  volatile bool whole = true;
  // The second argument saves the signal mask. SIGBUS is blocked while its handler runs, and
  // jumping out skips the normal return that unblocks it, so siglongjmp has to restore the mask
  // for a later guarded read to be caught too.
  if (sigsetjmp(back, 1) == 0) {
    tGuardedRead = &back;
    read(context);
  } else {
    whole = false;
  }
  // Cleared on both paths: the jump buffer lives in this stack frame and must not be a target
  // after the return.
  tGuardedRead = nullptr;
  ::sigaction(SIGBUS, &before, nullptr);
  return whole;
}

Status BinaryFile::size(int64_t* out) const {
  *out = 0;
  if (fd_ < 0) return Status::fromErrno(EBADF);
  struct stat st {};
  if (fstat(fd_, &st) != 0) return Status::fromErrno(errno);
  *out = st.st_size;
  return Status::done();
}

// A length beyond the present end extends the file with zero bytes.
Status BinaryFile::truncate(int64_t length) {
  if (fd_ < 0) return Status::fromErrno(EBADF);
  return Status::fromErrno(::ftruncate(fd_, length) == 0 ? 0 : errno);
}

// fdatasync writes the data and the metadata needed to read it back, such as a new size, but may
// leave out timestamps.
Status BinaryFile::sync() {
  if (fd_ < 0) return Status::fromErrno(EBADF);
  return Status::fromErrno(::fdatasync(fd_) == 0 ? 0 : errno);
}

// Where the system lacks sync_file_range this does nothing and reports success, since it merely
// gives the later sync a head start.
Status BinaryFile::startWriteBack(int64_t offset, int64_t n) {
  if (fd_ < 0) return Status::fromErrno(EBADF);
#if defined(SYNC_FILE_RANGE_WRITE)
  if (::sync_file_range(fd_, offset, n, SYNC_FILE_RANGE_WRITE) != 0)
    return Status::fromErrno(errno);
#else
  (void)offset;
  (void)n;
#endif
  return Status::done();
}

Status BinaryFile::forgetWritten(int64_t offset, int64_t n) {
  if (fd_ < 0) return Status::fromErrno(EBADF);
  // A length of 0 would mean "to the end of the file" to posix_fadvise, so an empty range must
  // stop here.
  if (n <= 0) return Status::done();
#if defined(POSIX_FADV_DONTNEED)
  // posix_fadvise returns its error number instead of setting errno.
  int r = ::posix_fadvise(fd_, offset, n, POSIX_FADV_DONTNEED);
  // A file that is no regular file (a pipe, a device) keeps no copy to drop.
  if (r != 0 && r != ESPIPE && r != EINVAL) return Status::fromErrno(r);
#else
  (void)offset;
#endif
  return Status::done();
}

Status BinaryFile::writeBackAlong(int64_t offset, int64_t n) {
  if (fd_ < 0) return Status::fromErrno(EBADF);
#if defined(SYNC_FILE_RANGE_WRITE)
  // A file that is no regular file (a pipe, a device) has nothing to write back.
  auto failed = [](int r) { return r != 0 && errno != ESPIPE && errno != EINVAL; };
  if (failed(::sync_file_range(fd_, offset, n, SYNC_FILE_RANGE_WRITE))) {
    return Status::fromErrno(errno);
  }
  // The range to wait for is the one just written, moved back by the lag of 8 MiB. Writing 1 MiB
  // at 16 MiB waits for 8 to 9 MiB; the next 1 MiB waits for 9 to 10, so consecutive calls leave
  // no gap. Near the start of the file, end is zero or negative and there is no wait.
  const int64_t end = offset + n - kWriteBackLag;
  if (end > 0) {
    const int64_t from = std::max<int64_t>(0, offset - kWriteBackLag);
    // An empty range is skipped because sync_file_range takes a length of 0 as everything up to
    // the end of the file.
    if (end > from && failed(::sync_file_range(fd_, from, end - from,
                                               SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                                   SYNC_FILE_RANGE_WAIT_AFTER))) {
      return Status::fromErrno(errno);
    }
  }
#else
  (void)offset;
  (void)n;
#endif
  return Status::done();
}

// Unlike size(), this leaves *out untouched on failure.
Status BinaryFile::linkCount(int* out) const {
  if (fd_ < 0) return Status::fromErrno(EBADF);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return Status::fromErrno(errno);
  *out = static_cast<int>(st.st_nlink);
  return Status::done();
}

void BinaryFile::closeInBackground() {
  if (fd_ < 0) return;
  // Ownership leaves the object before the thread starts, so neither the destructor nor a new open
  // can close the same number again. The result of the close is not reported.
  const int fd = std::exchange(fd_, -1);
  path_.clear();
  pthread_attr_t attr;
  pthread_t thread;
  bool started = false;
  if (pthread_attr_init(&attr) == 0) {
    started = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0 &&
              pthread_create(&thread, &attr, closeDescriptor,
                             reinterpret_cast<void*>(static_cast<intptr_t>(fd))) == 0;
    pthread_attr_destroy(&attr);
  }
  if (!started) ::close(fd);  // no thread to be had: closed here
}

// Closing twice is harmless, as the second call finds -1. The descriptor is given up even when
// close reports an error, because its number may already belong to another file. path_ keeps the
// last name.
Status BinaryFile::close() {
  if (fd_ < 0) return Status::done();
  int r = ::close(fd_) == 0 ? 0 : errno;
  fd_ = -1;
  return Status::fromErrno(r);
}

namespace {
// A rename is a change to the folder, which flushing the file itself does not cover. "a/b" syncs
// "a", "/b" syncs "/", and a bare "b" syncs ".".
Status syncDirectoryOf(const std::string& path) {
  std::string dir = ".";
  auto slash = path.rfind('/');
  if (slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Status::fromErrno(errno);
  int r = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return Status::fromErrno(r);
}
}  // namespace

// The order matters: contents flushed, then the rename, then the folder. Renaming first could
// leave the target name on a file whose data never reached the disk. An error from the last step
// comes after the new file has already taken its place.
Status commitReplacement(const std::string& tmpPath, const std::string& hostPath) {
  int fd = ::open(tmpPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::fromErrno(errno);
  int r = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (r != 0) return Status::fromErrno(r);
  if (::rename(tmpPath.c_str(), hostPath.c_str()) != 0) return Status::fromErrno(errno);
  return syncDirectoryOf(hostPath);
}

Status removeHostFile(const std::string& hostPath) {
  if (::unlink(hostPath.c_str()) != 0 && errno != ENOENT) return Status::fromErrno(errno);
  return Status::done();
}

Status copyHostPermissions(const std::string& from, const std::string& to) {
  struct stat st {};
  if (::stat(from.c_str(), &st) != 0) return Status::fromErrno(errno);
  // The mask drops the file type bits and keeps the permissions with set-ID and sticky bits:
  // 0100644 becomes 0644.
  if (::chmod(to.c_str(), st.st_mode & 07777) != 0) return Status::fromErrno(errno);
  return Status::done();
}

std::string hostFolderOf(const std::string& hostPath) {
  std::string folder = std::filesystem::path(hostPath).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

Status replaceFileAtomically(const std::string& hostPath, const void* data, size_t n) {
  // The temporary stands in the target's own folder because rename cannot move a file across file
  // systems.
  std::string tmp = hostPath + ".NEW";
  BinaryFile f;
  if (Status r = f.open(tmp, BinaryFile::Mode::kCreateTrunc); !r.ok()) return r;
  if (Status r = f.writeAt(0, data, n); !r.ok()) {
    f.close();
    ::unlink(tmp.c_str());
    return r;
  }
  f.close();
  return commitReplacement(tmp, hostPath);
}

Status replaceFileUnsynced(const std::string& hostPath, const void* data, size_t n) {
  return replaceFileUnsynced(hostPath, data, n, nullptr, 0);
}

Status replaceFileUnsynced(const std::string& hostPath, const void* head, size_t headBytes,
                           const void* body, size_t bodyBytes) {
  std::string tmp = hostPath + ".NEW";
  BinaryFile f;
  if (Status r = f.open(tmp, BinaryFile::Mode::kCreateTrunc); !r.ok()) return r;
  Status r = f.writeAt(0, head, headBytes);
  // The body starts right behind the head and is tried only if the head was written whole.
  if (r.ok() && bodyBytes > 0) r = f.writeAt(static_cast<int64_t>(headBytes), body, bodyBytes);
  f.close();
  if (!r.ok()) {
    ::unlink(tmp.c_str());
    return r;
  }
#if defined(RENAME_EXCHANGE)
  // A rename over the old file makes some file systems write the new one out to the disk
  // first (ext4 does, for files replaced by a rename), which is the wait this spares. The
  // two names are exchanged instead, as atomically for a reader, and the old file goes.
  if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, hostPath.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(tmp.c_str());
    return Status::done();
  }
#endif
  // Reached when the exchange is unavailable or fails, as it does when there is no old file to
  // swap with.
  if (::rename(tmp.c_str(), hostPath.c_str()) != 0) r = Status::fromErrno(errno);
  if (!r.ok()) ::unlink(tmp.c_str());
  return r;
}

}  // namespace vlm::platform
