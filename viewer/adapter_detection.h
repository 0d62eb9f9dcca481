// Finding out which display adapter the machine has. The probes set flags, OR-ed:
//     1  a Hercules card (bit 7 of the monochrome status port toggles)
//     2  CGA                     4  EGA on a monochrome display   8  EGA on a colour display
//    16  VGA, monochrome        32  VGA, colour                  64, 128  other display codes
//   256  EGA with switch bits 1-2 set, colour                   512  VGA monochrome display
//        on a colour controller
// The flags give the adapter code: 512 or 32 -> 8, 16 -> 7, 8 -> 5, 4 -> 1, 2 -> 6, and
// otherwise 1 -> 2; nothing else -> 0.
#ifndef VLM_VIEWER_ADAPTER_DETECTION_H_
#define VLM_VIEWER_ADAPTER_DETECTION_H_

#include "platform/graphics/video_bios.h"

namespace vlm::viewer {

inline constexpr int kFlagHercules = 1;
inline constexpr int kFlagCga = 2;
inline constexpr int kFlagEgaMono = 4;
inline constexpr int kFlagEgaColour = 8;
inline constexpr int kFlagVgaMono = 16;
inline constexpr int kFlagVgaColour = 32;
inline constexpr int kFlagDisplay11 = 64;
inline constexpr int kFlagOtherDisplay = 128;
inline constexpr int kFlagEgaSwitches = 256;
inline constexpr int kFlagVgaMonoOnColour = 512;
// Any of these means a graphics card other than a lone Hercules card.
inline constexpr int kFlagsGraphicsCard = 512 | 32 | 16 | 8 | 4 | 2;

// How many reads of the monochrome status port the Hercules probe makes.
inline constexpr int kHerculesProbeReads = 32768;

int detectAdapterFlags(platform::VideoBios& bios);
int adapterCodeFromFlags(int flags);

}  // namespace vlm::viewer

#endif  // VLM_VIEWER_ADAPTER_DETECTION_H_
