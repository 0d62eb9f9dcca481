#include "index/dbase/db_status.h"

#include "platform/status.h"

namespace vlm::dbase {

int16_t statusFromErrno(int err) {
  using platform::StatusKind;
  switch (platform::Status::fromErrno(err).kind) {
    case StatusKind::kOk:
      return kDbOk;
    case StatusKind::kNotFound:
      return kDbFileNotFound;
    case StatusKind::kAccessDenied:
      return kDbAccessDenied;
    case StatusKind::kTooManyFiles:
      return kDbTooManyOpenFiles;
    default:
      return kDbIoError;
  }
}

}  // namespace vlm::dbase
