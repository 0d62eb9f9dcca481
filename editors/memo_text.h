// The text of a memo while it is edited: 20 lines, the cursor, insert mode, the number of
// lines in use and the first column the window shows, with the word wrap at the right
// margin, the pull-up of the next line and the keys that change them. Nothing here draws;
// the memo editor (memo_editor.h) shows the text and reads the keys.
//
// Columns and lines count from 1. The length of a line counts all its characters, the
// hard-return marker (character 255, the last character of a line ended with ENTER in
// insert mode) included.
//
// No key ever loses text: a key that would push a line holding anything but spaces off
// line 20 (an ENTER in insert mode, an inserted line, a word wrapped into a new line), or
// leave a line with anything but spaces beyond the 71 characters a memo line keeps, is
// refused as a whole and changes nothing.
#ifndef VLM_EDITORS_MEMO_TEXT_H_
#define VLM_EDITORS_MEMO_TEXT_H_

#include <array>
#include <string>

namespace vlm {

inline constexpr int kMemoTextLines = 20;
inline constexpr int kMemoMargin = 65;       // the word wrap starts beyond this column
inline constexpr int kMemoWindowWidth = 74;  // text columns the window shows
inline constexpr int kMemoKeptWidth = 71;    // characters a line keeps when it is saved
inline constexpr int kMemoTabWidth = 5;
inline constexpr char kHardReturn = static_cast<char>(255);

// [1..20]; element 0 is not used.
using MemoTextLines = std::array<std::string, kMemoTextLines + 1>;

class MemoText {
 public:
  // Takes loaded lines and re-flows them: each non-empty line is wrapped and pulled up in
  // turn. The cursor starts on line 1, column 1, in overwrite mode.
  explicit MemoText(const MemoTextLines& loaded);

  const MemoTextLines& lines() const { return lines_; }
  const std::string& line(int n) const { return lines_[static_cast<size_t>(n)]; }
  int cursorLine() const { return line_; }
  int cursorColumn() const { return column_; }
  int firstColumn() const { return first_; }
  int linesInUse() const { return inUse_; }
  bool insertMode() const { return insert_; }

  // --- Keys. Each returns false when it was refused (the caller beeps). ---
  bool type(char ch);  // a printable character (code 32 or more)
  bool backspace();
  bool enter();
  bool tab();
  bool deleteLine();  // Ctrl-Y, ALT-L
  bool insertLine();  // Ctrl-N, ALT-I
  bool del();
  void up();
  void down();
  void left();
  void right();
  void wordLeft();
  void wordRight();
  void home();
  void end();
  void top();          // Ctrl-Home: line 1, column kept
  void bottom();       // Ctrl-End: line 20, column kept
  void startOfText();  // Ctrl-PgUp
  void toggleInsert() { insert_ = !insert_; }
  // Moves the first column shown so that the cursor's column is in the window.
  void scrollToCursor();

  // For tests: places the cursor and the mode as a key sequence would have.
  void setCursor(int line, int column);
  void setInsertMode(bool on) { insert_ = on; }

 private:
  struct State {
    MemoTextLines lines;
    int line, column, first, inUse;
  };
  State save() const { return State{lines_, line_, column_, first_, inUse_}; }
  void restore(const State& s);
  // Ends a key: refuses it (restoring the state before it) when it lost text.
  bool finish(const State& before);
  bool losesText() const;

  std::string& at(int n) { return lines_[static_cast<size_t>(n)]; }
  int length(int n) const { return static_cast<int>(line(n).size()); }
  bool isSpaceAt(int n, int position) const;

  // The editor's own steps.
  int wrap(int k);    // returns the last line reached
  int pullUp(int k);  // returns the last line reached
  void insertLineAt(int k, const std::string& text);
  void removeLine(int k);

  MemoTextLines lines_{};
  int line_ = 1;
  int column_ = 1;
  int first_ = 1;
  int inUse_ = 0;
  bool insert_ = false;
  bool lost_ = false;  // a line with text went off the end during this key
};

}  // namespace vlm

#endif  // VLM_EDITORS_MEMO_TEXT_H_
