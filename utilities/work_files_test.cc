/*
 * Checks the name rule against a table, then the removal on a headless platform with work files
 * and ordinary files side by side.
 */
#include "utilities/work_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/headless_platform.h"
#include "utilities/rename_journal.h"

namespace vlm::utilities {
namespace {

// The false cases are mostly near misses: ".NEW" has no name before it, "OTHER.TMP" shares only
// its extension with SORT.TMP, and "X.NDX.TMP.OLD" has a work ending in the middle. A new work
// name needs a row here.
TEST(WorkFiles, TheWorkNamesOfTheProgramAndNoOthers) {
  struct Case {
    const char* name;
    bool work;
  } cases[] = {
      {"CATALOG.DAT.NEW", true},
      {"PELLMONT.SET.NEW", true},
      {"PELLMONT.REN.NEW", true},
      {"catalog.dat.new", true},
      {"CATALO01.NDX.tmp", true},
      {"SORT.TMP", true},
      {"LINELGTH.DAT", true},
      {"BOOKS.DA$", true},
      {"BOOKS.SE$", true},
      {"BOOKS.DB$", true},
      {"ELIMINAT.DA$", true},
      {"NOTES.NEW", false},
      {"NEW", false},
      {".NEW", false},
      {"CATALOG.DAT", false},
      {"CATALOG.SET", false},
      {"CATALO01.NDX", false},
      {"CATALOG.IXS", false},
      {"PELLMONT.REN", false},
      {"OTHER.TMP", false},
      {"CATALOG.SE~", false},
      {"X.NDX.TMP.OLD", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isWorkFileName(c.name), c.work) << c.name;
}

TEST(WorkFiles, TheStartRemovesThemUnlessARenameIsStillUnderWay) {
  platform::HeadlessPlatform rig;
  const std::vector<std::string> work = {"CATALOG.DAT.NEW", "SORT.TMP",     "BOOKS.DA$",
                                         "BOOKS.SE$",       "LINELGTH.DAT", "CATALO01.NDX.tmp"};
  const std::vector<std::string> kept = {"CATALOG.DAT", "CATALOG.SET", "CATALO01.NDX", "NOTES.NEW",
                                         "CATALOG.IXS"};
  for (const auto& n : work) rig.writeFile(n, "x");
  for (const auto& n : kept) rig.writeFile(n, "x");
  // A rename that could not be finished keeps everything for the next start.
  rig.writeFile(kRenameJournalName, "VLM RENAME\r\n");
  // An empty result alone would not show that the files were left, so each one is looked up as
  // well.
  EXPECT_TRUE(removeLeftWorkFiles(rig.files).empty());
  for (const auto& n : work) EXPECT_TRUE(rig.fileExists(n)) << n;
  rig.files.remove(kRenameJournalName);

  std::vector<std::string> removed = removeLeftWorkFiles(rig.files);
  // The count is compared rather than the list, so the order in which the folder is read does not
  // matter; the two loops below check which files went and which stayed.
  EXPECT_EQ(removed.size(), work.size());
  for (const auto& n : work) EXPECT_FALSE(rig.fileExists(n)) << n;
  for (const auto& n : kept) EXPECT_TRUE(rig.fileExists(n)) << n;
}

}  // namespace
}  // namespace vlm::utilities
