/*
 * Paints the fixed rows of the main screen straight from the state in ScreenContext, keeping
 * nothing of its own. Where a shorter text may replace a longer one, the row or field is cleared
 * first, and later prints deliberately cover earlier ones. drawMenuBar ends by drawing the entry
 * number and drawDoubleRule by drawing the mode label, so those parts can also be refreshed alone.
 * drawKeyBar also reprograms the function keys.
 */
#include "frame/screen_rows.h"

#include <string>

#include "frame/menu_engine.h"
#include "frame/screen_context.h"
#include "frame/state/modes.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/function_keys.h"
#include "platform/dos_files.h"

namespace vlm {
namespace {

constexpr char kRule = static_cast<char>(205);
constexpr char kNameLeft = static_cast<char>(181);
constexpr char kNameRight = static_cast<char>(198);

struct KeyLabel {
  int column;
  const char* text;
};
// The order matters: drawKeyBar pairs entry i with shown[i], so both lists must change together.
constexpr KeyLabel kKeyLabels[] = {
    {1, "1 Back"},  {9, "2 Fwrd"},  {17, "3 Copy"}, {25, "4 Del "}, {33, "5 Save"},
    {41, "6 Alph"}, {49, "7 Clr "}, {57, "8 Srch"}, {65, "^P PRT"}, {73, "10 Esc"},
};

int barAttribute(ScreenContext ctx) { return Toolbox::makeAttribute(0, ctx.state.colours.barBack); }
int ruleAttribute(ScreenContext ctx) {
  return Toolbox::makeAttribute(ctx.state.colours.frameFore, 0);
}

}  // namespace

std::string_view modeLabel(int mode) {
  switch (mode) {
    case kModeMainScreen:
      return "   Main Screen   ";
    case kModeMakeEntries:
      return "    Make Entries ";
    case kModeEdit:
      return "    Edit         ";
    case kModeUtility:
      return "    Utility      ";
    case kModeIndexing:
      return "    Indexing     ";
    case kModeAlphaListing:
      return "  Alpha Listing  ";
    case kModeSearch:
    case kModeSearchToo:
      return "    Search       ";
    case kModeAlphaSearch:
      return "  Alpha Search   ";
    case kModeListing:
      return "    Listing      ";
    case kModeFindDeleted:
      return "   Find Deleted  ";
    case kModeGlobalSearch:
      return "  Global Search  ";
    case kModeQuickView:
      return "  Quick View On  ";
    // The empty label tells drawModeLabel to leave the screen as it is.
    default:
      return {};
  }
}

// Works on the doubled value to stay in integers. Length 7 gives 65, so 32.5 goes down to 32;
// length 9 gives 63, so 31.5 goes up to 32. From length 71 on the result is below 1, and
// drawDoubleRule raises it.
int catalogNameColumn(int length) {
  int twice = 72 - length;  // twice 36 - length / 2
  if (twice % 2 == 0) return twice / 2;
  int below = (twice - 1) / 2;
  return below % 2 == 0 ? below : below + 1;
}

std::string shownCatalogName(std::string_view dataFileName) {
  return std::string(platform::withoutExtension(dataFileName));
}

void drawMenuBar(ScreenContext ctx) {
  Toolbox& tb = ctx.toolbox;
  tb.clearRectangle(Rect{1, 1, 1, 80}, barAttribute(ctx));
  const MenuTable& menus = barMenus(ctx.frame.menus);
  for (int m = 0; m < menuCount(menus); ++m) {
    int column = titleColumn(menus, m);
    // Titles run from left to right, so once one starts too far right the rest would too. A title
    // that starts in time is cut at kLastTitleColumn, that column included.
    if (column > kLastTitleColumn) break;
    const std::string& title = menus.text[0][static_cast<size_t>(m)];
    tb.printAtPos(1, column, title.substr(0, static_cast<size_t>(kLastTitleColumn - column + 1)),
                  barAttribute(ctx));
  }
  drawEntryNumber(ctx);
}

void drawEntryNumber(ScreenContext ctx) {
  std::string number = formatNumber(ctx.catalogView.currentEntry, "########,");
  // A number too wide for the pattern comes in its overflow form, "%" and all its digits,
  // wider than the field: nothing of an earlier text may stay beside either form.
  ctx.toolbox.clearRectangle(Rect{1, 61, 1, 80}, barAttribute(ctx));
  std::string text = " ENTRY: " + number;
  // The field is columns 61 to 80, so the text is cut to 20 characters.
  ctx.toolbox.printAtPos(1, 61, text.substr(0, 20), barAttribute(ctx));
}

void drawDoubleRule(ScreenContext ctx) {
  Toolbox& tb = ctx.toolbox;
  int attr = ruleAttribute(ctx);
  tb.printAtPos(2, 1, std::string(80, kRule), attr);
  std::string name = shownCatalogName(ctx.state.dataFileName);
  int column = catalogNameColumn(static_cast<int>(name.size()));
  if (column < 1) column = 1;
  std::string framed = std::string(1, kNameLeft) + " " + name + " " + kNameRight;
  tb.printAtPos(2, column, framed.substr(0, static_cast<size_t>(81 - column)), attr);
  // Drawn after the name to cover the end of a long one: 40 characters start at column 16 and
  // would reach column 59 with their frame. The mode label must come after this, as it lies on the
  // same stretch.
  tb.printAtPos(2, 50, std::string(30, kRule), attr);
  drawModeLabel(ctx);
}

void drawModeLabel(ScreenContext ctx) {
  if (ctx.state.quickViewCollecting) return;
  std::string_view label = modeLabel(ctx.state.screenMode);
  if (label.empty()) return;
  ctx.toolbox.printAtPos(2, 61, label, ruleAttribute(ctx));
}

void programFunctionKeys(ScreenContext ctx) {
  ctx.platform.console.keyboard.program(mainScreenKeys());
}

void drawKeyBar(ScreenContext ctx) {
  Toolbox& tb = ctx.toolbox;
  const ColourRoles& c = ctx.state.colours;
  tb.clearRectangle(Rect{25, 1, 25, 80}, Toolbox::makeAttribute(c.textFore, c.textBack));
  const CatalogView& v = ctx.catalogView;
  bool editing = ctx.state.screenMode == kModeEdit;
  // A new entry is numbered entryCount + 1, so it differs from the last entry and still shows 2
  // Fwrd. Deleting needs both edit mode and a format.
  bool shown[10] = {
      v.currentEntry != 1,
      v.currentEntry != v.entryCount,
      v.hasFormat,
      editing && v.hasFormat,
      true,
      v.hasFormat,
      true,
      v.hasFormat,
      true,
      true,
  };
  for (int i = 0; i < 10; ++i) {
    if (shown[i]) tb.printAtPos(25, kKeyLabels[i].column, kKeyLabels[i].text, barAttribute(ctx));
  }
  programFunctionKeys(ctx);
}

void showNoFormatNotice(ScreenContext ctx) {
  const ColourRoles& c = ctx.state.colours;
  // Text colours swapped, so the notice stands out from the form.
  int attr = Toolbox::makeAttribute(c.textBack, c.textFore);
  ctx.toolbox.printAtPos(12, 20, " No format set up for this catalog name.    ", attr);
  ctx.toolbox.printAtPos(13, 20, " Push ALT-U and select SETUP NEW CAT. FORMAT ", attr);
  // The second line has 45 characters from column 20, so column 65 is the first one after it.
  ctx.entry.editRow = 13;
  ctx.entry.editColumn = 65;
}

}  // namespace vlm
