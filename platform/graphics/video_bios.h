// What a program can learn about the display hardware before it sets a mode: the
// monochrome status port, the video BIOS's display-combination and EGA-information
// services, the CRT controller port kept in the BIOS data area, and whether the resident
// Hercules graphics driver answers.
#ifndef VLM_PLATFORM_GRAPHICS_VIDEO_BIOS_H_
#define VLM_PLATFORM_GRAPHICS_VIDEO_BIOS_H_

#include <cstdint>

namespace vlm::platform {

// Answer of video BIOS function 12h, BL = 10h.
struct EgaInformation {
  bool present = false;   // BL came back changed
  bool monoMode = false;  // BH = 1
  uint8_t switches = 0;   // CL: the card's switch settings
};

class VideoBios {
 public:
  virtual ~VideoBios() = default;
  // One read of port 3BAh (the monochrome status port); bit 7 toggles on a Hercules card.
  virtual uint8_t readMonoStatusPort() = 0;
  // Function 1Ah, AL = 0: the active display code, or -1 when the function is not there.
  virtual int displayCombination() = 0;
  // The low byte of the CRT controller port at 0:0463h (B4h monochrome, D4h colour).
  virtual uint8_t crtPortByte() = 0;
  virtual EgaInformation egaInformation() = 0;
  // Register DL after function 239, the Hercules driver's query; 255 when no driver.
  virtual uint8_t herculesDriverQuery() = 0;
};

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_GRAPHICS_VIDEO_BIOS_H_
