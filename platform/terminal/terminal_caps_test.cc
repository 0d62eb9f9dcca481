/*
 * Checks how terminal facts become capabilities, mostly with hand-filled traits passed to
 * chooseCaps(), so no real terminal or terminfo entry is needed. Traits left at their defaults
 * mean that nothing was found, which several cases rely on. Only the last test calls readTraits(),
 * with TERM unset so that it looks at the environment alone.
 */
#include "platform/terminal/terminal_caps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vlm::platform {
namespace {

TEST(ChooseCaps, ColourModeMouseAndCursorFromTheTerminal) {
  struct Case {
    const char* name;
    TerminalTraits traits;
    ColourMode mode;
    bool mouse;
    bool shapes;
  };
  TerminalTraits xterm256;
  xterm256.term = "xterm-256color";
  xterm256.terminfoFound = true;
  xterm256.colours = 256;
  xterm256.cursorShapes = true;
  xterm256.cursorAddressing = true;
  // The variants are copies of a working base, so a differing result comes from the few fields
  // changed after the copy.
  TerminalTraits truecolour = xterm256;
  truecolour.colorTerm = "truecolor";
  TerminalTraits bits24 = xterm256;
  bits24.colorTerm = "24bit";
  TerminalTraits direct = xterm256;
  direct.term = "xterm-direct";
  direct.rgb = true;
  // Copied from the true-colour traits to show that the request for monochrome is tested before
  // COLORTERM.
  TerminalTraits mono = truecolour;
  mono.monoRequested = true;
  TerminalTraits vt100;
  vt100.term = "vt100";
  vt100.terminfoFound = true;
  // tigetnum() gives -1 for a capability the entry lacks; anything below 8 ends in monochrome.
  vt100.colours = -1;
  vt100.cursorAddressing = true;
  TerminalTraits linux8;
  linux8.term = "linux";
  linux8.terminfoFound = true;
  linux8.colours = 8;
  linux8.cursorAddressing = true;
  TerminalTraits dumb;
  dumb.term = "dumb";
  dumb.terminfoFound = true;
  // With terminfoFound false, chooseCaps() ignores the colour count and shape flag here and
  // assumes 8 colours and cursor shapes.
  TerminalTraits unknown;
  unknown.term = "no-such-terminal";
  TerminalTraits unset;

  const std::vector<Case> cases = {
      {"xterm-256color", xterm256, ColourMode::kAnsi16, true, true},
      {"COLORTERM=truecolor", truecolour, ColourMode::kTrueColour, true, true},
      {"COLORTERM=24bit", bits24, ColourMode::kTrueColour, true, true},
      {"RGB capability", direct, ColourMode::kTrueColour, true, true},
      {"VLM_MONO wins", mono, ColourMode::kMono, true, true},
      {"no colours", vt100, ColourMode::kMono, true, false},
      {"8 colours", linux8, ColourMode::kAnsi8, true, false},
      {"no terminfo entry", unknown, ColourMode::kAnsi8, true, true},
  };
  for (const Case& c : cases) {
    TerminalCaps caps = chooseCaps(c.traits);
    EXPECT_EQ(caps.colourMode, c.mode) << c.name;
    EXPECT_EQ(caps.mouse, c.mouse) << c.name;
    EXPECT_EQ(caps.cursorShapes, c.shapes) << c.name;
  }
}

TEST(ChooseCaps, TerminalsThatCannotAddressTheCursorAreRefused) {
  struct Case {
    const char* name;
    TerminalTraits traits;
    bool usable;
    const char* says;
  };
  TerminalTraits dumb;
  dumb.term = "dumb";
  dumb.terminfoFound = true;
  // Refused by its name alone; any other name without a terminfo entry passes as an xterm.
  TerminalTraits dumbUnknown;
  dumbUnknown.term = "dumb";
  TerminalTraits printer;  // a terminfo entry without "cup", like a hard-copy terminal
  printer.term = "lpr";
  printer.terminfoFound = true;
  TerminalTraits unset;
  // cursorAddressing is false here as for the printer, but it counts only when a terminfo entry
  // was found.
  TerminalTraits unknown;
  unknown.term = "no-such-terminal";
  TerminalTraits vt100;
  vt100.term = "vt100";
  vt100.terminfoFound = true;
  vt100.cursorAddressing = true;
  const std::vector<Case> cases = {
      {"dumb", dumb, false, "(TERM=dumb) cannot run VLM"},
      {"dumb without terminfo", dumbUnknown, false, "(TERM=dumb) cannot run VLM"},
      {"no cursor addressing", printer, false, "(TERM=lpr) cannot run VLM"},
      {"no TERM", unset, false, "TERM is not set"},
      {"no terminfo entry: taken for xterm", unknown, true, ""},
      {"vt100", vt100, true, ""},
  };
  for (const Case& c : cases) {
    TerminalCaps caps = chooseCaps(c.traits);
    EXPECT_EQ(caps.usable, c.usable) << c.name;
    if (c.usable) {
      EXPECT_EQ(caps.refusal, "") << c.name;
    } else {
      EXPECT_NE(caps.refusal.find(c.says), std::string::npos) << c.name << ": " << caps.refusal;
      // The advice on which TERM to use is added to both forms of the refusal.
      EXPECT_NE(caps.refusal.find("TERM=xterm-256color"), std::string::npos) << c.name;
    }
  }
}

// Consoles are matched by the start of the name, so vt220 falls under "vt". "dumb" matches no
// prefix; it gets no request because it is not usable at all.
TEST(ChooseCaps, KeyboardModesAreAskedOfEmulatorsNotOfConsoles) {
  struct Case {
    const char* term;
    bool asked;
  } cases[] = {
      {"xterm-256color", true}, {"tmux-256color", true}, {"screen", true}, {"xterm-kitty", true},
      {"foot", true},           {"linux", false},        {"vt220", false}, {"dumb", false},
  };
  for (const Case& c : cases) {
    TerminalTraits t;
    t.term = c.term;
    t.terminfoFound = true;
    // Without this every entry would be refused, and keyboardModes would be false for the
    // emulators too.
    t.cursorAddressing = true;
    t.colours = 8;
    EXPECT_EQ(chooseCaps(t).keyboardModes, c.asked) << c.term;
  }
}

TEST(ChooseCaps, AlternateScreenFallsBackToXterm) {
  TerminalTraits t;
  t.term = "xterm";
  t.terminfoFound = true;
  t.colours = 8;
  // The entry was found but has no string for the alternate screen, so xterm's is filled in. A
  // string from terminfo, as set below, takes precedence.
  EXPECT_EQ(chooseCaps(t).enterScreen, "\x1b[?1049h");
  t.enterScreen = "\x1b[?47h";
  t.leaveScreen = "\x1b[?47l";
  EXPECT_EQ(chooseCaps(t).enterScreen, "\x1b[?47h");
  EXPECT_EQ(chooseCaps(t).leaveScreen, "\x1b[?47l");
}

TEST(ReadTraits, NoColorOrVlmMonoAskForMonochrome) {
  struct Case {
    const char* noColor;  // nullptr: not set
    const char* vlmMono;
    bool mono;
  } cases[] = {
      {nullptr, nullptr, false}, {"1", nullptr, true}, {"yes", nullptr, true},
      {"", nullptr, false},      {nullptr, "1", true}, {nullptr, "0", false},
  };
  const char* term = std::getenv("TERM");
  // The value is copied because changing the environment may invalidate the pointer from getenv();
  // afterwards term only tells whether TERM was set.
  const std::string savedTerm = term ? term : "";
  ::unsetenv("TERM");  // no terminfo look-up: the environment alone decides
  for (const auto& c : cases) {
    // A null value removes the variable, so nothing carries over from the case before.
    auto put = [](const char* name, const char* value) {
      if (value) {
        ::setenv(name, value, 1);
      } else {
        ::unsetenv(name);
      }
    };
    put("NO_COLOR", c.noColor);
    put("VLM_MONO", c.vlmMono);
    // The descriptor -1 is never used: with TERM empty, readTraits() returns before setupterm().
    EXPECT_EQ(readTraits(-1).monoRequested, c.mono)
        << (c.noColor ? c.noColor : "-") << " / " << (c.vlmMono ? c.vlmMono : "-");
  }
  ::unsetenv("NO_COLOR");
  ::unsetenv("VLM_MONO");
  if (term) ::setenv("TERM", savedTerm.c_str(), 1);
}

}  // namespace
}  // namespace vlm::platform
