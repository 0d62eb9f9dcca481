/*
 * Makes a uniquely named folder with mkdtemp and removes its whole tree on destruction, unless
 * making it failed or keep() was called.
 */
#include "platform/temporary_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vlm::platform {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder(const std::string& parent, const char* prefix) {
  std::error_code ec;
  std::string pattern = (fs::absolute(parent, ec) / (std::string(prefix) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) != nullptr) {
    path_ = pattern;
  } else {
    // Saved at once, since later calls may change errno.
    const int err = errno;
    status_ = Status::fromErrno(err);
    error_ = std::strerror(err);
  }
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ec;
  if (!path_.empty() && !kept_) fs::remove_all(path_, ec);
}

}  // namespace vlm::platform
