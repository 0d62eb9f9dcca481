#include "platform/graphics/graphics_display.h"

#include <cctype>
#include <cstdlib>

#include "platform/binary_file.h"

namespace vlm::platform {

namespace {

bool endsWithNoCase(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace {

// The text that starts a binary PPM of the picture's size.
std::string ppmHead(const RgbImage& picture) {
  return "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
}

}  // namespace

std::string encodePpm(const RgbImage& picture) {
  if (picture.empty()) return {};
  std::string out = ppmHead(picture);
  out.append(reinterpret_cast<const char*>(picture.pixels.data()), picture.pixels.size());
  return out;
}

bool PpmFileDisplay::show(const RgbImage& picture) {
  if (picture.empty() || path_.empty()) return false;
  // The head and the pixels go to the file as they are, with no copy of the picture made.
  // Written beside and renamed into place, so a reader never sees half a picture; not
  // flushed to the disk, as the picture is only shown.
  const std::string head = ppmHead(picture);
  return replaceFileUnsynced(path_, head.data(), head.size(), picture.pixels.data(),
                             picture.pixels.size())
      .ok();
}

std::unique_ptr<GraphicsDisplay> graphicsDisplayFor(std::string_view setting) {
  if (endsWithNoCase(setting, ".ppm")) {
    return std::make_unique<PpmFileDisplay>(std::string(setting));
  }
  TerminalPixelMode mode = TerminalPixelMode::kAuto;
  if (setting == "symbols") mode = TerminalPixelMode::kSymbols;
  if (setting == "sixels") mode = TerminalPixelMode::kSixels;
  if (setting == "kitty") mode = TerminalPixelMode::kKitty;
  if (setting == "iterm2") mode = TerminalPixelMode::kIterm2;
  return std::make_unique<TerminalGraphicsDisplay>(1, mode);
}

std::unique_ptr<GraphicsDisplay> graphicsDisplayFromEnvironment() {
  const char* setting = std::getenv("VLM_GRAPHICS");
  return graphicsDisplayFor(setting ? setting : "");
}

}  // namespace vlm::platform
