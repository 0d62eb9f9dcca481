/*
 * Runs a full-screen editor for the titles, lengths, index flags and value flags of a catalog's
 * lines, keeping the edited format in memory until it is saved. run() finds the current catalog,
 * load() takes titles and flags from the format file and readHeader() takes lengths from the data
 * file; a modal loop then passes keys to handle() and clicks to clickLine(). The current mode
 * decides what typing, Enter and a click do. Copying switches the catalog name, so a later save
 * writes the same in-memory format under the new one. save() marks indexes stale before it writes
 * the format, then updates the data header or has the entries laid out anew.
 */
#include "utilities/format_setup.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "catalog/files/catalog_description.h"
#include "catalog/files/catalog_file_names.h"
#include "catalog/files/entries_header.h"
#include "catalog/files/format_record.h"
#include "frame/fields/fields.h"
#include "frame/state/next.h"
#include "frame/text/byte_fields.h"
#include "frame/text/mbf_single.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/function_keys.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/modal_driver.h"
#include "frame/toolbox/mouse_input.h"
#include "index/index_stale.h"
#include "platform/keys.h"
#include "platform/record_file.h"
#include "platform/status.h"
#include "utilities/catalog_names.h"
#include "utilities/catalog_setting.h"
#include "utilities/entry_adjust.h"

namespace vlm::utilities {

namespace {

// What the function keys deliver while the screen runs.
constexpr char kF2Char = static_cast<char>(kSetupF2);
constexpr char kF3Char = static_cast<char>(kSetupF3);
constexpr char kF5Char = static_cast<char>(kSetupF5);

constexpr int kFirstRow = 3;  // line n is on row n + 2
constexpr int kBarColumn = 16;
constexpr int kIndexCost = 45;   // an index key of 25 characters plus 20
constexpr int kTitleLimit = 15;  // the typed-character counter that ends a title

constexpr Rect kDialogRect{7, 5, 14, 74};

// The values are the order F2 steps through and the subscripts of kModeLabel, so the two must
// change together.
enum Mode { kTitles = 1, kLengths = 2, kIndexing = 3, kValue = 4 };

// Entry 0 is a filler, because modes count from 1.
constexpr std::array<const char*, 5> kModeLabel{"", "[ TITLES   ] ", "[ LENGTHS  ] ",
                                                "[ INDEXING ] ", "[  VALUE   ] "};

bool hasDigitOrDot(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return (c >= '1' && c <= '9') || c == '.'; });
}

// A stored line length: anything outside 1..64 is a line that is not used.
int storedLength(int v) { return (v < 1 || v > kMaxLineLength) ? 0 : v; }

// Holds the edited format and the typing state for one run of the screen. The line arrays, the
// line being edited and total_ must stay in step: lengths and index flags are changed through
// setLength() and toggleIndexed(), which adjust total_ as they go.
class FormatSetup {
 public:
  explicit FormatSetup(UtilityContext ctx) : tb_(ctx.toolbox), files_(ctx.platform.files) {}

  Next run();

 private:
  // Worked out from catalog_ at each call, as is datName(), so changing catalog_ is enough to send
  // a later save to another catalog's files.
  std::string setName() const { return catalogFileNames(catalog_).formatFileName; }
  std::string datName() const { return catalogFileNames(catalog_).dataFileName; }
  int row(int line) const { return line + 2; }

  void load();
  void readHeader();
  void drawAll();
  void drawTitleRow();
  void drawBottomRow();
  void drawModeLabel();
  void drawLine(int line);
  void drawCurrentTitle();
  void drawEstimate(double estimate);
  void updateEstimate();
  // Reverse video: the normal background on grey.
  int reverse() const { return 0x70 | ((normal_ >> 4) & 7); }

  void moveTo(int line);
  void nextLine() { moveTo(line_ == kLineCount ? 1 : line_ + 1); }
  void typeTitle(char c);
  void typeLength(char c);
  void setLength(int line, int length);
  void toggleIndexed(int line);
  void toggleValue(int line);
  void enter();
  void clickLine(int line);

  void copyFormat();
  void save();
  // A key of the screen (the function keys arrive as their bound characters); true when
  // the screen is to be left.
  bool handle(char c);
  void message(const std::string& name, const std::string& first, const std::string& second);

  Toolbox& tb_;
  platform::DosFiles& files_;

  int normal_ = 7;
  int highlight_ = 7;
  std::string catalog_;
  // Decides in save() whether a change of lengths needs the entries rewritten or just a new
  // header.
  bool entriesExist_ = false;
  int oldRecordLength_ = kProvisionalRecordLength;

  // The line arrays have one element more than there are lines, so that line n is element n;
  // element 0 is not used.
  std::array<std::string, kLineCount + 1> title_{};
  LineLengths length_{};
  std::array<bool, kLineCount + 1> indexed_{};
  std::array<bool, kLineCount + 1> wasIndexed_{};  // as the format file had them
  std::array<bool, kLineCount + 1> value_{};
  // Kept up to date by differences rather than summed again: 17, plus the line lengths, plus
  // kIndexCost for an indexed line. Lengths 30 and 20 with the first line indexed give 17 + 50 +
  // 45 = 112.
  int total_ = 17;  // T: the estimated bytes an entry takes

  int mode_ = kTitles;
  int line_ = 1;
  // Position of the next typed title character. 1 means nothing has been typed on this line yet,
  // so the next character replaces the old title instead of extending it.
  int counter_ = 1;
  // The digits typed so far for the current length, at most two; emptied when the cursor moves to
  // a line, so that typing there starts a new number.
  std::string digits_;
};

// Fills titles and flags from the format file. Lengths are not touched here; they come from
// readHeader().
void FormatSetup::load() {
  platform::RecordFile format;
  format.open(files_.hostPath(setName()), kFormatRecordLength);
  int plainIndexed = 0;
  for (int n = 1; n <= kLineCount; ++n) {
    format.read(n);
    int code = formatCode(format.buffer());
    // The count goes up for plain indexed lines alone, since the && skips the increment for other
    // codes. Lines past kMaxIndexedLines load as plain text and so also count as not indexed in
    // wasIndexed_; switching one on again makes save() mark its index.
    if (code == kCodeIndexedText && ++plainIndexed > kMaxIndexedLines) code = kCodeText;
    size_t i = static_cast<size_t>(n);
    if (code >= kCodeText && code <= kCodeIndexedValue) {
      title_[i] = trimRight(formatTitle(format.buffer()));
    } else {
      title_[i] = "LINE " + std::to_string(n);
    }
    value_[i] = code == kCodeValue || code == kCodeIndexedValue;
    // The value codes lie two above their plain counterparts, so taking 2 off leaves just the
    // indexed question. save() builds the code the other way round: kCodeText, plus 1 if indexed,
    // plus 2 if a value.
    if (value_[i]) code -= 2;
    indexed_[i] = code == kCodeIndexedText;
    wasIndexed_[i] = indexed_[i];
  }
}

void FormatSetup::readHeader() {
  platform::RecordFile dat;
  dat.open(files_.hostPath(datName()), kProvisionalRecordLength);
  dat.read(1);
  EntriesHeader h = decodeHeader(dat.buffer());
  entriesExist_ = h.entryCount > 0;
  // A stored record length below the provisional one is raised to it, because save() passes this
  // number on as the layout of the existing entries.
  oldRecordLength_ = std::max(h.recordLength, kProvisionalRecordLength);
  for (int n = 1; n <= kLineCount; ++n) {
    length_[static_cast<size_t>(n)] = storedLength(h.lineLength[static_cast<size_t>(n)]);
  }
}

// Draws one line in full, without the reverse title that marks the current line; moveTo() relies
// on this to take the mark off the line being left.
void FormatSetup::drawLine(int n) {
  size_t i = static_cast<size_t>(n);
  int r = row(n);
  tb_.printAtPos(r, 1, fitText(title_[i], kTitleWidth), normal_);
  tb_.printAtPos(r, 15, std::string(1, static_cast<char>(indexed_[i] ? 15 : 17)), highlight_);
  // Blanks columns 16 to 80 first, which is room for the longest bar of 64 and the value flag
  // after it, so nothing of a longer earlier bar remains.
  tb_.printAtPos(r, kBarColumn, std::string(65, ' '), normal_);
  int len = length_[i];
  std::string bar(static_cast<size_t>(len), static_cast<char>(219));
  // The length is printed two columns wide over the bar. With a length of 1 the extra blank moves
  // the value flag to column 18, clear of the number; a length of 30 puts it in column 46.
  // toggleValue() and drawCurrentTitle() work out the same column and must agree with this.
  if (len == 1) bar += ' ';
  tb_.printAtPos(r, kBarColumn, bar, normal_);
  tb_.printAtPos(r, kBarColumn + static_cast<int>(bar.size()),
                 std::string(1, static_cast<char>(value_[i] ? 240 : 16)), highlight_);
  if (len != 0) tb_.printAtPos(r, kBarColumn, formatNumber(len, "##"), reverse());
}

// Marks the current line by its title in reverse and puts the cursor where the mode acts: after
// the title, on the length, on the index flag or on the value flag.
void FormatSetup::drawCurrentTitle() {
  int r = row(line_);
  tb_.printAtPos(r, 1, std::string(kTitleWidth, ' '), normal_);
  const std::string& t = title_[static_cast<size_t>(line_)];
  tb_.printAtPos(r, 1, fitText(t, std::min<size_t>(t.size(), kTitleWidth)), reverse());
  int col = 1;
  switch (mode_) {
    case kTitles:
      // A title that fills its field keeps the cursor on the last column instead of running into
      // the index flag.
      col = std::min(static_cast<int>(t.size()) + 1, kTitleWidth);
      break;
    case kLengths:
      col = kBarColumn;
      break;
    case kIndexing:
      col = 15;
      break;
    default: {
      int len = length_[static_cast<size_t>(line_)];
      col = kBarColumn + len + (len == 1 ? 1 : 0);
    }
  }
  tb_.locate(r, col);
  tb_.showCursor(true);
}

void FormatSetup::drawTitleRow() {
  std::string bar5(5, static_cast<char>(177));
  tb_.printAtPos(1, 1, bar5 + " SETUP CATALOG FORMAT " + std::string(52, static_cast<char>(177)),
                 normal_);
  std::string name = " FILENAME: " + catalog_ + " ";
  // Cut to 46 characters, so a long name starting in column 35 ends at column 80.
  name.resize(std::min<size_t>(name.size(), 80 - 35 + 1));
  tb_.printAtPos(1, 35, name, normal_);
}

void FormatSetup::drawModeLabel() { tb_.printAtPos(25, 7, kModeLabel[mode_], reverse()); }

void FormatSetup::drawEstimate(double estimate) {
  tb_.printAtPos(25, 45, " EST:" + formatNumber(estimate, "#####,") + " ENTRIES/MB ", reverse());
}

void FormatSetup::drawBottomRow() {
  int rev = reverse();
  tb_.printAtPos(25, 1, " F2 - [ TITLES   ]", rev);
  drawModeLabel();
  tb_.printAtPos(25, 21, " F3 - COPY ", rev);
  tb_.printAtPos(25, 33, " F5 - SAVE ", rev);
  tb_.printAtPos(25, 69, " F10 - EXIT ", rev);
}

// Draws rows 1 and 25 but none of the catalog lines; run() draws those itself with drawLine().
void FormatSetup::drawAll() {
  drawTitleRow();
  drawBottomRow();
  // A total below 18 means no line has a length or an index, so 0 is shown instead of a figure for
  // empty entries.
  drawEstimate(total_ < 18 ? 0 : 1e6 / total_);
}

// After a change of a length or an indexed flag.
void FormatSetup::updateEstimate() { drawEstimate(total_ < 18 ? 0 : 1e6 / (total_ + 17)); }

void FormatSetup::moveTo(int line) {
  // Must come before line_ changes, since it redraws the line being left: the reverse title goes
  // and the bar takes up a newly typed length.
  drawLine(line_);
  line_ = line;
  counter_ = 1;
  digits_.clear();
}

void FormatSetup::typeTitle(char c) {
  std::string& t = title_[static_cast<size_t>(line_)];
  if (counter_ == 1) t.clear();
  t += c;
  ++counter_;
  // The counter starts at 1 and goes up after the character is added, so the 14th character brings
  // it to 15 and the cursor moves on by itself.
  if (counter_ >= kTitleLimit) {
    tb_.printAtPos(row(line_), 1, fitText(t, kTitleWidth), normal_);
    nextLine();
  }
}

void FormatSetup::setLength(int line, int length) {
  size_t i = static_cast<size_t>(line);
  // Needs the old length, so it must stay ahead of the assignment below. Going from 20 to 35 adds
  // 15.
  total_ += length - length_[i];
  length_[i] = length;
  updateEstimate();
}

void FormatSetup::typeLength(char c) {
  digits_ += c;
  // The last two characters count, so a wrong number can simply be typed over: 1, 2, 3 gives 1,
  // then 12, then 23.
  if (digits_.size() > 2) digits_.erase(0, digits_.size() - 2);
  // A length is never negative: "-5" would give the entries a record length shorter than
  // their fields.
  int v = static_cast<int>(readLeadingNumber(digits_));
  // Typing 6 and then 5 sets the length to 6 and then to 64, as 65 is cut to the limit. The bar
  // itself is not redrawn until the cursor leaves the line.
  setLength(line_, std::clamp(v, 0, kMaxLineLength));
  tb_.printAtPos(row(line_), kBarColumn, formatNumber(length_[static_cast<size_t>(line_)], "##"),
                 reverse());
}

void FormatSetup::toggleIndexed(int line) {
  size_t i = static_cast<size_t>(line);
  // A line without a length has nothing to index, so its flag stays as it is.
  if (length_[i] < 1) return;
  indexed_[i] = !indexed_[i];
  total_ += indexed_[i] ? kIndexCost : -kIndexCost;
  tb_.printAtPos(row(line), 15, std::string(1, static_cast<char>(indexed_[i] ? 15 : 17)),
                 highlight_);
  updateEstimate();
}

void FormatSetup::toggleValue(int line) {
  size_t i = static_cast<size_t>(line);
  int len = length_[i];
  if (len < 1) return;
  value_[i] = !value_[i];
  tb_.printAtPos(row(line), kBarColumn + len + (len == 1 ? 1 : 0),
                 std::string(1, static_cast<char>(value_[i] ? 240 : 16)), highlight_);
}

// In the title and length modes Enter goes on to the next line; in the other two it flips the flag
// and stays on the line.
void FormatSetup::enter() {
  switch (mode_) {
    case kTitles:
      nextLine();
      break;
    case kLengths:
      digits_.clear();
      if (length_[static_cast<size_t>(line_)] < 1) setLength(line_, 0);
      drawLine(line_);
      nextLine();
      break;
    case kIndexing:
      toggleIndexed(line_);
      break;
    default:
      toggleValue(line_);
  }
}

// In the indexing and value modes a click flips the flag of the clicked line, while the cursor
// stays where it was.
void FormatSetup::clickLine(int line) {
  if (mode_ == kTitles || mode_ == kLengths) {
    moveTo(line);
  } else if (mode_ == kIndexing) {
    toggleIndexed(line);
  } else {
    toggleValue(line);
  }
}

void FormatSetup::message(const std::string& name, const std::string& first,
                          const std::string& second) {
  // Clears just the inside of the dialog, leaving its frame. The caller's window must still be
  // open, and closing it is left to the caller.
  tb_.clearRectangle(
      {kDialogRect.top + 1, kDialogRect.left + 1, kDialogRect.bottom - 1, kDialogRect.right - 1},
      7);
  tb_.printAtPos(10, 10, name + first, 7);
  tb_.printAtPos(11, 10, second, 7);
  tb_.printAtPos(12, 10, "Push any key... ", 7);
  waitForKey(tb_);
}

// Asks for a name and makes it the current catalog. Titles, lengths and flags stay in memory as
// they are, and no format is written here: that happens in save(), which by then works with the
// new names. A refused name shows a message and leaves the current catalog unchanged.
void FormatSetup::copyFormat() {
  tb_.window(0, 1, kDialogRect, normal_);
  tb_.printAtPos(10, 10, "Enter the name for the", 7);
  tb_.printAtPos(11, 10, "new catalog: ", 7);
  std::string name;
  int digitsOnly = 0, exitCode = 0, attr = 7;
  tb_.locate(11, 23);
  editText(tb_, name, 28, false, digitsOnly, exitCode, attr);
  name = trimRight(name);
  // Cancelling is tested before the name is looked at, so a half-typed name brings no message.
  if (exitCode == kFieldCancelled) {
    tb_.window(0, 0, Rect{}, 0);
    return;
  }
  if (hasDigitOrDot(name)) {
    message(name, " has been entered as the catalog name.",
            "Only letters may be included in a catalog name.");
  } else if (isValidFileName(name + ".SET") == 0) {
    // A name whose data file has no entries is accepted even if it was used before; just a catalog
    // with entries is refused.
    message(name, " has been entered as the catalog name.", "This is not a valid catalog name.");
  } else if (readEntryCount(files_, catalogFileNames(name).dataFileName) > 0) {
    message(name, " has been entered as the filename.",
            "This is an existing catalog name that has entries.");
  } else {
    // The dialog is closed before the rows are cleared and redrawn, so that closing it cannot
    // disturb the new picture.
    tb_.window(0, 0, Rect{}, 0);
    // The copy becomes the current catalog. The marker is set as well: with the default
    // marker the name would not count and the next start would open CATALOG instead.
    writeCatalogSetting(files_, name, kNameChosen);
    catalog_ = name;
    // The new catalog has no entries, so save() takes the short way and writes just the header,
    // whatever the lengths are.
    entriesExist_ = false;
    mode_ = kTitles;
    counter_ = 1;
    digits_.clear();
    tb_.clearRectangle({1, 1, 1, 80}, normal_);
    tb_.clearRectangle({25, 1, 25, 80}, normal_);
    drawAll();
    return;
  }
  tb_.window(0, 0, Rect{}, 0);
}

// Writes the format in a fixed order: stale marks, format file, then data header or entries.
// Marking first means that if the work stops half way, an index is at worst rebuilt needlessly and
// not trusted wrongly.
void FormatSetup::save() {
  tb_.printAtPos(25, 35, "  SAVING  ", reverse());
  // A line newly indexed may find an index file of that name already there (one a sort
  // left, or one of an earlier format): it is marked, so the next load fills it from the
  // entries instead of taking it as it is.
  std::set<int> newlyIndexed;
  for (int n = 1; n <= kLineCount; ++n) {
    if (indexed_[static_cast<size_t>(n)] && !wasIndexed_[static_cast<size_t>(n)]) {
      newlyIndexed.insert(n);
    }
  }
  if (!newlyIndexed.empty()) {
    // A failed mark raises here, before the format file is touched, so a line is not recorded as
    // indexed without its mark.
    platform::raiseIfFailed(markIndexesStale(files_, catalog_, newlyIndexed), "index mark");
  }
  {
    platform::RecordFile format;
    format.open(files_.hostPath(setName()), kFormatRecordLength);
    for (int n = 1; n <= kLineCount; ++n) {
      size_t i = static_cast<size_t>(n);
      format.read(n);
      setFormatTitle(format.buffer(), title_[i]);
      int code = kCodeText + (indexed_[i] ? 1 : 0) + (value_[i] ? 2 : 0);
      setFormatCode(format.buffer(), code);
      format.write(n);
    }
    format.flush();
  }

  std::string datPath = files_.hostPath(datName());
  platform::RecordFile dat;
  dat.open(datPath, kProvisionalRecordLength);
  dat.read(1);
  EntriesHeader h = decodeHeader(dat.buffer());
  bool changed = false;
  for (int n = 1; n <= kLineCount; ++n) {
    size_t i = static_cast<size_t>(n);
    // Compares the cleaned-up stored length, as readHeader() did. A stored 200 counts as 0 and so
    // is no change for a line still unused.
    if (storedLength(h.lineLength[i]) != length_[i]) changed = true;
  }
  // Without entries, or with the same lengths, there is nothing to move: titles and flags are
  // already in the format file and the header is all that remains.
  if (!entriesExist_ || !changed) {
    // Entries laid out with the stored record length keep it.
    int keep = h.recordLength;
    // With no entries the record length follows from the new lengths. With entries it must stay as
    // stored, because it sets where each of them starts in the file.
    h.lineLength = length_;
    h.recordLength =
        (entriesExist_ && keep >= kProvisionalRecordLength) ? keep : recordLengthFor(length_);
    encodeHeader(h, dat.buffer());
    dat.write(1);
    dat.flush();
    return;
  }
  // Closed before adjustEntries() works on the same file by its path.
  dat.close();

  // The entries are laid out anew under the indexes: each is marked before they change.
  std::set<int> indexedLines;
  for (int n = 1; n <= kLineCount; ++n) {
    if (indexed_[static_cast<size_t>(n)]) indexedLines.insert(n);
  }
  if (!indexedLines.empty()) {
    platform::raiseIfFailed(markIndexesStale(files_, catalog_, indexedLines), "index mark");
  }

  AdjustJob job;
  job.dataPath = datPath;
  job.workPath = files_.hostPath(directoryPart(datName()) + kWorkFileName);
  for (int n = 1; n <= kLineCount; ++n) {
    // The old lengths come from the header just read, cleaned up, since length_ already holds the
    // new ones.
    job.oldLength[static_cast<size_t>(n)] = storedLength(h.lineLength[static_cast<size_t>(n)]);
  }
  job.oldRecordLength = oldRecordLength_;
  job.newLength = length_;

  tb_.openPopup(kDialogRect);
  tb_.printAtPos(9, 10, "The lengths of the lines in this catalog are being adjusted.", 7);
  // The count is brought to a whole number and never below 0 for the display; it is not part of
  // the job.
  int32_t count = std::max(wholeNumber(h.entryCount), 0);
  tb_.printAtPos(10, 10,
                 "There are " + formatNumber(count, "#######,") + " entries in the catalog.", 7);
  tb_.printAtPos(12, 10, "Adjusting entry: ", 7);
  // Returning true goes on. The keyboard is tested at entries 1, 65, 129 and so on, and in between
  // the || skips the test, while the number on screen changes at every call.
  auto progress = [&](int32_t n, int32_t) {
    tb_.printAtPos(12, 27, formatNumber(n, "#######,") + " ", 7);
    // The keyboard is looked at every so many entries; only ESC stops.
    return n % 64 != 1 || !escapeTyped(tb_);
  };
  adjustEntries(job, progress);
  tb_.closePopup();
}

// The function keys are tested ahead of the printable range, so that their characters cannot end
// up in a title or a length.
bool FormatSetup::handle(char c) {
  if (c == kF2Char) {
    // Steps 1, 2, 3, 4 and back to 1. The counter starts again too, so on returning to the titles
    // the first character typed replaces the title.
    mode_ = mode_ == kValue ? kTitles : mode_ + 1;
    counter_ = 1;
    drawModeLabel();
    // Brings the bar and value flag up to date with a length typed just before.
    drawLine(line_);
  } else if (c == kF3Char) {
    copyFormat();
  } else if (c == kF5Char) {
    save();
    return true;
  } else if (c == key::kEsc) {
    return true;
  } else if (c == key::kEnter) {
    enter();
  } else if (c == key::kBackspace) {
    if (mode_ == kTitles) {
      std::string& t = title_[static_cast<size_t>(line_)];
      if (!t.empty()) t.pop_back();
      // Typing goes on after what is left of the title.
      counter_ = static_cast<int>(t.size()) + 1;
    }
  } else if (static_cast<unsigned char>(c) >= 32) {
    // The code is compared as unsigned, so characters from 128 up are accepted in titles. In the
    // indexing and value modes typed characters do nothing.
    if (mode_ == kTitles) typeTitle(c);
    if (mode_ == kLengths) typeLength(c);
  }
  return false;
}

Next FormatSetup::run() {
  // Lives until run() returns, so the function keys are bound for the whole modal loop.
  ProgrammedKeys programmed(tb_.console().keyboard, formatSetupKeys());

  if (readColourCode(files_) > 1) {
    // reverse() takes its foreground from the background set here: blue on grey for these colours,
    // black on grey for the others.
    normal_ = Toolbox::makeAttribute(15, 1);
    highlight_ = Toolbox::makeAttribute(14, 1);
  } else {
    normal_ = Toolbox::makeAttribute(7, 0);
    highlight_ = Toolbox::makeAttribute(7, 0);
  }
  tb_.clearRectangle({1, 1, 25, 80}, normal_);
  int rev = reverse();
  tb_.printAtPos(25, 21, " F3 - COPY ", rev);
  tb_.printAtPos(25, 33, " F5 - SAVE ", rev);
  tb_.printAtPos(25, 69, " F10 - EXIT ", rev);

  // Must come before load() and readHeader(), which build their file names from catalog_.
  catalog_ = cutAtSpace(currentCatalogName(readCatalogSetting(files_)));
  load();
  tb_.printAtPos(1, 1, "Getting field sizes... ", normal_);
  readHeader();
  tb_.printAtPos(1, 1, std::string(40, ' '), normal_);

  // Summed afresh now that both files are read; from here on the total changes by differences.
  total_ = 17;
  for (int n = 1; n <= kLineCount; ++n) {
    size_t i = static_cast<size_t>(n);
    total_ += length_[i];
    if (indexed_[i]) total_ += kIndexCost;
    drawLine(n);
  }
  drawAll();
  line_ = 1;
  counter_ = 1;
  tb_.showPointer();

  // Being local to a member function, this class may use the private members of FormatSetup. It
  // turns modal events into calls on the screen and holds no state of its own.
  class Editor : public ModalScreen {
   public:
    explicit Editor(FormatSetup& setup) : s_(setup) {}
    ModalAnswer ready() override {
      s_.drawCurrentTitle();
      return kModalGoesOn;
    }
    ModalAnswer answer(const ModalEvent& e) override {
      if (e.isKey()) {
        const std::string& k = e.key;
        if (key::isExtended(k)) {
          int scan = key::scanOf(k);
          if (scan == key::kUp) s_.moveTo(s_.line_ == 1 ? kLineCount : s_.line_ - 1);
          if (scan == key::kDown) s_.nextLine();
          return kModalGoesOn;
        }
        return s_.handle(k[0]) ? modalDone(0) : kModalGoesOn;
      }
      // Leaves without saving, like ESC.
      if (e.isPress(1)) return modalDone(0);
      int r = e.y / 8 + 1, col = e.x / 8 + 1;
      if (r == 25) {
        // The key bar: its keys may open other screens, so the click ends first.
        waitForRelease(s_.tb_);
        bool leave = false;
        // Columns 1 to 19 act as F2, 20 to 31 as F3, 32 to 43 as F5, and 68 onwards leaves.
        // Columns 44 to 67 show the estimate and do nothing.
        if (col <= 19) {
          leave = s_.handle(kF2Char);
        } else if (col <= 31) {
          leave = s_.handle(kF3Char);
        } else if (col <= 43) {
          leave = s_.handle(kF5Char);
        } else if (col >= 68) {
          leave = true;
        }
        // The release was already waited for above, so the answer says so.
        return leave ? modalDoneReleased(0) : kModalGoesOn;
      }
      if (r >= kFirstRow && r <= kFirstRow + kLineCount - 1) s_.clickLine(r - 2);
      return kModalGoesOn;
    }

   private:
    FormatSetup& s_;
  } editor(*this);
  ModalRules rules;
  rules.rightButtonFirst = true;
  // answer() waits for the release itself, and just for the key bar; a click on a line acts at
  // once.
  rules.releaseBeforeAnswer = false;
  runModal(tb_, editor, rules);

  tb_.hidePointer();
  tb_.showCursor(false);
  return Next::kRestart;
}

}  // namespace

// The screen object lives for this one call, so edits not saved with F5 are dropped when it
// returns.
Next runFormatSetup(UtilityContext ctx) {
  FormatSetup screen(ctx);
  return screen.run();
}

}  // namespace vlm::utilities
