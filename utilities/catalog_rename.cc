// Renaming the current catalog: its four files and the index file of every indexed line.
#include <algorithm>

#include "catalog/files/catalog_description.h"
#include "catalog/files/catalog_file_names.h"
#include "catalog/files/open_catalog.h"
#include "frame/fields/fields.h"
#include "frame/state/next.h"
#include "frame/toolbox/input_wait.h"
#include "index/index_names.h"
#include "index/index_stale.h"
#include "platform/dos_files.h"
#include "utilities/catalog_names.h"
#include "utilities/catalog_setting.h"
#include "utilities/catalog_utility.h"
#include "utilities/rename_journal.h"

namespace vlm::utilities {

namespace {

constexpr Rect kRenameRect{7, 5, 14, 74};
constexpr int kFieldAttribute = 112;

// The lines of the catalog that have an index, read from its files as the catalog is
// opened (the same rule, isIndexedLine, that opening, saving and rebuilding use).
std::vector<int> indexedLines(const platform::DosFiles& files, const ProgramState& s) {
  std::vector<int> lines;
  // Without both files there is no description to read. The list stays empty and the plan then
  // holds no index files.
  if (!files.exists(s.formatFileName) || !files.exists(s.dataFileName)) return lines;
  OpenCatalog opened;
  CatalogDescription catalog;
  opened.readCatalog(files.hostPath(s.formatFileName), files.hostPath(s.dataFileName), catalog);
  // Closed here because the rename goes on to move these same files.
  opened.close();
  for (int n = 1; n <= kLineCount; ++n) {
    if (isIndexedLine(catalog, n)) lines.push_back(n);
  }
  return lines;
}

// Every file the rename moves: the four catalog files that exist, the index file of every
// indexed line and the indexes' stale mark.
RenamePlan planRename(const platform::DosFiles& files, const ProgramState& s,
                      const CatalogSetting& setting, const std::string& newCatalog) {
  RenamePlan plan;
  plan.oldCatalog = s.catalogName;
  plan.oldMarker = setting.marker;
  plan.newCatalog = newCatalog;
  const CatalogFileNames to = catalogFileNames(newCatalog);
  const std::pair<const std::string*, const std::string*> own[] = {
      {&s.dataFileName, &to.dataFileName},
      {&s.formatFileName, &to.formatFileName},
      {&s.macroFileName, &to.macroFileName},
      {&s.memoFileName, &to.memoFileName}};
  for (const auto& [from, newName] : own) {
    if (files.exists(*from)) plan.moves.push_back({*from, *newName});
  }
  std::string oldCatalog(platform::withoutExtension(s.dataFileName));
  for (int line : indexedLines(files, s)) {
    std::string from = indexFileName(oldCatalog, line);
    if (files.exists(from)) plan.moves.push_back({from, indexFileName(newCatalog, line)});
  }
  // The stale mark goes with the indexes: it names the old index files, so under the new
  // name it marks every index, and the next load fills them.
  if (std::string mark = staleMarkFileName(oldCatalog); files.exists(mark)) {
    plan.moves.push_back({mark, staleMarkFileName(newCatalog)});
  }
  return plan;
}

// Refusing the dot, colon and backslash keeps the user from adding an extension or moving the
// catalog to another directory. The digit 0 passes this check, so "BOOK2" fails here while "BOOK0"
// goes on to isValidFileName.
bool validNewName(const std::string& name) {
  bool bad = std::any_of(name.begin(), name.end(), [](char c) {
    return (c >= '1' && c <= '9') || c == '.' || c == ':' || c == '\\';
  });
  return !bad && isValidFileName(name + ".SET") != 0;
}

}  // namespace

Next renameCatalog(UtilityContext ctx) {
  Toolbox& tb = ctx.toolbox;
  platform::DosFiles& files = ctx.platform.files;
  tb.openPopup(kRenameRect);
  std::string name;
  for (;;) {
    tb.printAtPos(12, 10, "Enter new catalog name: ", 7);
    std::string text;
    int digitsOnly = 0, exitCode = 0, attr = kFieldAttribute;
    tb.locate(12, 34);
    editText(tb, text, 8, false, digitsOnly, exitCode, attr);
    if (exitCode == kFieldCancelled) {
      tb.closePopup();
      return Next::kMainScreen;
    }
    name = trimRight(text);
    if (validNewName(name)) break;
    tb.printAtPos(10, 10, name + " is not a valid catalog name.", 7);
    tb.printAtPos(11, 10, "Please enter a different name or push ESC to exit.", 7);
    tb.printAtPos(12, 10, std::string(60, ' '), 7);
  }

  const ProgramState& s = ctx.state;
  std::string newCatalog = directoryPart(s.dataFileName) + name;
  tb.clearRectangle({10, 6, 13, 73}, 7);
  tb.printAtPos(10, 10, "Renaming catalog.  Please wait....     ", 7);

  auto refuse = [&] {
    // The notice is shorter than the "Renaming" line under it.
    tb.clearRectangle({10, 6, 13, 73}, 7);
    tb.printAtPos(10, 10, "Unable to rename this catalog.   ", 7);
    tb.printAtPos(11, 10, "There may already be an existing catalog with the", 7);
    tb.printAtPos(12, 10, "name you want to use.   Push any key... ", 7);
    waitForKey(tb);
    tb.closePopup();
    return Next::kMainScreen;
  };
  // Nothing of another catalog is ever overwritten.
  const CatalogFileNames renamed = catalogFileNames(newCatalog);
  for (const std::string* f : {&renamed.formatFileName, &renamed.macroFileName,
                               &renamed.memoFileName, &renamed.dataFileName}) {
    if (files.exists(*f)) return refuse();
  }
  if (!files.exists(s.dataFileName)) return refuse();
  RenamePlan plan = planRename(files, s, readCatalogSetting(files), newCatalog);
  if (carryOutRename(files, plan) != RenameOutcome::kDone) return refuse();
  tb.closePopup();
  return Next::kRestart;
}

}  // namespace vlm::utilities
