/*
 * Writes catalog entries into a dBase table named after the catalog, one text field for each line
 * that has a length. startDbaseOutput creates the table under a work name and defines its fields,
 * writeDbaseEntry adds a record per entry, and finishDbaseOutput closes the work file and puts it
 * in place of the table. Until that last step an earlier table stays untouched. The calls share
 * the DbaseOutput in the context, whose open flag tells whether a table is under way. A failed
 * step goes through fail, which ends the table, so later writes return false.
 */
#include "report/dbase_output.h"

#include <string>

#include "catalog/files/catalog_description.h"
#include "frame/text/number_format.h"
#include "frame/text/text_trim.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/toolbox.h"
#include "index/dbase/db_kit.h"
#include "index/dbase/db_status.h"
#include "platform/binary_file.h"
#include "platform/disk_space.h"
#include "platform/dos_files.h"

namespace vlm {
namespace {

constexpr int kTableVersion = 3;
constexpr Rect kMessageWindow{7, 3, 14, 77};

// The kit refused a step: say which and why, wait for the user.
void showFailure(DbaseOutputContext& c, DbaseStep step, int status, int line) {
  Toolbox& tb = c.toolbox;
  tb.openPopup(kMessageWindow);
  tb.printAtPos(9, 10, "Error in using dBase file " + plainNumber(static_cast<int>(step)), 7);
  tb.printAtPos(10, 10, "dBase problem #: " + plainNumber(status), 7);
  // Steps that concern no single line pass 0, which must not be used to look up a title.
  if (status == dbase::kDbInvalidFieldName && line >= 1) {
    std::string title = trimRight(c.catalog.lineTitle[static_cast<size_t>(line)]);
    tb.printAtPos(11, 10, title + " is not a valid dBase field name.", 7);
  } else if (status == dbase::kDbDuplicateFieldName) {
    tb.printAtPos(11, 10, "Duplicate field names are not allowed in dBase", 7);
  } else if (!c.out.workPath.empty() && platform::diskIsFull(c.out.workPath)) {
    tb.printAtPos(11, 10, "The disk is full: the table is not made, an older one is kept.", 7);
  } else {
    tb.printAtPos(11, 10, "The table is not made; an older one is kept.", 7);
  }
  tb.printAtPos(12, 10, " Push any key... ", 7);
  forgetClicks(tb);
  waitKeyOrClick(tb);
  tb.closePopup();
}

// Closes the kit's table; the status of the close.
int16_t closeTable(DbaseOutputContext& c) {
  DbaseOutput& o = c.out;
  // Cleared whatever the close returns, so that fail does not close the same handle again after a
  // failed close.
  o.open = false;
  int16_t status = 0;
  c.kit.tableClose(o.handle, status, 1);
  o.handle = 0;
  return status;
}

// A failed step: the message, then the table is closed and its work file removed: a table
// of that name from before stays as it was.
bool fail(DbaseOutputContext& c, DbaseStep step, int status, int line = 0) {
  // The message comes before the removal because showFailure checks for a full disk, and removing
  // the work file first could free the space and hide the cause.
  showFailure(c, step, status, line);
  if (c.out.open) closeTable(c);
  (void)platform::removeHostFile(c.out.workPath);
  return false;
}

int lineLength(const CatalogDescription& catalog, int line) {
  return catalog.lineLength[static_cast<size_t>(line)];
}

}  // namespace

// Field names hold at most ten characters and no blanks: "PURCHASE DATE" becomes "PURCHASE",
// "DESCRIPTION" becomes "DESCRIPTIO". Titles that share a first word, such as "PRICE PAID" and
// "PRICE NOW", give the same name.
std::string dbaseFieldName(const std::string& title) {
  size_t space = title.find(' ');
  if (space != std::string::npos) return title.substr(0, space);
  return title.substr(0, 10);
}

std::string dbaseWorkFileName(const std::string& catalogName) { return catalogName + ".DB$"; }

bool startDbaseOutput(DbaseOutputContext& c) {
  // A table still open from an earlier walk is completed first, before its paths and handle are
  // overwritten.
  finishDbaseOutput(c);
  DbaseOutput& o = c.out;
  o.tablePath = c.files.hostPath(dbase::DbKit::dosFileName(c.catalogName, "DBF"));
  const std::string work = dbaseWorkFileName(c.catalogName);
  o.workPath = c.files.hostPath(dbase::DbKit::dosFileName(work, "DBF"));
  int16_t status = 0;
  c.kit.tableOpen(o.handle, status, work, kTableVersion, dbase::kTableCreate);
  if (status != 0) {
    o.handle = 0;
    return fail(c, DbaseStep::kCreate, status);
  }
  o.open = true;
  // A dBase record begins with its deletion mark, a blank for a live record. The fields follow it,
  // so lines of 12 and 8 characters make a buffer of 1 + 12 + 8 = 21 bytes.
  o.recordBuffer = " ";
  o.recordNumber = 1;
  o.fieldNumber.fill(0);
  for (int line = 1; line <= kLineCount; ++line) {
    int length = lineLength(c.catalog, line);
    // A line without a length gets no field. writeDbaseEntry skips by the same test, so the
    // lengths must not change while the table is open.
    if (length <= 0) continue;
    int16_t number = 0;
    std::string name = dbaseFieldName(c.catalog.lineTitle[static_cast<size_t>(line)]);
    c.kit.tableDefineField(o.handle, status, number, name, "C", length, 0);
    if (status != 0) return fail(c, DbaseStep::kDefineField, status, line);
    o.recordBuffer.append(static_cast<size_t>(length), ' ');
    o.fieldNumber[static_cast<size_t>(line)] = number;
  }
  c.kit.tableEndDefinition(o.handle, status);
  if (status != 0) return fail(c, DbaseStep::kEndDefinition, status);
  return true;
}

bool writeDbaseEntry(DbaseOutputContext& c, const std::array<std::string, 22>& displayText) {
  DbaseOutput& o = c.out;
  if (!o.open) return false;
  int16_t status = 0;
  for (int line = 1; line <= kLineCount; ++line) {
    if (lineLength(c.catalog, line) <= 0) continue;
    // Puts the text into the shared record buffer; nothing reaches the table until
    // tableWriteRecord below.
    c.kit.tablePutField(o.handle, status, o.fieldNumber[static_cast<size_t>(line)], "",
                        displayText[static_cast<size_t>(line)], o.recordBuffer);
    if (status != 0) return fail(c, DbaseStep::kPutField, status, line);
  }
  c.kit.tableWriteRecord(o.handle, status, o.recordNumber, o.recordBuffer);
  if (status != 0) return fail(c, DbaseStep::kWriteRecord, status);
  o.recordNumber += 1;
  return true;
}

void finishDbaseOutput(DbaseOutputContext& c) {
  DbaseOutput& o = c.out;
  // Makes the call harmless when no table was started or a failed step has already ended it.
  if (!o.open) return;
  int16_t status = closeTable(c);
  if (status == 0) {
    // Reached only after a successful close, so an incomplete table never replaces the earlier
    // one.
    platform::Status placed = platform::commitReplacement(o.workPath, o.tablePath);
    if (placed.ok()) return;
    // Turned into a dBase status so that the message window can show it like any other failed
    // step.
    status = dbase::statusOf(placed);
  }
  fail(c, DbaseStep::kClose, status);
}

}  // namespace vlm
