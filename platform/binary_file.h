// A host file opened for random-access reading and writing of bytes. Every call reports
// through its Status; nothing here raises a Fault, so callers that keep their own status
// codes (the dBase kit) can use it directly.
#ifndef VLM_PLATFORM_BINARY_FILE_H_
#define VLM_PLATFORM_BINARY_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/status.h"

namespace vlm::platform {

class BinaryFile {
 public:
  enum class Mode {
    kReadOnly,     // must exist
    kReadWrite,    // must exist
    kCreate,       // read-write, created empty when missing
    kCreateTrunc,  // read-write, always emptied
  };

  BinaryFile() = default;
  ~BinaryFile();
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;

  // Opens a host path (already resolved from a DOS name).
  Status open(const std::string& hostPath, Mode mode);
  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // Reads up to n bytes at offset; *got receives the count (short at the end of the file).
  Status readAt(int64_t offset, void* data, size_t n, size_t* got);
  // Writes n bytes at offset, extending the file when needed.
  Status writeAt(int64_t offset, const void* data, size_t n);
  Status size(int64_t* out) const;
  Status truncate(int64_t length);
  Status sync();
  // Asks the system to start writing bytes [offset, offset + n) to the disk without
  // waiting, so that a sync() later has less to wait for.
  Status startWriteBack(int64_t offset, int64_t n);
  // For a long write from the start of a file on: after bytes [offset, offset + n) were
  // written, starts writing them to the disk and waits until what was written more than
  // kWriteBackLag bytes before them is there. The writer then keeps the disk's pace, with
  // its progress on the screen, and a sync at the end has little left to wait for.
  static constexpr int64_t kWriteBackLag = int64_t{8} << 20;
  Status writeBackAlong(int64_t offset, int64_t n);
  // Lets the system drop its copy of bytes [offset, offset + n) that are on the disk, so
  // that a long write takes the memory it writes into from what it wrote before rather
  // than from the rest of the system. Bytes not yet on the disk are kept.
  Status forgetWritten(int64_t offset, int64_t n);
  // The names the file has in its file system (0 once it is removed or replaced).
  Status linkCount(int* out) const;
  Status close();
  // Closes the file on a thread of its own and returns at once: for a large file no name
  // leads to any more, whose disk space the system gives back while it closes it.
  void closeInBackground();

 private:
  friend class FileView;
  int fd_ = -1;
  std::string path_;
};

// The first bytes of an open file seen as memory, read-only: a pass that reads records
// from all over a large file takes them from there without a call to the host for each.
// The view stays valid while it is mapped, whatever happens to the BinaryFile. Another
// program may cut the file short meanwhile: the pages past its new end then have nothing
// behind them, so the view is read only under readGuarded.
class FileView {
 public:
  FileView() = default;
  ~FileView() { unmap(); }
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  // Maps bytes [0, size) of the file (size 0 maps nothing and succeeds).
  Status map(const BinaryFile& file, int64_t size);
  void unmap();
  const uint8_t* data() const { return data_; }
  int64_t size() const { return size_; }

  // Runs `read`, which copies bytes out of the view and holds nothing that needs undoing,
  // so that a page cut from the file under it ends the read instead of the program. True
  // when the read ran to its end; false when it was ended so (what it had copied by then
  // is as the file was) or the guard could not be put up.
  bool readGuarded(void (*read)(void*), void* context) const;
  template <typename F>
  bool readGuarded(F& read) const {
    return readGuarded([](void* f) { (*static_cast<F*>(f))(); }, &read);
  }

 private:
  const uint8_t* data_ = nullptr;
  int64_t size_ = 0;
};

// Writes a whole file under a temporary name beside it and renames it over the target only
// when every byte is on disk, so a crash leaves either the old file or the new one.
Status replaceFileAtomically(const std::string& hostPath, const void* data, size_t n);

// As replaceFileAtomically, but nothing is flushed to the disk: for output that only shows
// something (a picture for the display), where waiting for the disk buys nothing. Readers
// still see the old file or the whole new one, never a part.
Status replaceFileUnsynced(const std::string& hostPath, const void* data, size_t n);
// The same for a file made of a head and a body, written one after the other.
Status replaceFileUnsynced(const std::string& hostPath, const void* head, size_t headBytes,
                           const void* body, size_t bodyBytes);

// Renames tmpPath over hostPath after flushing tmpPath; the directory entry is synced too.
Status commitReplacement(const std::string& tmpPath, const std::string& hostPath);

// Removes a host file; one that is not there counts as removed.
Status removeHostFile(const std::string& hostPath);

// Gives the file at `to` the permissions of the file at `from`, for a copy that takes the
// place of its original; `to` is left alone when `from` cannot be read.
Status copyHostPermissions(const std::string& from, const std::string& to);

// The folder a host file stands in, for work files beside it ("." for a bare name).
std::string hostFolderOf(const std::string& hostPath);

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_BINARY_FILE_H_
