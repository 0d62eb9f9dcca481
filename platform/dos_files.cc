/*
 * Turns DOS names into host paths and carries out file and folder operations on them. hostPath()
 * is the centre: it walks a name component by component and lets findNoCase() settle on the
 * spelling the host has, and the file and folder operations work on its result. The current folder
 * is the process's own, read with getcwd and moved with chdir, so the object keeps just the drive
 * letter and the drive roots. findFiles() lists one folder and filters it with
 * matchesDosPattern().
 */
#include "platform/dos_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fault.h"

namespace vlm::platform {

namespace {

// Changes ASCII letters only, whatever the locale; other bytes must be equal to match.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string upperText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper(c);
  return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

std::string hostCwd() {
  char buf[4096];
  if (::getcwd(buf, sizeof buf) == nullptr) return "/";
  return buf;
}

std::string joinPath(const std::string& dir, std::string_view part) {
  if (dir.empty() || dir.back() == '/') return dir + std::string(part);
  return dir + "/" + std::string(part);
}

// Finds an entry of dir whose name equals part whatever the case; "" when none.
std::string findNoCase(const std::string& dir, std::string_view part) {
  // The exact spelling is tried first: it saves reading the folder, and it wins when two names
  // differ only in case. lstat lets a link count even when its target is gone.
  std::string exact = joinPath(dir, part);
  struct stat st {};
  if (::lstat(exact.c_str(), &st) == 0) return std::string(part);
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    // Among several names that differ only in case, the first in directory order is taken.
    if (equalNoCase(e->d_name, part)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// stat follows links, so a link to a regular file counts as one.
bool isRegular(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Matches with one point to fall back to: star is the last "*" seen and mark the place in the name
// where its run ends. On a mismatch the star takes one more character and matching restarts behind
// it. "AAB" against "*AB" first pairs A with A, fails on the second A against B, then moves mark
// to 1 and matches "AB". An earlier star need never be retried.
bool matchFrom(std::string_view n, std::string_view p) {
  size_t i = 0, j = 0, star = std::string_view::npos, mark = 0;
  while (i < n.size()) {
    if (j < p.size() && (p[j] == '?' || upper(p[j]) == upper(n[i]))) {
      ++i;
      ++j;
    } else if (j < p.size() && p[j] == '*') {
      star = j++;
      mark = i;
    } else if (star != std::string_view::npos) {
      j = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < p.size() && p[j] == '*') ++j;
  // The name is used up; a pattern with more than stars left wanted further characters.
  return j == p.size();
}

}  // namespace

bool matchesDosPattern(std::string_view name, std::string_view pattern) {
  // "*.*" and "*" match every name, with or without an extension.
  if (pattern == "*.*" || pattern == "*") return true;
  // A pattern without a dot matches names without an extension, as on DOS.
  if (pattern.find('.') == std::string_view::npos && name.find('.') != std::string_view::npos)
    return false;
  // "NAME.*" also matches "NAME".
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos) {
    return matchFrom(name, pattern.substr(0, pattern.size() - 2));
  }
  return matchFrom(name, pattern);
}

DosFiles::DosFiles() { roots_['C' - 'A'] = "/"; }

// Variables that are missing or empty leave a drive as the constructor set it, so C: stays "/".
DosFiles DosFiles::fromEnvironment() {
  DosFiles files;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string var = std::string("VLM_DRIVE_") + letter;
    if (const char* v = std::getenv(var.c_str()); v != nullptr && *v != '\0') {
      files.mapDrive(letter, v);
    }
  }
  return files;
}

// Trailing slashes go, as currentDirectory() expects a slash right after the root: "/data/" is
// kept as "/data", while "/" alone stays. Letters outside A to Z are ignored.
void DosFiles::mapDrive(char letter, std::string hostFolder) {
  letter = upper(letter);
  if (letter < 'A' || letter > 'Z') return;
  while (hostFolder.size() > 1 && hostFolder.back() == '/') hostFolder.pop_back();
  roots_[letter - 'A'] = std::move(hostFolder);
}

std::string DosFiles::driveRoot(char letter) const {
  letter = upper(letter);
  if (letter < 'A' || letter > 'Z') return {};
  return roots_[letter - 'A'];
}

// Picks a starting folder, then appends the components. With C: at "/" and a host folder "/Data"
// that has no such file, "C:\data\new.dat" becomes "/Data/NEW.DAT".
std::string DosFiles::hostPath(std::string_view dosName) const {
  std::string name(dosName);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  std::string base;
  bool explicitDrive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  if (explicitDrive) {
    char letter = upper(name[0]);
    name.erase(0, 2);
    std::string root = driveRoot(letter);
    // An unmapped drive gets a made-up root, so that its names do not land in another drive's
    // folder.
    if (root.empty()) root = "/nonexistent-drive-" + std::string(1, letter);
    // Only the current drive has a current folder here; a relative name on another drive, such as
    // "A:X.DAT" while C: is current, starts at that drive's root.
    if (letter == drive_ && (name.empty() || name[0] != '/')) {
      base = hostCwd();
    } else {
      base = root;
    }
    if (!name.empty() && name[0] == '/') {
      base = root;
      name.erase(0, 1);
    }
  } else if (!name.empty() && name[0] == '/') {
    base = driveRoot(drive_);
    if (base.empty()) base = "/";
    name.erase(0, 1);
  } else {
    base = hostCwd();
  }
  // Walk the components, matching existing ones whatever their case.
  std::string path = base;
  size_t pos = 0;
  bool missing = false;
  // After the last component pos is name.size() + 1, which ends the loop. An empty name yields one
  // empty part and so the base itself.
  while (pos <= name.size()) {
    size_t slash = name.find('/', pos);
    if (slash == std::string::npos) slash = name.size();
    std::string_view part(name.data() + pos, slash - pos);
    pos = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // ".." is taken off the path text without asking the file system: "/DATA/VIDEO" becomes
      // "/DATA", and "/" stays "/".
      auto cut = path.rfind('/');
      path = (cut == std::string::npos || cut == 0) ? "/" : path.substr(0, cut);
      continue;
    }
    // Once a component is missing, later ones are not looked up but appended in upper case.
    std::string found = missing ? std::string() : findNoCase(path, part);
    if (found.empty()) {
      missing = true;
      path = joinPath(path, upperText(part));
    } else {
      path = joinPath(path, found);
    }
  }
  return path;
}

char DosFiles::currentDrive() const { return drive_; }

// Strips the drive's root from the process folder: with root "/data", "/data/video" gives
// "\VIDEO". The character after the root must be a slash, so "/database" is not taken for a folder
// inside it. Outside the root, or on an unmapped drive, the answer is "\".
std::string DosFiles::currentDirectory() const {
  std::string cwd = hostCwd();
  std::string root = driveRoot(drive_);
  if (root.empty()) return "\\";
  std::string rel;
  if (root == "/") {
    rel = cwd;
  } else if (cwd.compare(0, root.size(), root) == 0 &&
             (cwd.size() == root.size() || cwd[root.size()] == '/')) {
    rel = cwd.substr(root.size());
  } else {
    return "\\";
  }
  if (rel.empty()) rel = "/";
  std::string out = upperText(rel);
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

Status DosFiles::changeDrive(char letter) {
  letter = upper(letter);
  std::string root = driveRoot(letter);
  if (root.empty()) return Status{StatusKind::kNotFound, kPathNotFound};
  // Choosing the current drive again keeps its current folder. Another drive starts at its root,
  // and drive_ changes only after chdir succeeds, so letter and folder stay in step.
  if (letter != drive_) {
    if (::chdir(root.c_str()) != 0) return Status::fromErrno(errno);
    drive_ = letter;
  }
  return Status::done();
}

Status DosFiles::changeDirectory(std::string_view dosPath) {
  std::string p = hostPath(dosPath);
  if (::chdir(p.c_str()) != 0) {
    return errno == ENOENT ? Status{StatusKind::kNotFound, kPathNotFound}
                           : Status::fromErrno(errno);
  }
  return Status::done();
}

Status DosFiles::makeDirectory(std::string_view dosPath) {
  std::string p = hostPath(dosPath);
  if (::mkdir(p.c_str(), 0755) != 0) {
    return errno == EEXIST ? Status{StatusKind::kAccessDenied, kPathFileAccessError}
                           : Status::fromErrno(errno);
  }
  return Status::done();
}

Status DosFiles::removeDirectory(std::string_view dosPath) {
  std::string p = hostPath(dosPath);
  // The kind follows errno, but the DOS code is the same for each failure.
  if (::rmdir(p.c_str()) != 0) return Status{Status::fromErrno(errno).kind, kPathFileAccessError};
  return Status::done();
}

std::vector<std::string> DosFiles::findFiles(std::string_view pattern, bool directories) const {
  std::string pat(pattern);
  for (char& c : pat) {
    if (c == '\\') c = '/';
  }
  std::string dirPart, namePart = pat;
  // A colon ends the folder part too: "A:*.DAT" splits into "A:" and "*.DAT". The separator stays
  // with the folder, so "\*.DAT" searches the root and not the current folder.
  auto cut = pat.find_last_of("/:");
  if (cut != std::string::npos) {
    dirPart = pat.substr(0, cut + 1);
    namePart = pat.substr(cut + 1);
  }
  // A trailing separator names the same folder as none.
  std::string dirHost = dirPart.empty() ? hostCwd() : hostPath(dirPart);
  std::vector<std::string> out;
  if (namePart.empty()) return out;
  DIR* d = ::opendir(dirHost.c_str());
  if (d == nullptr) return out;
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    if (!matchesDosPattern(n, namePart)) continue;
    std::string full = joinPath(dirHost, n);
    bool dir = isDirectory(full);
    // Folders pass only on request; whatever is neither folder nor regular file, such as a broken
    // link, is left out.
    if (dir ? !directories : !isRegular(full)) continue;
    out.push_back(upperText(n));
  }
  ::closedir(d);
  return out;
}

bool DosFiles::exists(std::string_view dosName) const { return isRegular(hostPath(dosName)); }

bool DosFiles::folderExists(std::string_view dosName) const {
  return isDirectory(hostPath(dosName));
}

// A folder gives -1 as well, not the size of its entry.
int64_t DosFiles::size(std::string_view dosName) const {
  struct stat st {};
  std::string p = hostPath(dosName);
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

Status DosFiles::remove(std::string_view dosName) const {
  std::string p = hostPath(dosName);
  // The check keeps unlink away from devices and sockets and reports a folder as not found.
  if (!isRegular(p)) return Status{StatusKind::kNotFound, kFileNotFound};
  if (::unlink(p.c_str()) != 0) return Status::fromErrno(errno);
  return Status::done();
}

Status DosFiles::rename(std::string_view oldName, std::string_view newName) const {
  std::string from = hostPath(oldName);
  std::string to = hostPath(newName);
  if (!isRegular(from)) return Status{StatusKind::kNotFound, kFileNotFound};
  struct stat st {};
  // The host's rename would silently replace an existing file. As hostPath() ignores case, a new
  // name that differs from the old only in case finds the file itself and is refused.
  if (::lstat(to.c_str(), &st) == 0) return Status{StatusKind::kAccessDenied, kFileAlreadyExists};
  if (::rename(from.c_str(), to.c_str()) != 0) return Status::fromErrno(errno);
  return Status::done();
}

// For "A:\COLL\V.DAT" the last separator is at 7, so the result is 8; with no separator it is 0.
size_t nameProperStart(std::string_view dosName) {
  size_t at = dosName.find_last_of(":\\");
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string_view withoutExtension(std::string_view dosName) {
  size_t dot = dosName.find('.', nameProperStart(dosName));
  return dot == std::string_view::npos ? dosName : dosName.substr(0, dot);
}

bool hasExtension(std::string_view dosName) {
  return dosName.find('.', nameProperStart(dosName)) != std::string_view::npos;
}

}  // namespace vlm::platform
