// Support files found beside an installed program, whole-file copies with where they failed,
// and folders for the working files of a run.
#include "platform/support_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/file_copy.h"
#include "platform/headless/headless_platform.h"
#include "platform/temporary_folder.h"

namespace vlm::platform {
namespace {

// Covers the plain case, a trailing slash that must not be taken for a folder level, and a bin
// folder directly under the root.
TEST(SupportFiles, TheInstalledCopiesAreInShareBesideBin) {
  EXPECT_EQ(installedSupportFolder("/usr/local/bin"), "/usr/local/share/kivora");
  EXPECT_EQ(installedSupportFolder("/opt/vlm/bin/"), "/opt/vlm/share/kivora");
  EXPECT_EQ(installedSupportFolder("/bin"), "/share/kivora");
}

TEST(SupportFiles, TheCurrentFoldersCopyComesFirst) {
  HeadlessPlatform rig;
  // With no copy anywhere, the answer is the current folder's path under the name as asked.
  EXPECT_EQ(supportFilePath(rig.files, "PELLMONT.HLP"), rig.path("PELLMONT.HLP"));
  rig.writeFile("pellmont.hlp", "x");
  // The name is matched without regard to case, and the path returned has the spelling found on
  // the disk.
  EXPECT_EQ(supportFilePath(rig.files, "PELLMONT.HLP"), rig.path("pellmont.hlp"));
}

TEST(FileCopy, CopiesWholeFilesAndTellsWhereACopyFailed) {
  HeadlessPlatform rig;
  std::string big(300000, 'x');
  rig.writeFile("FROM", big);
  EXPECT_TRUE(copyHostFile(rig.path("FROM"), rig.path("TO")).ok());
  EXPECT_EQ(rig.readFile("TO"), big);
  // No partial file may stay beside the target after a copy that succeeded.
  EXPECT_FALSE(rig.fileExists("TO.part"));

  ::mkdir(rig.path("DIR").c_str(), 0755);
  // Each case breaks one side only, so the result must tell a bad source from a bad target: "DIR"
  // exists but is a folder, and "NODIR/TO" has a good source but no folder to go in.
  struct Case {
    const char* from;
    const char* to;
    CopyFailure failure;
    StatusKind kind;
  } cases[] = {
      {"NONE", "TO", CopyFailure::kSource, StatusKind::kNotFound},
      {"DIR", "TO", CopyFailure::kSource, StatusKind::kAccessDenied},
      {"FROM", "NODIR/TO", CopyFailure::kTarget, StatusKind::kNotFound},
  };
  for (const auto& c : cases) {
    CopyResult r = copyHostFile(rig.path(c.from), rig.path(c.to));
    EXPECT_EQ(r.failure, c.failure) << c.from << " -> " << c.to;
    EXPECT_EQ(r.status.kind, c.kind) << c.from << " -> " << c.to;
  }
  // Two of the failed copies named TO as their target.
  EXPECT_EQ(rig.readFile("TO"), big) << "a failed copy leaves the target as it was";
}

TEST(TemporaryFolder, GoesWithItsFilesAndSaysWhyItCouldNotBeMade) {
  HeadlessPlatform rig;
  std::string made;
  {
    // The inner block ends the object's life, so its destructor has run before the check that the
    // folder is gone.
    TemporaryFolder work(rig.folder(), "RUN-");
    ASSERT_TRUE(work.ok());
    made = work.path();
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(made.rfind(rig.folder() + "/RUN-", 0), 0u) << made;
    // The rig takes names relative to its folder, so the folder and the slash after it are cut
    // off. The file left inside means that removal has to deal with a folder that is not empty.
    rig.writeFile(made.substr(rig.folder().size() + 1) + "/LEFT.TMP", "left over");
  }
  EXPECT_FALSE(rig.fileExists(made.substr(rig.folder().size() + 1)));

  // The parent folder is missing, so nothing is made: the path stays empty, and the reason is kept
  // as a status and a text.
  TemporaryFolder none(rig.path("NODIR"), "RUN-");
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.status().kind, StatusKind::kNotFound);
  EXPECT_EQ(none.path(), "");
  EXPECT_FALSE(none.error().empty());
}

}  // namespace
}  // namespace vlm::platform
