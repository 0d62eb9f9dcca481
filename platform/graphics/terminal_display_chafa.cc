// The terminal picture through libchafa: the terminal's description (TERM and friends)
// says which graphics protocol it speaks; the picture is scaled to the rows above the
// bottom text row and written straight to the terminal.
#include <chafa.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/graphics/graphics_display.h"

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

ChafaPixelMode pixelModeFor(TerminalPixelMode wanted, ChafaTermInfo* info) {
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
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    return CHAFA_PIXEL_MODE_KITTY;
  }
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return CHAFA_PIXEL_MODE_SIXELS;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) {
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
  int cellWidth = 10, cellHeight = 20;
  if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
    cellWidth = ws.ws_xpixel / ws.ws_col;
    cellHeight = ws.ws_ypixel / ws.ws_row;
    if (cellWidth < 1 || cellHeight < 1) cellWidth = 10, cellHeight = 20;
  }

  gchar** envp = g_get_environ();
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp);
  g_strfreev(envp);
  const ChafaPixelMode pixelMode = pixelModeFor(mode_, info);

  // The modes were drawn for a 4:3 monitor whatever their pixel count.
  gint width = columns, height = rows;
  chafa_calc_canvas_geometry(640, 480, &width, &height,
                             static_cast<gfloat>(cellWidth) / static_cast<gfloat>(cellHeight), TRUE,
                             FALSE);

  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, width, height);
  chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
  chafa_canvas_config_set_pixel_mode(config, pixelMode);
  chafa_canvas_config_set_canvas_mode(config, pixelMode == CHAFA_PIXEL_MODE_SYMBOLS
                                                  ? canvasModeFromEnvironment()
                                                  : CHAFA_CANVAS_MODE_TRUECOLOR);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
  chafa_canvas_config_set_symbol_map(config, symbols);

  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, picture.pixels.data(), picture.width,
                               picture.height, picture.width * 3);
  GString* printed = chafa_canvas_print(canvas, info);

  // Character art comes as lines; the terminal may be in raw output mode, so each line
  // break returns the carriage too.
  std::string out = "\x1b[H";
  out.reserve(printed->len + 64);
  for (gsize i = 0; i < printed->len; ++i) {
    if (printed->str[i] == '\n') out += '\r';
    out += printed->str[i];
  }
  out += "\x1b[0m";
  g_string_free(printed, TRUE);
  chafa_canvas_unref(canvas);
  chafa_symbol_map_unref(symbols);
  chafa_canvas_config_unref(config);
  chafa_term_info_unref(info);
  return writeAll(fd_, out);
}

}  // namespace vlm::platform
