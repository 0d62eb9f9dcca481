/*
 * Picks the layout number from size and resolution first, and falls back on planes and bits when
 * no width rule returns.
 */
#include "viewer/layout.h"

namespace vlm::viewer {

int chooseLayout(const PcxHeader& h) {
  const int width = h.width();
  const int height = h.height();
  const int hres = h.horizontalResolution();
  const int vres = h.verticalResolution();
  if (width == 320 || hres == 320) return h.bitsPerPixel() == 8 ? kLayoutVga256 : kLayoutCga4;
  if (hres == 720 || width == 720) return kLayoutHercules;
  if (hres == 640 || width == 640) {
    if (vres == 200 || height == 200) return kLayoutCga2;
    if (vres == 350 || height <= 350) return kLayoutEga;
    if (vres == 480 || height <= 480) return kLayoutVga16;
  }
  // A 640-wide picture of 600 rows gets here too; with 4 planes of 1 bit it ends as 8.
  int code = h.planes() > 1 ? kLayoutVga16 : kLayoutCga2;
  if (h.bitsPerPixel() == 2) code = kLayoutCga4;
  if (h.bitsPerPixel() == 8) code = kLayoutVga256;
  return code;
}

}  // namespace vlm::viewer
