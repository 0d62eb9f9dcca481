/*
 * Checks the help-file reader at three levels: field splitting and menu-table parsing on line
 * lists built in memory, the layout of the shipped file, and loading and showing topics on a
 * headless rig. The built lists put the marker on its fixed line, so the parser meets the shape of
 * a real file. On the rig, keys and clicks are scripted before the call; a call that waits with
 * nothing left in the script throws ScriptExhausted, which lets a test read the screen as it stood
 * at the wait.
 */
#include "frame/help_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frame/frame_test_rig.h"
#include "frame/menu_engine.h"
#include "frame/state/next.h"
#include "platform/fault.h"
#include "platform/keys.h"

namespace vlm {
namespace {

using testing::FrameRig;
using testing::shippedHelpFile;

// 17 rows of 8 menus make 136 fields, the number parseMenuTable needs before it accepts a file.
constexpr int kMenuFields = kMenuRowsInFile * 8;

// A help file: the marker line, the given lines after it, then one field a line up to
// `total` menu fields in all (counting `fieldsGiven`, the fields the given lines hold).
std::vector<std::string> linesWithMarker(const std::string& marker,
                                         const std::vector<std::string>& given,
                                         int fieldsGiven = -1, int total = kMenuFields) {
  std::vector<std::string> lines(kHelpMarkerLine - 1, "help");
  lines.push_back(marker);
  lines.insert(lines.end(), given.begin(), given.end());
  // The default suits given lines of one field each; a caller whose lines hold commas must pass
  // the real field count, or the filler gets the wrong numbers.
  if (fieldsGiven < 0) fieldsGiven = static_cast<int>(given.size());
  // The number in the text is the flat field index, so its place can be worked out: "item 11"
  // belongs in row 11 / 8 = 1, menu 11 % 8 = 3.
  for (int f = fieldsGiven; f < total; ++f) lines.push_back("item " + std::to_string(f));
  return lines;
}

TEST(SplitInputFields, CommasQuotesAndSpaces) {
  // An empty line still gives one empty field, and a comma at the end opens another. Spaces are
  // dropped outside quotes but kept inside them, and an unclosed quote takes the rest of the line.
  struct Case {
    std::string line;
    std::vector<std::string> fields;
  } cases[] = {
      {"", {""}},
      {"Save entry", {"Save entry"}},
      {"  padded  ", {"padded"}},
      {"a,b , c", {"a", "b", "c"}},
      {"a,", {"a", ""}},
      {"\"x, y\",z", {"x, y", "z"}},
      {"\"  kept \"", {"  kept "}},
      {"\"open", {"open"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitInputFields(c.line), c.fields) << c.line;
}

TEST(ParseMenuTable, MarkerDecides) {
  // The marker is read from the text before the first comma, and reading stops at the first thing
  // that is no number. Text after the number is therefore accepted, while text in front of it
  // makes the line fail.
  struct Case {
    std::string marker;
    bool accepted;
  } cases[] = {
      {std::to_string(kHelpFileMarker), true},
      {std::to_string(kHelpFileMarker) + ",rest of line", true},
      {" " + std::to_string(kHelpFileMarker) + " menus", true},
      {std::to_string(kHelpFileMarker + 1), false},
      {"", false},
      {"menus " + std::to_string(kHelpFileMarker), false},
  };
  for (const auto& c : cases) {
    MenuTable t;
    // A text put in beforehand shows whether a refused file left the caller's table alone.
    t.text[0][0] = "untouched";
    bool ok = parseMenuTable(linesWithMarker(c.marker, {"Title"}), &t);
    EXPECT_EQ(ok, c.accepted) << c.marker;
    EXPECT_EQ(t.text[0][0], c.accepted ? "Title" : "untouched") << c.marker;
  }
  MenuTable t;
  EXPECT_FALSE(parseMenuTable(std::vector<std::string>(50, "short file"), &t));
}

TEST(ParseMenuTable, FieldsFillRowByRowAcrossLines) {
  // The comma line gives 8 fields, the last one empty because of its closing comma, and the three
  // lines after it bring the count to 11. The filler then starts at "item 11" in row 1, menu 3,
  // and ends with "item 135" in row 16, menu 7.
  MenuTable t;
  // Row 0 given as one line of eight fields, row 1 one field a line.
  ASSERT_TRUE(parseMenuTable(linesWithMarker(std::to_string(kHelpFileMarker),
                                             {"A,B,C,D,E,F,G,", "a1", "b1", "\"c,1\""}, 11),
                             &t));
  EXPECT_EQ(t.text[0][0], "A");
  EXPECT_EQ(t.text[0][6], "G");
  EXPECT_EQ(t.text[0][7], "");
  EXPECT_EQ(t.text[1][0], "a1");
  EXPECT_EQ(t.text[1][2], "c,1");
  EXPECT_EQ(t.text[1][3], "item 11");
  EXPECT_EQ(t.text[16][7], "item 135");
}

TEST(ParseMenuTable, CutOrShortTableIsRefused) {
  // 135 fields are one short and refused; 136 are just enough.
  struct Case {
    int fields;
    bool accepted;
  } cases[] = {{0, false}, {1, false}, {kMenuFields - 1, false}, {kMenuFields, true}};
  for (const auto& c : cases) {
    MenuTable t;
    t.text[0][0] = "untouched";
    // No lines are given, so the filler alone makes up the table: numbering starts at 0 and stops
    // at the case's count.
    std::vector<std::string> lines =
        linesWithMarker(std::to_string(kHelpFileMarker), {}, 0, c.fields);
    EXPECT_EQ(parseMenuTable(lines, &t), c.accepted) << c.fields;
    EXPECT_EQ(t.text[0][0], c.accepted ? "item 0" : "untouched") << c.fields;
  }
}

// The shipped file: its layout and the item positions the menu tree acts on.
class ShippedHelpFile : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can index lines and menus
  // without checking them again.
  void SetUp() override {
    bytes = shippedHelpFile();
    ASSERT_FALSE(bytes.empty());
    size_t start = 0;
    for (size_t p; (p = bytes.find("\r\n", start)) != std::string::npos; start = p + 2) {
      lines.push_back(bytes.substr(start, p - start));
    }
    // After the loop, start is just past the last CR LF; bytes left over would be a line without
    // its ending.
    ASSERT_EQ(start, bytes.size()) << "every line ends in CR LF";
    ASSERT_TRUE(parseMenuTable(lines, &menus));
  }
  std::string bytes;
  std::vector<std::string> lines;
  MenuTable menus;
};

TEST_F(ShippedHelpFile, EveryLineEndsInCrLfAndFitsTheHelpWindow) {
  // The first line feed must belong to the first CR LF; the loop then checks the byte before each
  // later one.
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ASSERT_EQ(bytes[i - 1], '\r') << "byte " << i;
    }
  }
  for (int i = 0; i < 98; ++i) EXPECT_LE(lines[static_cast<size_t>(i)].size(), 66u) << i + 1;
}

TEST_F(ShippedHelpFile, MenuTitlesAndItemPositions) {
  const char* titles[] = {"Make entries", "Edit", "Search", "Utilities", "Reports", "eXit", "Help"};
  // Row 0 holds the titles, so the items of a menu begin at row 1.
  for (int m = 0; m < 7; ++m) EXPECT_EQ(menus.text[0][static_cast<size_t>(m)], titles[m]);
  EXPECT_EQ(menus.text[0][7], "");
  // Items the tree acts on, and the separators in its gaps.
  struct Menu {
    int menu;
    std::string layout;  // one character per item: 'x' an action, '-' a separator
  } layouts[] = {
      {0, "x-xx-x-x"},  {1, "x-xx-xxx-x"}, {2, "xx-xxxx-xx--xx"}, {3, "xx-xxxx-xx-x-xxx"},
      {4, "xxxxx-xxx"}, {5, "x-xx-x"},     {6, "xxxxxxx"},
  };
  for (const auto& l : layouts) {
    // The length of the layout is the expected item count. For menu 0, "x-xx-x-x" means eight
    // items with separators at items 2, 5 and 7.
    ASSERT_EQ(itemCount(menus, l.menu), static_cast<int>(l.layout.size())) << "menu " << l.menu;
    for (size_t i = 0; i < l.layout.size(); ++i) {
      const std::string& t = menus.text[i + 1][static_cast<size_t>(l.menu)];
      if (l.layout[i] == '-') {
        EXPECT_EQ(t, "-") << "menu " << l.menu << " item " << i + 1;
      } else {
        EXPECT_NE(t, "-") << "menu " << l.menu << " item " << i + 1;
      }
    }
  }
  // Row 16 is the last one in the file, and menu 3 fills it with its 16th item.
  EXPECT_EQ(menus.text[16][3], "Choose another catalog");
}

TEST_F(ShippedHelpFile, ErrorExplanationsAndMarkerLines) {
  // 134 + 136 = 270 lines: the shipped file ends right after its menu texts.
  EXPECT_EQ(lines.size(), static_cast<size_t>(kHelpMarkerLine + kMenuRowsInFile * 8));
  for (int l = 102; l <= 133; ++l) EXPECT_FALSE(lines[static_cast<size_t>(l - 1)].empty()) << l;
  EXPECT_NE(lines[112 - 1].find("paper"), std::string::npos) << "lines 112-113 are out of paper";
  EXPECT_NE(lines[114 - 1].find("not be found"), std::string::npos) << "114-115 file not found";
  EXPECT_NE(lines[132 - 1].find("path"), std::string::npos) << "132-133 path not found";
}

TEST(HelpTopicStart, TopicFourComesFirstInTheFile) {
  // Indexed by topic number. The topics follow one another in steps of 14 lines in the order 4, 1,
  // 2, 3, 5, 6, 7; 0 and 8 are outside the range and give 0.
  int starts[] = {0, 15, 29, 43, 1, 57, 71, 85, 0};
  for (int n = 0; n <= 8; ++n) EXPECT_EQ(helpTopicStart(n), starts[n]) << n;
}

TEST(LoadMenuTexts, WrongMarkerOrCutTableShowsTheSupportFilesMessage) {
  // Each damaged file is cut or altered from the shipped one, so it differs from a good file in a
  // single respect. For the last case, the search starts before the final CR LF and so finds the
  // end of the line before it.
  const std::string shipped = shippedHelpFile();
  const size_t marker = shipped.find(std::to_string(kHelpFileMarker) + ",");
  ASSERT_NE(marker, std::string::npos);
  const size_t afterMarker = shipped.find("\r\n", marker) + 2;
  std::string wrongMarker = shipped;
  // Changing the first digit turns 4172 into 9172 and keeps the length of the line.
  wrongMarker[marker] = '9';
  // The last menu line dropped: the file ends one text short.
  const std::string oneShort = shipped.substr(0, shipped.rfind("\r\n", shipped.size() - 3) + 2);
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"wrong marker", wrongMarker},
      {"cut after the marker line", shipped.substr(0, afterMarker)},
      {"cut in the middle of the table", shipped.substr(0, afterMarker + 200)},
      {"last text missing", oneShort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrameRig f;
    f.rig.writeFile(kHelpFileName, c.file);
    // Starts from an empty table, so nothing loaded earlier plays a part.
    f.app.frame.menus = MenuTable{};
    EXPECT_FALSE(loadMenuTexts(f.app));
    EXPECT_EQ(f.text(20, 30, 36), " Can't find required support files. ");
  }
}

TEST(LoadMenuTexts, AMissingFileIsSaidWithTheFoldersLookedInUntilItIsBack) {
  platform::HeadlessPlatform rig;
  App app{rig.platform};
  // No key is scripted, so the exception proves the call was waiting; the message is still on the
  // screen to be read.
  EXPECT_THROW(loadMenuTexts(app), platform::ScriptExhausted) << "it waits for a key";
  EXPECT_EQ(rig.console.textAt(20, 30, 36), " Can't find required support files. ");
  const std::string said = "The help file PELLMONT.HLP is missing. It was looked for in:";
  EXPECT_EQ(rig.console.textAt(22, 2, static_cast<int>(said.size())), said);
  // The two spaces are the indent missingHelpFileLines puts before each folder.
  const std::string here = "  " + rig.folder();
  EXPECT_EQ(rig.console.textAt(23, 2, static_cast<int>(here.size())), here);

  // A key looks again; ESC gives up, and the reason is kept to be said again.
  rig.console.key("x").key(std::string(1, key::kEsc));
  EXPECT_FALSE(loadMenuTexts(app)) << "the program ends";
  EXPECT_NE(app.frame.startFailure.find(rig.folder()), std::string::npos);
}

TEST(ShowHelpTopic, AHelpFileGoneSinceTheStartIsSaidNotTrapped) {
  FrameRig f;
  // The file goes after the rig is set up, so the topic's own read is what finds it missing.
  std::filesystem::remove(f.rig.path(kHelpFileName));
  try {
    showHelpTopic(f.app, 1);
  } catch (const platform::ScriptExhausted&) {
  }
  const std::string said = "The help file PELLMONT.HLP is missing. It was looked for in:";
  EXPECT_EQ(f.text(5, 8, static_cast<int>(said.size())), said);
  f.rig.console.key("x");
  EXPECT_EQ(showHelpTopic(f.app, 1), Next::kRedrawKeyBar);
}

TEST(ShowHelpTopic, ShowsFourteenLinesUntilAKeyThenRestores) {
  FrameRig f;
  // Row 10, column 10 lies under the help window, so this text comes back only if closing restores
  // the screen.
  f.app.toolbox.printAtPos(10, 10, "UNDER", 7);
  f.rig.console.key("x");
  EXPECT_EQ(showHelpTopic(f.app, 1), Next::kRedrawKeyBar);
  EXPECT_EQ(f.text(10, 10, 5), "UNDER") << "the window is closed again";

  // Stop before the key to look at the window.
  FrameRig g;
  try {
    showHelpTopic(g.app, 4);
  } catch (const platform::ScriptExhausted&) {
  }
  std::vector<std::string> lines;
  platform::readTextLines(g.rig.path(kHelpFileName), &lines);
  // The 14 lines stand in rows 4-17: lines[0] in the first and lines[13] in the last.
  EXPECT_EQ(g.text(4, 8, static_cast<int>(lines[0].size())), lines[0]) << "topic 4 is lines 1-14";
  EXPECT_EQ(g.text(17, 8, static_cast<int>(lines[13].size())), lines[13]);
  EXPECT_EQ(g.attr(4, 8), 7);
  EXPECT_EQ(g.rig.console.ticks(), 4u) << "it waits about 4 ticks before taking a key";
}

TEST(ShowHelpTopic, AClickAlsoEndsIt) {
  FrameRig f;
  f.rig.console.clickCell(10, 10);
  EXPECT_EQ(showHelpTopic(f.app, 7), Next::kRedrawKeyBar);
  // An empty script shows that the click was taken and not left for the next wait.
  EXPECT_TRUE(f.rig.console.scriptEmpty());
}

}  // namespace
}  // namespace vlm
