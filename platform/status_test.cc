/*
 * Checks how host errors become kinds and DOS codes, and how a full disk shows itself through each
 * kind of file. The disk-space test runs in a fixed order, because its writes use up one small
 * allowance that the later steps need to find empty.
 */
#include "platform/status.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/binary_file.h"
#include "platform/disk_space.h"
#include "platform/fault.h"
#include "platform/headless/headless_platform.h"
#include "platform/record_file.h"
#include "platform/scratch_file.h"

namespace vlm::platform {
namespace {

TEST(Status, HostErrorsReadAsKindsWithTheirDosCodes) {
  struct Case {
    int err;
    StatusKind kind;
    int dosCode;
  } cases[] = {
      {0, StatusKind::kOk, 0},
      {ENOENT, StatusKind::kNotFound, kFileNotFound},
      {ENOTDIR, StatusKind::kNotFound, kPathNotFound},
      {EACCES, StatusKind::kAccessDenied, kPermissionDenied},
      {EROFS, StatusKind::kAccessDenied, kPermissionDenied},
      {ENOSPC, StatusKind::kDiskFull, kDiskFull},
      {EMFILE, StatusKind::kTooManyFiles, kTooManyFiles},
      {EIO, StatusKind::kIoError, kDeviceIoError},
  };
  for (const auto& c : cases) {
    Status s = Status::fromErrno(c.err);
    EXPECT_EQ(s.kind, c.kind) << c.err;
    EXPECT_EQ(s.dosCode, c.dosCode) << c.err;
    EXPECT_EQ(s.ok(), c.err == 0) << c.err;
  }
  EXPECT_EQ(Status::corrupt().kind, StatusKind::kCorrupt);
  try {
    // The Fault must carry the code of the status it was raised from.
    raiseFault(Status::fromErrno(ENOSPC), "test");
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.code, kDiskFull);
  }
}

// The host failures a user can meet, and the DOS codes the problem report explains them by.
TEST(Status, HostFailuresTheUserCanMeetKeepTheirDosCodes) {
  // The codes are written as plain numbers, so a change to a named constant's value is caught here
  // too.
  struct Case {
    int err;
    int dosCode;
  } cases[] = {
      {ENOENT, 53},      {ENOTDIR, 76}, {EACCES, 70}, {EROFS, 70}, {ENOSPC, 61},
      {EIO, 57},         {EMFILE, 67},  {ENXIO, 68},  {ENOMEM, 7}, {ETIMEDOUT, 24},
      {EBADF, 52},       {ELOOP, 76},   {EPIPE, 27},
#ifdef ENOMEDIUM
      {ENOMEDIUM, 71},
#endif
#ifdef EMEDIUMTYPE
      {EMEDIUMTYPE, 72},
#endif
  };
  for (const auto& c : cases) {
    // The mapping is checked both directly and through Status, so the two cannot drift apart.
    EXPECT_EQ(dosErrorFromErrno(c.err), c.dosCode) << "errno " << c.err;
    EXPECT_EQ(Status::fromErrno(c.err).dosCode, c.dosCode) << "errno " << c.err;
  }
}

TEST(DiskSpace, GrowingPastTheRoomLeftWritesWhatFitsAndSaysDiskFull) {
  HeadlessPlatform rig;
  rig.writeFile("A.DAT", std::string(10, 'a'));
  BinaryFile f;
  ASSERT_TRUE(f.open(rig.path("A.DAT"), BinaryFile::Mode::kReadWrite).ok());
  // From here on the rig's folder has room for 4 more bytes.
  DiskSpaceGuard full(DiskSpaceLimit{4, rig.folder()});
  EXPECT_TRUE(f.writeAt(0, "0123456789", 10).ok()) << "rewriting bytes the file has needs no room";
  // Bytes 8 and 9 exist already; 10 to 13 are new and use up the whole allowance.
  EXPECT_TRUE(f.writeAt(8, "XXXXXX", 6).ok()) << "4 new bytes fit";
  EXPECT_EQ(f.writeAt(14, "YYY", 3).kind, StatusKind::kDiskFull);
  // The refused write left no trace: the file is still 14 bytes long.
  EXPECT_EQ(rig.readFile("A.DAT"), "01234567XXXXXX");
  // Scratch files beside the catalog take their room from the same disk.
  ScratchFile scratch;
  char buffer[2] = {};
  ASSERT_TRUE(scratch.open(rig.folder()).ok());
  EXPECT_TRUE(scratch.append("ab", 2).ok()) << "held in memory until read";
  // The read first flushes the two held bytes, and that is where the lack of room comes out.
  EXPECT_EQ(scratch.readAt(0, buffer, 2).kind, StatusKind::kDiskFull);
  // Record files raise the disk-full fault for the error trap.
  RecordFile r;
  // With 7-byte records the 14-byte file holds two, so writing record 3 has to make it longer.
  r.open(rig.path("A.DAT"), 7);
  try {
    r.write(3);
    FAIL() << "no fault";
  } catch (const Fault& e) {
    EXPECT_EQ(e.code, kDiskFull);
  }
}

}  // namespace
}  // namespace vlm::platform
