#include "platform/terminal/terminal_caps.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <string_view>

namespace vlm::platform {

namespace {

std::string envText(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// A terminfo string capability, "" when absent or cancelled.
std::string stringCap(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

}  // namespace

TerminalCaps chooseCaps(const TerminalTraits& t) {
  TerminalCaps caps;
  bool dumb = t.term.empty() || t.term == "dumb";
  // Without a terminfo entry the terminal is taken for one of the xterm family.
  if (dumb || (t.terminfoFound && !t.cursorAddressing)) {
    caps.usable = false;
    caps.refusal = t.term.empty() ? std::string("TERM is not set, so this terminal cannot run VLM.")
                                  : "This terminal (TERM=" + t.term +
                                        ") cannot run VLM: it cannot move the cursor.";
    caps.refusal +=
        " Run VLM in a terminal emulator with TERM=xterm-256color (or the TERM of a terminal "
        "that can address the cursor).";
  }
  caps.mouse = !dumb;
  // The Linux console and the hardware terminals read the requests as other sequences
  // (CSI u restores the cursor there).
  caps.keyboardModes = caps.usable;
  for (std::string_view console : {"linux", "vt", "cons", "ansi"}) {
    if (t.term.starts_with(console)) caps.keyboardModes = false;
  }
  // Without terminfo, assume the xterm family, which nearly every emulator follows.
  caps.cursorShapes = t.terminfoFound ? t.cursorShapes : !dumb;
  caps.enterScreen = t.terminfoFound ? t.enterScreen : std::string();
  caps.leaveScreen = t.terminfoFound ? t.leaveScreen : std::string();
  if (caps.enterScreen.empty() && !dumb) caps.enterScreen = "\x1b[?1049h";
  if (caps.leaveScreen.empty() && !dumb) caps.leaveScreen = "\x1b[?1049l";
  int colours = t.terminfoFound ? t.colours : 8;
  if (t.monoRequested || dumb || colours < 8) {
    caps.colourMode = ColourMode::kMono;
  } else if (t.colorTerm == "truecolor" || t.colorTerm == "24bit" || t.rgb) {
    caps.colourMode = ColourMode::kTrueColour;
  } else if (colours >= 16) {
    caps.colourMode = ColourMode::kAnsi16;
  } else {
    caps.colourMode = ColourMode::kAnsi8;
  }
  return caps;
}

TerminalTraits readTraits(int fd) {
  TerminalTraits t;
  t.term = envText("TERM");
  t.colorTerm = envText("COLORTERM");
  // NO_COLOR (any value but an empty one) is the common request of terminal users for a
  // display without colours.
  t.monoRequested = envText("VLM_MONO") == "1" || !envText("NO_COLOR").empty();
  if (t.term.empty()) return t;
  int err = 0;
  if (setupterm(t.term.c_str(), fd, &err) != OK) return t;
  t.terminfoFound = true;
  t.colours = tigetnum("colors");
  t.rgb = tigetflag("RGB") > 0;
  t.cursorShapes = !stringCap("Ss").empty();
  t.cursorAddressing = !stringCap("cup").empty();
  t.enterScreen = stringCap("smcup");
  t.leaveScreen = stringCap("rmcup");
  del_curterm(cur_term);
  return t;
}

}  // namespace vlm::platform
