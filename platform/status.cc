/*
 * Builds Status values from host error numbers and turns failed ones into Faults. Kind and DOS
 * code are mapped separately: ENOENT and ENOTDIR share kNotFound but keep codes of their own.
 */
#include "platform/status.h"

#include <cerrno>

#include "platform/fault.h"

namespace vlm::platform {

Status Status::fromErrno(int err) {
  if (err == 0) return {};
  StatusKind kind = StatusKind::kIoError;
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      kind = StatusKind::kNotFound;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      kind = StatusKind::kAccessDenied;
      break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      kind = StatusKind::kDiskFull;
      break;
    case EMFILE:
    case ENFILE:
      kind = StatusKind::kTooManyFiles;
      break;
    default:
      break;
  }
  return Status{kind, dosErrorFromErrno(err)};
}

Status Status::corrupt() { return Status{StatusKind::kCorrupt, kBadRecordNumber}; }

void raiseFault(const Status& status, std::string detail) {
  // An ok status carries code 0, which names no error, so a device I/O error is raised in its
  // place.
  raiseFault(status.ok() ? kDeviceIoError : status.dosCode, std::move(detail));
}

}  // namespace vlm::platform
