#include "index/dbase/db_status.h"

#include <cerrno>

namespace vlm::dbase {

int16_t statusFromErrno(int err) {
  switch (err) {
    case 0:
      return kDbOk;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return kDbFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kDbAccessDenied;
    case EMFILE:
    case ENFILE:
      return kDbTooManyOpenFiles;
    default:
      return kDbIoError;
  }
}

}  // namespace vlm::dbase
