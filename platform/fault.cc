/*
 * Throws the platform layer's Faults and translates host errno values into the DOS codes they
 * carry, through a fixed table.
 */
#include "platform/fault.h"

#include <cerrno>
#include <utility>

namespace vlm::platform {

void raiseFault(int code, std::string detail) { throw Fault{code, std::move(detail)}; }

namespace {
// One row of the table: err is the host's errno value, code one of the ErrorCode values.
struct ErrnoMapping {
  int err;
  int code;
};
// Host errors and the DOS codes they read as. Anything not listed is a device I/O error.
constexpr ErrnoMapping kErrnoTable[] = {
    {ENOENT, kFileNotFound},
    {ENOTDIR, kPathNotFound},
    {EACCES, kPermissionDenied},
    {EPERM, kPermissionDenied},
    {EROFS, kPermissionDenied},
    {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},
    {EFBIG, kDiskFull},
    {EIO, kDeviceIoError},
    {EEXIST, kFileAlreadyExists},
    {EISDIR, kPathFileAccessError},
    {ENAMETOOLONG, kBadFileName},
    {EINVAL, kBadFileNameOrNumber},
    {EMFILE, kTooManyFiles},
    {ENFILE, kTooManyFiles},
    {EXDEV, kRenameAcrossDisks},
    {EBUSY, kPathFileAccessError},
    {ENOTEMPTY, kPathFileAccessError},
    {ENXIO, kDeviceUnavailable},
    {ENODEV, kDeviceUnavailable},
    {EPIPE, kOutOfPaper},
    {ENOMEM, kOutOfMemory},
    {ETIMEDOUT, kDeviceTimeout},
    {EBADF, kBadFileName},
    {ELOOP, kPathNotFound},
    {ENOMEDIUM, kDiskNotReady},
    {EMEDIUMTYPE, kDiskMediaError},
};
}  // namespace

int dosErrorFromErrno(int err) {
  // The first row that fits decides. Several host errors may share a code: ENOSPC, EDQUOT and
  // EFBIG all read as disk full (61). A value without a row, 0 included, gives 57.
  for (const auto& m : kErrnoTable) {
    if (m.err == err) return m.code;
  }
  return kDeviceIoError;
}

}  // namespace vlm::platform
