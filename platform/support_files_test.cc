// Support files found beside an installed program, and whole-file copies with their result
// codes.
#include "platform/support_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/file_copy.h"
#include "platform/headless/headless_platform.h"

namespace vlm::platform {
namespace {

TEST(SupportFiles, TheInstalledCopiesAreInShareBesideBin) {
  EXPECT_EQ(installedSupportFolder("/usr/local/bin"), "/usr/local/share/kivora");
  EXPECT_EQ(installedSupportFolder("/opt/vlm/bin/"), "/opt/vlm/share/kivora");
  EXPECT_EQ(installedSupportFolder("/bin"), "/share/kivora");
}

TEST(SupportFiles, TheCurrentFoldersCopyComesFirst) {
  HeadlessPlatform rig;
  EXPECT_EQ(supportFilePath(rig.files, "PELLMONT.HLP"), rig.path("PELLMONT.HLP"));
  rig.writeFile("pellmont.hlp", "x");
  EXPECT_EQ(supportFilePath(rig.files, "PELLMONT.HLP"), rig.path("pellmont.hlp"));
}

TEST(FileCopy, CopiesWholeFilesAndTellsWhereACopyFailed) {
  HeadlessPlatform rig;
  std::string big(300000, 'x');
  rig.writeFile("FROM", big);
  EXPECT_TRUE(copyHostFile(rig.path("FROM"), rig.path("TO")).ok());
  EXPECT_EQ(rig.readFile("TO"), big);
  EXPECT_FALSE(rig.fileExists("TO.part"));

  ::mkdir(rig.path("DIR").c_str(), 0755);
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
  EXPECT_EQ(rig.readFile("TO"), big) << "a failed copy leaves the target as it was";
}

}  // namespace
}  // namespace vlm::platform
