// An emulated VGA card with the Hercules graphics mode added, as the picture viewer needs
// it: the video memory behind segments A000h (16-colour planes, or the linear 256-colour
// screen), B000h (Hercules banks) and B800h (CGA interleave), the sequencer and graphics
// controller registers that govern planar writes, the EGA palette registers, the DAC, and
// the BIOS mode set. Programs write to it with segment:offset addresses exactly as to the
// real card; scanOut() turns the visible page into a picture.
//
// The display also answers the video BIOS queries: a colour VGA, or an analog monochrome
// VGA when the device shows no colour.
#ifndef VLM_PLATFORM_GRAPHICS_GRAPHICS_ADAPTER_H_
#define VLM_PLATFORM_GRAPHICS_GRAPHICS_ADAPTER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/rgb_image.h"
#include "platform/graphics/video_bios.h"

namespace vlm::platform {

// BIOS video modes the card knows.
inline constexpr int kModeText = 3;      // 80 x 25 text
inline constexpr int kModeCga4 = 4;      // 320 x 200, 4 colours, B800h interleaved
inline constexpr int kModeCga2 = 6;      // 640 x 200, 2 colours, B800h interleaved
inline constexpr int kModeEgaMono = 15;  // 640 x 350 monochrome, planar
inline constexpr int kModeEga16 = 16;    // 640 x 350, 16 colours, planar
inline constexpr int kModeVgaMono = 17;  // 640 x 480, 2 colours, plane 0
inline constexpr int kModeVga16 = 18;    // 640 x 480, 16 colours, planar
inline constexpr int kModeVga256 = 19;   // 320 x 200, 256 colours, linear at A000h
// Not a BIOS mode: the Hercules 720 x 348 graphics mode that the resident driver switches on.
inline constexpr int kModeHercules = 256;

// I/O ports.
inline constexpr uint16_t kSequencerIndex = 0x3C4;
inline constexpr uint16_t kSequencerData = 0x3C5;
inline constexpr uint16_t kGraphicsIndex = 0x3CE;
inline constexpr uint16_t kGraphicsData = 0x3CF;
inline constexpr uint16_t kDacReadIndex = 0x3C7;
inline constexpr uint16_t kDacWriteIndex = 0x3C8;
inline constexpr uint16_t kDacData = 0x3C9;
inline constexpr uint16_t kMonoStatusPort = 0x3BA;

// Sequencer and graphics controller register indexes.
inline constexpr int kSeqMapMask = 2;
inline constexpr int kGcSetReset = 0;
inline constexpr int kGcSetResetEnable = 1;
inline constexpr int kGcColourCompare = 2;
inline constexpr int kGcRotateFunction = 3;
inline constexpr int kGcReadMap = 4;
inline constexpr int kGcMode = 5;
inline constexpr int kGcColourDontCare = 7;
inline constexpr int kGcBitMask = 8;

class GraphicsAdapter : public VideoBios {
 public:
  explicit GraphicsAdapter(bool monochromeDisplay = false);

  // BIOS function 0: sets a mode, clears its memory and loads the mode's default registers
  // and palette. Unknown modes are ignored, as the BIOS ignores them.
  void setMode(int mode);
  // The Hercules driver's graphics mode: 720 x 348, memory at B000h cleared.
  void setHerculesGraphics();
  int mode() const { return mode_; }
  // Width and height of the current mode's screen (0 x 0 in text mode).
  int screenWidth() const;
  int screenHeight() const;

  // Memory access by segment and offset. Addresses outside the memory the current mode
  // maps are ignored on write and read as FFh.
  void write(uint16_t segment, uint16_t offset, uint8_t value);
  uint8_t read(uint16_t segment, uint16_t offset);
  // n bytes to consecutive offsets (wrapping within the segment), as a string move does;
  // the same as n single writes.
  void writeBlock(uint16_t segment, uint16_t offset, const uint8_t* data, size_t n);

  void outByte(uint16_t port, uint8_t value);
  // A word out: the low byte to the port (an index), the high byte to port + 1.
  void outWord(uint16_t port, uint16_t value);
  uint8_t inByte(uint16_t port);

  // BIOS palette services (function 10h): palette register 0-15 (6-bit colour value) and
  // DAC register 0-255 (6-bit red, green, blue).
  void setPaletteRegister(int index, uint8_t value);
  void setDacRegister(int index, uint8_t red, uint8_t green, uint8_t blue);
  uint8_t paletteRegister(int index) const { return palette_[index & 15]; }
  std::array<uint8_t, 3> dacRegister(int index) const { return dac_[index & 255]; }

  uint8_t sequencerRegister(int index) const { return seq_[index & 7]; }
  uint8_t graphicsRegister(int index) const { return gc_[index & 15]; }

  // The visible page (page 0) as memory values per pixel and as colours.
  IndexImage scanIndices() const;
  RgbImage scanOut() const;

  // --- VideoBios ---
  uint8_t readMonoStatusPort() override { return 0xFF; }
  int displayCombination() override { return monochromeDisplay_ ? 7 : 8; }
  uint8_t crtPortByte() override { return monochromeDisplay_ ? 0xB4 : 0xD4; }
  EgaInformation egaInformation() override;
  uint8_t herculesDriverQuery() override { return 255; }

 private:
  bool planarMode() const;
  void planarWrite(uint32_t offset, uint8_t value);
  uint8_t planarRead(uint32_t offset);
  std::array<uint8_t, 3> colourOf(uint8_t index) const;

  bool monochromeDisplay_;
  int mode_ = kModeText;
  std::array<std::vector<uint8_t>, 4> planes_;  // A000h planar memory, 64 KB a plane
  std::vector<uint8_t> linear_;                 // A000h in mode 19
  std::vector<uint8_t> high_;                   // B0000h-BFFFFh: Hercules and CGA memory
  std::array<uint8_t, 4> latches_{};
  std::array<uint8_t, 8> seq_{};
  std::array<uint8_t, 16> gc_{};
  uint8_t seqIndex_ = 0;
  uint8_t gcIndex_ = 0;
  std::array<uint8_t, 16> palette_{};
  std::array<std::array<uint8_t, 3>, 256> dac_{};
  int dacWrite_ = 0;
  int dacRead_ = 0;
  int dacComponent_ = 0;
};

// A 6-bit DAC value as an 8-bit colour component (63 gives 255).
inline uint8_t expandDac(uint8_t v) { return static_cast<uint8_t>(((v & 63) * 255 + 31) / 63); }

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_GRAPHICS_GRAPHICS_ADAPTER_H_
