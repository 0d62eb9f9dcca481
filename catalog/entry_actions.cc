#include "catalog/entry_actions.h"

#include <array>
#include <set>
#include <string>
#include <vector>

#include "catalog/entry_context.h"
#include "catalog/entry_index_update.h"
#include "catalog/entry_screen.h"
#include "catalog/files/chain_journal.h"
#include "desk/problem_report.h"
#include "editors/macro_file.h"
#include "frame/screen_rows.h"
#include "frame/state/mode_keys.h"
#include "frame/state/modes.h"
#include "frame/state/next.h"
#include "frame/text/mbf_single.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/function_keys.h"
#include "frame/toolbox/input_wait.h"
#include "frame/toolbox/modal_driver.h"
#include "platform/fault.h"
#include "platform/keys.h"

namespace vlm {
namespace {

constexpr char kRuleChar = static_cast<char>(205);
constexpr const char* kPictureViewer = "VLMOVL";

int attr(int fore, int back) { return Toolbox::makeAttribute(fore, back); }
int ruleAttr(const EntryContext& ctx) { return attr(ctx.state.colours.frameFore, 0); }
int reverseAttr(const EntryContext& ctx) {
  return attr(ctx.state.colours.textBack, ctx.state.colours.textFore);
}

int lengthOf(const EntryContext& ctx, int line) {
  if (line < 1 || line > kLineCount) return 0;
  int n = ctx.catalog.lineLength[static_cast<size_t>(line)];
  return n >= 1 && n <= kMaxLineLength ? n : 0;
}

// The second record buffer: reads and writes of other entries go through it, so the entry
// buffer keeps the entry being worked on.
class SecondBuffer {
 public:
  explicit SecondBuffer(EntryContext ctx) : files_(ctx.catalogFiles), kept_(files_.entryBuffer()) {}
  ~SecondBuffer() { files_.entryBuffer() = kept_; }
  SecondBuffer(const SecondBuffer&) = delete;
  SecondBuffer& operator=(const SecondBuffer&) = delete;

  Entry read(int32_t n) { return files_.readEntry(n); }
  // Sets one number field (kNextField, kPreviousField, ...) of entry n as stored.
  void setNumber(int32_t n, int field, int32_t value) {
    files_.readEntry(n);
    setEntryNumber(files_.entryBuffer(), files_.layout(), field, value);
    files_.writeEntry(n);
  }
  void writeCount(int32_t count) { files_.writeEntryCount(count); }

 private:
  OpenCatalog& files_;
  RecordBuffer kept_;
};

void writeChainRecord(EntryContext ctx) {
  ctx.catalogFiles.writeChainEnds(ctx.catalog.chainLast, ctx.catalog.chainFirst);
}

// The writes that make an entry the last of the sort chain, worked out before any is done.
struct Relink {
  struct Link {
    int32_t entry;
    int field;
    int32_t value;
  };
  std::vector<Link> links;  // fields of other entries
  bool chainChanged = false;
  int32_t chainLast = 0;
  int32_t chainFirst = 0;
};

// Makes entry e the last entry of the sort chain. `own` holds e's next and previous fields
// and receives the new ones. Links that name no saved entry (0, or beyond the count) are
// never followed, so a damaged chain cannot make the save write over the header.
Relink planRelink(const CatalogDescription& c, int32_t e, bool editing, Entry& own) {
  Relink plan;
  plan.chainLast = c.chainLast;
  plan.chainFirst = c.chainFirst;
  auto linkable = [&](int32_t n) { return n >= 1 && n <= c.entryCount && n != e; };
  int32_t last = c.chainLast;
  if (editing) {
    if (e == c.chainLast) return plan;
    int32_t p = own.previous;
    int32_t n = own.next;
    bool wasFirst = e == c.chainFirst;
    if (linkable(p) && linkable(n)) plan.links.push_back({p, kNextField, n});
    if (linkable(n)) plan.links.push_back({n, kPreviousField, wasFirst ? n : p});
    if (wasFirst && linkable(n)) plan.chainFirst = n;
  }
  if (linkable(last)) plan.links.push_back({last, kNextField, e});
  own.previous = linkable(last) ? last : e;
  own.next = e;
  plan.chainLast = e;
  if (!editing && !linkable(last) && c.entryCount == 0) plan.chainFirst = e;
  plan.chainChanged = true;
  return plan;
}

// The field writes of a move in the chain, for its journal: the other entries' links, the
// entry's own (written again with its record) and the chain's ends.
std::vector<ChainWrite> relinkWrites(const CatalogDescription& layout, const Relink& plan,
                                     int32_t e, const Entry& own) {
  auto single = [](int32_t value) {
    RecordBuffer b(4, 0);
    putSingle(b, 0, value);
    return std::array<uint8_t, 4>{b[0], b[1], b[2], b[3]};
  };
  std::vector<ChainWrite> writes;
  for (const Relink::Link& l : plan.links) {
    writes.push_back({false, l.entry + 1, entryFieldOffset(layout, l.field), single(l.value)});
  }
  writes.push_back({false, e + 1, entryFieldOffset(layout, kPreviousField), single(own.previous)});
  writes.push_back({false, e + 1, entryFieldOffset(layout, kNextField), single(own.next)});
  writes.push_back({true, kChainRecord, 4, single(plan.chainLast)});
  writes.push_back({true, kChainRecord, 8, single(plan.chainFirst)});
  return writes;
}

void applyRelink(EntryContext ctx, const Relink& plan) {
  if (!plan.chainChanged) return;
  {
    SecondBuffer other(ctx);
    for (const Relink::Link& l : plan.links) other.setNumber(l.entry, l.field, l.value);
  }
  ctx.catalog.chainLast = plan.chainLast;
  ctx.catalog.chainFirst = plan.chainFirst;
  writeChainRecord(ctx);
}

// The text of a line as the grid holds it: its cells 1..length, empty cells left out.
std::string gridText(const EntryContext& ctx, int line) {
  std::string text;
  int length = lengthOf(ctx, line);
  for (int p = 1; p <= length; ++p) {
    text += ctx.entry.grid[static_cast<size_t>(line)][static_cast<size_t>(p)];
  }
  return fitText(text, static_cast<size_t>(length));
}

// Types a text into the field from the edit position in reverse colours, up to the line's
// end, then moves to the start of the next line.
void typeText(EntryContext ctx, const std::string& text) {
  Toolbox& tb = ctx.toolbox;
  int line = ctx.entry.editRow - 2;
  int end = 15 + lengthOf(ctx, line);
  int reverse = reverseAttr(ctx);
  for (char ch : text) {
    if (ctx.entry.editColumn > end) break;
    int pos = ctx.entry.editColumn - 15;
    if (pos >= 1 && pos < kGridPositions) {
      ctx.entry.grid[static_cast<size_t>(line)][static_cast<size_t>(pos)] = std::string(1, ch);
      tb.printAtPos(ctx.entry.editRow, ctx.entry.editColumn, std::string(1, ch), reverse);
    }
    ctx.entry.editColumn += 1;
  }
  ctx.entry.editColumn = kFieldColumn;
  nextLine(ctx, true);
}

void pushAnyKey(EntryContext ctx) {
  forgetClicks(ctx.toolbox);
  waitKeyOrClick(ctx.toolbox);
}

}  // namespace

Next saveEntry(EntryContext ctx) {
  Toolbox& tb = ctx.toolbox;
  CatalogDescription& c = ctx.catalog;
  OpenCatalog& files = ctx.catalogFiles;
  ProgramState& s = ctx.state;
  if (s.screenMode == kModeMainScreen) s.screenMode = kModeMakeEntries;
  int mode = s.screenMode;
  bool editing = mode != kModeMakeEntries;
  tb.printAtPos(2, 61, " SAVING ", ruleAttr(ctx));

  int32_t e = c.currentEntry;
  if (e < 1) e = 1;
  bool adding = e > c.entryCount;
  // The entry as it is stored: its own sort links and memo link are the ones written back
  // (the entry buffer may hold a copied entry's), and its texts are the ones its index keys
  // were built from. A new entry has no record yet, only the memo typed for it.
  Entry stored;
  if (adding) {
    stored.memo = ctx.entry.newEntryMemo;
  } else {
    SecondBuffer other(ctx);
    stored = other.read(e);
  }
  Entry own = stored;
  Relink chain;
  if (c.chainOn) chain = planRelink(c, e, editing, own);

  for (int line = 1; line <= kLineCount; ++line) {
    if (lengthOf(ctx, line) == 0) continue;
    setEntryLine(files.entryBuffer(), files.layout(), line, gridText(ctx, line));
  }
  setEntryNumber(files.entryBuffer(), files.layout(), kNextField, own.next);
  setEntryNumber(files.entryBuffer(), files.layout(), kPreviousField, own.previous);
  setEntryNumber(files.entryBuffer(), files.layout(), kMemoField, own.memo);

  bool indexed = catalogHasIndexedLine(c);
  const std::set<int> marked = indexed ? markSavedIndexes(ctx) : std::set<int>{};
  auto undone = [&](const IndexUpdate& update) {
    clearSavedIndexes(ctx, marked);
    if (update.diskFull) platform::raiseFault(platform::kDiskFull, "saving an entry");
    return Next::kRedrawKeyBar;
  };
  if (adding) {
    // A new entry first takes its room in the entries file, marked as no entry: a disk too
    // full for it leaves the file as it was, and a save stopped before the entry is marked
    // active leaves nothing the count repair would take in. Once active, the entry is
    // linked into the chain and counted; a save stopped on the way is finished by the count
    // repair.
    setEntryNumber(files.entryBuffer(), files.layout(), 0, 0);
    int64_t sizeBefore = files.entriesFile().byteSize();
    try {
      files.writeEntry(e);
    } catch (const platform::Fault&) {
      (void)files.entriesFile().truncate(sizeBefore);
      clearSavedIndexes(ctx, marked);
      throw;
    }
    setEntryNumber(files.entryBuffer(), files.layout(), 0, kStatusActive);
    Entry saved = files.entry();
    if (indexed) {
      IndexUpdate update = updateEntryIndexes(ctx, e, nullptr, saved);
      if (!update.done) {
        (void)files.entriesFile().truncate(sizeBefore);
        return undone(update);
      }
    }
    files.writeEntry(e);
    applyRelink(ctx, chain);
    SecondBuffer(ctx).writeCount(e);
    c.entryCount = e;
    if (!editing) c.currentEntry = e + 1;
    ctx.entry.newEntryMemo = 0;
  } else {
    setEntryNumber(files.entryBuffer(), files.layout(), 0, kStatusActive);
    Entry saved = files.entry();
    if (indexed) {
      IndexUpdate update = updateEntryIndexes(ctx, e, &stored, saved);
      if (!update.done) return undone(update);
    }
    // A move in the chain writes several records: its journal makes it whole or undone.
    std::string journal;
    if (chain.chainChanged) {
      journal = chainJournalPath(files);
      platform::Status kept =
          writeChainJournal(journal, relinkWrites(files.layout(), chain, e, own));
      if (!kept.ok()) {
        clearSavedIndexes(ctx, marked);
        platform::raiseFault(kept, "saving an entry");
      }
    }
    applyRelink(ctx, chain);
    files.writeEntry(e);
    if (!journal.empty()) removeChainJournal(journal);
    if (!editing) c.currentEntry = c.entryCount + 1;
  }
  clearSavedIndexes(ctx, marked);
  if (mode == kModeEdit) tb.printAtPos(2, 6, std::string(14, kRuleChar), ruleAttr(ctx));

  if (indexed && (mode == kModeAlphaListing || mode == kModeAlphaSearch || mode == kModeListing) &&
      ctx.entryScreenLinks.walk != nullptr) {
    ctx.entryScreenLinks.walk->restoreIndexPosition();
  }

  if (mode == kModeListing && ctx.entryScreenLinks.walk != nullptr) {
    return ctx.entryScreenLinks.walk->continueOutput();
  }
  drawModeLabel(ctx);
  if (mode == kModeMakeEntries) {
    ctx.entry.clearGrid();
    return Next::kMainScreen;
  }
  if (mode == kModeEdit) loadEntry(ctx, e);
  return Next::kRedrawKeyBar;
}

Next copyEntry(EntryContext ctx, bool askNumber) {
  Toolbox& tb = ctx.toolbox;
  ProgramState& s = ctx.state;
  EntryState& st = ctx.entry;
  if (s.screenMode == kModeMainScreen) s.screenMode = kModeMakeEntries;
  drawModeLabel(ctx);
  int32_t current = ctx.catalog.currentEntry;
  if (st.copySource == 0) st.copySource = current - 1;
  st.copyTookPlace = true;
  double source = current - 1;

  if (askNumber) {
    tb.openPopup(kMessageRect);
    std::string prompt = " ENTRY TO COPY: " + formatNumber(st.copySource, "########,") +
                         "  TO CHANGE ENTER NEW NUMBER: ";
    tb.printAtPos(10, 7, prompt, reverseAttr(ctx));
    int echoColumn = 7 + static_cast<int>(prompt.size());
    std::string typed;
    // The cursor waits after the digits typed.
    auto placeCursor = [&] { tb.locate(10, echoColumn + static_cast<int>(typed.size())); };
    enum Asked { kChosen, kEscaped, kTooGreat };
    forgetClicks(tb);
    placeCursor();
    int asked = runModal(tb, [&](const ModalEvent& event) {
      if (event.isPress(0)) return modalDone(kChosen);  // a left click: the previous entry
      if (event.isKey() && event.key.size() == 1) {
        char ch = event.key[0];
        if (ch == key::kEsc) return modalDone(kEscaped);
        if (ch >= '0' && ch <= '9') {
          typed += ch;
          tb.printAtPos(10, echoColumn, typed, reverseAttr(ctx));
          if (readLeadingNumber(typed) >= current) return modalDone(kChosen);  // not earlier
        } else if (ch == key::kEnter) {
          if (typed.empty()) {
            source = st.copySource;
            return modalDone(kChosen);
          }
          double n = readLeadingNumber(typed);
          if (n > current - 1 || n < 1) return modalDone(kTooGreat);
          source = n;
          st.copySource = n;
          return modalDone(kChosen);
        }
      }
      placeCursor();
      return kModalGoesOn;
    });
    if (asked == kEscaped) {
      tb.closePopup();
      return Next::kRedrawKeyBar;
    }
    if (asked == kTooGreat) {
      int frame = ruleAttr(ctx);
      tb.printAtPos(12, 8, "THIS NUMBER IS GREATER THAN THE TOTAL ENTRIES.   ", frame);
      tb.printAtPos(13, 8, " Push any key... ", frame);
      pushAnyKey(ctx);
      tb.closePopup();
      return Next::kRedrawKeyBar;
    }
  }

  if (source < 1) {  // entry 0 is never copied
    if (!askNumber) tb.openPopup(kMessageRect);
    tb.clearRectangle({10, 4, 13, 76}, 7);
    tb.printAtPos(10, 8, "There is no previous entry.", 7);
    tb.printAtPos(12, 8, " Push any key... ", 7);
    pushAnyKey(ctx);
    tb.closePopup();
    if (s.screenMode == kModeMainScreen || s.screenMode == kModeMakeEntries)
      return Next::kRedrawKeyBar;
    drawModeLabel(ctx);
    drawEntryNumber(ctx);
    return Next::kKeyLoop;
  }

  if (askNumber) tb.closePopup();
  loadEntry(ctx, wholeNumber(source));
  ctx.catalog.currentEntry = current;
  tb.printAtPos(1, 69, formatNumber(current, "########, "), attr(0, ctx.state.colours.barBack));
  if (isActivityMode(s.screenMode)) return Next::kMainScreen;
  return Next::kRedrawKeyBar;
}

Next copyLineFromPrevious(EntryContext ctx) {
  int32_t current = ctx.catalog.currentEntry;
  if (current <= 1) return Next::kKeyLoop;
  int line = ctx.entry.editRow - 2;
  if (lengthOf(ctx, line) == 0) return Next::kKeyLoop;
  Entry previous;
  {
    SecondBuffer other(ctx);
    previous = other.read(current - 1);
  }
  typeText(ctx, previous.line[static_cast<size_t>(line)]);
  return Next::kKeyLoop;
}

Next playMacro(EntryContext ctx, int scanCode) {
  int index = macroIndexOfScan(scanCode);
  if (index < 0) return Next::kRedrawKeyBar;
  if (lengthOf(ctx, ctx.entry.editRow - 2) == 0) return Next::kKeyLoop;
  typeText(ctx, ctx.macros.text[static_cast<size_t>(index)]);
  return Next::kKeyLoop;
}

Next toggleDeleted(EntryContext ctx) {
  int32_t current = ctx.catalog.currentEntry;
  if (current >= 1 && current <= ctx.catalog.entryCount) {
    // The stored record is changed, whatever a copy left in the entry buffer.
    OpenCatalog& files = ctx.catalogFiles;
    SecondBuffer other(ctx);
    Entry e = other.read(current);
    int status = e.isDeleted() ? kStatusActive : kStatusDeleted;
    setEntryNumber(files.entryBuffer(), files.layout(), 0, status);
    files.writeEntry(current);
  }  // the entry buffer is given back here, before the entry is shown again
  loadEntry(ctx, current);
  return Next::kKeyLoop;
}

std::string pictureName(const std::string& line21) {
  size_t dot = line21.find('.');
  std::string name =
      dot == std::string::npos || dot >= 8 ? line21.substr(0, 8) : line21.substr(0, dot);
  size_t space = name.find(' ');
  if (space != std::string::npos) name.resize(space);
  return name;
}

Next showPicture(EntryContext ctx) {
  Toolbox& tb = ctx.toolbox;
  MouseReading pointer = tb.mouseState();
  tb.movePointer(632, 192);
  tb.window(0, 1, kFullScreenRect, 0);
  tb.printAtPos(11, 30, "Setting up graphics image... ", 7);
  if (lengthOf(ctx, kPictureLine) == 0) {
    tb.locate(10, 10);
    showProblemReport(ctx, kNoPictureLine);
    pushAnyKey(ctx);
    tb.window(0, 0, Rect{}, 0);
    tb.movePointer(pointer.x, pointer.y);
    return Next::kRedrawKeyBar;
  }
  std::string name = pictureName(ctx.catalogFiles.entry().line[kPictureLine]);
  // The name is handed over as the viewer's one argument, never through a shell: it is
  // text the user typed.
  std::vector<std::string> args;
  if (!name.empty()) args.push_back(name);
  ctx.platform.commands.run(kPictureViewer, args);
  tb.window(0, 0, Rect{}, 0);
  tb.movePointer(pointer.x, pointer.y);
  return Next::kKeyLoop;
}

Next entryModeKey(EntryContext ctx, const std::string& keyText) {
  int k = keyText.size() == 1 ? static_cast<unsigned char>(keyText[0]) : -1;
  ProgramState& s = ctx.state;
  switch (modeStep(s.screenMode, mainKeyNumber(k))) {
    case ModeStep::kPreviousEntry:
      s.screenMode = kModeEdit;
      return previousEntry(ctx);
    case ModeStep::kNextEntry:
      s.screenMode = kModeEdit;
      return nextEntry(ctx);
    case ModeStep::kCopyPreviousEntry:
      return copyEntry(ctx, false);
    default:
      break;
  }
  if (s.screenMode == kModeEdit) {
    if (k == kMainF4) return toggleDeleted(ctx);
    if (k == kMainF9) return goToEntry(ctx);
  }
  // Typing takes no function key: F2 and F4 while making an entry do nothing.
  return typeCharacter(ctx, keyText);
}

}  // namespace vlm
