/*
 * Shows the catalogs of a directory and lets the user choose or delete one, while the other
 * utility codes go to their own functions. A run enters at runCatalogUtility. For choosing and
 * deleting, chooseOrDelete builds the file list, takes a name from the pick list or the typed
 * entry and passes it to storeChosenName or deleteCatalog. The link between runs is the settings
 * file: buildFileList reads the current catalog from it to find the directory, and storeChosenName
 * writes the new name back.
 */
#include "utilities/catalog_utility.h"

#include <algorithm>

#include "catalog/files/catalog_file_names.h"
#include "frame/fields/fields.h"
#include "frame/state/next.h"
#include "frame/text/byte_fields.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/mouse_input.h"
#include "frame/toolbox/yes_no_question.h"
#include "platform/keys.h"
#include "utilities/catalog_copy.h"
#include "utilities/catalog_names.h"
#include "utilities/catalog_setting.h"
#include "utilities/dbase_import.h"
#include "utilities/format_setup.h"
#include "utilities/line_printer.h"
#include "utilities/pick_list.h"
#include "utilities/report_format_names.h"

namespace vlm::utilities {

namespace {

constexpr int kFieldAttribute = 112;
constexpr int kMaxBareName = 9;
constexpr int kMaxCatalogName = 36;

int textAttribute(UtilityContext ctx) {
  return Toolbox::makeAttribute(ctx.state.colours.textFore, ctx.state.colours.textBack);
}

bool hasDigitOneToNine(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= '1' && c <= '9'; });
}

// The typed entry: a drive, path and name of up to 32 characters. False on ESC.
bool typedName(UtilityContext ctx, std::string* name) {
  Toolbox& tb = ctx.toolbox;
  int attr = textAttribute(ctx);
  // Rows 4 and 5 still hold the pick list's instructions when the user came here by ESC, so they
  // are wiped before the prompt is shown.
  tb.clearRectangle({4, 1, 5, 80}, attr);
  tb.printAtPos(20, 5, "Enter drive and filename (ESC to exit): ", attr);
  std::string text;
  int digitsOnly = 0, exitCode = 0, fieldAttr = kFieldAttribute;
  // The prompt starts in column 5 and is 40 characters long, so the field begins at 5 + 40 = 45.
  tb.locate(20, 45);
  editText(tb, text, 32, false, digitsOnly, exitCode, fieldAttr);
  if (exitCode == kFieldCancelled) return false;
  *name = trimRight(text);
  // Enter on an empty field means CATALOG, for deleting as well as for choosing.
  if (name->empty()) *name = kDefaultCatalog;
  return true;
}

// Waits for a key and throws it away.
void anyKey(Toolbox& tb) { waitForKey(tb); }

// Choosing a catalog: checks the chosen name (length, no digit 1-9) and stores it in the
// settings. True when the name was stored, false when the user is to start again.
bool storeChosenName(UtilityContext ctx, const std::string& name) {
  Toolbox& tb = ctx.toolbox;
  int attr = textAttribute(ctx);
  LinePrinter out(tb, 23, attr);
  out.line("SAVING NEW NAME... LENGTH " + plainNumber(static_cast<double>(name.size())) +
           " VERIFY [" + name + "] ");
  bool bare = name.find('\\') == std::string::npos && name.find(':') == std::string::npos;
  std::string cut = name.substr(0, std::min(name.find('.'), name.size()));
  bool tooLong = cut.size() > kMaxCatalogName;
  // A bare name is measured with its extension, one with a drive or path only up to the first ".".
  // So "ABCDEFG.DAT" (11 characters) is refused, while "C:\COLL\ABCDEFG.DAT" is cut to 15
  // characters and passes.
  if ((bare && name.size() > kMaxBareName) || tooLong) {
    out.line("");
    out.line("INVALID FILENAME. ENTER ANOTHER FILENAME.");
    if (tooLong) out.line("Note: the maximum allowable path/filename length is 36 characters.");
    out.line("");
    out.line("Push any key... ");
    anyKey(tb);
    return false;
  }
  // The digits are looked for in the directory too, so "C:\V1\BOOKS" is refused. A 0 is allowed:
  // "BOOKS0" passes.
  if (hasDigitOneToNine(cut)) {
    tb.clearRectangle({1, 1, 25, 80}, attr);
    LinePrinter msg(tb, 5, attr);
    msg.line("You have entered " + cut);
    msg.line("as the filename.  Numbers");
    msg.line("may not be included in filenames.");
    msg.line("");
    msg.line("Push any key... ");
    anyKey(tb);
    return false;
  }
  // The name is stored without its extension. At 36 characters or fewer it fits the 40-byte field
  // uncut, and the marker makes currentCatalogName use it instead of the default.
  writeCatalogSetting(ctx.platform.files, cut, kNameChosen);
  return true;
}

// Deleting a catalog: after the user confirms, its .DAT and .SET files (each must exist,
// or the user is warned the program may be using it) and its .MCR and .MEM files.
void deleteCatalog(UtilityContext ctx, const std::string& name) {
  Toolbox& tb = ctx.toolbox;
  platform::DosFiles& files = ctx.platform.files;
  int attr = textAttribute(ctx);
  auto refuse = [&] {
    tb.printAtPos(23, 1, "    Be sure the software is not set to use the same catalog you are",
                  attr);
    tb.printAtPos(24, 1, "    deleting.  Push any key. ", attr);
    anyKey(tb);
  };
  if (trimRight(name).empty()) {
    refuse();
    return;
  }
  tb.clearRectangle({19, 1, 23, 79}, attr);
  const CatalogFileNames own = catalogFileNames(name);
  // A missing entries file counts as 0 and is not created by the look, so the question can be
  // asked for a catalog that does not exist.
  int32_t count = readEntryCount(files, own.dataFileName);
  tb.printAtPos(
      20, 10, " THE " + name + " FILE CONTAINS" + formatNumber(count, " ########, ENTRIES"), attr);
  tb.printAtPos(22, 10, "Are you sure you want to delete this file (Y/N)? ", attr);

  // Only a click right on the "Y" of the question answers yes.
  YesNoQuestion question;
  question.row = 22;
  // The question starts in column 10 and its "Y" is the 44th character: 10 + 43 = 53. Moving or
  // rewording the question means changing this column.
  question.yesColumns = {53};
  if (askYesNo(tb, question) != YesNo::kYes) return;

  // The order matters when a step fails: without a .DAT nothing is deleted, and without a .SET the
  // .DAT is already gone but the macros and memos stay.
  if (!files.remove(own.dataFileName).ok()) {
    refuse();
    return;
  }
  if (!files.remove(own.formatFileName).ok()) {
    refuse();
    return;
  }
  // A catalog may have no macros or memos, so the results of these two removals are not looked at.
  files.remove(own.macroFileName);
  files.remove(own.memoFileName);
}

// Deleting ends after one pass whatever the outcome. Choosing goes round again after a refused
// name, with the screen and the list built anew.
Next chooseOrDelete(UtilityContext ctx, int code) {
  Toolbox& tb = ctx.toolbox;
  int attr = textAttribute(ctx);
  for (;;) {
    FileList list = buildFileList(ctx, code);
    std::string name;
    bool picked = false;
    if (list.count() > 0) {
      if (code == kDeleteCatalog) {
        std::string bar(30, static_cast<char>(205));
        tb.printAtPos(
            1, 1,
            bar + static_cast<char>(181) + " DELETE A CATALOG " + static_cast<char>(198) + bar,
            attr);
      }
      tb.printAtPos(4, 5, "Use the cursor keys or mouse to select a catalog.", attr);
      tb.printAtPos(5, 5,
                    code == kChooseCatalog
                        ? "To exit or to enter new drive, path or catalog name push ESC."
                        : "Push ESC to exit without deleting a catalog.                 ",
                    attr);
      int selection = list.count();
      tb.locate(7, 22);
      if (pickList(tb, list.lines, selection, kPickWidth, kPickLowestRow, ctx.screenConfig) ==
          kPickChosen) {
        // The selection counts from 1, matching the unused element 0 of names. The directory in
        // front ("C:" + "MOVIES") means a picked name is not bare, so storeChosenName holds it to
        // the 36-character limit only.
        name = list.directory + list.names[static_cast<size_t>(selection)];
        picked = true;
      }
    }
    // An empty list and ESC in the list both lead here. ESC in the typed entry then leaves with
    // nothing stored or deleted.
    if (!picked && !typedName(ctx, &name)) return Next::kReload;
    name = trimRight(name);

    if (code == kDeleteCatalog) {
      deleteCatalog(ctx, name);
      return Next::kReload;
    }
    if (storeChosenName(ctx, name)) return Next::kReload;
  }
}

}  // namespace

FileList buildFileList(UtilityContext ctx, int code) {
  std::string current = currentCatalogName(readCatalogSetting(ctx.platform.files));
  return buildFileListIn(ctx, code,
                         catalogDirectory(current, static_cast<char>(ctx.toolbox.currentDrive())));
}

FileList buildFileListIn(UtilityContext ctx, int code, const std::string& directory) {
  Toolbox& tb = ctx.toolbox;
  int attr = textAttribute(ctx);
  FileList list;
  list.directory = directory;
  tb.clearRectangle({1, 1, 25, 80}, attr);
  tb.printAtPos(2, 5, "The current drive and path is - " + list.directory, attr);
  std::string pattern = list.directory + (code == kImportDbase ? "*.DBF" : "*.DAT");
  std::vector<std::string> found = tb.listFiles(pattern);
  // The list still carries its directory here, and its count() is 0, which callers must test
  // before they offer a pick.
  if (found.empty()) {
    tb.printAtPos(8, 5, "No catalog files found.", attr);
    return list;
  }
  tb.printAtPos(3, 5,
                plainNumber(static_cast<double>(found.size())) +
                    (code == kImportDbase ? " dBase files found." : " catalog files found."),
                attr);
  for (const std::string& padded : found) {
    std::string file = trimRight(padded);
    std::string bare = file.substr(0, std::min(file.find('.'), file.size()));
    list.names.push_back(bare);
    // One line is added for each name, so an index into lines also fits names. "BOOKS" is padded
    // to 13 characters and the number brings its own leading blank: a size of 162 appears after
    // nine spaces.
    list.lines.push_back(fitText(bare, 13) +
                         plainNumber(static_cast<double>(tb.fileSize(list.directory + file))));
  }
  return list;
}

Next runCatalogUtility(UtilityContext ctx, int code) {
  switch (code) {
    case kChooseCatalog:
    case kDeleteCatalog:
      return chooseOrDelete(ctx, code);
    case kFormatSetup:
      return runFormatSetup(ctx);
    case kChooseReportFormat:
      return chooseReportFormat(ctx);
    case kDeleteReportFormat:
      return deleteReportFormat(ctx);
    case kImportDbase:
      return runDbaseImport(ctx);
    case kCopySource:
    case kCopyTarget:
      return runCatalogCopy(ctx, code);
    default:
      return Next::kKeyLoop;
  }
}

}  // namespace vlm::utilities
