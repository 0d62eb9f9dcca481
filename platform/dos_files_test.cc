/*
 * Checks how DOS names, wildcards and drive letters turn into host files, and which status or DOS
 * error code a failed operation gives. The tests that touch the disk share a fixture that moves
 * the process into a fresh temporary folder, so relative DOS names land there. They prepare files
 * through host paths, then reach them through a DosFiles object made in the test body. The pattern
 * and name-splitting tests run from tables and need no folder.
 */
#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/fault.h"

namespace vlm::platform {
namespace {

namespace fs = std::filesystem;

class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the generated name over the X's in place.
    char tmpl[] = "/tmp/vlm-dosfiles-XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Step out before deleting: with its working folder gone, the process would fail at
    // current_path() in the next SetUp.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // Takes a host path, so case and forward slashes count. The parent folder must exist, since
  // ofstream creates none and reports nothing here.
  void touch(const std::string& rel, const std::string& content = "x") {
    std::ofstream(dir_ / rel) << content;
  }
  fs::path dir_, old_;
};

TEST_F(DosFilesTest, ExistingNamesMatchWhateverTheCaseNewOnesAreUpperCase) {
  DosFiles files;
  fs::create_directory(dir_ / "Coll");
  touch("Coll/videos.dat");
  EXPECT_EQ(files.hostPath("COLL\\VIDEOS.DAT"), (dir_ / "Coll/videos.dat").string());
  EXPECT_EQ(files.hostPath("coll\\new.set"), (dir_ / "Coll/NEW.SET").string());
  // A missing folder is no error at this stage; its name is upper-cased like a new file's.
  EXPECT_EQ(files.hostPath("missing\\a.b"), (dir_ / "MISSING/A.B").string());
}

TEST_F(DosFilesTest, DriveLettersMapToFolders) {
  DosFiles files;
  fs::create_directory(dir_ / "floppy");
  files.mapDrive('A', (dir_ / "floppy").string());
  EXPECT_EQ(files.hostPath("A:\\COLL\\VIDEOS.SET"), (dir_ / "floppy/COLL/VIDEOS.SET").string());
  EXPECT_EQ(files.hostPath("a:x.dat"), (dir_ / "floppy/X.DAT").string());
  // C: has no mapping here and stands for the host's root, where the existing lower-case folder is
  // matched.
  EXPECT_EQ(files.hostPath("C:\\ETC"), "/etc");
}

TEST_F(DosFilesTest, FindFilesUsesDosWildcards) {
  DosFiles files;
  touch("ONE.DAT");
  touch("two.dat");
  touch("THREE.DBF");
  touch("NOEXT");
  fs::create_directory(dir_ / "SUB.DAT");
  auto dat = files.findFiles("*.DAT");
  // Folder listings come in no fixed order.
  std::sort(dat.begin(), dat.end());
  EXPECT_EQ(dat, (std::vector<std::string>{"ONE.DAT", "TWO.DAT"}));
  // The four plain files: NOEXT counts although it has no dot, the folder SUB.DAT does not.
  EXPECT_EQ(files.findFiles("*.*").size(), 4u);
  EXPECT_EQ(files.findFiles("T??.DAT"), (std::vector<std::string>{"TWO.DAT"}));
  EXPECT_EQ(files.findFiles("NOEXT"), (std::vector<std::string>{"NOEXT"}));
  // The flag lets folders in: two files plus SUB.DAT.
  EXPECT_EQ(files.findFiles("*.DAT", true).size(), 3u);
}

TEST_F(DosFilesTest, SizeDeleteRename) {
  DosFiles files;
  touch("A.TXT", "hello");
  EXPECT_EQ(files.size("a.txt"), 5);
  EXPECT_EQ(files.size("none.txt"), -1);
  EXPECT_TRUE(files.rename("A.TXT", "B.TXT").ok());
  touch("C.TXT");
  // A host rename would silently replace C.TXT; the DOS rule refuses.
  EXPECT_EQ(files.rename("B.TXT", "C.TXT").dosCode, kFileAlreadyExists)
      << "the new name must not exist";
  EXPECT_EQ(files.rename("NONE.TXT", "D.TXT").kind, StatusKind::kNotFound);
  EXPECT_TRUE(files.remove("b.txt").ok());
  EXPECT_EQ(files.remove("b.txt").kind, StatusKind::kNotFound);
}

TEST_F(DosFilesTest, FolderFailuresReadAsPathErrors) {
  DosFiles files;
  EXPECT_TRUE(files.makeDirectory("SUB").ok());
  EXPECT_EQ(files.makeDirectory("SUB").dosCode, kPathFileAccessError) << "already there";
  EXPECT_EQ(files.makeDirectory("NONE\\SUB").kind, StatusKind::kNotFound);
  EXPECT_EQ(files.changeDirectory("NONE").dosCode, kPathNotFound);
  EXPECT_EQ(files.changeDrive('Q').dosCode, kPathNotFound) << "a drive that is not mapped";
  touch("SUB/X.TXT");
  EXPECT_EQ(files.removeDirectory("SUB").dosCode, kPathFileAccessError) << "not empty";
  EXPECT_TRUE(files.changeDirectory("SUB").ok());
  // Back up first, as the names below are relative to the parent of SUB.
  EXPECT_TRUE(files.changeDirectory("..").ok());
  EXPECT_TRUE(files.remove("SUB\\X.TXT").ok());
  EXPECT_TRUE(files.removeDirectory("SUB").ok());
}

TEST(DosPattern, Cases) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"CATALOG.DAT", "*.DAT", true},         {"CATALOG.DAT", "*.dat", true},
      {"CATALOG.DBF", "*.DAT", false},        {"CATALOG", "*.*", true},
      {"CATALOG", "CATALOG.*", true},         {"CATALO01.NDX", "CATALO??.NDX", true},
      {"CATALO1.NDX", "CATALO??.NDX", false}, {"A.B", "A", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matchesDosPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
  }
}

// The extension starts at the first dot of the name proper; dots in folder names stay.
TEST(DosNameParts, TheExtensionStartsAtTheFirstDotOfTheNameProper) {
  struct Case {
    const char* name;
    // Index just past the last backslash or colon; in A:\COLL.OLD\VIDEOS the backslash is at 11,
    // giving 12.
    size_t proper;
    const char* without;
  } cases[] = {
      {"CATALOG.DAT", 0, "CATALOG"},
      {"CATALOG", 0, "CATALOG"},
      {"VIDEOS.V1.DAT", 0, "VIDEOS"},
      {"A:VIDEOS.DAT", 2, "A:VIDEOS"},
      {"A:\\COLL.OLD\\VIDEOS", 12, "A:\\COLL.OLD\\VIDEOS"},
      {"A:\\COLL.OLD\\VIDEOS.V1.DAT", 12, "A:\\COLL.OLD\\VIDEOS"},
      {"\\DATA\\", 6, "\\DATA\\"},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nameProperStart(c.name), c.proper) << c.name;
    EXPECT_EQ(withoutExtension(c.name), c.without) << c.name;
    // The string_view makes this compare text; two bare char pointers would compare addresses.
    EXPECT_EQ(hasExtension(c.name), std::string_view(c.name) != c.without) << c.name;
  }
}

}  // namespace
}  // namespace vlm::platform

namespace vlm::platform {
namespace {

TEST_F(DosFilesTest, FindFilesInAFolderAndOnADrive) {
  DosFiles files;
  fs::create_directory(dir_ / "Coll");
  touch("Coll/one.dat");
  files.mapDrive('A', (dir_ / "Coll").string());
  EXPECT_EQ(files.findFiles("COLL\\*.DAT"), (std::vector<std::string>{"ONE.DAT"}));
  EXPECT_EQ(files.findFiles("A:\\*.DAT"), (std::vector<std::string>{"ONE.DAT"}));
  // Without the backslash the name is relative to the drive's current folder, here still the
  // mapped one.
  EXPECT_EQ(files.findFiles("A:*.DAT"), (std::vector<std::string>{"ONE.DAT"}));
}

}  // namespace
}  // namespace vlm::platform
