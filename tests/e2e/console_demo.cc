// A small program on the terminal console, for the end-to-end tests of the console itself.
// It draws known cells (a box, the 16 colours, a blinking cell, a status line), shows the
// bytes of every key it receives and the pixel position of every mouse press, and obeys
// a few keys:
//   q  quit (exit code 0)        x  quit with exit code 3
//   m  cursor to row 22, col 40  b  block cursor   h  hide the cursor
//   s  suspend for a moment (writes "outside" on the normal screen) and resume
//   t  show the clock ticks
// Argument --pointer shows the mouse pointer.
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include "platform/keys.h"
#include "platform/terminal/terminal_console.h"

namespace {

using vlm::platform::Cell;
using vlm::platform::TerminalConsole;
using vlm::platform::VideoMemory;

void put(VideoMemory& v, int row, int column, std::string_view text, uint8_t attr) {
  for (char c : text) {
    if (!VideoMemory::inRange(row, column)) return;
    v.at(row, column++) = Cell{static_cast<uint8_t>(c), attr};
  }
}

void fillRow(VideoMemory& v, int row, uint8_t attr) {
  for (int c = 1; c <= vlm::platform::kColumns; ++c) v.at(row, c) = Cell{' ', attr};
}

void line(VideoMemory& v, int row, const std::string& text) {
  fillRow(v, row, 7);
  put(v, row, 1, text, 7);
}

std::string hexOf(const std::string& k) {
  std::string out;
  char buf[4];
  for (unsigned char c : k) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

void drawScreen(TerminalConsole& con) {
  VideoMemory& v = con.video;
  v.clear(7);
  fillRow(v, 1, 0x1F);
  put(v, 1, 2, "Console demo", 0x1F);
  // A single-line box, rows 3-6, columns 2-21.
  v.at(3, 2) = Cell{218, 0x0E};
  v.at(3, 21) = Cell{191, 0x0E};
  v.at(6, 2) = Cell{192, 0x0E};
  v.at(6, 21) = Cell{217, 0x0E};
  for (int c = 3; c <= 20; ++c) v.at(3, c) = v.at(6, c) = Cell{196, 0x0E};
  for (int r = 4; r <= 5; ++r) v.at(r, 2) = v.at(r, 21) = Cell{179, 0x0E};
  put(v, 4, 4, "CP437", 0x0E);
  for (int i = 0; i < 3; ++i) v.at(4, 10 + i) = Cell{static_cast<uint8_t>(176 + i), 0x0E};
  v.at(4, 13) = Cell{219, 0x0E};
  v.at(5, 4) = Cell{1, 0x0E};    // smiley
  v.at(5, 5) = Cell{3, 0x0E};    // heart
  v.at(5, 6) = Cell{127, 0x0E};  // house
  // Row 8: the 16 foreground colours on black; row 9: the 8 backgrounds.
  for (int i = 0; i < 16; ++i) {
    v.at(8, 2 + i) = Cell{static_cast<uint8_t>('A' + i), static_cast<uint8_t>(i)};
  }
  for (int i = 0; i < 8; ++i) {
    v.at(9, 2 + i) = Cell{static_cast<uint8_t>('a' + i), static_cast<uint8_t>(0x0F | (i << 4))};
  }
  v.at(9, 12) = Cell{'B', 0x8E};  // blinking yellow
  line(v, 10, "Adapter " + std::to_string(con.adapterType()));
  fillRow(v, 25, 0x70);
  put(v, 25, 2, "q Quit  m Move  b Block  h Hide  s Suspend  t Ticks", 0x70);
  v.cursor = vlm::platform::Cursor{20, 10, true, 6, 7};
}

}  // namespace

int main(int argc, char** argv) {
  bool pointer = argc > 1 && std::string_view(argv[1]) == "--pointer";
  TerminalConsole con;
  if (!con.ok()) {
    std::fprintf(stderr, "%s\n", con.error().c_str());
    return 2;
  }
  con.mouse.reset();
  if (pointer) con.mouse.show();
  drawScreen(con);
  int count = 0;
  int lastChanges = -1;
  for (;;) {
    con.pump(-1);
    while (!con.keyboard.empty()) {
      std::string k = con.keyboard.pop();
      ++count;
      line(con.video, 11, "Key " + std::to_string(count) + ": " + hexOf(k));
      if (k == "q") return 0;
      if (k == "x") return 3;
      if (k == "m") {
        con.video.cursor.row = 22;
        con.video.cursor.column = 40;
      } else if (k == "b") {
        con.video.cursor.startLine = 0;
      } else if (k == "h") {
        con.video.cursor.visible = false;
      } else if (k == "t") {
        line(con.video, 15, "Ticks " + std::to_string(con.ticks()));
      } else if (k == "s") {
        con.suspend();
        std::fputs("outside\r\n", stdout);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        con.resume();
      }
    }
    static const char* kNames[3] = {"left", "right", "middle"};
    for (int b = 0; b < 3; ++b) {
      vlm::platform::PressCount p = con.mouse.presses(b);
      if (p.count > 0) {
        line(con.video, 13,
             std::string("Click ") + kNames[b] + " x=" + std::to_string(p.x) +
                 " y=" + std::to_string(p.y));
      }
    }
    if (static_cast<int>(con.mouse.changes()) != lastChanges) {
      lastChanges = static_cast<int>(con.mouse.changes());
      vlm::platform::MouseStatus s = con.mouse.status();
      line(con.video, 14,
           "Mouse x=" + std::to_string(s.x) + " y=" + std::to_string(s.y) +
               " buttons=" + std::to_string(s.buttons));
    }
  }
}
