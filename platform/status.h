// The result of a file operation in the system's own terms: done, or one kind of failure
// with the DOS run-time error code the problem report shows for it. Host error numbers are
// turned into a Status here and go no further than platform/.
#ifndef VLM_PLATFORM_STATUS_H_
#define VLM_PLATFORM_STATUS_H_

#include <string>
#include <string_view>

namespace vlm::platform {

enum class StatusKind {
  kOk,
  kNotFound,      // no such file or folder
  kAccessDenied,  // no permission, a read-only file or disk, a folder where a file should be
  kDiskFull,
  kTooManyFiles,
  kIoError,  // anything else the host reported
  kCorrupt,  // the file was read, but its contents make no sense
};

struct Status {
  StatusKind kind = StatusKind::kOk;
  int dosCode = 0;  // 0 when ok

  bool ok() const { return kind == StatusKind::kOk; }

  static Status done() { return {}; }
  // The status of a host error number (0 is ok).
  static Status fromErrno(int err);
  // A file whose contents cannot be used: a bad record number or file for the error trap.
  static Status corrupt();
};

// Raises the program-wide Fault for a failed status (see fault.h). Never returns.
[[noreturn]] void raiseFault(const Status& status, std::string detail = {});

// Raises the program-wide Fault for a failed status; an ok status does nothing. For the
// file operations whose failure only the error trap handles.
inline void raiseIfFailed(const Status& status, std::string_view detail = {}) {
  if (!status.ok()) raiseFault(status, std::string(detail));
}

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_STATUS_H_
