/*
 * Probes the video hardware for a set of flags, then reduces the flags to one adapter code. The
 * Hercules probe runs first and its flag is combined with what the display probes find. EGA
 * information is requested only when the display code is neither 7 nor 8.
 */
#include "viewer/adapter_detection.h"

namespace vlm::viewer {

namespace {

constexpr uint8_t kMonoCrtPort = 0xB4;

int egaOrOlderFlags(platform::VideoBios& bios, int displayCode) {
  const platform::EgaInformation ega = bios.egaInformation();
  if (ega.present) {
    if ((ega.switches & 6) == 6 && !ega.monoMode) return kFlagEgaSwitches;
    return ega.monoMode ? kFlagEgaMono : kFlagEgaColour;
  }
  // A monochrome port without EGA adds no flag, so a Hercules flag stands alone and leads to code
  // 2.
  if (bios.crtPortByte() == kMonoCrtPort) return 0;
  if (displayCode < 0) return kFlagCga;
  return displayCode == 11 ? kFlagDisplay11 : kFlagOtherDisplay;
}

}  // namespace

int detectAdapterFlags(platform::VideoBios& bios) {
  int flags = 0;
  const uint8_t first = bios.readMonoStatusPort() & 0x80;
  for (int i = 0; i < kHerculesProbeReads; ++i) {
    if ((bios.readMonoStatusPort() & 0x80) != first) {
      flags |= kFlagHercules;
      break;
    }
  }
  const int display = bios.displayCombination();
  if (display == 7) {
    flags |= bios.crtPortByte() == kMonoCrtPort ? kFlagVgaMono : kFlagVgaMonoOnColour;
  } else if (display == 8) {
    flags |= bios.crtPortByte() != kMonoCrtPort ? kFlagVgaColour : kFlagVgaMono;
  } else {
    flags |= egaOrOlderFlags(bios, display);
  }
  return flags;
}

// The first match wins, so a Hercules beside a colour VGA (33) gives 8.
int adapterCodeFromFlags(int flags) {
  if (flags & (kFlagVgaMonoOnColour | kFlagVgaColour)) return 8;
  if (flags & kFlagVgaMono) return 7;
  if (flags & kFlagEgaColour) return 5;
  if (flags & kFlagEgaMono) return 1;
  if (flags & kFlagCga) return 6;
  if (flags & kFlagHercules) return 2;
  return 0;
}

}  // namespace vlm::viewer
