// The frame of the main screen: the menu bar (row 1), the double rule with the catalog name
// and the mode label (row 2), and the function-key bar (row 25).
#ifndef VLM_FRAME_SCREEN_ROWS_H_
#define VLM_FRAME_SCREEN_ROWS_H_

#include <string>
#include <string_view>

#include "frame/screen_context.h"

namespace vlm {

// The 17-character label of a mode code; "" for a code that has none (12 keeps the label).
std::string_view modeLabel(int mode);

// Column where the framed catalog name starts on row 2 for a name of length chars:
// 36 - length / 2, a half going to the even neighbour.
int catalogNameColumn(int length);

// The catalog name shown on row 2: the entries file name without its extension.
std::string shownCatalogName(std::string_view dataFileName);

void drawMenuBar(ScreenContext ctx);
void drawEntryNumber(ScreenContext ctx);
void drawDoubleRule(ScreenContext ctx);
// Leaves the label alone in mode 12 and while the quick view is on.
void drawModeLabel(ScreenContext ctx);
// Programs F1-F9 to deliver 169-177 and F10 to deliver ESC.
void programFunctionKeys(ScreenContext ctx);
// Row 25 with the labels the current state allows; reprograms the function keys.
void drawKeyBar(ScreenContext ctx);
// The two-line notice of a catalog without a format; moves the edit position under it.
void showNoFormatNotice(ScreenContext ctx);

}  // namespace vlm

#endif  // VLM_FRAME_SCREEN_ROWS_H_
