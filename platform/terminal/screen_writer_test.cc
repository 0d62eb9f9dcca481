/*
 * Pins down the exact bytes the screen writer sends. The fixture shows one blank frame first, so
 * each later frame() returns only the difference from what was last shown. Tests change cells or
 * the cursor and compare the whole returned string, so the order of moves, colours and cursor
 * sequences is part of the contract. The SGR and colour helpers and the too-small message are
 * tested without the fixture.
 */
#include "platform/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vlm::platform {
namespace {

TEST(SgrFor, ShowsAttributesInEachColourMode) {
  struct Case {
    uint8_t attr;
    ColourMode mode;
    std::string sgr;
  };
  // The low four bits are the foreground, bits 4 to 6 the background, bit 7 blink. 0x4E has
  // foreground 14, bright DOS 6, giving 90 + 3, and background 4, giving 40 + 1. With eight
  // colours, brightness becomes bold (1) instead of the 90s.
  const std::vector<Case> cases = {
      {0x07, ColourMode::kAnsi16, "\x1b[0;37;40m"},
      {0x1F, ColourMode::kAnsi16, "\x1b[0;97;44m"},
      {0x4E, ColourMode::kAnsi16, "\x1b[0;93;41m"},  // yellow on red
      {0x31, ColourMode::kAnsi16, "\x1b[0;34;46m"},  // blue on cyan
      {0x8E, ColourMode::kAnsi16, "\x1b[0;93;40;5m"},
      {0xF0, ColourMode::kAnsi16, "\x1b[0;30;47;5m"},
      {0x1F, ColourMode::kAnsi8, "\x1b[0;1;37;44m"},
      {0x06, ColourMode::kAnsi8, "\x1b[0;33;40m"},
      {0x1F, ColourMode::kTrueColour, "\x1b[0;38;2;255;255;255;48;2;0;0;170m"},
      {0x06, ColourMode::kTrueColour, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
      {0xC7, ColourMode::kTrueColour, "\x1b[0;38;2;170;170;170;48;2;170;0;0;5m"},
      {0x07, ColourMode::kMono, "\x1b[0m"},
      {0x0F, ColourMode::kMono, "\x1b[0;1m"},
      {0x70, ColourMode::kMono, "\x1b[0;7m"},
      {0x01, ColourMode::kMono, "\x1b[0;4m"},
      {0x09, ColourMode::kMono, "\x1b[0;4;1m"},
      {0x00, ColourMode::kMono, "\x1b[0m"},
      {0x66, ColourMode::kMono, "\x1b[0m"},
      {0x6E, ColourMode::kMono, "\x1b[0;1m"},
      {0x77, ColourMode::kMono, "\x1b[0;7m"},
      {0x87, ColourMode::kMono, "\x1b[0;5m"},
      {0x1F, ColourMode::kMono, "\x1b[0;1m"},
      {0x74, ColourMode::kMono, "\x1b[0;7m"},
  };
  for (const Case& c : cases) {
    // The cast to int makes a failure print a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(sgrFor(c.attr, c.mode), c.sgr)
        << "attr " << int(c.attr) << " mode " << static_cast<int>(c.mode);
  }
}

TEST(SgrFor, DosColourOrderMapsToAnsiOrder) {
  // DOS keeps blue in bit 0 and red in bit 2, ANSI the other way round, so 1 becomes 4 and 3
  // becomes 6. The intensity bit is dropped: 12 maps like 4, to 1.
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(ansiColour(dos), expected[dos & 7]) << dos;
  // Colour 6 is brown: its green is 0x55, not the 0xAA that would make dark yellow.
  EXPECT_EQ(vgaColour(6), (Rgb{0xAA, 0x55, 0x00}));
  EXPECT_EQ(vgaColour(8), (Rgb{0x55, 0x55, 0x55}));
  EXPECT_EQ(vgaColour(15), (Rgb{0xFF, 0xFF, 0xFF}));
}

// A writer that has already shown a blank screen with the cursor hidden.
class ScreenWriterTest : public ::testing::Test {
 protected:
  ScreenWriterTest() {
    cells.fill(Cell{' ', 7});
    // The result is dropped on purpose: this call uses up the first full drawing.
    writer.frame(cells, cursor);
  }
  // Rows and columns count from 1, as in the move sequence: at(5, 10) is index 4 * 80 + 9 = 329.
  Cell& at(int row, int column) {
    return cells[static_cast<size_t>((row - 1) * kColumns + (column - 1))];
  }
  ScreenWriter writer{ColourMode::kAnsi16, true};
  ScreenCells cells{};
  Cursor cursor{};
};

TEST_F(ScreenWriterTest, NothingChangedSendsNothing) { EXPECT_EQ(writer.frame(cells, cursor), ""); }

TEST_F(ScreenWriterTest, SendsOnlyTheChangedCells) {
  at(5, 10) = Cell{'A', 0x1F};
  EXPECT_EQ(writer.frame(cells, cursor), "\x1b[5;10H\x1b[0;97;44mA\x1b[0m");
  EXPECT_EQ(writer.frame(cells, cursor), "");
}

// C changes colour without a move; D needs a move but keeps C's colour, so no second SGR is sent.
TEST_F(ScreenWriterTest, NeighboursShareOneMoveAndOneColour) {
  at(1, 1) = Cell{'A', 7};
  at(1, 2) = Cell{'B', 7};
  at(1, 3) = Cell{'C', 0x70};
  at(2, 1) = Cell{'D', 0x70};
  EXPECT_EQ(writer.frame(cells, cursor), "\x1b[1;1H\x1b[0;37;40mAB\x1b[0;30;47mC\x1b[2;1HD\x1b[0m");
}

// Unlike plain ASCII neighbours, each of these glyphs gets its own move, so one drawn at an
// unexpected width cannot shift the next.
TEST_F(ScreenWriterTest, CodePageGlyphsAreUtf8AndPlacedExplicitly) {
  at(3, 1) = Cell{201, 7};  // double top-left corner
  at(3, 2) = Cell{205, 7};  // double horizontal
  at(3, 3) = Cell{1, 7};    // smiley
  EXPECT_EQ(writer.frame(cells, cursor),
            "\x1b[3;1H\x1b[0;37;40m\xe2\x95\x94\x1b[3;2H\xe2\x95\x90\x1b[3;3H\xe2\x98\xba\x1b[0m");
}

// The two cells are adjacent in the array (319 and 320) but not on the terminal, where the cursor
// stays in the last column while autowrap is off.
TEST_F(ScreenWriterTest, LastColumnIsFollowedByAMove) {
  at(4, 80) = Cell{'X', 7};
  at(5, 1) = Cell{'Y', 7};
  EXPECT_EQ(writer.frame(cells, cursor), "\x1b[4;80H\x1b[0;37;40mX\x1b[5;1HY\x1b[0m");
}

TEST_F(ScreenWriterTest, CursorFollowsPositionVisibilityAndShape) {
  struct Step {
    const char* name;
    Cursor cursor;
    std::string out;
  };
  const std::vector<Step> steps = {
      {"thin appears", {3, 4, true, 6, 7}, "\x1b[4 q\x1b[3;4H\x1b[?25h"},
      {"unchanged", {3, 4, true, 6, 7}, ""},
      {"moves", {25, 80, true, 6, 7}, "\x1b[25;80H"},
      {"becomes a block", {25, 80, true, 0, 7}, "\x1b[2 q"},
      {"hides", {25, 80, false, 0, 7}, "\x1b[?25l"},
      {"stays hidden while moving", {1, 1, false, 0, 7}, ""},
      {"clamped onto the screen", {30, 99, true, 0, 7}, "\x1b[25;80H\x1b[?25h"},
  };
  for (const Step& s : steps) EXPECT_EQ(writer.frame(cells, s.cursor), s.out) << s.name;
}

TEST_F(ScreenWriterTest, DrawingHidesTheCursorAndPutsItBack) {
  Cursor c{2, 2, true, 6, 7};
  writer.frame(cells, c);
  at(10, 10) = Cell{'Z', 7};
  // The cursor is hidden before the drawing moves it, then put back at 2;2. Its shape has not
  // changed and is not sent again.
  EXPECT_EQ(writer.frame(cells, c), "\x1b[?25l\x1b[10;10H\x1b[0;37;40mZ\x1b[0m\x1b[2;2H\x1b[?25h");
}

TEST(ScreenWriter, NoShapesWhereTheTerminalHasNone) {
  ScreenWriter w(ColourMode::kAnsi16, false);
  ScreenCells cells{};
  w.frame(cells, Cursor{});
  EXPECT_EQ(w.frame(cells, Cursor{1, 1, true, 0, 7}), "\x1b[1;1H\x1b[?25h");
}

TEST_F(ScreenWriterTest, InvalidateRedrawsEverything) {
  at(25, 80) = Cell{'E', 7};
  writer.frame(cells, cursor);
  // The cells are already on the terminal, so without this call the next frame would be empty.
  writer.invalidate();
  std::string out = writer.frame(cells, cursor);
  // Every cell is sent: 80 characters per row plus the moves, and the cursor state again.
  EXPECT_GT(out.size(), static_cast<size_t>(kRows * kColumns));
  // E is in the last cell, so only the closing reset follows it.
  EXPECT_NE(out.find("E\x1b[0m"), std::string::npos);
  EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);
}

TEST(TooSmallMessage, AsksForTheSizeWrappedToTheWidth) {
  struct Case {
    int rows, columns;
  };
  // 24 x 80 lacks just one row and 25 x 79 just one column; 1 x 1 is the tightest limit for the
  // wrapping.
  const std::vector<Case> cases = {{20, 60}, {24, 80}, {25, 79}, {5, 12}, {1, 1}};
  for (const Case& c : cases) {
    std::string out = tooSmallMessage(c.rows, c.columns);
    // Gather the lines written after each cursor move.
    std::vector<std::string> lines;
    size_t pos = 0;
    // Each move ends in H and the text runs to the next ESC or the end of the string. This works
    // only while the message itself has no capital H.
    while ((pos = out.find('H', pos)) != std::string::npos) {
      size_t end = out.find('\x1b', pos);
      lines.push_back(out.substr(pos + 1, end == std::string::npos ? end : end - pos - 1));
      pos = pos + 1;
    }
    ASSERT_FALSE(lines.empty()) << c.columns;
    EXPECT_LE(static_cast<int>(lines.size()), c.rows) << c.columns;
    std::string joined;
    for (const std::string& l : lines) {
      EXPECT_LE(static_cast<int>(l.size()), c.columns) << l;
      joined += (joined.empty() ? "" : " ") + l;
    }
    // On the narrow sizes only the limits on line count and length are checked, not the wording.
    if (c.columns >= 40) {
      EXPECT_EQ(joined.rfind("Please enlarge the terminal to at least 80 x 25", 0), 0u) << joined;
      EXPECT_NE(joined.find(std::to_string(c.columns) + " x " + std::to_string(c.rows)),
                std::string::npos);
    }
  }
}

}  // namespace
}  // namespace vlm::platform
