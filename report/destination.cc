/*
 * Runs the two dialogs that change where reports go and how long a page is. Each opens a window,
 * reads keys or clicks until the user is done, closes the window and returns to the key loop. The
 * destination is kept in the program state only, while the page length goes to the catalog
 * description and, when a catalog is open, to its format file. Choices are numbered from 1 in TAB
 * order, and the descriptor table gives each its place, click range and code.
 */
#include "report/destination.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/fields/fields.h"
#include "frame/state/destinations.h"
#include "frame/state/next.h"
#include "frame/text/byte_fields.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/input_wait.h"
#include "platform/keys.h"
#include "report/report_context.h"

namespace vlm {
namespace {

constexpr Rect kChooserRect{6, 5, 14, 74};
constexpr int kChoices = kDestinationCount;

// The descriptor of choice c (1..kChoices, the TAB order).
const DestinationDescriptor& choiceOf(int c) { return kDestinations[c - 1]; }

// The choice a click at pixel (x, y) lies on, 0 for none.
int choiceAt(int x, int y) {
  // Text cells are 8 pixels high and rows count from 1, so y = 64 lies on row 9.
  int row = y / 8 + 1;
  for (int c = 1; c <= kChoices; ++c) {
    const DestinationDescriptor& d = choiceOf(c);
    if (row == d.chooserRow && x >= d.clickFromX && x <= d.clickToX) return c;
  }
  return 0;
}

}  // namespace

Next chooseDestination(ReportContext ctx) {
  Toolbox& tb = ctx.toolbox;
  tb.window(0, 1, kChooserRect, 7);
  for (int c = 1; c <= kChoices; ++c) {
    const DestinationDescriptor& d = choiceOf(c);
    tb.printAtPos(d.chooserRow, d.chooserColumn,
                  std::string(c == kToMonitor ? "[X] " : "[ ] ") + d.choice, 7);
  }
  std::string printer = ctx.platform.printer.describe();
  if (!printer.empty()) {
    tb.printAtPos(12, 14, formatText("Printing goes to " + printer, std::string(58, ' ')), 7);
  }
  tb.printAtPos(13, 15, "Push TAB to change setting.  Push ENTER when done.", 7);

  int choice = kToMonitor;
  // Only the character between the brackets is rewritten: the old mark is blanked before the
  // choice changes, because its position is found through the choice.
  auto move = [&](int to) {
    tb.printAtPos(choiceOf(choice).chooserRow, choiceOf(choice).chooserColumn + 1, " ", 7);
    choice = to;
    tb.printAtPos(choiceOf(choice).chooserRow, choiceOf(choice).chooserColumn + 1, "X", 7);
  };
  // Waits for the button to come up first, so the press that led here isn't taken as a choice.
  waitForRelease(tb);
  for (bool done = false; !done;) {
    int button = -1, x = 0, y = 0;
    std::string k = waitKeyOrClick(tb, &button, &x, &y);
    if (k.empty()) {
      if (button != 0) continue;
      int at = choiceAt(x, y);
      // The mark isn't redrawn, since the window closes at once. A click beside the choices keeps
      // the marked one.
      if (at != 0) choice = at;
      tb.movePointer(600, 16);
      done = true;
    } else if (k == std::string(1, key::kTab)) {
      // Wraps round at both ends: from 7, 7 % 7 + 1 gives 1.
      move(choice % kChoices + 1);
    } else if (k == key::extended(key::kShiftTab)) {
      move(choice == 1 ? kChoices : choice - 1);
    } else if (k == std::string(1, key::kEnter) || k == std::string(1, key::kEsc)) {
      done = true;
    }
  }
  tb.window(0, 0, Rect{}, 0);
  ctx.state.outputDestination = choiceOf(choice).code;
  return Next::kKeyLoop;
}

Next setPageLength(ReportContext ctx) {
  Toolbox& tb = ctx.toolbox;
  const ColourRoles& c = ctx.state.colours;
  OpenCatalog& files = ctx.catalogFiles;
  // Reads the record first, so that writing it back later changes only the two length bytes.
  if (files.isOpen()) files.readFormatRecord(kPageLengthRecord);
  tb.window(0, 1, kMessageRect2, 7);
  tb.printAtPos(9, 30, "[ SET PAPER LENGTH ]", Toolbox::makeAttribute(c.frameFore, 0));
  tb.printAtPos(11, 10, formatNumber(ctx.catalog.pageLength, "Paper length is set to ### lines."),
                7);
  tb.printAtPos(13, 10, "Enter any length from 1 to 999 lines: ", 7);
  double value = 0;
  int exitCode = 0;
  tb.locate(13, 48);
  editNumber(tb, value, 4, 0, exitCode, Toolbox::makeAttribute(c.textBack, c.textFore),
             &ctx.lockIndicators);
  tb.window(0, 0, Rect{}, 0);
  // Leaves before anything is stored.
  if (exitCode == kFieldCancelled) return Next::kKeyLoop;
  // Clamped before the conversion, so a large number can't overflow the int: 1200 becomes 999, and
  // an empty field's 0 becomes 1.
  int length = static_cast<int>(std::clamp(std::round(value), 1.0, 999.0));
  ctx.catalog.pageLength = length;
  if (files.isOpen()) {
    putInt16(files.formatBuffer(), 14, length);
    files.writeFormatRecord(kPageLengthRecord);
  }
  return Next::kKeyLoop;
}

}  // namespace vlm
