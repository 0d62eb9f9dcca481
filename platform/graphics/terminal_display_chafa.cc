// The terminal picture through libchafa: the terminal's description (TERM and friends)
// says which graphics protocol it speaks; the picture is scaled to the rows above the
// bottom text row and written straight to the terminal. libchafa is loaded only here, on
// the first picture drawn; without it the terminal shows no picture.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/graphics/chafa_library.h"
#include "platform/graphics/graphics_display.h"

extern char** environ;

namespace vlm::platform {

namespace {

bool writeAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

ChafaPixelMode pixelModeFor(const ChafaLibrary& chafa, TerminalPixelMode wanted,
                            ChafaTermInfo* info) {
  switch (wanted) {
    case TerminalPixelMode::kSymbols:
      return CHAFA_PIXEL_MODE_SYMBOLS;
    case TerminalPixelMode::kSixels:
      return CHAFA_PIXEL_MODE_SIXELS;
    case TerminalPixelMode::kKitty:
      return CHAFA_PIXEL_MODE_KITTY;
    case TerminalPixelMode::kIterm2:
      return CHAFA_PIXEL_MODE_ITERM2;
    case TerminalPixelMode::kAuto:
      break;
  }
  if (chafa.termInfoHaveSeq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    return CHAFA_PIXEL_MODE_KITTY;
  }
  if (chafa.termInfoHaveSeq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return CHAFA_PIXEL_MODE_SIXELS;
  if (chafa.termInfoHaveSeq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) {
    return CHAFA_PIXEL_MODE_ITERM2;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

ChafaCanvasMode canvasModeFromEnvironment() {
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm && (std::strstr(colorterm, "truecolor") || std::strstr(colorterm, "24bit"))) {
    return CHAFA_CANVAS_MODE_TRUECOLOR;
  }
  const char* term = std::getenv("TERM");
  if (term && std::strstr(term, "256")) return CHAFA_CANVAS_MODE_INDEXED_256;
  return CHAFA_CANVAS_MODE_INDEXED_16;
}

}  // namespace

bool TerminalGraphicsDisplay::show(const RgbImage& picture) {
  if (picture.empty() || !::isatty(fd_)) return false;
  struct winsize ws {};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  const int columns = ws.ws_col;
  const int rows = (ws.ws_row < textRows_ ? ws.ws_row : textRows_) - 1;
  if (rows < 1) return false;
  const ChafaLibrary* lib = chafaLibrary();
  if (lib == nullptr) return false;
  const ChafaLibrary& chafa = *lib;
  int cellWidth = 10, cellHeight = 20;
  if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
    cellWidth = ws.ws_xpixel / ws.ws_col;
    cellHeight = ws.ws_ypixel / ws.ws_row;
    if (cellWidth < 1 || cellHeight < 1) cellWidth = 10, cellHeight = 20;
  }

  ChafaTermInfo* info = chafa.termDbDetect(chafa.termDbGetDefault(), environ);
  const ChafaPixelMode pixelMode = pixelModeFor(chafa, mode_, info);

  // The modes were drawn for a 4:3 monitor whatever their pixel count.
  gint width = columns, height = rows;
  chafa.calcCanvasGeometry(640, 480, &width, &height,
                           static_cast<gfloat>(cellWidth) / static_cast<gfloat>(cellHeight), TRUE,
                           FALSE);

  ChafaCanvasConfig* config = chafa.canvasConfigNew();
  chafa.canvasConfigSetGeometry(config, width, height);
  chafa.canvasConfigSetCellGeometry(config, cellWidth, cellHeight);
  chafa.canvasConfigSetPixelMode(config, pixelMode);
  chafa.canvasConfigSetCanvasMode(config, pixelMode == CHAFA_PIXEL_MODE_SYMBOLS
                                              ? canvasModeFromEnvironment()
                                              : CHAFA_CANVAS_MODE_TRUECOLOR);
  ChafaSymbolMap* symbols = chafa.symbolMapNew();
  chafa.symbolMapAddByTags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
  chafa.canvasConfigSetSymbolMap(config, symbols);

  ChafaCanvas* canvas = chafa.canvasNew(config);
  chafa.canvasDrawAllPixels(canvas, CHAFA_PIXEL_RGB8, picture.pixels.data(), picture.width,
                            picture.height, picture.width * 3);
  GString* printed = chafa.canvasPrint(canvas, info);

  // Character art comes as lines; the terminal may be in raw output mode, so each line
  // break returns the carriage too.
  std::string out = "\x1b[H";
  out.reserve(printed->len + 64);
  for (gsize i = 0; i < printed->len; ++i) {
    if (printed->str[i] == '\n') out += '\r';
    out += printed->str[i];
  }
  out += "\x1b[0m";
  chafa.stringFree(printed, TRUE);
  chafa.canvasUnref(canvas);
  chafa.symbolMapUnref(symbols);
  chafa.canvasConfigUnref(config);
  chafa.termInfoUnref(info);
  return writeAll(fd_, out);
}

}  // namespace vlm::platform
