/*
 * Answers questions about host paths and carries out file and folder operations through POSIX
 * calls, keeping no state between them. The queries fold every failure into false or -1, while the
 * operations turn errno into a Status. One stat helper serves the type checks, which the folder
 * listing applies to each entry, and one open-and-fsync helper serves both sync calls.
 */
#include "platform/host_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/binary_file.h"

namespace vlm::platform {

namespace {

// stat follows symbolic links, so a link counts as what it points to and a dangling one as absent.
bool statOf(const std::string& path, struct stat* st) { return ::stat(path.c_str(), st) == 0; }

Status syncOpened(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return Status::fromErrno(errno);
  // errno is saved before close, which could overwrite it.
  int r = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return Status::fromErrno(r);
}

}  // namespace

bool isHostFile(const std::string& path) {
  struct stat st {};
  return statOf(path, &st) && S_ISREG(st.st_mode);
}

bool isHostFolder(const std::string& path) {
  struct stat st {};
  return statOf(path, &st) && S_ISDIR(st.st_mode);
}

int64_t hostFileSize(const std::string& path) {
  struct stat st {};
  if (!statOf(path, &st) || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

std::string absoluteHostPath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buf[4096];
  // Without a readable current folder the path comes back still relative.
  if (::getcwd(buf, sizeof buf) == nullptr) return path;
  std::string cwd = buf;
  if (path.empty() || path == ".") return cwd;
  // Only one leading "./" is dropped; ".." parts stay. In /w, "./a" gives "/w/a".
  std::string rest = path.rfind("./", 0) == 0 ? path.substr(2) : path;
  return cwd == "/" ? "/" + rest : cwd + "/" + rest;
}

std::string hostNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Status listHostFolder(const std::string& folder, std::vector<std::string>* names, bool folders) {
  names->clear();
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return Status::fromErrno(errno);
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    // Entry names are relative to the listed folder, so they need its path before stat can find
    // them.
    std::string full = folder + "/" + n;
    if (folders ? isHostFolder(full) : isHostFile(full)) names->push_back(n);
  }
  ::closedir(d);
  return Status::done();
}

Status readHostFile(const std::string& path, std::string* bytes, int64_t most) {
  bytes->clear();
  BinaryFile f;
  if (Status r = f.open(path, BinaryFile::Mode::kReadOnly); !r.ok()) return r;
  int64_t size = 0;
  if (Status r = f.size(&size); !r.ok()) return r;
  // Checked before the resize, so an oversized file costs no memory.
  if (size > most) return Status::corrupt();
  bytes->resize(static_cast<size_t>(size));
  size_t got = 0;
  Status r = f.readAt(0, bytes->data(), bytes->size(), &got);
  // Cuts the buffer to the bytes really read, leaving no zero filling behind them.
  bytes->resize(got);
  return r;
}

Status renameHostFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return Status::fromErrno(errno);
  return Status::done();
}

Status removeHostFolder(const std::string& folder) {
  if (::rmdir(folder.c_str()) != 0 && errno != ENOENT) return Status::fromErrno(errno);
  return Status::done();
}

Status syncHostFile(const std::string& path) { return syncOpened(path, O_RDONLY); }

// A new or renamed entry is part of the folder's own data, so syncing the file alone does not
// cover its name. O_DIRECTORY makes the open fail on anything but a folder.
Status syncHostFolder(const std::string& folder) {
  return syncOpened(folder, O_RDONLY | O_DIRECTORY);
}

}  // namespace vlm::platform
