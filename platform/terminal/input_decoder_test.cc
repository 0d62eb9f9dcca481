/*
 * Feeds byte strings to an InputDecoder and compares the events that come out, flattened to plain
 * strings, with expected lists. One table of key sequences runs through two drivers, all bytes at
 * once and byte by byte, so the same answers must hold however the input is cut. The timing tests
 * pass their own millisecond values to feed() and expire(), so nothing sleeps or reads a clock.
 * Mouse reports get their own table, run through both drivers, and the cell-to-pixel conversion is
 * checked directly.
 */
#include "platform/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace vlm::platform {
namespace {

using key::extended;

// Uses the count-and-character constructor, so codes above 127, such as 130 or 255, become exactly
// one byte of key text.
std::string ch(int c) { return std::string(1, static_cast<char>(c)); }

// The key texts of the events, with mouse events written as "mouse r,c b".
std::vector<std::string> texts(std::deque<InputEvent> events) {
  // Key texts are copied raw, so an extended key stays a two-byte string that begins with NUL.
  // Comparing whole std::string values keeps the scan code behind that NUL in play.
  std::vector<std::string> out;
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::kKey) {
      out.push_back(e.key);
    } else if (e.kind == InputEvent::kRefused) {
      // The longest Unicode value, 10FFFF, gives 8 + 6 characters and the closing NUL, 15 bytes in
      // all. The hex is padded to four digits but may be longer: U+20AC reads "refused 20AC",
      // U+1F600 reads "refused 1F600".
      char buf[16];
      std::snprintf(buf, sizeof buf, "refused %04X", static_cast<unsigned>(e.character));
      out.push_back(buf);
    } else {
      // Row comes first here, while the terminal's own report puts the column first: ESC [ < 0 ;
      // 10 ; 5 M appears as "mouse 5,10 1".
      out.push_back("mouse " + std::to_string(e.row) + "," + std::to_string(e.column) + " " +
                    std::to_string(e.buttons));
    }
  }
  return out;
}

// Feeds all bytes at once at time 0 and lets any pending sequence time out.
std::vector<std::string> decodeAll(const std::string& bytes) {
  InputDecoder d;
  d.feed(bytes, 0);
  // A lone ESC or a cut-short sequence is still pending after feed(). This time lies far past the
  // 250 ms wait, so whatever is left gets resolved before the events are collected.
  d.expire(10'000);
  return texts(d.takeAll());
}

// Feeds one byte at a time, 1 ms apart, as a slow pty might deliver them.
std::vector<std::string> decodeBytewise(const std::string& bytes) {
  InputDecoder d;
  int64_t t = 0;
  // No expire() runs between the bytes, so each piece joins what is pending. Even the longest
  // table entry, 204 bytes, has its last byte at 203 ms, still inside the escape timeout.
  for (char c : bytes) d.feed(std::string(1, c), t++);
  d.expire(10'000);
  return texts(d.takeAll());
}

// One row of the key table: the name labels a failure, bytes is what the terminal sends, and keys
// is the full list of events in order. An empty list means that the input must produce nothing at
// all.
struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> keys;
};

// Built on the first call and shared by both table tests. A hex escape in a literal swallows every
// hex digit after it, so ESC followed by 1, or \x85 followed by a, is written as two adjacent
// literals. The NUL input needs std::string(1, '\0'), because a plain literal would end at that
// byte and leave an empty string.
const std::vector<KeyCase>& keyCases() {
  // The second parameter of a modified key is 1 plus a sum of bits: Shift 1, ALT 2, Ctrl 4, Caps
  // Lock 64. So 5 is Ctrl, 6 is Ctrl with Shift, and 69 is Ctrl with Caps Lock on. CSI u and
  // modifyOtherKeys carry the character in decimal: 106;5 is Ctrl-J, code 10, and 26085 is U+65E5.
  // Function keys count up from the first of their group, so kShiftF1 + 9 is Shift-F10.
  static const std::vector<KeyCase> cases = {
      // Ordinary and control characters.
      {"letter", "a", {"a"}},
      {"text", "Ab1 ", {"A", "b", "1", " "}},
      {"enter", "\r", {ch(13)}},
      {"ctrl enter as line feed", "\n", {ch(10)}},
      {"tab", "\t", {ch(9)}},
      {"delete byte is backspace", "\x7f", {ch(8)}},
      {"ctrl-h is backspace", "\x08", {ch(8)}},
      {"ctrl-a", "\x01", {ch(1)}},
      {"ctrl-space gives nothing", std::string(1, '\0'), {}},
      // UTF-8 back to code page 437.
      {"e acute", "\xc3\xa9", {ch(130)}},
      {"light shade", "\xe2\x96\x91", {ch(176)}},
      {"no-break space", "\xc2\xa0", {ch(255)}},
      {"euro sign has no code", "\xe2\x82\xac", {"refused 20AC"}},
      {"smiley would be a control key", "\xe2\x98\xba", {"refused 263A"}},
      {"emoji has no code", "\xf0\x9f\x98\x80x", {"refused 1F600", "x"}},
      {"stray continuation byte", "\x80z", {"z"}},
      {"invalid lead byte", "\xff\xfez", {"z"}},
      {"broken sequence keeps next char", "\xc3(", {"("}},
      {"overlong slash", "\xe0\x80\xaf!", {"!"}},
      // Function keys in every form.
      {"F1 ss3", "\x1bOP", {extended(key::kF1)}},
      {"F2 ss3", "\x1bOQ", {extended(key::kF2)}},
      {"F3 ss3", "\x1bOR", {extended(key::kF3)}},
      {"F4 ss3", "\x1bOS", {extended(key::kF4)}},
      {"F1 vt220", "\x1b[11~", {extended(key::kF1)}},
      {"F4 vt220", "\x1b[14~", {extended(key::kF4)}},
      {"F5", "\x1b[15~", {extended(key::kF5)}},
      {"F6", "\x1b[17~", {extended(key::kF6)}},
      {"F9", "\x1b[20~", {extended(key::kF9)}},
      {"F10", "\x1b[21~", {extended(key::kF10)}},
      {"F11", "\x1b[23~", {extended(key::kF11)}},
      {"F12", "\x1b[24~", {extended(key::kF12)}},
      {"F1 linux console", "\x1b[[A", {extended(key::kF1)}},
      {"F5 linux console", "\x1b[[E", {extended(key::kF5)}},
      {"shift-F1", "\x1b[1;2P", {extended(key::kShiftF1)}},
      {"shift-F10", "\x1b[21;2~", {extended(key::kShiftF1 + 9)}},
      {"ctrl-F5", "\x1b[15;5~", {extended(key::kCtrlF1 + 4)}},
      {"ctrl-F2", "\x1b[1;5Q", {extended(key::kCtrlF1 + 1)}},
      {"alt-F3 xterm", "\x1b[1;3R", {extended(key::kAltF3)}},
      {"alt-F3 esc prefix", "\x1b\x1bOR", {extended(key::kAltF3)}},
      {"alt-F10", "\x1b[21;3~", {extended(key::kAltF1 + 9)}},
      {"shift-F3 old xterm", "\x1bO2R", {extended(key::kShiftF1 + 2)}},
      // Cursor keys.
      {"up", "\x1b[A", {extended(key::kUp)}},
      {"down", "\x1b[B", {extended(key::kDown)}},
      {"right", "\x1b[C", {extended(key::kRight)}},
      {"left", "\x1b[D", {extended(key::kLeft)}},
      {"up application mode", "\x1bOA", {extended(key::kUp)}},
      {"left application mode", "\x1bOD", {extended(key::kLeft)}},
      {"shift-up is up", "\x1b[1;2A", {extended(key::kUp)}},
      {"home csi H", "\x1b[H", {extended(key::kHome)}},
      {"home ss3 H", "\x1bOH", {extended(key::kHome)}},
      {"home 1~", "\x1b[1~", {extended(key::kHome)}},
      {"home 7~", "\x1b[7~", {extended(key::kHome)}},
      {"end csi F", "\x1b[F", {extended(key::kEnd)}},
      {"end ss3 F", "\x1bOF", {extended(key::kEnd)}},
      {"end 4~", "\x1b[4~", {extended(key::kEnd)}},
      {"end 8~", "\x1b[8~", {extended(key::kEnd)}},
      {"ins", "\x1b[2~", {extended(key::kIns)}},
      {"del", "\x1b[3~", {extended(key::kDel)}},
      {"pgup", "\x1b[5~", {extended(key::kPgUp)}},
      {"pgdn", "\x1b[6~", {extended(key::kPgDn)}},
      {"ctrl-left", "\x1b[1;5D", {extended(key::kCtrlLeft)}},
      {"ctrl-right", "\x1b[1;5C", {extended(key::kCtrlRight)}},
      {"ctrl-home", "\x1b[1;5H", {extended(key::kCtrlHome)}},
      {"ctrl-end", "\x1b[1;5F", {extended(key::kCtrlEnd)}},
      {"ctrl-pgup", "\x1b[5;5~", {extended(key::kCtrlPgUp)}},
      {"ctrl-pgdn", "\x1b[6;5~", {extended(key::kCtrlPgDn)}},
      {"ctrl-shift-left is ctrl-left", "\x1b[1;6D", {extended(key::kCtrlLeft)}},
      {"ctrl-left rxvt", "\x1bOd", {extended(key::kCtrlLeft)}},
      {"ctrl-right rxvt", "\x1bOc", {extended(key::kCtrlRight)}},
      {"ctrl-home rxvt", "\x1b[7^", {extended(key::kCtrlHome)}},
      {"ctrl-end rxvt", "\x1b[8^", {extended(key::kCtrlEnd)}},
      {"alt-up", "\x1b[1;3A", {extended(152)}},
      {"alt-up esc prefix", "\x1b\x1b[A", {extended(152)}},
      {"shift-tab", "\x1b[Z", {extended(key::kShiftTab)}},
      {"keypad enter", "\x1bOM", {ch(13)}},
      {"keypad 7", "\x1bOw", {"7"}},
      // ALT keys through the ESC prefix.
      {"alt-x", "\x1bx", {key::alt('X')}},
      {"alt-shift-x", "\x1bX", {key::alt('X')}},
      {"alt-q", "\x1bq", {extended(16)}},
      {"alt-m", "\x1bm", {extended(50)}},
      {"alt-1",
       "\x1b"
       "1",
       {extended(key::kAlt1)}},
      {"alt-0",
       "\x1b"
       "0",
       {extended(key::kAlt0)}},
      {"alt-o", "\x1bo", {key::alt('O')}},
      {"esc then punctuation", "\x1b.", {ch(27), "."}},
      {"esc then enter", "\x1b\r", {ch(27), ch(13)}},
      // Keys reported with their character code.
      {"ctrl-enter modifyOtherKeys", "\x1b[27;5;13~", {ch(10)}},
      {"ctrl-enter csi u", "\x1b[13;5u", {ch(10)}},
      {"alt-a csi u", "\x1b[97;3u", {key::alt('A')}},
      // The kitty keyboard protocol's first flag: ESC and keys with Ctrl or ALT come as
      // CSI u; ENTER, TAB and Backspace stay as they were.
      {"esc kitty", "\x1b[27u", {ch(27)}},
      {"ctrl-c kitty", "\x1b[99;5u", {ch(3)}},
      {"ctrl-j kitty is ctrl-enter", "\x1b[106;5u", {ch(10)}},
      {"ctrl-m kitty is enter", "\x1b[109;5u", {ch(13)}},
      {"shift-enter kitty", "\x1b[13;2u", {ch(13)}},
      {"ctrl-enter with caps lock", "\x1b[13;69u", {ch(10)}},
      {"alt-x kitty", "\x1b[120;3u", {key::alt('X')}},
      {"ctrl-backspace kitty", "\x1b[127;5u", {ch(8)}},
      {"kitty key without a character", "\x1b[57399uz", {"z"}},
      // Characters code page 437 has no form for make no key, but are told of; what comes
      // after them is typed as it came.
      {"japanese then n tilde",
       "\xe6\x97\xa5\xe6\x9c\xac\xe3\x81\xae\xe6\x9c\xac \xc3\xb1",
       {"refused 65E5", "refused 672C", "refused 306E", "refused 672C", " ", ch(0xA4)}},
      {"a c1 control says nothing",
       "\xc2\x85"
       "a",
       {"a"}},
      {"csi u of a character without a form", "\x1b[26085ux", {"refused 65E5", "x"}},
      {"modifyOtherKeys of one", "\x1b[27;2;26085~x", {"refused 65E5", "x"}},
      {"plain enter", "\r", {ch(13)}},
      {"plain ctrl-j", "\n", {ch(10)}},
      // Lone ESC and its neighbours.
      {"lone esc", "\x1b", {ch(27)}},
      {"two esc", "\x1b\x1b", {ch(27), ch(27)}},
      {"esc O alone is alt-o", "\x1bO", {key::alt('O')}},
      {"esc [ alone", "\x1b[", {ch(27), "["}},
      {"keys after a sequence", "\x1b[Aab", {extended(key::kUp), "a", "b"}},
      {"two sequences", "\x1b[A\x1b[B", {extended(key::kUp), extended(key::kDown)}},
      // Sequences we do not know mean nothing and take nothing after them.
      {"unknown tilde", "\x1b[99~x", {"x"}},
      {"bracketed paste marker", "\x1b[200~y", {"y"}},
      {"focus report", "\x1b[Iz", {"z"}},
      {"private report", "\x1b[?1;2cz", {"z"}},
      {"garbage in csi", "\x1b[1\x01z", {ch(1), "z"}},
      {"cut short sequence", "\x1b[1;5", {}},
      {"absurd parameter", "\x1b[99999999999;5D", {extended(key::kCtrlLeft)}},
      {"endless parameters", "\x1b[" + std::string(200, '1') + "Az", {"z"}},
  };
  return cases;
}

// The case name goes into the failure message because many key texts are control bytes that print
// badly. EXPECT keeps the loop going, so one run shows every failing row.
TEST(InputDecoder, DecodesEveryKeyForm) {
  for (const KeyCase& c : keyCases()) {
    EXPECT_EQ(decodeAll(c.bytes), c.keys) << c.name;
  }
}

// Uses the same expected lists as the test above, so a prefix must never be taken for a finished
// key. The e acute arrives as C3 and then, 1 ms later, as A9, and must still give the single code
// 130.
TEST(InputDecoder, SequencesArrivingInPiecesDecodeTheSame) {
  for (const KeyCase& c : keyCases()) {
    EXPECT_EQ(decodeBytewise(c.bytes), c.keys) << c.name;
  }
}

TEST(InputDecoder, LoneEscWaitsForItsTimeout) {
  InputDecoder d;
  d.feed("\x1b", 1000);
  EXPECT_FALSE(d.hasEvent());
  // ASSERT stops the test here if there is no deadline, because the next line dereferences the
  // optional.
  ASSERT_TRUE(d.deadline().has_value());
  EXPECT_EQ(*d.deadline(), 1000 + InputDecoder::kEscapeTimeoutMs);
  // The limit itself counts as expired: ESC came at 1000, so 1249 must leave it pending and 1250
  // must turn it into a key.
  d.expire(1249);
  EXPECT_FALSE(d.hasEvent());
  d.expire(1250);
  EXPECT_EQ(texts(d.takeAll()), std::vector<std::string>{ch(27)});
  EXPECT_FALSE(d.deadline().has_value());
}

// Whether the letter joins the ESC depends on expire() having run at or after the deadline, not on
// the time passed to feed(). With the letter at 300, a clock check first gives ESC and x as two
// keys; without it the same bytes give ALT-X.
TEST(InputDecoder, EscAndLetterWithinTimeIsAltLetter) {
  struct Case {
    const char* name;
    int64_t letterAt;    // when "x" arrives after ESC at 0
    bool expireBetween;  // whether the console checked the clock in between
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"quick", 100, true, {key::alt('X')}},
      {"just in time", 249, true, {key::alt('X')}},
      {"too late", 300, true, {ch(27), "x"}},
      // Without a look at the clock the bytes still belong together: the console reads
      // everything waiting before it lets an ESC time out.
      {"late but read together", 300, false, {key::alt('X')}},
  };
  for (const Case& c : cases) {
    InputDecoder d;
    d.feed("\x1b", 0);
    // Runs before the letter is fed, as a console would on waking up. At 249 the ESC survives this
    // call; at 300 it is released as a key of its own.
    if (c.expireBetween) d.expire(c.letterAt);
    d.feed("x", c.letterAt);
    d.expire(c.letterAt + 1000);
    EXPECT_EQ(texts(d.takeAll()), c.keys) << c.name;
  }
}

// All times lie within 250 ms of the first byte, so the result does not depend on whether a later
// piece restarts the wait. There is no closing expire(): the final D completes the sequence, and
// the key must be ready at once.
TEST(InputDecoder, SplitSequenceWithinTimeIsOneKey) {
  InputDecoder d;
  d.feed("\x1b[", 0);
  d.expire(100);
  d.feed("1;", 150);
  d.expire(200);
  d.feed("5D", 240);
  EXPECT_EQ(texts(d.takeAll()), std::vector<std::string>{extended(key::kCtrlLeft)});
}

// The wait belongs to the bytes still pending, not to earlier input. The a at 0 is consumed, so
// the ESC at 500 is due at 750. The bytes at 600 finish that sequence as the up key, add b and
// leave a new ESC, whose own wait ends at 850.
TEST(InputDecoder, TimeoutCountsFromTheStartOfTheLeftover) {
  InputDecoder d;
  d.feed("a", 0);
  d.feed("\x1b", 500);
  ASSERT_TRUE(d.deadline().has_value());
  EXPECT_EQ(*d.deadline(), 500 + InputDecoder::kEscapeTimeoutMs);
  d.feed("[Ab\x1b", 600);
  EXPECT_EQ(*d.deadline(), 600 + InputDecoder::kEscapeTimeoutMs);
  d.expire(850);
  EXPECT_EQ(texts(d.takeAll()), (std::vector<std::string>{"a", extended(key::kUp), "b", ch(27)}));
}

// In a report's code the low two bits name the button (0 left, 1 middle, 2 right, 3 none), 4 to 16
// are modifier keys, 32 marks motion and 64 the wheel. The expected mask is ordered differently,
// with right as 2 and middle as 4, so code 1 gives mask 4. The mask also holds earlier presses:
// left, then right, then left released reads 1, 3, 2.
TEST(InputDecoder, SgrMouseReports) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> events;
  };
  // The X10 form sends code, column and row as single bytes, each raised by 32. Its release is
  // code 3, which does not say which button went up, while the SGR form names the button and ends
  // in a small m.
  const std::vector<Case> cases = {
      {"left press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", {"mouse 5,10 1", "mouse 5,10 0"}},
      {"right press", "\x1b[<2;1;1M", {"mouse 1,1 2"}},
      {"middle press", "\x1b[<1;80;25M", {"mouse 25,80 4"}},
      {"motion without buttons", "\x1b[<35;20;3M", {"mouse 3,20 0"}},
      {"drag with left held",
       "\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m",
       {"mouse 5,10 1", "mouse 5,11 1", "mouse 5,11 0"}},
      {"two buttons held",
       "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<0;1;1m",
       {"mouse 1,1 1", "mouse 1,1 3", "mouse 1,1 2"}},
      {"shift and ctrl bits ignored", "\x1b[<20;4;4M", {"mouse 4,4 1"}},
      {"wheel ignored", "\x1b[<64;1;1M\x1b[<65;1;1Mk", {"k"}},
      {"x10 press and release",
       std::string("\x1b[M") + char(32) + char(32 + 10) + char(32 + 5) + "\x1b[M" + char(32 + 3) +
           char(32 + 10) + char(32 + 5),
       {"mouse 5,10 1", "mouse 5,10 0"}},
      {"missing fields ignored", "\x1b[<0;5Mq", {"q"}},
      {"beyond the screen kept for clamping", "\x1b[<0;200;90M", {"mouse 90,200 1"}},
      {"key between reports", "\x1b[<0;2;3Ma\x1b[<0;2;3m", {"mouse 3,2 1", "a", "mouse 3,2 0"}},
  };
  // Held buttons are remembered between reports, but each helper call makes a fresh decoder, so
  // every row starts with no button down.
  for (const Case& c : cases) {
    EXPECT_EQ(decodeAll(c.bytes), c.events) << c.name;
    EXPECT_EQ(decodeBytewise(c.bytes), c.events) << c.name << " (bytewise)";
  }
}

TEST(InputDecoder, MousePixelsClampToTheVirtualScreen) {
  struct Case {
    int column, row, x, y;
  };
  // Each row is column, row, x, y. Column 80 gives 79 * 8 = 632 unclamped, column 81 would give
  // 640 and is held at 639, row 26 would give 200 and is held at 199, and cell 0 would give -8 and
  // becomes 0.
  const std::vector<Case> cases = {
      {1, 1, 0, 0},       {10, 5, 72, 32},     {80, 25, 632, 192},
      {81, 26, 639, 199}, {200, 90, 639, 199}, {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mousePixelX(c.column), c.x) << c.column;
    EXPECT_EQ(mousePixelY(c.row), c.y) << c.row;
  }
}

}  // namespace
}  // namespace vlm::platform
