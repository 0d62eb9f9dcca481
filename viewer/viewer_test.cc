/*
 * Runs the whole viewer against a scripted headless console, an emulated card and a display that
 * records what it is given. Each fixture test works in its own temporary folder, seen by the
 * viewer as drive D. Keys are typed before the run because waitKey takes them from the script: an
 * empty script afterwards shows the key was consumed, and a missing key ends the run with an
 * exception. The last test calls setUpScreen directly, without console or files.
 */
#include "viewer/viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/headless/headless_console.h"
#include "viewer/pcx_test_files.h"

namespace vlm::viewer {
namespace {

using platform::HeadlessConsole;

// Keeps a copy of each picture shown, so a test can check how many times the viewer showed one as
// well as the pixels.
struct CapturingDisplay : platform::GraphicsDisplay {
  std::vector<platform::RgbImage> shown;
  bool show(const platform::RgbImage& picture) override {
    shown.push_back(picture);
    return true;
  }
};

// A Hercules card alone, with or without its driver.
struct HerculesBios : platform::VideoBios {
  // 255 is the answer runViewer takes to mean that the driver is not loaded; any other value lets
  // it go on.
  uint8_t driver = 255;
  int reads = 0;
  // Bit 7 alternates between reads (80h, 0, 80h, ...), which is the toggling the Hercules probe
  // looks for.
  uint8_t readMonoStatusPort() override { return ++reads % 2 ? 0x80 : 0; }
  int displayCombination() override { return -1; }
  uint8_t crtPortByte() override { return 0xB4; }
  platform::EgaInformation egaInformation() override { return {}; }
  uint8_t herculesDriverQuery() override { return driver; }
};

class ViewerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests of this fixture do not share files.
    dir_ = std::filesystem::temp_directory_path() /
           ("vlm_viewer_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Leftovers of a run that ended before TearDown would otherwise be found by the viewer.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    files.mapDrive('D', dir_.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A 640 x 200 one-bit picture with its first pixel lit.
  void writePicture(const std::string& hostName) {
    PcxShape s;
    s.ymax = 199;
    s.vres = 200;
    s.planes = 1;
    // 200 rows of 80 bytes hold 640 pixels each at one bit per pixel, matching the default 80
    // bytes per line. Bit 7 of the first byte is the leftmost pixel.
    std::vector<uint8_t> rows(200 * 80, 0);
    rows[0] = 0x80;
    std::vector<uint8_t> file = pcxHeader(s);
    appendRunLength(file, rows);
    std::ofstream(dir_ / hostName, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
  }

  // Without a BIOS of its own a test lets the card answer the adapter probes, so detection and
  // drawing agree.
  ViewerOutcome run(std::string_view commandLine, platform::VideoBios* bios = nullptr) {
    ViewerMachine m{console, files, card, bios ? *bios : card, display};
    return runViewer(commandLine, m);
  }

  std::filesystem::path dir_;
  HeadlessConsole console;
  platform::DosFiles files;
  platform::GraphicsAdapter card;
  CapturingDisplay display;
};

// An empty picture line: the message stays, with the prompt and the reason, until a key.
TEST_F(ViewerRun, EmptyCommandLineSaysSoUntilAKey) {
  // All three lines come down to an empty name: nothing, blanks that are trimmed, and a switch
  // that is taken out.
  for (const char* line : {"", "   ", "/B"}) {
    // One key per run: a second wait would throw, and no wait at all would leave the script
    // unfinished.
    console.type("x");
    const ViewerOutcome out = run(line);
    EXPECT_EQ(out.exitCode, 1) << line;
    EXPECT_EQ(out.message, kNoFileName);
    EXPECT_EQ(console.textAt(1, 1, 30), kNoFileName);
    // 48 columns are the 17 of the prompt, one blank and the 30 of the message.
    EXPECT_EQ(console.textAt(25, 1, 48), std::string(kPushAnyKey) + " " + std::string(kNoFileName));
    EXPECT_TRUE(console.scriptEmpty()) << "the key was waited for";
    EXPECT_TRUE(display.shown.empty());
  }
}

TEST_F(ViewerRun, NameWithoutADotGetsPcxAndThePromptWaitsForAKey) {
  writePicture("PICTURE.PCX");
  console.type("x");
  const ViewerOutcome out = run("D:\\PICTURE");
  EXPECT_EQ(out.exitCode, 0);
  ASSERT_EQ(display.shown.size(), 1u);
  const platform::RgbImage& pic = display.shown[0];
  ASSERT_EQ(pic.width, 640);
  // The height is 200, not the 480 of the start-up mode, so the picture's own layout switched the
  // screen.
  ASSERT_EQ(pic.height, 200);
  EXPECT_EQ(pic.at(0, 0)[0], 255);
  EXPECT_EQ(pic.at(1, 0)[0], 0);
  EXPECT_EQ(console.textAt(25, 1, 17), kPushAnyKey);
  EXPECT_EQ(console.attrAt(25, 2), kColourMessages.prompt);
  EXPECT_TRUE(console.scriptEmpty());
}

TEST_F(ViewerRun, WithoutAKeyTheViewerKeepsWaiting) {
  writePicture("PICTURE.PCX");
  // With no key typed the wait itself throws. The prompt checked next must therefore have been
  // written before the wait began.
  EXPECT_THROW(run("D:\\PICTURE.PCX"), platform::ScriptExhausted);
  EXPECT_EQ(console.textAt(25, 1, 17), kPushAnyKey);
}

// No picture to show: the empty screen, the prompt, and on the prompt's line why.
TEST_F(ViewerRun, MissingOrUnencodedFileShowsTheEmptyScreenThePromptAndWhy) {
  auto write = [&](const char* hostName, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / hostName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  };
  PcxShape s;
  // The header keeps its manufacturer's mark, so only the encoding is wrong and the reason must
  // say so.
  s.encoding = 0;
  std::vector<uint8_t> file = pcxHeader(s);
  file.insert(file.end(), 1000, 0xFF);
  write("ENC0.PCX", file);
  // 300 bytes are enough for a header, so this file is turned down for its content: neither its
  // encoding byte nor its first byte is that of a run-length coded PCX file.
  std::string text(300, 'x');
  write("NOTES.TXT", std::vector<uint8_t>(text.begin(), text.end()));
  // The 60 bytes begin with the right mark, but a file under 128 bytes is called no PCX picture
  // whatever it starts with.
  write("SHORT.PCX", std::vector<uint8_t>(file.begin(), file.begin() + 60));
  std::filesystem::create_directories(dir_ / "FOLDER.PCX");
  struct Case {
    const char* name;
    std::string said;
  } cases[] = {
      {"D:\\NOTHERE", "D:\\NOTHERE.PCX: file not found"},
      {"D:\\ENC0.PCX", "D:\\ENC0.PCX: unsupported encoding"},
      {"D:\\NOTES.TXT", "D:\\NOTES.TXT: not a PCX picture"},
      {"D:\\SHORT.PCX", "D:\\SHORT.PCX: not a PCX picture"},
      {"D:\\", "D:\\.PCX: file not found"},
      {"D:\\FOLDER.PCX", "D:\\FOLDER.PCX: the file cannot be read"},
  };
  for (const Case& c : cases) {
    const char* name = c.name;
    // The cases share one display, so it is emptied to make the count below belong to this run.
    display.shown.clear();
    console.type("x");
    ViewerOutcome out = run(name);
    EXPECT_EQ(out.exitCode, 0) << name;
    EXPECT_EQ(out.message, c.said) << name;
    // Column 19 follows the 17-character prompt and one blank.
    EXPECT_EQ(console.textAt(25, 19, static_cast<int>(c.said.size())), c.said) << name;
    EXPECT_EQ(console.attrAt(25, 19), kColourMessages.notice) << name;
    ASSERT_EQ(display.shown.size(), 1u) << name;
    const platform::RgbImage& pic = display.shown[0];
    EXPECT_EQ(pic.width, 640) << name;  // the VGA set-up, untouched
    EXPECT_EQ(pic.height, 480) << name;
    bool black = true;
    for (uint8_t v : pic.pixels) black = black && v == 0;
    EXPECT_TRUE(black) << name;
    EXPECT_EQ(console.textAt(25, 1, 17), kPushAnyKey) << name;
  }
}

TEST_F(ViewerRun, MonochromeMessagesOnRequestOrOnAMonochromeScreen) {
  writePicture("PICTURE.PCX");
  console.type("x");
  // The lit pixel checked below shows that the name was still found once the switch and the blank
  // before it were gone.
  run("D:\\PICTURE /b");  // the switch is not part of the name
  EXPECT_EQ(console.attrAt(25, 2), kMonochromeMessages.prompt);
  ASSERT_EQ(display.shown.size(), 1u);
  EXPECT_EQ(display.shown[0].at(0, 0)[0], 255);

  // This card is detected as code 7. Its messages must stay monochrome even though setUpScreen
  // hands on code 8.
  platform::GraphicsAdapter mono(true);
  console.type("x");
  ViewerMachine m{console, files, mono, mono, display};
  runViewer("D:\\NOTHERE", m);
  EXPECT_EQ(console.attrAt(25, 2), kMonochromeMessages.prompt);
  EXPECT_EQ(mono.mode(), platform::kModeVgaMono);
}

TEST_F(ViewerRun, LoneHerculesCardNeedsItsDriver) {
  HerculesBios bios;
  console.type("x");
  const ViewerOutcome out = run("D:\\PICTURE", &bios);
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_EQ(console.textAt(1, 1, static_cast<int>(kHerculesDriverNeeded.size())),
            kHerculesDriverNeeded);
  EXPECT_EQ(console.textAt(3, 1, 21), kPressAnyKeyToEnd);
  // The run stops before the screen is set up, so nothing reaches the display and the absence of
  // PICTURE.PCX does not matter.
  EXPECT_TRUE(display.shown.empty());
  EXPECT_TRUE(console.scriptEmpty());

  bios.driver = 0;  // the driver answers: the screen is the Hercules one
  console.type("x");
  EXPECT_EQ(run("D:\\NOTHERE", &bios).exitCode, 0);
  ASSERT_EQ(display.shown.size(), 1u);
  // The file is missing, yet the blank screen is still shown, and its width tells which mode was
  // set.
  EXPECT_EQ(display.shown[0].width, 720);
  EXPECT_EQ(console.attrAt(25, 2), kMonochromeMessages.prompt);
}

TEST_F(ViewerRun, MouseIsResetWhenThereIsOne) {
  console.mouse.installed = true;
  // The pointer is made visible first, so that finding it hidden afterwards proves the reset.
  console.mouse.show();
  console.type("x");
  run("D:\\NOTHERE");
  EXPECT_FALSE(console.mouse.visible());
}

TEST_F(ViewerRun, PpmSettingWritesThePictureAndStillWaits) {
  writePicture("PICTURE.PCX");
  const std::string ppm = (dir_ / "shot.ppm").string();
  auto fileDisplay = platform::graphicsDisplayFor(ppm);
  console.type("x");
  ViewerMachine m{console, files, card, card, *fileDisplay};
  EXPECT_EQ(runViewer("D:\\PICTURE", m).exitCode, 0);
  std::ifstream in(ppm, std::ios::binary);
  std::string head;
  std::getline(in, head);
  EXPECT_EQ(head, "P6");
  std::getline(in, head);
  EXPECT_EQ(head, "640 200");
  // The header "P6", "640 200", "255" takes 3 + 8 + 4 = 15 bytes with its line ends; three bytes
  // per pixel follow, 384015 in all.
  EXPECT_EQ(std::filesystem::file_size(ppm), 15u + 640 * 200 * 3);
  EXPECT_TRUE(console.scriptEmpty());
}

TEST(SetUpScreen, EachAdapterCodeGetsItsMode) {
  struct Case {
    int code, mode, next;
  };
  // Code 0 has no case of its own and gets the EGA mode, while 7 is the one code here that sets a
  // mode of its own yet returns a different code.
  const Case cases[] = {
      {0, platform::kModeEga16, 5},    {1, platform::kModeEgaMono, 1},
      {2, platform::kModeHercules, 2}, {4, platform::kModeCga4, 4},
      {5, platform::kModeEga16, 5},    {6, platform::kModeCga2, 6},
      {7, platform::kModeVgaMono, 8},  {8, platform::kModeVga16, 8},
      {9, platform::kModeVga256, 9},
  };
  for (const Case& c : cases) {
    // A new card for each case keeps a mode set by the previous one from passing the check.
    platform::GraphicsAdapter card;
    EXPECT_EQ(setUpScreen(c.code, card), c.next) << c.code;
    EXPECT_EQ(card.mode(), c.mode) << c.code;
  }
  platform::GraphicsAdapter card;
  // Code 3 stands apart from the table because it sets no mode that could be compared.
  EXPECT_EQ(setUpScreen(3, card), -1);
}

}  // namespace
}  // namespace vlm::viewer
