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
  EXPECT_EQ(copyHostFile(rig.path("FROM"), rig.path("TO")), kCopied);
  EXPECT_EQ(rig.readFile("TO"), big);
  EXPECT_FALSE(rig.fileExists("TO.part"));

  EXPECT_EQ(copyHostFile(rig.path("NONE"), rig.path("TO")), kCopySourceMissing);
  EXPECT_EQ(rig.readFile("TO"), big) << "a failed copy leaves the target as it was";
  EXPECT_EQ(copyHostFile(rig.path("FROM"), rig.path("NODIR/TO")), kCopyTargetRefused);
  ::mkdir(rig.path("DIR").c_str(), 0755);
  EXPECT_EQ(copyHostFile(rig.path("DIR"), rig.path("TO")), kCopySourceUnreadable);
}

}  // namespace
}  // namespace vlm::platform
