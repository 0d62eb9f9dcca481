// End-to-end test harness: runs a real program in a pseudo-terminal and reads its screen
// through a real terminal emulator (libvterm), so tests press keys and click the mouse as
// a user would and then look at the cells.
//
//   vlm::e2e::ScratchDir dir;              // a fresh working folder
//   ASSERT_TRUE(dir.copySupport());        // the files that ship beside the program
//   dir.write("PELLMONT.SET", bytes);
//   vlm::e2e::SessionOptions o = vlm::e2e::programIn(dir);  // VLM, run in that folder
//   vlm::e2e::TerminalSession s(o);
//   ASSERT_TRUE(s.started()) << s.error();
//   ASSERT_TRUE(s.waitForText(1, 1, "File")) << s.screenDump();
//   s.sendKeys(vlm::e2e::keys::kF1);
//   s.sendSgrClick(3, 10);                 // left click on row 3, column 10
//   EXPECT_EQ(s.textAt(25, 1, 5), " F1 H");
//   EXPECT_EQ(s.waitForExit(), 0);
//
// Wait for the program's first screen before sending keys: until it sets up the
// terminal, the terminal is in its ordinary line mode (echo on, ENTER read as line feed).
//
// Rows and columns count from 1. Texts are UTF-8 (code page 437 as the program shows it:
// a double box corner reads "╔"). Every wait polls the pty with a timeout and never spins;
// a wait that runs out returns false (or an empty optional), so the test can print
// screenDump() and fail. The program is killed when the session ends.
//
// The screen comes in pieces and the program answers a key when the machine lets it: look
// at a cell only through a wait for what it must show (waitForText, waitUntil), never once
// right after a key. The waits' default, kPatienceMs, is long enough for a loaded machine
// and a sanitizer build; a wait returns as soon as its text is there, so it costs nothing
// when things are fast. Give a shorter timeout only to a wait that is meant to run out.
//
// The child runs with TERM=xterm-256color, and COLORTERM and VLM_MONO removed, unless
// the options set them; everything else of the test's environment is passed on.
#ifndef VLM_TESTS_E2E_HARNESS_H_
#define VLM_TESTS_E2E_HARNESS_H_

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::e2e {

// How long a wait for something that must come allows by default, in milliseconds.
inline constexpr int kPatienceMs = 30000;

// A program built by this project: VLM_BIN_DIR/name.
std::string binary(const std::string& name);

// A file that ships beside the programs, as the source tree keeps it (support/name).
std::string supportFile(const std::string& name);

// Which of the files that ship beside the programs a test folder gets.
enum class Support {
  kAll,                   // the help file, the settings, the report formats and the sample catalog
  kWithoutSampleCatalog,  // all but the sample catalog (CATALOG.* and its index CATALO01.NDX)
};

// Byte sequences of keys as an xterm sends them, for sendKeys().
namespace keys {
inline constexpr const char* kEsc = "\x1b";
inline constexpr const char* kEnter = "\r";
inline constexpr const char* kTab = "\t";
inline constexpr const char* kShiftTab = "\x1b[Z";
inline constexpr const char* kBackspace = "\x7f";
inline constexpr const char* kUp = "\x1b[A";
inline constexpr const char* kDown = "\x1b[B";
inline constexpr const char* kRight = "\x1b[C";
inline constexpr const char* kLeft = "\x1b[D";
inline constexpr const char* kHome = "\x1b[H";
inline constexpr const char* kEnd = "\x1b[F";
inline constexpr const char* kPgUp = "\x1b[5~";
inline constexpr const char* kPgDn = "\x1b[6~";
inline constexpr const char* kIns = "\x1b[2~";
inline constexpr const char* kDel = "\x1b[3~";
inline constexpr const char* kCtrlLeft = "\x1b[1;5D";
inline constexpr const char* kCtrlRight = "\x1b[1;5C";
inline constexpr const char* kCtrlHome = "\x1b[1;5H";
inline constexpr const char* kCtrlEnd = "\x1b[1;5F";
inline constexpr const char* kCtrlPgUp = "\x1b[5;5~";
inline constexpr const char* kCtrlPgDn = "\x1b[6;5~";
inline constexpr const char* kF1 = "\x1bOP";
inline constexpr const char* kF2 = "\x1bOQ";
inline constexpr const char* kF3 = "\x1bOR";
inline constexpr const char* kF4 = "\x1bOS";
inline constexpr const char* kF5 = "\x1b[15~";
inline constexpr const char* kF6 = "\x1b[17~";
inline constexpr const char* kF7 = "\x1b[18~";
inline constexpr const char* kF8 = "\x1b[19~";
inline constexpr const char* kF9 = "\x1b[20~";
inline constexpr const char* kF10 = "\x1b[21~";
inline constexpr const char* kAltF3 = "\x1b[1;3R";
// ALT + a letter or digit: ESC and the character.
std::string alt(char c);
// Ctrl + a letter: its control character.
std::string ctrl(char c);
}  // namespace keys

class ScratchDir;

struct SessionOptions {
  std::string program;  // path of the executable
  std::vector<std::string> args;
  std::string workDir;  // "" keeps the test's current directory
  // Added to (or replacing in) the environment; an empty value removes the variable.
  std::map<std::string, std::string> env;
  int rows = 25;
  int columns = 80;
};

// Options that run one of the project's programs in a test folder.
SessionOptions programIn(const ScratchDir& dir, const std::string& name = "VLM");

// A cell of the screen, counted from 1.
struct Cell {
  int row = 0;
  int column = 0;
  bool operator==(const Cell&) const = default;
};

struct Colour {
  enum Kind { kDefault, kIndexed, kRgb };
  Kind kind = kDefault;
  int index = -1;               // kIndexed: the palette index (0..15 for the ANSI colours)
  uint8_t r = 0, g = 0, b = 0;  // kRgb
  bool operator==(const Colour&) const = default;
  static Colour indexed(int i) { return Colour{kIndexed, i, 0, 0, 0}; }
  static Colour rgb(uint8_t r, uint8_t g, uint8_t b) { return Colour{kRgb, -1, r, g, b}; }
};

struct CellAttr {
  Colour foreground;
  Colour background;
  bool blink = false;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
};

struct CursorState {
  int row = 1;  // 1-based
  int column = 1;
  bool visible = true;
  enum Shape { kBlock = 1, kUnderline = 2, kBar = 3 };
  int shape = kBlock;
};

// A fresh folder for one test's files (the program's working folder), removed with
// everything in it when the object goes.
class ScratchDir {
 public:
  ScratchDir();  // a new folder under $TMPDIR (or /tmp)
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string pathOf(const std::string& name) const { return path_ + "/" + name; }
  // Writes a file (bytes as given, no line-end conversion); false on failure.
  bool write(const std::string& name, std::string_view bytes) const;
  // A file's bytes, empty when it cannot be read.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Copies a file into the folder under the given name.
  bool copyIn(const std::string& from, const std::string& name) const;
  // Copies the files that ship beside the programs into the folder; false on failure.
  bool copySupport(Support which = Support::kAll) const;
  // Copies one of them, under its own name.
  bool copySupportFile(const std::string& name) const { return copyIn(supportFile(name), name); }
  // Makes a folder inside this one; its path.
  std::string makeFolder(const std::string& name) const;

 private:
  std::string path_;
};

class TerminalSession {
 public:
  // Starts the program; check started().
  explicit TerminalSession(const SessionOptions& options);
  ~TerminalSession();  // kills the program if it still runs
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool started() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  pid_t pid() const { return pid_; }

  // --- Input ---
  void sendKeys(std::string_view bytes);
  // Mouse in SGR form; button 0 left, 1 middle, 2 right.
  void sendSgrPress(int row, int column, int button = 0);
  void sendSgrRelease(int row, int column, int button = 0);
  void sendSgrClick(int row, int column, int button = 0);  // press and release
  // Pointer motion; heldButton -1 when no button is down.
  void sendSgrMove(int row, int column, int heldButton = -1);
  // Changes the terminal size (the program gets SIGWINCH).
  void resize(int rows, int columns);

  // --- Waiting. Each reads the program's output while it waits. ---
  // Reads output for up to ms milliseconds.
  void pump(int ms);
  // Until the text stands at (row, column).
  bool waitForText(int row, int column, std::string_view text, int timeoutMs = kPatienceMs);
  // Until the text stands anywhere on the screen.
  bool waitForTextAnywhere(std::string_view text, int timeoutMs = kPatienceMs);
  bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = kPatienceMs);
  // Until no output came for quietMs (true), or timeoutMs passed (false).
  bool settle(int quietMs = 150, int timeoutMs = kPatienceMs);

  // --- The screen ---
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // n cells from (row, column) as UTF-8; cells beyond the screen are left out.
  std::string textAt(int row, int column, int n) const;
  std::string rowText(int row) const;  // the whole row, trailing spaces kept
  CellAttr cellAttr(int row, int column) const;
  CursorState cursor() const;
  CursorState cursorPosition() const { return cursor(); }
  // All rows, trailing spaces cut, joined with "\n".
  std::string screenDump() const;

  // --- Finding things on the screen, rows 2 to 24 (below the menu bar, above the key bar);
  // each looks once, so call it inside waitUntil. ---
  // Where the text first stands, row by row; empty when it is not shown.
  std::optional<Cell> find(std::string_view text) const;
  // Where a menu item's text stands: the text right after a box side and a space.
  std::optional<Cell> findMenuItem(std::string_view text) const;
  // The first row whose text holds `text`, 0 when none does.
  int rowWith(std::string_view text) const;
  // Waits for a menu item's text (findMenuItem); where it stands, empty on timeout.
  std::optional<Cell> waitForMenuItem(std::string_view text, int timeoutMs = kPatienceMs);

  // --- The end ---
  bool running();
  // The exit status (the exit code, or 128 + signal number), empty on timeout.
  std::optional<int> waitForExit(int timeoutMs = kPatienceMs);
  // SIGTERM, then SIGKILL when the program has not ended within timeoutMs; the status.
  int terminate(int timeoutMs = 10000);
  // Sends any signal.
  void signal(int sig);
  // Closes the terminal under the program, as when its window is closed.
  void hangUp();

  // Everything the program wrote, for debugging.
  const std::string& rawOutput() const { return raw_; }

 private:
  struct Emulator;
  bool readOnce(int timeoutMs);
  void write(std::string_view bytes);
  void reap(bool block);

  std::unique_ptr<Emulator> vt_;
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string error_;
  std::string raw_;
  int rows_;
  int columns_;
};

}  // namespace vlm::e2e

#endif  // VLM_TESTS_E2E_HARNESS_H_
