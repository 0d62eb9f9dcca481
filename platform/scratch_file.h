// An unnamed file for the working data of a long operation: it lives in a folder given by
// the caller (beside the catalog, where there is room for it), has no name while it is
// open, and disappears when it is closed or the program ends in any way.
#ifndef VLM_PLATFORM_SCRATCH_FILE_H_
#define VLM_PLATFORM_SCRATCH_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/status.h"

namespace vlm::platform {

class ScratchFile {
 public:
  ScratchFile() = default;
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Opens an empty file in folder.
  Status open(const std::string& folder);
  bool isOpen() const { return fd_ >= 0; }
  void close();

  // Adds bytes at the end, gathered in a buffer of its own.
  Status append(const void* data, size_t n);
  // Bytes appended so far.
  uint64_t size() const { return size_; }
  // Reads n bytes at offset (the buffer of appended bytes is written out first).
  Status readAt(uint64_t offset, void* data, size_t n);
  // Empties the file.
  Status reset();
  // Cuts the file to its first `size` bytes (bytes appended but not yet written go), so a
  // large file can be given back a part at a time.
  Status shrinkTo(uint64_t size);
  // Trades files with other.
  void swap(ScratchFile& other) noexcept {
    std::swap(fd_, other.fd_);
    folder_.swap(other.folder_);
    std::swap(size_, other.size_);
    pending_.swap(other.pending_);
  }

 private:
  Status flushBuffer();

  int fd_ = -1;
  std::string folder_;  // where the file lives, for a disk that tests fill
  uint64_t size_ = 0;
  std::vector<uint8_t> pending_;
};

// Gives memory freed by the program back to the system, as a long operation does once it
// is over.
void releaseFreeMemory();

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_SCRATCH_FILE_H_
