/*
 * Checks the adapter probes and the conversion of flags to a code against a fake video BIOS with
 * settable answers. A table runs both steps together for each machine, and further tests cover the
 * length of the Hercules probe, the precedence among combined flags and the emulated graphics
 * adapter.
 */
#include "viewer/adapter_detection.h"

#include <gtest/gtest.h>

#include "platform/graphics/graphics_adapter.h"

namespace vlm::viewer {
namespace {

// A machine whose video BIOS answers as told.
struct FakeBios : platform::VideoBios {
  bool hercules = false;  // bit 7 of 3BAh toggles
  // A negative value stands for no display code, which leads the detection to CGA when there is no
  // EGA and the port is not monochrome.
  int display = -1;
  uint8_t crt = 0xD4;
  platform::EgaInformation ega;
  uint8_t driver = 255;
  int statusReads = 0;

  uint8_t readMonoStatusPort() override {
    ++statusReads;
    // Bit 7 is set on every 1000th read only, so the probe must keep reading well past its first
    // few samples to see the change.
    return hercules && statusReads % 1000 == 0 ? 0x80 : 0x00;
  }
  int displayCombination() override { return display; }
  uint8_t crtPortByte() override { return crt; }
  platform::EgaInformation egaInformation() override { return ega; }
  uint8_t herculesDriverQuery() override { return driver; }
};

TEST(AdapterDetection, FlagsFromTheProbes) {
  struct Case {
    const char* name;
    bool hercules;
    int display;
    uint8_t crt;
    bool ega, egaMono;
    uint8_t switches;
    int flags;
    int code;
  };
  // The last two columns are the expected flags and code; the three before them fill the EGA
  // information.
  const Case cases[] = {
      {"colour VGA", false, 8, 0xD4, true, false, 9, 32, 8},
      {"VGA display code 8 on a mono port", false, 8, 0xB4, true, false, 9, 16, 7},
      {"mono VGA", false, 7, 0xB4, true, true, 11, 16, 7},
      {"display code 7 on a colour port", false, 7, 0xD4, true, false, 9, 512, 8},
      {"EGA colour", false, 4, 0xD4, true, false, 9, 8, 5},
      {"EGA mono", false, 5, 0xB4, true, true, 11, 4, 1},
      {"EGA switches 1-2, colour", false, -1, 0xD4, true, false, 6, 256, 0},
      {"EGA switches 1-2, mono", false, -1, 0xB4, true, true, 6, 4, 1},
      {"CGA", false, -1, 0xD4, false, false, 0, 2, 6},
      {"mono card alone", false, -1, 0xB4, false, false, 0, 0, 0},
      {"Hercules alone", true, -1, 0xB4, false, false, 0, 1, 2},
      {"Hercules beside a CGA", true, -1, 0xD4, false, false, 0, 3, 6},
      {"Hercules beside a VGA", true, 8, 0xD4, true, false, 9, 33, 8},
      {"display code 11", false, 11, 0xD4, false, false, 0, 64, 0},
      {"other display code", false, 2, 0xD4, false, false, 0, 128, 0},
  };
  for (const Case& c : cases) {
    // A new fake for each case starts the read counter at 0 again.
    FakeBios bios;
    bios.hercules = c.hercules;
    bios.display = c.display;
    bios.crt = c.crt;
    bios.ega = {c.ega, c.egaMono, c.switches};
    const int flags = detectAdapterFlags(bios);
    EXPECT_EQ(flags, c.flags) << c.name;
    EXPECT_EQ(adapterCodeFromFlags(flags), c.code) << c.name;
  }
}

TEST(AdapterDetection, TheHerculesProbeGivesUpAfter32768Reads) {
  FakeBios bios;
  bios.display = 8;
  EXPECT_EQ(detectAdapterFlags(bios) & kFlagHercules, 0);
  // One read sets the reference value and the loop makes 32768 more, 32769 in all.
  EXPECT_EQ(bios.statusReads, kHerculesProbeReads + 1);
}

TEST(AdapterDetection, FlagOrderDecidesTheCode) {
  EXPECT_EQ(adapterCodeFromFlags(512 | 16 | 8), 8);
  EXPECT_EQ(adapterCodeFromFlags(16 | 8 | 4 | 2 | 1), 7);
  EXPECT_EQ(adapterCodeFromFlags(8 | 4 | 2), 5);
  EXPECT_EQ(adapterCodeFromFlags(4 | 2 | 1), 1);
  EXPECT_EQ(adapterCodeFromFlags(256 | 1), 2);
}

// Runs the detection on the emulated adapter instead of the fake, so its BIOS answers and status
// port must lead to the VGA codes: 8 for colour, 7 for monochrome.
TEST(AdapterDetection, TheEmulatedCardIsAVga) {
  platform::GraphicsAdapter colour(false), mono(true);
  EXPECT_EQ(adapterCodeFromFlags(detectAdapterFlags(colour)), 8);
  EXPECT_EQ(adapterCodeFromFlags(detectAdapterFlags(mono)), 7);
}

}  // namespace
}  // namespace vlm::viewer
