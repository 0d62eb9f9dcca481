/*
 * Starts a program on a pseudo-terminal, passes its output through libvterm, and answers questions
 * about the resulting screen. The constructor forks the program. From then on readOnce() is the
 * one place that reads the pty; it keeps the raw bytes and feeds the emulator. The waits are loops
 * around it, and the screen queries look only at the emulator, so they show nothing new until some
 * wait has read. Keys and mouse reports go the other way through write(), and reap() turns the
 * child's end into a status that is recorded once.
 */
#include "tests/e2e/harness.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef VLM_BIN_DIR
#define VLM_BIN_DIR "."
#endif
#ifndef VLM_SOURCE_ROOT
#define VLM_SOURCE_ROOT "."
#endif

namespace vlm::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll() takes a negative timeout as "wait for ever". Fractions are cut, so
// 0.9 ms left counts as 0.
int msLeft(Clock::time_point until) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Encodes one code point as 1 to 4 bytes. U+2502 takes the three-byte branch: 0xE0|2, 0x80|0x14,
// 0x80|0x02, giving E2 94 82.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

Colour colourOf(const VTermColor& c) {
  // The default mark is a flag beside the RGB or indexed kind, so it must be tested first;
  // otherwise a default colour would be reported as a concrete one.
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return Colour{};
  if (VTERM_COLOR_IS_INDEXED(&c)) return Colour::indexed(c.indexed.idx);
  return Colour::rgb(c.rgb.red, c.rgb.green, c.rgb.blue);
}

}  // namespace

std::string binary(const std::string& name) {
  // The tests stand in <build>/tests beside <build>/bin: the programs are found from the
  // running test itself, so an object file shared through a compiler cache between two
  // checkouts cannot send the test to the other checkout's programs.
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For /b/tests/run the two parent steps give /b, so the program is /b/bin/name. If the link
    // cannot be read or no such file exists, the compiled-in folder is used.
    std::filesystem::path program = self.parent_path().parent_path() / "bin" / name;
    if (std::filesystem::exists(program, ec)) return program.string();
  }
  return std::string(VLM_BIN_DIR) + "/" + name;
}

std::string supportFile(const std::string& name) {
  return std::string(VLM_SOURCE_ROOT) + "/support/" + name;
}

SessionOptions programIn(const ScratchDir& dir, const std::string& name) {
  SessionOptions o;
  o.program = binary(name);
  o.workDir = dir.path();
  return o;
}

ScratchDir::ScratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vlm-e2e-XXXXXX";
  // mkdtemp() replaces the X's in place, so it needs a writable, NUL-terminated copy. On failure
  // path_ stays empty, which the destructor checks.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) != nullptr) path_ = buf.data();
}

ScratchDir::~ScratchDir() {
  if (path_.empty()) return;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool ScratchDir::write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(pathOf(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A file that cannot be opened reads as empty, just like an empty one; exists() tells them apart.
std::string ScratchDir::read(const std::string& name) const {
  std::ifstream in(pathOf(name), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool ScratchDir::exists(const std::string& name) const {
  std::error_code ec;
  return std::filesystem::exists(pathOf(name), ec);
}

bool ScratchDir::copyIn(const std::string& from, const std::string& name) const {
  std::error_code ec;
  return std::filesystem::copy_file(from, pathOf(name),
                                    std::filesystem::copy_options::overwrite_existing, ec);
}

bool ScratchDir::copySupport(Support which) const {
  std::error_code ec;
  // If the folder cannot be opened, the loop has nothing to visit and ec makes the result false.
  // copy_file() takes only regular files, so a subfolder among the support files also ends the
  // copy with false.
  for (const auto& f : std::filesystem::directory_iterator(supportFile(""), ec)) {
    std::string name = f.path().filename().string();
    if (which == Support::kWithoutSampleCatalog && name.rfind("CATALO", 0) == 0) continue;
    if (!copyIn(f.path().string(), name)) return false;
  }
  return !ec;
}

std::string ScratchDir::makeFolder(const std::string& name) const {
  std::error_code ec;
  std::filesystem::create_directory(pathOf(name), ec);
  return pathOf(name);
}

namespace keys {
std::string alt(char c) { return std::string("\x1b") + c; }
// Keeps the low five bits, so case does not matter: 'c' (0x63) and 'C' (0x43) both give 0x03.
std::string ctrl(char c) { return std::string(1, static_cast<char>(c & 0x1F)); }
}  // namespace keys

// The terminal emulator and what it tells us about the cursor.
struct TerminalSession::Emulator {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermState* state = nullptr;
  // libvterm keeps a pointer to this table, so it must live as long as vt.
  VTermScreenCallbacks callbacks{};
  bool cursorVisible = true;
  int cursorShape = CursorState::kBlock;
  // A copy of the session's descriptor, not owned here; -1 means replies are dropped.
  int master = -1;

  Emulator(int rows, int columns) {
    vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    state = vterm_obtain_state(vt);
    vterm_screen_enable_altscreen(screen, 1);
    // The callbacks are registered before the reset, so property changes made by the reset are
    // recorded too.
    callbacks.settermprop = &Emulator::onTermProp;
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_reset(screen, 1);
    vterm_output_set_callback(vt, &Emulator::onOutput, this);
  }
  ~Emulator() { vterm_free(vt); }

  static int onTermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<Emulator*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = val->boolean;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape = val->number;
    return 1;
  }
  // Answers to the program's queries go back through the pty.
  static void onOutput(const char* s, size_t len, void* user) {
    auto* self = static_cast<Emulator*>(user);
    // This runs inside vterm_input_write(), while readOnce() is feeding output. The descriptor is
    // non-blocking: when the pty takes no more, the rest of the reply is dropped rather than
    // waited for.
    while (self->master >= 0 && len > 0) {
      ssize_t w = ::write(self->master, s, len);
      if (w <= 0) {
        if (w < 0 && errno == EINTR) continue;
        return;
      }
      s += w;
      len -= static_cast<size_t>(w);
    }
  }
};

TerminalSession::TerminalSession(const SessionOptions& options)
    : rows_(options.rows), columns_(options.columns) {
  // Made before any early return, so the screen queries work even on a session that did not start.
  vt_ = std::make_unique<Emulator>(rows_, columns_);
  // The child reports a failed exec through this pipe; a successful exec closes it.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    error_ = "pipe: " + std::string(std::strerror(errno));
    return;
  }
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(columns_);
  // Everything the child needs is prepared before fork().
  std::vector<std::string> argvText;
  argvText.push_back(options.program);
  for (const std::string& a : options.args) argvText.push_back(a);
  std::vector<char*> argv;
  // The pointers go into argvText's strings, so they are taken only once it is complete; adding
  // another string could move them.
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::map<std::string, std::string> env = {
      {"TERM", "xterm-256color"}, {"COLORTERM", ""}, {"VLM_MONO", ""}, {"NO_COLOR", ""}};
  // The caller's values win over the defaults above. An empty value becomes unsetenv() in the
  // child.
  for (const auto& [k, v] : options.env) env[k] = v;

  int master = -1;
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) {
    error_ = "forkpty: " + std::string(std::strerror(errno));
    ::close(report[0]);
    ::close(report[1]);
    return;
  }
  if (pid == 0) {
    ::close(report[0]);
    for (const auto& [k, v] : env) {
      if (v.empty()) {
        ::unsetenv(k.c_str());
      } else {
        ::setenv(k.c_str(), v.c_str(), 1);
      }
    }
    int err = 0;
    // A failed chdir() is reported like a failed exec, so the program never runs in the wrong
    // folder.
    if (!options.workDir.empty() && ::chdir(options.workDir.c_str()) != 0) {
      err = errno;
    } else {
      ::execv(argv[0], argv.data());
      err = errno;
    }
    ssize_t ignored = ::write(report[1], &err, sizeof err);
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  int err = 0;
  ssize_t n;
  // Blocks until the exec is decided: end of file (n is 0) means it succeeded, a whole int is the
  // child's errno. The parent's own write end had to be closed first, or end of file would never
  // come.
  do {
    n = ::read(report[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  master_ = master;
  // The emulator's copy is set along with master_. The descriptor is then made non-blocking, which
  // write() relies on to notice a full pty.
  vt_->master = master;
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  if (n == static_cast<ssize_t>(sizeof err)) {
    error_ = "cannot start " + options.program + ": " + std::strerror(err);
    // reap() needs pid_, so it runs before pid_ is reset; the -1 then makes started() false.
    reap(true);
    pid_ = -1;
  }
}

TerminalSession::~TerminalSession() {
  // Once the child has been reaped its pid may belong to another process, so it is killed only
  // while no status is recorded.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  if (vt_) vt_->master = -1;
  if (master_ >= 0) ::close(master_);
}

void TerminalSession::write(std::string_view bytes) {
  // Repeats until all bytes are taken, since the pty may accept only part. If the program is stuck
  // writing output, it reads no input until that output is drained, so a full pty is answered by
  // reading. Other errors drop the rest silently.
  while (master_ >= 0 && !bytes.empty()) {
    ssize_t w = ::write(master_, bytes.data(), bytes.size());
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // The program is not reading; let its output flow meanwhile.
        readOnce(10);
        continue;
      }
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(w));
  }
}

void TerminalSession::sendKeys(std::string_view bytes) { write(bytes); }

void TerminalSession::sendSgrPress(int row, int column, int button) {
  // SGR puts the column before the row: a left press on row 3, column 10 is ESC [<0;10;3M. A
  // release differs only in its final small m.
  write("\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" +
        std::to_string(row) + "M");
}

void TerminalSession::sendSgrRelease(int row, int column, int button) {
  write("\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" +
        std::to_string(row) + "m");
}

void TerminalSession::sendSgrClick(int row, int column, int button) {
  sendSgrPress(row, column, button);
  sendSgrRelease(row, column, button);
}

void TerminalSession::sendSgrMove(int row, int column, int heldButton) {
  // 32 marks motion and 3 means no button: 35 for a bare move, 32 for a drag with the left button,
  // 34 with the right.
  int code = 32 + (heldButton < 0 ? 3 : heldButton);
  write("\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" + std::to_string(row) +
        "M");
}

void TerminalSession::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // The emulator gets the new size before the program hears of it, so the redraw that follows is
  // laid out at that size.
  vterm_set_size(vt_->vt, rows, columns);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  // Setting the size on the master makes the kernel send SIGWINCH to the program.
  if (master_ >= 0) ::ioctl(master_, TIOCSWINSZ, &ws);
}

// True only when bytes were read and fed to the emulator. With a timeout of 0 it never blocks, so
// repeating it until false drains what has arrived. Without a usable terminal it pauses up to 10
// ms, which keeps the callers' loops from spinning.
bool TerminalSession::readOnce(int timeoutMs) {
  if (master_ < 0) {
    if (timeoutMs > 0) ::poll(nullptr, 0, std::min(timeoutMs, 10));
    return false;
  }
  pollfd pfd{master_, POLLIN, 0};
  int r = ::poll(&pfd, 1, timeoutMs);
  if (r <= 0) return false;
  if ((pfd.revents & POLLIN) == 0) {
    // The program closed its side; nothing more will come. Do not spin on it.
    if (timeoutMs > 0) ::poll(nullptr, 0, std::min(timeoutMs, 10));
    return false;
  }
  std::array<char, 65536> buf;
  ssize_t n = ::read(master_, buf.data(), buf.size());
  if (n <= 0) {
    if (timeoutMs > 0) ::poll(nullptr, 0, std::min(timeoutMs, 10));
    return false;
  }
  raw_.append(buf.data(), static_cast<size_t>(n));
  // Parsing happens here, so onTermProp() and onOutput() run before this returns.
  vterm_input_write(vt_->vt, buf.data(), static_cast<size_t>(n));
  vterm_screen_flush_damage(vt_->screen);
  return true;
}

void TerminalSession::pump(int ms) {
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
  do {
    readOnce(msLeft(until));
  } while (Clock::now() < until);
}

bool TerminalSession::waitUntil(const std::function<bool()>& predicate, int timeoutMs) {
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Output that has already arrived is taken in first, so the predicate sees the current screen.
  // It is tested at least once, even with a timeout of 0.
  while (readOnce(0)) {
  }
  for (;;) {
    if (predicate()) return true;
    int left = msLeft(until);
    if (left <= 0) return false;
    // Waits in slices of at most 50 ms, so a predicate about something other than output, such as
    // a file, is also tested again regularly.
    if (readOnce(std::min(left, 50))) {
      while (readOnce(0)) {
      }
    }
  }
}

bool TerminalSession::waitForText(int row, int column, std::string_view text, int timeoutMs) {
  // Count the cells the text takes: one per UTF-8 character.
  int cells = 0;
  for (unsigned char c : text) {
    // Continuation bytes (10xxxxxx) are skipped: "╔═" is six bytes but two cells.
    if ((c & 0xC0) != 0x80) ++cells;
  }
  return waitUntil([&] { return textAt(row, column, cells) == text; }, timeoutMs);
}

bool TerminalSession::waitForTextAnywhere(std::string_view text, int timeoutMs) {
  // The dump has its trailing spaces cut, so a text ending in spaces matches only if more follows
  // on that row.
  return waitUntil([&] { return screenDump().find(text) != std::string::npos; }, timeoutMs);
}

bool TerminalSession::settle(int quietMs, int timeoutMs) {
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int left = msLeft(until);
    if (left <= 0) return false;
    int wait = std::min(quietMs, left);
    // Any output restarts the quiet period. Silence counts only if it lasted all of quietMs: with
    // 150 asked and 100 left, a silent 100 ms still returns false.
    if (!readOnce(wait)) return wait == quietMs;
  }
}

std::string TerminalSession::textAt(int row, int column, int n) const {
  std::string out;
  for (int c = column; c < column + n; ++c) {
    if (row < 1 || row > rows_ || c < 1 || c > columns_) continue;
    VTermScreenCell cell{};
    vterm_screen_get_cell(vt_->screen, VTermPos{row - 1, c - 1}, &cell);
    // A cell never written holds no character and reads as a space, so expected texts can use
    // plain spaces for blanks.
    if (cell.chars[0] == 0) {
      out.push_back(' ');
      continue;
    }
    // A cell may hold a base character followed by combining marks; a 0 ends the list early.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      appendUtf8(out, cell.chars[i]);
    }
  }
  return out;
}

std::string TerminalSession::rowText(int row) const { return textAt(row, 1, columns_); }

CellAttr TerminalSession::cellAttr(int row, int column) const {
  CellAttr a;
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return a;
  VTermScreenCell cell{};
  vterm_screen_get_cell(vt_->screen, VTermPos{row - 1, column - 1}, &cell);
  a.foreground = colourOf(cell.fg);
  a.background = colourOf(cell.bg);
  a.blink = cell.attrs.blink;
  a.bold = cell.attrs.bold;
  a.underline = cell.attrs.underline != 0;
  a.reverse = cell.attrs.reverse;
  return a;
}

CursorState TerminalSession::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vt_->state, &pos);
  CursorState c;
  // libvterm counts from 0. Visibility and shape come from what onTermProp() last recorded.
  c.row = pos.row + 1;
  c.column = pos.col + 1;
  c.visible = vt_->cursorVisible;
  c.shape = vt_->cursorShape;
  return c;
}

std::string TerminalSession::screenDump() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    std::string line = rowText(r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Blank rows stay as empty lines, so line k of the dump is row k.
    if (r > 1) out += '\n';
    out += line;
  }
  return out;
}

namespace {
// Cells a UTF-8 text takes: one per character.
int cellsOf(std::string_view text) {
  int n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}
}  // namespace

std::optional<Cell> TerminalSession::find(std::string_view text) const {
  int n = cellsOf(text);
  for (int r = 2; r <= 24 && r <= rows_; ++r) {
    // The last start is where the text still fits: 5 cells on 80 columns gives column 76. An empty
    // text matches at once at row 2, column 1.
    for (int c = 1; c + n - 1 <= columns_; ++c) {
      if (textAt(r, c, n) == text) return Cell{r, c};
    }
  }
  return std::nullopt;
}

std::optional<Cell> TerminalSession::findMenuItem(std::string_view text) const {
  const std::string item = "\u2502 " + std::string(text);
  std::optional<Cell> at = find(item);
  // The box side and the space take one cell each: a match at column 10 puts the item's text at
  // 12.
  if (at) at->column += 2;
  return at;
}

std::optional<Cell> TerminalSession::waitForMenuItem(std::string_view text, int timeoutMs) {
  std::optional<Cell> at;
  // Each try overwrites the position, so after a timeout it is empty and the wait's own result is
  // not needed.
  waitUntil([&] { return (at = findMenuItem(text)).has_value(); }, timeoutMs);
  return at;
}

int TerminalSession::rowWith(std::string_view text) const {
  for (int r = 2; r <= 24 && r <= rows_; ++r) {
    if (rowText(r).find(text) != std::string::npos) return r;
  }
  return 0;
}

void TerminalSession::reap(bool block) {
  // A child can be waited for only once; after that status_ is the record.
  if (pid_ <= 0 || status_) return;
  int st = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &st, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  // With WNOHANG, waitpid() gives 0 while the child still runs, and status_ stays empty.
  if (r != pid_) return;
  if (WIFEXITED(st)) {
    status_ = WEXITSTATUS(st);
  } else if (WIFSIGNALED(st)) {
    // An end by SIGTERM (15) gives 143.
    status_ = 128 + WTERMSIG(st);
  }
}

bool TerminalSession::running() {
  reap(false);
  return pid_ > 0 && !status_;
}

std::optional<int> TerminalSession::waitForExit(int timeoutMs) {
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    reap(false);
    if (status_ || pid_ <= 0) break;
    int left = msLeft(until);
    if (left <= 0) return std::nullopt;
    // Reading while waiting keeps the program from blocking on a full pty before it can exit. The
    // 20 ms slice limits how late the exit is noticed.
    readOnce(std::min(left, 20));
  }
  // What the program wrote on its way out (restoring the terminal) is still to be read.
  while (readOnce(0)) {
  }
  return status_;
}

int TerminalSession::terminate(int timeoutMs) {
  // A program that has already ended gives its recorded status, one that never started gives -1.
  if (!running()) return status_.value_or(-1);
  ::kill(pid_, SIGTERM);
  if (std::optional<int> s = waitForExit(timeoutMs)) return *s;
  ::kill(pid_, SIGKILL);
  // SIGKILL cannot be caught, so this wait needs no timeout.
  reap(true);
  while (readOnce(0)) {
  }
  return status_.value_or(-1);
}

void TerminalSession::hangUp() {
  if (master_ < 0) return;
  // Cleared before the close, so no reply goes to a closed descriptor. Afterwards input is ignored
  // and reads return false, but the last screen and the exit status can still be asked for.
  vt_->master = -1;
  ::close(master_);
  master_ = -1;
}

void TerminalSession::signal(int sig) {
  // running() reaps first, so a program that has ended is not signalled through a stale pid.
  if (running()) ::kill(pid_, sig);
}

}  // namespace vlm::e2e
