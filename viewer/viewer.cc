/*
 * Runs the viewer from command line to key press. The detected adapter code fixes the message
 * colours and the screen mode; the code setUpScreen returns then goes to displayPicture, which
 * draws into the card. The card's picture goes to the display even when the file could not be
 * shown, and problem stays empty only on success. Text and picture take separate paths, through
 * console and display.
 */
#include "viewer/viewer.h"

#include <cctype>

#include "viewer/adapter_detection.h"
#include "viewer/display_picture.h"
#include "viewer/pcx_header.h"
#include "viewer/picture_source.h"

namespace vlm::viewer {

namespace {

void putText(platform::Console& console, int row, int column, std::string_view text, uint8_t attr) {
  // Rows and columns count from 1; text that would pass the last column is cut off, not wrapped.
  for (size_t i = 0; i < text.size() && column + static_cast<int>(i) <= platform::kColumns; ++i) {
    platform::Cell& cell = console.video.at(row, column + static_cast<int>(i));
    cell.ch = static_cast<uint8_t>(text[i]);
    cell.attr = attr;
  }
}

// The first byte of a PCX file, the manufacturer's mark.
constexpr uint8_t kPcxManufacturer = 10;

// An unreadable file gives 0, which cannot be mistaken for the manufacturer's mark.
uint8_t firstByte(PictureSource& file) {
  uint8_t b = 0;
  return file.readAt(0, &b, 1) == 1 ? b : 0;
}

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Takes the "/B" switch (either case) out of the command line; true when it was there.
bool takeMonochromeSwitch(std::string* line) {
  // After an erase the index stays put, because the following text has moved down to it: "/B/b"
  // loses both switches.
  bool found = false;
  for (size_t i = 0; i + 1 < line->size();) {
    if ((*line)[i] == '/' && ((*line)[i + 1] == 'B' || (*line)[i + 1] == 'b')) {
      line->erase(i, 2);
      found = true;
    } else {
      ++i;
    }
  }
  return found;
}

}  // namespace

int setUpScreen(int adapterCode, platform::GraphicsAdapter& card) {
  using namespace platform;
  switch (adapterCode) {
    case 1:
      card.setMode(kModeEgaMono);
      return 1;
    case 2:
      card.setHerculesGraphics();
      return 2;
    // Code 3 leaves the card's mode as it was; the caller sees -1 and gives up.
    case 3:
      return -1;
    case 4:
      card.setMode(kModeCga4);
      return 4;
    case 6:
      card.setMode(kModeCga2);
      return 6;
    // The mode is monochrome but the returned code is 8, so later steps treat it as a colour VGA.
    case 7:
      card.setMode(kModeVgaMono);
      return 8;
    case 8:
      card.setMode(kModeVga16);
      return 8;
    case 9:
      card.setMode(kModeVga256);
      return 9;
    // Codes 0 and 5 both land here, so a machine where no adapter was found also gets the EGA
    // mode.
    default:
      card.setMode(kModeEga16);
      return 5;
  }
}

ViewerOutcome runViewer(std::string_view commandLine, ViewerMachine& m) {
  platform::Console& console = m.console;
  if (console.mouse.installed) console.mouse.reset();

  const int flags = detectAdapterFlags(m.bios);
  const int detected = adapterCodeFromFlags(flags);
  // Flags 1 with a driver answer of 255 stops here, before any mode is set; flags 3 passes, since
  // the CGA bit means another card can show the picture.
  if ((flags & kFlagsGraphicsCard) == 0 && (flags & kFlagHercules) &&
      m.bios.herculesDriverQuery() == 255) {
    console.video.clear();
    putText(console, 1, 1, kHerculesDriverNeeded, 0x07);
    putText(console, 3, 1, kPressAnyKeyToEnd, 0x07);
    console.waitKey();
    return {1, std::string(kHerculesDriverNeeded)};
  }

  std::string line(commandLine);
  const bool monochromeAsked = takeMonochromeSwitch(&line);
  // This tests the detected code, not the one from setUpScreen, which turns 7 into 8 and would
  // give a monochrome screen the colour messages.
  const MessageSet messages =
      (detected != 5 && detected != 8) || monochromeAsked ? kMonochromeMessages : kColourMessages;
  const int adapterCode = setUpScreen(detected, m.card);
  console.video.clear(0x07);
  if (adapterCode < 0) {
    putText(console, 1, 1, kGraphicsRequired, messages.notice);
    console.present();
    return {1, std::string(kGraphicsRequired)};
  }

  std::string name = trim(line);
  if (name.empty()) {
    // The message stays until a key, as a picture would.
    putText(console, 1, 1, kNoFileName, messages.notice);
    putText(console, 25, 1, kPushAnyKey, messages.prompt);
    // The prompt is 17 characters, so the reason starts in column 19, after one blank cell.
    putText(console, 25, static_cast<int>(kPushAnyKey.size()) + 2, kNoFileName, messages.notice);
    console.present();
    console.waitKey();
    return {1, std::string(kNoFileName)};
  }
  if (name.find('.') == std::string::npos) name += ".PCX";

  FilePictureSource file;
  platform::Status opened;
  std::string_view problem;
  if (!file.open(m.files.hostPath(name), &opened)) {
    problem = opened.kind == platform::StatusKind::kNotFound ? kFileNotFound : kFileUnreadable;
  } else {
    switch (displayPicture(file, 0, 0, 0, adapterCode, m.card)) {
      case PictureResult::kShown:
        break;
      case PictureResult::kUnreadable:
        // Too short for a header, or the disk would not give it.
        problem = file.size() < kPcxHeaderBytes ? kNotPcx : kFileUnreadable;
        break;
      case PictureResult::kNotRunLength:
        // Only a file that starts with the manufacturer's mark is called a PCX picture with
        // another encoding.
        problem =
            file.size() > 0 && firstByte(file) == kPcxManufacturer ? kUnsupportedEncoding : kNotPcx;
        break;
    }
  }

  // The text screen is blank while the picture is up; only row 25 carries the prompt, and
  // the reason when there is no picture.
  console.present();
  m.display.show(m.card.scanOut());
  putText(console, 25, 1, kPushAnyKey, messages.prompt);
  std::string reason;
  if (!problem.empty()) {
    reason = name + ": " + std::string(problem);
    putText(console, 25, static_cast<int>(kPushAnyKey.size()) + 2, reason, messages.notice);
  }
  console.waitKey();
  // A file that could not be shown still exits with 0, unlike a missing name; the reason travels
  // in the message.
  return {0, reason};
}

}  // namespace vlm::viewer
