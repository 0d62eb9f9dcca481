/*
 * Emulates the memory and registers of a VGA card: port writes set registers, and planar memory
 * access then follows what they say. A segment:offset pair becomes a linear address, which
 * together with the mode selects planes_, linear_ or high_. planarRead() fills the latches that a
 * later planarWrite() mixes with its data, so a masked write needs a read of the same byte first.
 * setMode() clears memory and latches and loads default registers and colours.
 */
#include "platform/graphics/graphics_adapter.h"

#include <algorithm>

#include "platform/graphics/default_palettes.h"

namespace vlm::platform {

namespace {

constexpr uint32_t kPlaneBytes = 0x10000;
constexpr uint32_t kWindowA000 = 0xA0000;
constexpr uint32_t kWindowB000 = 0xB0000;
constexpr uint32_t kWindowB800 = 0xB8000;
constexpr uint32_t kWindowEnd = 0xC0000;

// A rotation by 1 turns 81h into C0h: the bit that leaves on the right comes back on the left.
uint8_t rotateRight(uint8_t v, int n) {
  n &= 7;
  return n == 0 ? v : static_cast<uint8_t>((v >> n) | (v << (8 - n)));
}

uint8_t combine(uint8_t data, uint8_t latch, int function) {
  switch (function) {
    case 1:
      return data & latch;
    case 2:
      return data | latch;
    case 3:
      return data ^ latch;
    default:
      return data;
  }
}

}  // namespace

GraphicsAdapter::GraphicsAdapter(bool monochromeDisplay)
    : monochromeDisplay_(monochromeDisplay),
      linear_(kPlaneBytes, 0),
      high_(kWindowEnd - kWindowB000, 0) {
  // The memories get their full size before setMode(), which only fills what is there.
  for (auto& p : planes_) p.assign(kPlaneBytes, 0);
  setMode(kModeText);
}

void GraphicsAdapter::setMode(int mode) {
  switch (mode) {
    case kModeText:
    case kModeCga4:
    case kModeCga2:
    case kModeEgaMono:
    case kModeEga16:
    case kModeVgaMono:
    case kModeVga16:
    case kModeVga256:
      break;
    default:
      // Leaving before any member changes keeps the current picture and registers. kModeHercules
      // ends here too, which is why setHerculesGraphics() sets mode_ itself, after the text mode
      // set has done the clearing.
      return;
  }
  mode_ = mode;
  for (auto& p : planes_) std::fill(p.begin(), p.end(), 0);
  std::fill(linear_.begin(), linear_.end(), 0);
  std::fill(high_.begin(), high_.end(), 0);
  latches_ = {};
  // Zeroing would shut three masks, so they are opened again: with map mask 0 writes reach no
  // plane, with bit mask 0 a mode 0 write stores only the latches, and with colour-don't-care 0
  // every compare matches.
  seq_ = {};
  seq_[kSeqMapMask] = 0x0F;
  gc_ = {};
  gc_[kGcColourDontCare] = 0x0F;
  gc_[kGcBitMask] = 0xFF;
  dacWrite_ = dacRead_ = dacComponent_ = 0;
  if (mode == kModeVga256) {
    for (int i = 0; i < 16; ++i) palette_[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    dac_ = vga256DefaultDac();
  } else {
    palette_ = defaultEgaPaletteRegisters();
    dac_ = egaColourDac();
  }
}

void GraphicsAdapter::setHerculesGraphics() {
  setMode(kModeText);
  mode_ = kModeHercules;
}

int GraphicsAdapter::screenWidth() const {
  switch (mode_) {
    case kModeCga4:
    case kModeVga256:
      return 320;
    case kModeCga2:
    case kModeEgaMono:
    case kModeEga16:
    case kModeVgaMono:
    case kModeVga16:
      return 640;
    case kModeHercules:
      return 720;
    default:
      return 0;
  }
}

int GraphicsAdapter::screenHeight() const {
  switch (mode_) {
    case kModeCga4:
    case kModeCga2:
    case kModeVga256:
      return 200;
    case kModeEgaMono:
    case kModeEga16:
      return 350;
    case kModeVgaMono:
    case kModeVga16:
      return 480;
    case kModeHercules:
      return 348;
    default:
      return 0;
  }
}

bool GraphicsAdapter::planarMode() const {
  return mode_ == kModeEgaMono || mode_ == kModeEga16 || mode_ == kModeVgaMono ||
         mode_ == kModeVga16;
}

void GraphicsAdapter::write(uint16_t segment, uint16_t offset, uint8_t value) {
  const uint32_t address = static_cast<uint32_t>(segment) * 16 + offset;
  if (address >= kWindowA000 && address < kWindowB000) {
    if (mode_ == kModeVga256) {
      linear_[address - kWindowA000] = value;
    } else if (planarMode()) {
      planarWrite(address - kWindowA000, value);
    }
  } else if (address >= kWindowB000 && address < kWindowEnd) {
    // Below B800h only the Hercules mode has memory; from B800h up bytes are stored in every mode,
    // text and planar ones included.
    if (mode_ == kModeHercules || address >= kWindowB800) high_[address - kWindowB000] = value;
  }
}

void GraphicsAdapter::writeBlock(uint16_t segment, uint16_t offset, const uint8_t* data, size_t n) {
  const uint32_t address = static_cast<uint32_t>(segment) * 16 + offset;
  // The block copy must give what single writes give, so it is taken only when the offsets do not
  // wrap, the range stays inside the A000h window and a planar byte would be stored unchanged.
  // With offset FFF0h and 64 bytes the loop below runs instead and puts the last 48 at offset 0.
  const bool noWrap = static_cast<size_t>(offset) + n <= 0x10000;
  const bool plainPlanar = planarMode() && (gc_[kGcMode] & 3) == 0 && gc_[kGcBitMask] == 0xFF &&
                           gc_[kGcRotateFunction] == 0 && gc_[kGcSetResetEnable] == 0;
  if (noWrap && address >= kWindowA000 && address + n <= kWindowB000 &&
      (plainPlanar || mode_ == kModeVga256)) {
    const uint32_t at = address - kWindowA000;
    if (mode_ == kModeVga256) {
      std::copy(data, data + n, linear_.begin() + at);
    } else {
      for (size_t p = 0; p < 4; ++p) {
        if (seq_[kSeqMapMask] & (1u << p)) std::copy(data, data + n, planes_[p].begin() + at);
      }
    }
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    write(segment, static_cast<uint16_t>(offset + i), data[i]);
  }
}

uint8_t GraphicsAdapter::read(uint16_t segment, uint16_t offset) {
  const uint32_t address = static_cast<uint32_t>(segment) * 16 + offset;
  if (address >= kWindowA000 && address < kWindowB000) {
    if (mode_ == kModeVga256) return linear_[address - kWindowA000];
    if (planarMode()) return planarRead(address - kWindowA000);
  } else if (address >= kWindowB000 && address < kWindowEnd) {
    if (mode_ == kModeHercules || address >= kWindowB800) return high_[address - kWindowB000];
  }
  return 0xFF;
}

void GraphicsAdapter::planarWrite(uint32_t offset, uint8_t value) {
  const uint8_t mapMask = seq_[kSeqMapMask] & 0x0F;
  const uint8_t bitMask = gc_[kGcBitMask];
  const int writeMode = gc_[kGcMode] & 3;
  const int function = (gc_[kGcRotateFunction] >> 3) & 3;
  // The common case: plain copy of the byte into the enabled planes.
  if (writeMode == 0 && bitMask == 0xFF && function == 0 && gc_[kGcSetResetEnable] == 0 &&
      (gc_[kGcRotateFunction] & 7) == 0) {
    for (size_t p = 0; p < 4; ++p) {
      if (mapMask & (1u << p)) planes_[p][offset] = value;
    }
    return;
  }
  // Write modes 0 and 3 use the rotated byte; mode 2 takes value as a colour number and mode 1
  // ignores it.
  const uint8_t rotated = rotateRight(value, gc_[kGcRotateFunction] & 7);
  for (size_t p = 0; p < 4; ++p) {
    if (!(mapMask & (1u << p))) continue;
    const uint8_t latch = latches_[p];
    const uint8_t setReset = (gc_[kGcSetReset] >> p) & 1 ? 0xFF : 0x00;
    uint8_t out = 0;
    switch (writeMode) {
      case 0: {
        uint8_t data = (gc_[kGcSetResetEnable] >> p) & 1 ? setReset : rotated;
        data = combine(data, latch, function);
        out = static_cast<uint8_t>((data & bitMask) | (latch & ~bitMask));
        break;
      }
      case 1:
        // Copies the byte last read into the enabled planes, without function or bit mask.
        out = latch;
        break;
      case 2: {
        // Bit p of the value fills plane p: with function 0 and open masks, 5 stores FFh in planes
        // 0 and 2 and 00h in the others.
        uint8_t data = (value >> p) & 1 ? 0xFF : 0x00;
        data = combine(data, latch, function);
        out = static_cast<uint8_t>((data & bitMask) | (latch & ~bitMask));
        break;
      }
      default: {
        // The byte is a second mask here, not data: F0h with bit mask 3Ch gives 30h, so two pixels
        // take the set/reset colour, whatever the enable register says.
        const uint8_t mask = rotated & bitMask;
        const uint8_t data = combine(setReset, latch, function);
        out = static_cast<uint8_t>((data & mask) | (latch & ~mask));
        break;
      }
    }
    planes_[p][offset] = out;
  }
}

uint8_t GraphicsAdapter::planarRead(uint32_t offset) {
  // The latches load in both read modes, so a read whose result is thrown away still prepares the
  // next write.
  for (size_t p = 0; p < 4; ++p) latches_[p] = planes_[p][offset];
  if (gc_[kGcMode] & 8) {
    // Colour compare: a bit is set where every plane that counts matches the colour.
    uint8_t result = 0xFF;
    // With colour 5 wanted, 80h in planes 0 and 2 and 00h in the others, the result is 80h: only
    // the leftmost pixel matches. If no plane counts, the result is FFh.
    for (size_t p = 0; p < 4; ++p) {
      if (!((gc_[kGcColourDontCare] >> p) & 1)) continue;
      const uint8_t want = (gc_[kGcColourCompare] >> p) & 1 ? 0xFF : 0x00;
      result &= static_cast<uint8_t>(~(latches_[p] ^ want));
    }
    return result;
  }
  return latches_[gc_[kGcReadMap] & 3];
}

void GraphicsAdapter::outByte(uint16_t port, uint8_t value) {
  switch (port) {
    case kSequencerIndex:
      // The index masks match the sizes of seq_ and gc_, 8 and 16, so the data ports stay inside
      // the arrays.
      seqIndex_ = value & 7;
      break;
    case kSequencerData:
      seq_[seqIndex_] = value;
      break;
    case kGraphicsIndex:
      gcIndex_ = value & 15;
      break;
    case kGraphicsData:
      gc_[gcIndex_] = value;
      break;
    case kDacWriteIndex:
      dacWrite_ = value;
      // Read and write positions are separate but share one component counter, so selecting either
      // index starts again at red.
      dacComponent_ = 0;
      break;
    case kDacReadIndex:
      dacRead_ = value;
      dacComponent_ = 0;
      break;
    case kDacData:
      dac_[static_cast<size_t>(dacWrite_)][static_cast<size_t>(dacComponent_)] = value & 63;
      if (++dacComponent_ == 3) {
        dacComponent_ = 0;
        dacWrite_ = (dacWrite_ + 1) & 255;
      }
      break;
    default:
      break;
  }
}

void GraphicsAdapter::outWord(uint16_t port, uint16_t value) {
  // The low byte goes first because it selects the register the high byte lands in: E008h sent to
  // 3CEh sets register 8, the bit mask, to E0h.
  outByte(port, static_cast<uint8_t>(value & 0xFF));
  outByte(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

uint8_t GraphicsAdapter::inByte(uint16_t port) {
  switch (port) {
    case kSequencerIndex:
      return seqIndex_;
    case kSequencerData:
      return seq_[seqIndex_];
    case kGraphicsIndex:
      return gcIndex_;
    case kGraphicsData:
      return gc_[gcIndex_];
    case kDacData: {
      const uint8_t v = dac_[static_cast<size_t>(dacRead_)][static_cast<size_t>(dacComponent_)];
      if (++dacComponent_ == 3) {
        dacComponent_ = 0;
        dacRead_ = (dacRead_ + 1) & 255;
      }
      return v;
    }
    case kMonoStatusPort:
      return readMonoStatusPort();
    default:
      return 0xFF;
  }
}

void GraphicsAdapter::setPaletteRegister(int index, uint8_t value) {
  // Indexes out of range are dropped here, whereas paletteRegister() wraps them to 0-15.
  if (index < 0 || index > 15) return;
  palette_[static_cast<size_t>(index)] = value & 63;
}

void GraphicsAdapter::setDacRegister(int index, uint8_t red, uint8_t green, uint8_t blue) {
  if (index < 0 || index > 255) return;
  dac_[static_cast<size_t>(index)] = {static_cast<uint8_t>(red & 63),
                                      static_cast<uint8_t>(green & 63),
                                      static_cast<uint8_t>(blue & 63)};
}

EgaInformation GraphicsAdapter::egaInformation() {
  // A VGA answers as an EGA with the switch setting of a colour (9) or monochrome (11)
  // display.
  EgaInformation info;
  info.present = true;
  info.monoMode = monochromeDisplay_;
  info.switches = monochromeDisplay_ ? 11 : 9;
  return info;
}

}  // namespace vlm::platform
