// The one program-wide error path. A file, device or arithmetic failure inside the
// platform layer is raised as a Fault carrying the DOS run-time error code; only the
// key loop's error trap catches it, shows the problem report and resumes.
#ifndef VLM_PLATFORM_FAULT_H_
#define VLM_PLATFORM_FAULT_H_

#include <string>

namespace vlm::platform {

// DOS run-time error codes used by the problem report.
enum ErrorCode : int {
  kOutOfMemory = 7,
  kDivisionByZero = 11,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kBadFileName = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileNameOrNumber = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kRenameAcrossDisks = 74,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

struct Fault {
  int code;
  std::string detail;  // host-side explanation, for logs and tests; never shown as the message
};

// Raises a Fault. Never returns.
[[noreturn]] void raiseFault(int code, std::string detail = {});

// Maps a host errno value to the DOS run-time error code the problem report knows.
int dosErrorFromErrno(int err);

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_FAULT_H_
