/*
 * Fills the table with the adapter type, one of two sets of eight menu attributes chosen by that
 * type, and the mouse flag.
 */
#include "frame/screen_setup.h"

namespace vlm {

void fillScreenConfig(ScreenConfig& config, int adapterType, bool mousePresent) {
  static constexpr int kColour[8] = {48, 52, 48, 56, 79, 76, 30, 13};
  static constexpr int kPlain[8] = {112, 2, 10, 4, 112, 80, 7, 13};
  bool colour = adapterType == 3 || adapterType == 5 || adapterType == 7;
  config.entry = {};
  config.entry[1] = adapterType;
  for (int i = 0; i < 8; ++i)
    config.entry[static_cast<size_t>(i + 2)] = colour ? kColour[i] : kPlain[i];
  // Must come after the loop, which puts 13 here.
  if (adapterType == 5) config.entry[9] = 7;
  config.entry[10] = mousePresent ? -1 : 0;
}

}  // namespace vlm
