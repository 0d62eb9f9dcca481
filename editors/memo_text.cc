/*
 * Edits a 20-line memo in place and judges each change only after it is made. A key that may
 * change text copies the state with save(), reshapes the lines through insertLineAt, removeLine,
 * wrap and pullUp, and ends in finish(), which keeps the result or puts the copy back.
 * insertLineAt reports text pushed off the end through lost_, while losesText also finds lines
 * grown too long. Plain cursor moves skip all this and touch only line_, column_ and first_.
 */
#include "editors/memo_text.h"

#include <algorithm>

namespace vlm {
namespace {

constexpr int M = kMemoMargin;
constexpr int W = kMemoWindowWidth;
constexpr int kLast = kMemoTextLines;
const std::string kHardReturnAlone(1, kHardReturn);

bool hasText(const std::string& s) { return s.find_first_not_of(' ') != std::string::npos; }

}  // namespace

MemoText::MemoText(const MemoTextLines& loaded) : lines_(loaded) {
  lines_[0].clear();
  for (int n = 1; n <= kLast; ++n) {
    if (length(n) > kMemoKeptWidth) at(n).resize(kMemoKeptWidth);
  }
  // A line of spaces is not empty and so counts as in use; only zero-length lines after the last
  // non-empty one are left out.
  for (int n = kLast; n >= 1; --n) {
    if (!line(n).empty()) {
      inUse_ = n;
      break;
    }
  }
  // Every loaded line is wrapped and pulled up; the pass goes on after the last line those
  // two steps reached. A line whose re-flow would lose text is left as it was.
  int k = 1;
  while (k <= inUse_ && k <= kLast) {
    if (line(k).empty()) {
      ++k;
      continue;
    }
    State before = save();
    lost_ = false;
    line_ = k;
    column_ = 1;
    int reached = std::max(wrap(k), pullUp(k));
    if (losesText()) {
      restore(before);
      reached = k;
    }
    // Lines up to reached have been through this pass, so it resumes below them; k grows each
    // time, which ends the loop.
    k = std::max(reached, k) + 1;
  }
  lost_ = false;
  line_ = 1;
  column_ = 1;
  first_ = 1;
  insert_ = false;
}

void MemoText::restore(const State& s) {
  lines_ = s.lines;
  line_ = s.line;
  column_ = s.column;
  first_ = s.first;
  inUse_ = s.inUse;
}

bool MemoText::losesText() const {
  if (lost_) return true;
  for (int n = 1; n <= kLast; ++n) {
    const std::string& s = line(n);
    // Spaces past column 71 are no loss, but a hard return in column 72 is.
    if (length(n) > kMemoKeptWidth && hasText(s.substr(kMemoKeptWidth))) return true;
  }
  return false;
}

bool MemoText::finish(const State& before) {
  if (losesText()) {
    restore(before);
    lost_ = false;
    return false;
  }
  // The count only grows here, when text landed below it; a line that a key emptied without
  // removing stays counted.
  for (int n = kLast; n > inUse_; --n) {
    if (!line(n).empty()) {
      inUse_ = n;
      break;
    }
  }
  inUse_ = std::clamp(inUse_, 0, kLast);
  scrollToCursor();
  return true;
}

void MemoText::scrollToCursor() {
  if (column_ < 1) column_ = 1;
  if (first_ < 1) first_ = 1;
  if (column_ < first_) first_ = column_;
  // With first_ at 1, column 80 gives 80 - 74 + 1 = 7, so the window shows columns 7 to 80.
  if (column_ > first_ + W - 1) first_ = column_ - W + 1;
}

bool MemoText::isSpaceAt(int n, int position) const {
  return position >= 1 && position <= length(n) &&
         line(n)[static_cast<size_t>(position - 1)] == ' ';
}

void MemoText::setCursor(int line, int column) {
  line_ = std::clamp(line, 1, kLast);
  column_ = std::max(column, 1);
  scrollToCursor();
}

// --- The editor's own steps ---

void MemoText::insertLineAt(int k, const std::string& text) {
  if (k < 1 || k > kLast) return;
  // Only flags the loss and goes on shifting; finish() or the constructor then restores the saved
  // lines.
  if (hasText(line(kLast))) lost_ = true;
  // Goes from the bottom up so that each line is copied before it is overwritten. text must not
  // refer to a line being shifted; the callers pass strings of their own.
  for (int i = kLast; i > k; --i)
    lines_[static_cast<size_t>(i)] = lines_[static_cast<size_t>(i - 1)];
  at(k) = text;
  inUse_ = std::min(inUse_ + 1, kLast);
}

void MemoText::removeLine(int k) {
  if (k < 1 || k > kLast) return;
  for (int i = k; i < kLast; ++i)
    lines_[static_cast<size_t>(i)] = lines_[static_cast<size_t>(i + 1)];
  at(kLast).clear();
  // Callers take out only lines within inUse_, otherwise the count would drop for a line it never
  // included.
  inUse_ = std::max(inUse_ - 1, 0);
}

// Cuts line k after the last run of spaces that starts a break at or before column 66, hands the
// rest to the line below, and repeats there, since that line may now be too long itself.
int MemoText::wrap(int k) {
  if (k < 1 || k > kLast) return k;
  if (length(k) < 2 || line(k) == kHardReturnAlone) return k;
  int reached = k;
  while (k <= kLast) {
    reached = k;
    if (length(k) <= M) break;
    const std::string& s = line(k);
    int p = 0;
    // Starts one column past the margin: a space in column 66 means the word before it ends within
    // the margin and may stay.
    for (int i = M + 1; i >= 1; --i) {
      if (s[static_cast<size_t>(i - 1)] == ' ') {
        p = i;
        break;
      }
    }
    if (p == 0) break;  // one long word: the line stays long
    int q = 0;
    for (int i = p; i <= length(k); ++i) {
      if (s[static_cast<size_t>(i - 1)] != ' ') {
        q = i;
        break;
      }
    }
    if (q == 0) {  // only spaces pass the margin
      ++k;
      continue;
    }
    if (k + 1 > kLast) break;
    std::string moved = s.substr(static_cast<size_t>(q - 1));
    // After a hard return the moved words get a line of their own, so the next paragraph stays
    // apart. Otherwise they go in front of the next line's text, with no space added.
    if (s.back() == kHardReturn || line(k + 1).empty()) {
      insertLineAt(k + 1, moved);
    } else {
      at(k + 1) = moved + line(k + 1);
    }
    // A cursor on the moved text goes with it: column 66 with q at 62 becomes column 5 of the next
    // line.
    if (k == line_ && column_ >= q) {
      line_ = k + 1;
      column_ = column_ - q + 1;
      first_ = (column_ / W) * W + 1;
    }
    at(k).resize(static_cast<size_t>(q - 1));
    ++k;
  }
  return std::min(reached, kLast);
}

// Fills line k from the line below, whole or up to a space, then goes on downwards. It stops at a
// hard return, an empty line or the last line in use, so paragraphs are not merged.
int MemoText::pullUp(int k) {
  int reached = k;
  while (k >= 1 && k < kLast) {
    reached = k;
    if (k >= inUse_ || line(k).empty() || line(k).find(kHardReturn) != std::string::npos) break;
    // The room runs to column 66, so that a space after the last word may stand past the margin:
    // 64 characters leave r = 2.
    int r = M - length(k) + 1;
    int n = length(k + 1);
    if (n == 0 || line(k + 1) == kHardReturnAlone) break;
    if (r > 0) {
      const std::string& next = line(k + 1);
      int take = 0;
      if (n <= r) {
        take = n;
      } else if (next[static_cast<size_t>(r - 1)] == ' ') {
        take = r;
        while (take < n && next[static_cast<size_t>(take)] == ' ') ++take;
      } else {
        for (int i = r - 1; i >= 1; --i) {
          if (next[static_cast<size_t>(i - 1)] == ' ') {
            take = i;
            break;
          }
        }
      }
      if (take > 0) {
        at(k) += next.substr(0, static_cast<size_t>(take));
        at(k + 1).erase(0, static_cast<size_t>(take));
        if (line(k + 1).empty()) {
          removeLine(k + 1);
          if (k + 1 > inUse_) break;
        }
      }
    }
    // When the next line was shorter than the room, it was taken whole and space is left, so the
    // same line tries again with the line that moved up.
    if (n >= r) ++k;
  }
  return reached;
}

// --- Keys ---

bool MemoText::type(char ch) {
  State before = save();
  lost_ = false;
  std::string& s = at(line_);
  bool wasLong = length(line_) >= column_;
  if (length(line_) < column_) s.resize(static_cast<size_t>(column_), ' ');
  inUse_ = std::max(inUse_, line_);
  if (insert_ && wasLong) {
    s.insert(static_cast<size_t>(column_ - 1), 1, ch);
    wrap(line_);
  } else {
    s[static_cast<size_t>(column_ - 1)] = ch;
    if (column_ > M) wrap(line_);
  }
  // Comes after the wrap, which has placed the cursor on the typed character wherever that went;
  // this steps past it.
  ++column_;
  return finish(before);
}

bool MemoText::backspace() {
  State before = save();
  lost_ = false;
  if (column_ > 1) {
    --column_;
    if (column_ <= length(line_)) {
      if (insert_) {
        at(line_).erase(static_cast<size_t>(column_ - 1), 1);
        pullUp(line_);
      } else {
        at(line_)[static_cast<size_t>(column_ - 1)] = ' ';
      }
    }
  } else if (line_ >= 2) {
    int previous = line_ - 1;
    int removedAt = length(previous);
    // Joining removes the previous line's last character, whether a hard return or an ordinary
    // one.
    if (removedAt > 0) at(previous).pop_back();
    at(previous) += line(line_);
    if (line_ <= inUse_) {
      removeLine(line_);
    } else {
      at(line_).clear();
    }
    line_ = previous;
    column_ = removedAt >= 1 ? removedAt : 1;
    wrap(line_);
  }
  return finish(before);
}

bool MemoText::enter() {
  if (line_ >= kLast) return true;
  State before = save();
  lost_ = false;
  if (insert_) {
    const std::string& s = line(line_);
    // A cursor beyond the line's end splits at the end, leaving an empty rest.
    size_t cut = std::min(static_cast<size_t>(column_ - 1), s.size());
    std::string rest = s.substr(cut);
    std::string kept = s.substr(0, cut) + kHardReturn;
    insertLineAt(line_ + 1, rest);
    at(line_) = kept;
  }
  ++line_;
  column_ = 1;
  pullUp(line_);
  return finish(before);
}

bool MemoText::tab() {
  if (column_ + kMemoTabWidth > M) return true;
  State before = save();
  lost_ = false;
  if (insert_ && length(line_) > column_) {
    // The inserted spaces end at column 64 at most, so wrap cuts after them and the cursor stays
    // on this line.
    at(line_).insert(static_cast<size_t>(column_ - 1), static_cast<size_t>(kMemoTabWidth), ' ');
    wrap(line_);
  }
  column_ += kMemoTabWidth;
  return finish(before);
}

bool MemoText::deleteLine() {
  if (line_ > inUse_) return true;
  State before = save();
  // lost_ needs no reset here: finish() leaves it false after every key, and removeLine never sets
  // it.
  removeLine(line_);
  return finish(before);
}

bool MemoText::insertLine() {
  if (line_ > inUse_) return true;
  State before = save();
  lost_ = false;
  insertLineAt(line_, std::string());
  return finish(before);
}

bool MemoText::del() {
  State before = save();
  lost_ = false;
  if (length(line_) > column_) {
    at(line_).erase(static_cast<size_t>(column_ - 1), 1);
    pullUp(line_);
  } else {
    // On the last character this cuts it off; beyond the end it pads with spaces, so the next line
    // joins exactly at the cursor.
    at(line_).resize(static_cast<size_t>(column_ - 1), ' ');
    if (line_ < kLast) {
      at(line_) += line(line_ + 1);
      if (line_ + 1 <= inUse_) {
        removeLine(line_ + 1);
      } else {
        at(line_ + 1).clear();
      }
    }
    wrap(line_);
  }
  return finish(before);
}

void MemoText::up() {
  if (line_ > 1) --line_;
}

void MemoText::down() {
  if (line_ < kLast) ++line_;
}

void MemoText::left() {
  if (column_ > 1) {
    --column_;
  } else if (line_ >= 2) {
    --line_;
    column_ = M;
  }
  scrollToCursor();
}

void MemoText::right() {
  if (column_ + 1 <= M) {
    ++column_;
  } else if (line_ < kLast) {
    ++line_;
    column_ = 1;
  }
  scrollToCursor();
}

void MemoText::wordLeft() {
  if (column_ == 1 && line_ >= 2) {
    --line_;
    // An empty line gives column 0, which the lower bound below turns into 1.
    column_ = length(line_);
  }
  // Positions beyond the line's end count as non-spaces.
  int c = column_ - 1;
  while (c >= 1 && isSpaceAt(line_, c)) --c;
  while (c >= 1 && !isSpaceAt(line_, c)) --c;
  column_ = std::max(c + 1, 1);
  scrollToCursor();
}

void MemoText::wordRight() {
  int len = length(line_);
  if (column_ > len) return;
  int c = column_;
  while (c < len && !isSpaceAt(line_, c)) ++c;
  while (c < len && isSpaceAt(line_, c)) ++c;
  column_ = c;
  // Stopping on the line's last character means no further word was found, so the search goes on
  // at the next line's first non-space.
  if (column_ == len && line_ < inUse_ && line_ < kLast) {
    ++line_;
    column_ = 1;
    int next = length(line_);
    while (column_ < next && isSpaceAt(line_, column_)) ++column_;
  }
  scrollToCursor();
}

void MemoText::home() {
  const std::string& s = line(line_);
  if (s.empty()) {
    column_ = 1;
  } else {
    size_t p = s.find_first_not_of(' ');
    // A line of spaces only sends the cursor past its end, as end() would.
    column_ = p == std::string::npos ? length(line_) + 1 : static_cast<int>(p) + 1;
  }
  scrollToCursor();
}

void MemoText::end() {
  column_ = length(line_) + 1;
  scrollToCursor();
}

void MemoText::top() { line_ = 1; }
void MemoText::bottom() { line_ = kLast; }

void MemoText::startOfText() {
  line_ = 1;
  column_ = 1;
  scrollToCursor();
}

}  // namespace vlm
