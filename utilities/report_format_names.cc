/*
 * Two full-screen dialogs work from one list of the .FMT files in the current directory. Choosing
 * runs in a loop: a name is picked or typed, checked, written to the catalog's format file and
 * then copied to the name held in memory; a refused name closes the popup and starts the loop
 * again. Deleting picks from the same list, asks, and removes the file. Both dialogs close the
 * popup they opened on each way out, so a new exit must do the same.
 */
#include "utilities/report_format_names.h"

#include <string>
#include <vector>

#include "catalog/files/catalog_file_names.h"
#include "catalog/files/format_record.h"
#include "frame/fields/fields.h"
#include "frame/state/next.h"
#include "frame/text/byte_fields.h"
#include "frame/toolbox/mouse_input.h"
#include "frame/toolbox/yes_no_question.h"
#include "platform/record_file.h"
#include "utilities/catalog_names.h"
#include "utilities/pick_list.h"

namespace vlm::utilities {

namespace {

constexpr int kWindowAttribute = 7;  // grey on black
constexpr int kFieldAttribute = 112;
constexpr int kNewNameLength = 30;
constexpr int kListSettleTicks = 4;
constexpr int kDeleteTicks = 20;
// The "Y" of "OK to delete file ........ (Y/N)? " at row 22, column 5.
constexpr int kYesRow = 22;
constexpr int kYesColumn = 33;

int normalAttribute(UtilityContext ctx) {
  return Toolbox::makeAttribute(ctx.state.colours.textFore, ctx.state.colours.textBack);
}

// The .FMT files of the current directory, in directory order: the file names as found and
// the names without extension the list shows (element 0 of each is not used).
struct FormatList {
  // The empty first element makes list positions count from 1, and both vectors must grow together
  // so that one index finds a name and its file. With two files each vector holds three elements
  // and count() is 2.
  std::vector<std::string> files{""};
  std::vector<std::string> names{""};
  int count() const { return static_cast<int>(files.size()) - 1; }
};

FormatList formatList(Toolbox& tb) {
  FormatList list;
  for (const std::string& padded : tb.listFiles("*.FMT")) {
    std::string file = trimRight(padded);
    list.files.push_back(file);
    // Cuts at the first dot: "STANDARD.FMT" is listed as "STANDARD". A name with no dot is kept
    // whole, because find() then gives npos.
    list.names.push_back(file.substr(0, file.find('.')));
  }
  return list;
}

// The pick list at row 6, column 5, starting on the last name. True with a choice, whose
// index is put in *chosen.
bool pickFormat(UtilityContext ctx, const FormatList& list, int* chosen) {
  // An empty list would start at 0, which the range test at the end refuses.
  int selection = list.count();
  ctx.toolbox.locate(6, 5);
  int result =
      pickList(ctx.toolbox, list.names, selection, kPickWidth, kPickLowestRow, ctx.screenConfig);
  *chosen = selection;
  // The range test keeps the unused element 0 and positions past the end away from callers, which
  // index the vectors with *chosen unchecked. *chosen is set even when the result is false, so it
  // counts only after true.
  return result == kPickChosen && selection >= 1 && selection <= list.count();
}

// Row 20: the typed new name. False on ESC; an empty entry is "STANDARD".
bool typedFormatName(Toolbox& tb, std::string* name) {
  const std::string prompt = "Enter new report format name (ESC to exit): ";
  tb.printAtPos(20, 7, prompt, kWindowAttribute);
  std::string text;
  int digitsOnly = 0, exitCode = 0, attr = kFieldAttribute;
  // The prompt is 44 characters long, so the field starts at column 51 and its 30 characters end
  // at column 80. A longer prompt needs a shorter field.
  tb.locate(20, 7 + static_cast<int>(prompt.size()));
  editText(tb, text, kNewNameLength, false, digitsOnly, exitCode, attr);
  // Tested before *name is written, so ESC leaves the caller's string as it was.
  if (exitCode == kFieldCancelled) return false;
  *name = trimRight(text);
  // The trim comes first, so an entry of blanks alone also counts as empty.
  if (name->empty()) *name = std::string(kStandardReportFormat);
  return true;
}

// Record 22 of the catalog's format file: the name (cut to 14) and code 2.
void storeFormatName(UtilityContext ctx, const std::string& name) {
  auto store = [&name](RecordBuffer& r) {
    setFormatTitle(r, name);
    setFormatCode(r, 2);
  };
  // An open catalog is changed through its own buffer, a closed one through a file opened just for
  // this. Either way the record is read first, because the whole buffer is written back and the
  // parts store() leaves alone must survive.
  if (ctx.catalogFiles.isOpen()) {
    ctx.catalogFiles.readFormatRecord(kReportFormatRecord);
    store(ctx.catalogFiles.formatBuffer());
    ctx.catalogFiles.writeFormatRecord(kReportFormatRecord);
    return;
  }
  platform::RecordFile file;
  file.open(ctx.platform.files.hostPath(ctx.state.formatFileName), kFormatRecordLength);
  file.read(kReportFormatRecord);
  store(file.buffer());
  file.write(kReportFormatRecord);
  file.close();
}

void leave(Toolbox& tb) {
  tb.hidePointer();
  tb.closePopup();
}

// The answer to the delete question: "Y" or "y", or a left click right on its "Y".
bool confirmed(Toolbox& tb) {
  YesNoQuestion question;
  question.row = kYesRow;
  question.yesColumns = {kYesColumn};
  return askYesNo(tb, question) == YesNo::kYes;
}

}  // namespace

Next chooseReportFormat(UtilityContext ctx) {
  Toolbox& tb = ctx.toolbox;
  for (;;) {
    tb.openPopup(kFullScreenRect, kWindowAttribute);
    tb.printAtPos(3, 3, "The current report format name is: " + ctx.catalog.reportFormatName,
                  kWindowAttribute);
    // Read again on each pass, so the list follows the directory after a refused name.
    FormatList list = formatList(tb);
    std::string name;
    bool picked = false;
    if (list.count() > 0) {
      tb.printAtPos(4, 3, "Push ESC to exit or to enter new format name.", kWindowAttribute);
      int chosen = 0;
      picked = pickFormat(ctx, list, &chosen);
      tb.waitTicks(kListSettleTicks);
      if (picked) name = cutAtSpace(list.names[static_cast<size_t>(chosen)]);
    }
    // The typed name is asked for only when nothing was picked. ESC in the list therefore leads to
    // the typed entry, and a second ESC there leaves the screen.
    if (!picked && !typedFormatName(tb, &name)) {
      leave(tb);
      return Next::kMainScreen;
    }

    tb.printAtPos(24, 1, "SAVING NEW NAME... ", kWindowAttribute);
    if (!isValidReportFormatName(name)) {
      int attr = normalAttribute(ctx);
      tb.printAtPos(3, 3, " This is not a valid report name.  Report names can not have", attr);
      tb.printAtPos(4, 3, " more than 8 characters.  They may not contain spaces or    ", attr);
      tb.printAtPos(5, 3, " punctuation such as \\, :, or periods.  Push any key...    ", attr);
      waitForKey(tb);
      // The next pass opens its own popup; without this close one more would stay open for each
      // refused name.
      tb.closePopup();
      continue;
    }
    storeFormatName(ctx, name);
    ctx.catalog.reportFormatName = reportFormatName(name);
    leave(tb);
    return Next::kKeyLoop;
  }
}

Next deleteReportFormat(UtilityContext ctx) {
  Toolbox& tb = ctx.toolbox;
  tb.openPopup(kFullScreenRect, kWindowAttribute);
  tb.printAtPos(
      3, 3, "DELETE A REPORT FORMAT.  The current format name is: " + ctx.catalog.reportFormatName,
      kWindowAttribute);
  FormatList list = formatList(tb);
  if (list.count() == 0) {
    tb.printAtPos(5, 3, "There is no report format to delete.  Push any key... ", kWindowAttribute);
    waitForKey(tb);
    leave(tb);
    return Next::kRedrawKeyBar;
  }
  tb.printAtPos(4, 3, "Push ESC to exit.", kWindowAttribute);
  int chosen = 0;
  if (!pickFormat(ctx, list, &chosen)) {
    leave(tb);
    return Next::kRedrawKeyBar;
  }
  std::string name = cutAtSpace(list.names[static_cast<size_t>(chosen)]);
  tb.printAtPos(24, 2, std::string(78, static_cast<char>(205)), kWindowAttribute);
  // The click column depends on this text: 18 characters from column 5 end at 22, the 8 of the
  // name at 30, " (" fills 31 and 32, and the "Y" lands on 33, kYesColumn. New wording or another
  // name width must move that constant too.
  tb.printAtPos(22, 5, "OK to delete file " + fitText(name, 8) + " (Y/N)? ", kWindowAttribute);
  if (confirmed(tb)) {
    // The file is deleted under the name the directory gave, extension included, not the short one
    // shown in the question.
    const std::string& file = list.files[static_cast<size_t>(chosen)];
    tb.printAtPos(23, 5, "Deleting " + file, kWindowAttribute);
    tb.waitTicks(kDeleteTicks);
    tb.deleteFile(file);
  }
  leave(tb);
  return Next::kRedrawKeyBar;
}

}  // namespace vlm::utilities
