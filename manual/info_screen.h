// The framed information screen the manual printer and the installer share: the screen
// filled with solid blocks, a box with its shadow, a title above it and lines of text in
// it, in the colours of the display adapter.
#ifndef VLM_MANUAL_INFO_SCREEN_H_
#define VLM_MANUAL_INFO_SCREEN_H_

#include <string>
#include <vector>

namespace vlm {

class Toolbox;

struct InfoColours {
  int title;  // the page title
  int text;   // the page text and the block fill
  int frame;  // the box
};

// Yellow on red, white on blue and a white-on-blue frame on a colour adapter; light grey
// on black and a black-on-grey frame on a monochrome one.
InfoColours infoColours(Toolbox& tb);

inline constexpr int kInfoFirstRow = 6;  // the first text line in the box
inline constexpr int kInfoColumn = 10;

// The blocks, the box (rows 4-15, columns 7-73) with its shadow, the title at row 2,
// column 12 (none when empty) and the lines from row 6 on.
void drawInfoScreen(Toolbox& tb, const InfoColours& c, const std::string& title,
                    const std::vector<std::string>& lines);
// Blanks the inside of the box.
void clearInfoBox(Toolbox& tb, const InfoColours& c);

}  // namespace vlm

#endif  // VLM_MANUAL_INFO_SCREEN_H_
