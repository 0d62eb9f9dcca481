// Which screen layout a picture gets, from its header.
//
//   code  picture                   screen
//      2  720 wide, 1 bit           Hercules 720 x 348
//      4  320 wide, 2 bits          CGA 320 x 200, 4 colours (mode 4)
//      5  640 x up to 350, planar   EGA 640 x 350, 16 colours
//      6  640 x 200, 1 bit          CGA 640 x 200, 2 colours (mode 6)
//      8  640 x up to 480, planar   the current 16-colour set-up
//      9  320 wide, 8 bits          VGA 320 x 200, 256 colours (mode 19) on a VGA
#ifndef VLM_VIEWER_LAYOUT_H_
#define VLM_VIEWER_LAYOUT_H_

#include "viewer/pcx_header.h"

namespace vlm::viewer {

inline constexpr int kLayoutHercules = 2;
inline constexpr int kLayoutCga4 = 4;
inline constexpr int kLayoutEga = 5;
inline constexpr int kLayoutCga2 = 6;
inline constexpr int kLayoutVga16 = 8;
inline constexpr int kLayoutVga256 = 9;

// The first rule that applies: 320 wide (or 320 across) is 9 for 8 bits, else 4; 720 is 2;
// 640 is 6 for 200 rows, 5 for up to 350, 8 for up to 480; otherwise 8 for more than one
// plane, else 6, then 4 for 2 bits and 9 for 8 bits.
int chooseLayout(const PcxHeader& header);

}  // namespace vlm::viewer

#endif  // VLM_VIEWER_LAYOUT_H_
