// A folder of the program's own for the working files of one run: made with a new name in
// a given folder, and gone, with whatever is left in it, when the TemporaryFolder goes.
#ifndef VLM_PLATFORM_TEMPORARY_FOLDER_H_
#define VLM_PLATFORM_TEMPORARY_FOLDER_H_

#include <string>

#include "platform/status.h"

namespace vlm::platform {

class TemporaryFolder {
 public:
  // Makes a new folder in `parent` (a host path) whose name starts with prefix.
  TemporaryFolder(const std::string& parent, const char* prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  bool ok() const { return status_.ok(); }
  const Status& status() const { return status_; }
  // The host path of the folder ("" when it could not be made).
  const std::string& path() const { return path_; }
  // Why the folder could not be made, in the host's words ("" when it was made).
  const std::string& error() const { return error_; }
  // Leaves the folder and what is in it when the TemporaryFolder goes (a record of work
  // under way still needs them).
  void keep() { kept_ = true; }

 private:
  Status status_;
  std::string path_;
  std::string error_;
  bool kept_ = false;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_TEMPORARY_FOLDER_H_
