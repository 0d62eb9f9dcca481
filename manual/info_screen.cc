/*
 * Paints the framed page in layers, each over the ones before it: blank screen, block fill,
 * cleared inside, frame, shadow, title and text, in colours picked by the adapter type.
 */
#include "manual/info_screen.h"

#include "frame/toolbox/toolbox.h"

namespace vlm {

namespace {
constexpr Rect kBox{4, 7, 15, 73};
constexpr Rect kInside{5, 8, 14, 72};
constexpr char kBlock = static_cast<char>(219);
}  // namespace

InfoColours infoColours(Toolbox& tb) {
  if (tb.adapterType() > 2) {
    return InfoColours{Toolbox::makeAttribute(14, 4), Toolbox::makeAttribute(15, 1), 0x1F};
  }
  return InfoColours{Toolbox::makeAttribute(7, 0), Toolbox::makeAttribute(7, 0), 0x70};
}

void clearInfoBox(Toolbox& tb, const InfoColours& c) { tb.clearRectangle(kInside, c.text); }

void drawInfoScreen(Toolbox& tb, const InfoColours& c, const std::string& title,
                    const std::vector<std::string>& lines) {
  tb.clearRectangle(Rect{1, 1, 25, 80}, 7);
  // 1920 is 24 rows of 80, so row 25 stays free for a status line.
  tb.printAtPos(1, 1, std::string(1920, kBlock), c.text);
  clearInfoBox(tb, c);
  tb.drawBox(kBox, 2, c.frame);
  tb.paintAttribute(Rect{16, 9, 16, 74}, 0);
  tb.paintAttribute(Rect{5, 74, 15, 74}, 0);
  if (!title.empty()) tb.printAtPos(2, 12, title, c.title);
  int row = kInfoFirstRow;
  for (const std::string& line : lines) {
    if (row > kInside.bottom) break;
    // From column 10, 62 characters end at column 71, within the inside's right edge of 72.
    tb.printAtPos(row++, kInfoColumn, line.substr(0, 62), c.text);
  }
}

}  // namespace vlm
