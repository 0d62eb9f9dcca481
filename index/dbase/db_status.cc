/*
 * Turns the file layer's result into a kit status: four kinds have a code of their own, and any
 * other kind becomes kDbIoError.
 */
#include "index/dbase/db_status.h"

namespace vlm::dbase {

int16_t statusOf(const platform::Status& status) {
  using platform::StatusKind;
  switch (status.kind) {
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
