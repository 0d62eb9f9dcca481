// The screen, keyboard and mouse toolbox every screen draws and reads through.
//
// Rows and columns count from 1; a rectangle is (top, left, bottom, right), inclusive. An
// attribute is background * 16 + foreground (bit 7 blink); attribute 255 means "leave the
// attributes as they are and write only the characters". Page arguments exist for the
// callers' sake: there is one display page, and -1, 255 and 0 all name it.
#ifndef VLM_FRAME_TOOLBOX_TOOLBOX_H_
#define VLM_FRAME_TOOLBOX_TOOLBOX_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/video_memory.h"

namespace vlm {

struct Rect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  bool operator==(const Rect&) const = default;
};

// The common pop-up rectangles.
inline constexpr Rect kMessageRect{7, 3, 14, 77};
inline constexpr Rect kMessageRect2{9, 7, 16, 76};
inline constexpr Rect kSmallRect{8, 15, 14, 65};
inline constexpr Rect kLargeRect{2, 5, 22, 78};
inline constexpr Rect kFullScreenRect{1, 1, 24, 80};

inline constexpr int kKeepAttribute = 255;
inline constexpr int kWindowLevels = 10;
inline constexpr int kPopupAttribute = 116;  // red frame on grey

// A saved rectangle: one cell (character and attribute) per position, row by row.
using ScreenBuffer = std::vector<platform::Cell>;

struct VideoState {
  int mode = 3;
  int columns = 80;
  int page = 0;
  int bufferSize = 4096;
  int rows = 25;
};

struct MouseReading {
  int x = 0;
  int y = 0;
  int buttons = 0;
};

class Toolbox {
 public:
  explicit Toolbox(platform::Platform& platform);

  platform::Platform& platform() { return platform_; }
  platform::Console& console() { return platform_.console; }
  platform::DosFiles& files() { return platform_.files; }
  platform::VideoMemory& video() { return platform_.console.video; }

  // --- Cursor ---
  void locate(int row, int column);
  int cursorRow() const;
  int cursorColumn() const;
  void showCursor(bool visible);
  void setCursorLines(int startLine, int endLine);
  // Thin (overwrite) or block (insert) cursor for the adapter in use.
  void setCursorShape(bool block);

  // --- Screen output ---
  // Writes text at the cursor position; the cursor does not move. Text that runs past
  // column 80 continues on the next row, as in video memory; past row 25 it is dropped.
  void printAt(std::string_view text, int attribute, int page = -1);
  void printAtHideMouse(std::string_view text, int attribute);
  // locate + printAt.
  void printAtPos(int row, int column, std::string_view text, int attribute);
  // From the cursor down, one element per row: characters first .. first + width - 1 of
  // each element (first counts from 1), spaces where an element is shorter.
  void printLines(const std::string* elements, int rows, int first, int width, int attribute,
                  int page = -1);
  std::string readScreenText(int row, int column, int count, int page = -1) const;
  // Whether the screen shows exactly this text from (row, column) on, as readScreenText
  // would read it.
  bool screenTextIs(int row, int column, std::string_view text) const;
  void paintAttribute(Rect r, int attribute, int page = -1);
  void paintAttributeHideMouse(Rect r, int attribute);
  void clearRectangle(Rect r, int attribute, int page = -1);
  // Styles: 1 single, 2 double, 3 double horizontal/single vertical, 4 single horizontal/
  // double vertical; any other value draws the frame of that character.
  void drawBox(Rect r, int style, int attribute, int page = -1);
  void scrollUp(Rect r, int lines, int page = -1);

  static int makeAttribute(int foreground, int background);
  static void splitAttribute(int attribute, int* foreground, int* background);

  // --- Save and restore ---
  static int cellCount(Rect r);
  ScreenBuffer saveRectangle(Rect r);
  void restoreRectangle(Rect r, const ScreenBuffer& buffer);

  // --- Window stack ---
  // action 1 opens, 0 closes. Level 0 means the next level when opening and the highest
  // open level when closing; levels outside 1..10 do nothing. Opening saves the screen
  // under the rectangle, clears it with spaces in attribute 7 and, when attribute is not
  // 0, draws a double box in it. Closing with an all-zero rectangle uses the remembered one.
  void window(int level, int action, Rect r, int attribute);
  int windowLevel() const { return openLevels_; }
  // A pop-up: a shadow one row lower and two columns right (attribute 0), then the window
  // itself in attribute 116. closePopup closes both and moves the pointer to (16, 560).
  void openPopup(Rect r, int attribute = kPopupAttribute);
  void closePopup();

  // --- Keyboard ---
  // 0 when no key is waiting; the character code of a waiting ordinary key; minus the scan
  // code of a waiting extended key. The key stays in the buffer.
  int peekKey();
  // -1 while an ALT key is down, else 0.
  int altHeld();
  // The shift-flag byte (Caps Lock 40h, Num Lock 20h, ...).
  int keyboardFlags();

  // --- Mouse (all do nothing and report zeros without a mouse) ---
  int probeMouse();
  bool mousePresent() const { return mousePresent_; }
  void setMousePresent(bool present) { mousePresent_ = present; }
  void showPointer();
  void hidePointer();
  MouseReading mouseState();
  // Presses of a button (0 left, 1 right, 2 middle) since the last call, and where the
  // last one was.
  int buttonPresses(int button, int* x = nullptr, int* y = nullptr);
  int buttonReleases(int button, int* x = nullptr, int* y = nullptr);
  void movePointer(int x, int y);
  void setSpeed(int ratio);
  void limitPointer(int top, int left, int bottom, int right);
  void setTextPointer(int a, int b);

  // --- Other services ---
  void waitTicks(int n);
  uint32_t ticks();
  // -1 when printer n (1 = first) accepts output, else 0.
  int printerReady(int port);
  VideoState videoState() const { return VideoState{}; }
  int adapterType();
  // Colour adapters are types above 2.
  bool colourAdapter() { return adapterType() > 2; }
  void beep();

  // --- Files (never raise; patterns longer than 64 characters match nothing) ---
  int currentDrive();  // "A" = 65
  int fileExists(std::string_view pattern);
  int countFiles(std::string_view pattern);
  std::vector<std::string> listFiles(std::string_view pattern);  // each padded to 12
  int64_t fileSize(std::string_view name);
  platform::Status deleteFile(std::string_view name);
  platform::Status renameFile(std::string_view oldName, std::string_view newName);

 private:
  struct Level {
    Rect rect;
    ScreenBuffer saved;
  };
  platform::Platform& platform_;
  std::array<Level, kWindowLevels + 1> levels_{};
  int openLevels_ = 0;
  bool mousePresent_ = false;
  int adapter_ = 0;
};

// -1 when text is a valid DOS file specification, else 0.
int isValidFileName(std::string_view text);
void upperCase(std::string& text);
void lowerCase(std::string& text);
inline int maxOf(int a, int b) { return a > b ? a : b; }
inline int minOf(int a, int b) { return a < b ? a : b; }
// Number of the last non-empty element among elements[1..count] (0 when all are empty).
// Arrays are used from element 1, as the screens number their lines.
int lastUsed(const std::vector<std::string>& elements, int count);
// Shift elements position..count up by one (element count is lost) / down by one.
void insertElement(std::vector<std::string>& elements, int position, int count);
void deleteElement(std::vector<std::string>& elements, int position, int count);

}  // namespace vlm

#endif  // VLM_FRAME_TOOLBOX_TOOLBOX_H_
