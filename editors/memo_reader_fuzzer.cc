// Reads arbitrary bytes as a memo file and opens one of its records in the memo text, then
// plays the same bytes as keys on it. The file must be left as it was, and no key may leave
// text beyond the 71 characters a line keeps, a line count outside 0..20 or the cursor off
// the 20 lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "catalog/files/memo_file.h"
#include "editors/memo_record.h"
#include "editors/memo_text.h"
#include "tests/support/fuzz_files.h"

namespace {

void check(const vlm::MemoText& t) {
  if (t.linesInUse() < 0 || t.linesInUse() > vlm::kMemoTextLines) std::abort();
  if (t.cursorLine() < 1 || t.cursorLine() > vlm::kMemoTextLines) std::abort();
  // Columns are checked only from below; no upper limit is asserted here.
  if (t.cursorColumn() < 1 || t.firstColumn() < 1) std::abort();
  for (int n = 1; n <= vlm::kMemoTextLines; ++n) {
    const std::string& s = t.line(n);
    // A line may be longer than the kept width as long as the rest is blanks.
    if (s.size() > static_cast<size_t>(vlm::kMemoKeptWidth) &&
        s.find_first_not_of(' ', vlm::kMemoKeptWidth) != std::string::npos) {
      std::abort();
    }
  }
}

// Remainders 0 to 17 choose an action and 18 to 23 type a character. Byte 42 leaves 18 and types
// itself; byte 18 is a control code, so it is raised by 32 to 50, the digit 2.
void play(vlm::MemoText& t, uint8_t b) {
  switch (b % 24) {
    case 0:
      t.backspace();
      break;
    case 1:
      t.enter();
      break;
    case 2:
      t.tab();
      break;
    case 3:
      t.deleteLine();
      break;
    case 4:
      t.insertLine();
      break;
    case 5:
      t.del();
      break;
    case 6:
      t.up();
      break;
    case 7:
      t.down();
      break;
    case 8:
      t.left();
      break;
    case 9:
      t.right();
      break;
    case 10:
      t.wordLeft();
      break;
    case 11:
      t.wordRight();
      break;
    case 12:
      t.home();
      break;
    case 13:
      t.end();
      break;
    case 14:
      t.top();
      break;
    case 15:
      t.bottom();
      break;
    case 16:
      t.toggleInsert();
      break;
    case 17:
      t.type(' ');
      break;
    default:
      t.type(static_cast<char>(b < 32 ? b + 32 : b));
      break;
  }
  // The editor window does the same after each key it handles.
  t.scrollToCursor();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = vlm::fuzz::scratchFolder("memo") + "/CATALOG.MEM";
  std::string bytes(reinterpret_cast<const char*>(data), size);
  vlm::fuzz::writeFile(path, bytes);
  int record = size > 0 ? 1 + data[0] % 3 : 1;
  vlm::MemoFile memo;
  memo.open(path);
  vlm::MemoTextLines lines = vlm::memoTextOfRecord(memo.read(record));
  memo.close();
  if (vlm::fuzz::readFile(path) != bytes) std::abort();

  vlm::MemoText text(lines);
  check(text);
  for (size_t i = 0; i < size && i < 4096; ++i) {
    play(text, data[i]);
    check(text);
  }
  vlm::MemoLines saved = vlm::memoRecordOfText(text.lines());
  for (int n = 1; n <= vlm::kMemoLines; ++n) {
    if (saved[static_cast<size_t>(n)].size() != static_cast<size_t>(vlm::kMemoLineWidth)) {
      std::abort();
    }
  }
  return 0;
}
