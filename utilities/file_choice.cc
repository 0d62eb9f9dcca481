/*
 * Asks the user for a file to import, a catalog to copy from or a catalog to copy to, and returns
 * its name in the form the caller opens. A pick list of the current directory comes first; when it
 * is empty or left without a choice, a typed name is asked for, and ESC there ends the whole
 * choice. Either way the name then passes through the same trimming and, except for a copy target,
 * a check that the file exists. A missing file starts the loop again in the directory of the name
 * that failed.
 */
#include "utilities/file_choice.h"

#include "catalog/files/catalog_file_names.h"
#include "frame/fields/fields.h"
#include "frame/toolbox/mouse_input.h"
#include "platform/keys.h"
#include "utilities/catalog_names.h"
#include "utilities/catalog_setting.h"
#include "utilities/catalog_utility.h"
#include "utilities/pick_list.h"

namespace vlm::utilities {

namespace {

constexpr int kFieldAttribute = 112;
constexpr int kNameWidth = 32;

int textAttribute(UtilityContext ctx) {
  return Toolbox::makeAttribute(ctx.state.colours.textFore, ctx.state.colours.textBack);
}

// The name without the extension of its name proper ("A:\COLL\ITEMS.DBF" gives
// "A:\COLL\ITEMS").
std::string withoutExtension(const std::string& name) {
  // The search for the dot starts behind the directory, so a dot in a folder name is not taken for
  // an extension: "A:\OLD.1\ITEMS" stays whole.
  size_t proper = directoryPart(name).size();
  size_t dot = name.find('.', proper);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The typed entry: false on ESC.
bool typedName(UtilityContext ctx, std::string* name) {
  Toolbox& tb = ctx.toolbox;
  int attr = textAttribute(ctx);
  tb.clearRectangle({3, 1, 4, 80}, attr);
  const std::string prompt = "Enter new drive, path and filename (ESC to exit): ";
  tb.printAtPos(20, 5, prompt, attr);
  std::string text;
  int digitsOnly = 0, exitCode = 0, fieldAttr = kFieldAttribute;
  tb.locate(20, 5 + static_cast<int>(prompt.size()));
  editText(tb, text, kNameWidth, false, digitsOnly, exitCode, fieldAttr);
  // Returns before the name is touched, so the caller's string keeps its value on ESC.
  if (exitCode == kFieldCancelled) return false;
  *name = trimRight(text);
  // Enter on an empty or blank field stands for the default catalog, whatever the role.
  if (name->empty()) *name = kDefaultCatalog;
  return true;
}

}  // namespace

bool isCsvFileName(std::string_view name) {
  size_t dot = name.rfind('.');
  // A last dot inside the directory part means that the file itself has no extension, as in
  // "A:\LISTS.CSV\ITEMS".
  if (dot == std::string_view::npos || dot < directoryPart(std::string(name)).size()) return false;
  std::string_view ext = name.substr(dot + 1);
  // Setting bit 0x20 turns an ASCII capital into its small letter ('C' 0x43 becomes 'c' 0x63), so
  // "CSV" and "csv" both match. The length is tested first, as the three characters are then read
  // without a check.
  return ext.size() == 3 && (ext[0] | 0x20) == 'c' && (ext[1] | 0x20) == 's' &&
         (ext[2] | 0x20) == 'v';
}

std::string waitKeyOrButton(Toolbox& tb) {
  // Takes the presses already recorded for both buttons and drops them, so that an earlier click
  // does not end this wait.
  takePresses(tb, 0);
  takePresses(tb, 1);
  UserInput in = waitKeyOrPress(tb);
  if (!in.key.empty()) return in.key;
  // Button 1 counts as ESC; another button gives an empty string, which a caller can tell from a
  // key.
  return in.button == 1 ? std::string(1, key::kEsc) : "";
}

// Returns false only when the typed name is left with ESC; *name is written just before the return
// of true and is otherwise unchanged.
bool chooseFile(UtilityContext ctx, FileRole role, std::string* name) {
  Toolbox& tb = ctx.toolbox;
  int attr = textAttribute(ctx);
  int code = role == FileRole::kDbaseTable   ? kImportDbase
             : role == FileRole::kCopySource ? kCopySource
                                             : kCopyTarget;
  char drive = static_cast<char>(tb.currentDrive());
  // A copy target starts from the current drive alone, such as "C:", while the other roles start
  // in the directory of the current catalog.
  std::string directory =
      role == FileRole::kCopyTarget
          ? std::string(1, drive) + ":"
          : catalogDirectory(currentCatalogName(readCatalogSetting(ctx.platform.files)), drive);
  for (;;) {
    // Built again on each round, since a name that was not found may have changed the directory.
    FileList list = buildFileListIn(ctx, code, directory);
    std::string chosen;
    bool picked = false;
    if (list.count() > 0) {
      std::string bar(80, static_cast<char>(178));
      tb.printAtPos(1, 1, bar, attr);
      int row = 7, column = 5;
      if (role == FileRole::kDbaseTable) {
        tb.printAtPos(1, 27, " dBASE FILE IMPORT UTILITY - dBase File Selection ", attr);
        tb.printAtPos(5, 5, "Select the file to import (push ESC to exit).", attr);
        row = 8;
        column = 30;
      } else {
        tb.printAtPos(1, 27, " CATALOG COPY UTILITY - File Selection ", attr);
        tb.printAtPos(5, 5,
                      role == FileRole::kCopySource
                          ? "Select a catalog to copy from (ESC for new drive/path or to exit)."
                          : "Select a catalog to copy to (ESC for new name or to to exit).",
                      attr);
        if (role == FileRole::kCopyTarget) column = 40;
      }
      // Goes in as the number of lines and comes back as the index of the chosen one, used on
      // list.names as it is.
      int selection = list.count();
      tb.locate(row, column);
      if (pickList(tb, list.lines, selection, kPickWidth, kPickLowestRow, ctx.screenConfig) ==
          kPickChosen) {
        chosen = list.directory + list.names[static_cast<size_t>(selection)];
        picked = true;
      }
    }
    // ESC in the list is not the end: it leads here, as an empty list does, and a second ESC
    // leaves.
    if (!picked && !typedName(ctx, &chosen)) return false;
    // A catalog is named as the program opens it: its files are those of the name up to a
    // space and without the extension of its name proper.
    bool csv = role == FileRole::kDbaseTable && isCsvFileName(trimRight(chosen));
    // A table loses its extension, "ITEMS.DBF" becoming "ITEMS", but a CSV file keeps it. That is
    // how the caller can tell the two kinds apart.
    chosen = csv                             ? trimRight(chosen)
             : role == FileRole::kDbaseTable ? withoutExtension(trimRight(chosen))
                                             : catalogBaseName(trimRight(chosen));
    // A copy target may be a new catalog, so it is accepted without looking for its file.
    if (role != FileRole::kCopyTarget) {
      std::string file = csv                             ? chosen
                         : role == FileRole::kDbaseTable ? chosen + ".DBF"
                                                         : catalogFileNames(chosen).dataFileName;
      if (!ctx.platform.files.exists(file)) {
        tb.printAtPos(23, 5, "Can't find the selected file.  Push any key... ", attr);
        waitKeyOrButton(tb);
        // The next list then shows the place the user named, not the one the search began in.
        directory = catalogDirectory(chosen, drive);
        continue;
      }
    }
    *name = chosen;
    return true;
  }
}

}  // namespace vlm::utilities
