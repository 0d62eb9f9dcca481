#include "editors/memo_open.h"

#include <algorithm>
#include <string>

#include "catalog/files/memo_file.h"
#include "editors/editor_context.h"
#include "editors/memo_editor.h"
#include "editors/memo_record.h"
#include "frame/screen_rows.h"
#include "frame/state/next.h"
#include "frame/text/byte_fields.h"
#include "frame/text/mbf_single.h"
#include "frame/toolbox/input_wait.h"
#include "platform/fault.h"

namespace vlm {
namespace {

constexpr Rect kWholeScreen{1, 1, 25, 80};
constexpr char kFullBlock = static_cast<char>(219);

int normalAttr(const EditorContext& ctx) {
  return Toolbox::makeAttribute(ctx.state.colours.textFore, ctx.state.colours.textBack);
}

void showSeeMemo(EditorContext ctx, bool shown) {
  const ColourRoles& c = ctx.state.colours;
  if (shown) {
    ctx.toolbox.printAtPos(24, 70, " SEE MEMO ", Toolbox::makeAttribute(c.textFore, c.memoBack));
  } else {
    ctx.toolbox.printAtPos(24, 70, std::string(10, ' '), normalAttr(ctx));
  }
}

void refuseDeleted(EditorContext ctx) {
  Toolbox& tb = ctx.toolbox;
  tb.openPopup(kMessageRect);
  tb.printAtPos(8, 10, "This entry is deleted", 7);
  tb.printAtPos(10, 10, "Undelete it before writing a memo.", 7);
  tb.printAtPos(12, 10, " Push any key... ", 7);
  // Drops clicks made earlier, which would otherwise close the message at once.
  forgetClicks(tb);
  waitKeyOrClick(tb);
  tb.closePopup();
}

}  // namespace

Next openMemo(EditorContext ctx) {
  Toolbox& tb = ctx.toolbox;
  OpenCatalog& files = ctx.catalogFiles;
  const CatalogDescription& c = ctx.catalog;
  // A catalog without a format has no entries to write a memo for.
  if (!c.hasFormat) return Next::kKeyLoop;
  int32_t n = std::max(c.currentEntry, 1);

  // The new entry on the form has no record yet: its memo link is kept with the form.
  bool newEntry = n > c.entryCount;
  Entry e = newEntry ? Entry{} : files.readEntry(n);
  // A deleted entry opens no memo, whatever its link.
  if (e.isDeleted()) {
    refuseDeleted(ctx);
    return Next::kRedrawKeyBar;
  }

  int32_t next = files.readMemoCounter();
  MemoFile memo;
  memo.open(ctx.platform.files.hostPath(ctx.state.memoFileName));
  tb.window(0, 1, kWholeScreen, 0);
  int64_t records = memo.recordCount();
  auto handedOut = [&](int32_t r) { return r >= 1 && (r < next || r <= records); };

  double link = newEntry ? ctx.entry.newEntryMemo
                         : entryNumber(files.entryBuffer(), files.layout(), kMemoField);
  int32_t memoNumber = next;
  MemoTextLines text{};
  if (link > 0.5) {
    int32_t own = wholeNumber(link);
    if (handedOut(own)) {
      memoNumber = own;
      text = memoTextOfRecord(memo.read(own));
    }
  } else if (link < -0.5) {
    int32_t kept = wholeNumber(-link);
    if (handedOut(kept)) memoNumber = kept;
  }

  tb.clearRectangle(kWholeScreen, normalAttr(ctx));
  for (int row = 1; row <= 25; ++row) {
    tb.printAtPos(row, 1, std::string(80, kFullBlock), normalAttr(ctx));
  }
  tb.locate(2, 3);
  editMemoText(tb, text, ctx.state.beepOn != 0);

  tb.printAtPos(2, 30, " SAVING MEMO ", normalAttr(ctx));
  // The counter moves past a new record before the record is written, and is on the disk
  // first: a save stopped half way leaves at most an unused record, never one that the
  // next memo is given too.
  if (memoNumber == next) {
    files.writeMemoCounter(next + 1);
    files.formatFile().flush();
  }
  int64_t memoBytes = memo.byteSize();
  try {
    memo.write(memoNumber, memoRecordOfText(text));
    memo.flush();
  } catch (const platform::Fault&) {
    // A record that did not fit (a full disk) leaves no part behind; the entry keeps its
    // link and the counter's record stays unused.
    (void)memo.truncate(memoBytes);
    memo.close();
    throw;
  }
  memo.close();
  if (newEntry) {
    // Written into the entry's record when the entry is saved.
    ctx.entry.newEntryMemo = memoNumber;
  } else {
    setEntryNumber(files.entryBuffer(), files.layout(), 0, kStatusActive);
    setEntryNumber(files.entryBuffer(), files.layout(), kMemoField, memoNumber);
    files.writeEntry(n);
  }

  tb.clearRectangle(kWholeScreen, normalAttr(ctx));
  tb.window(0, 0, Rect{}, 0);
  drawMenuBar(ctx);
  drawDoubleRule(ctx);
  if (ctx.editors.entryScreen != nullptr) ctx.editors.entryScreen->drawInsertIndicator();
  showSeeMemo(ctx, true);
  drawEntryNumber(ctx);
  return Next::kRedrawKeyBar;
}

Next detachMemo(EditorContext ctx) {
  OpenCatalog& files = ctx.catalogFiles;
  int32_t n = std::max(ctx.catalog.currentEntry, 1);
  if (n > ctx.catalog.entryCount) {
    // A new entry keeps its typed form; its memo link is the form's.
    if (ctx.entry.newEntryMemo >= 1) {
      ctx.entry.newEntryMemo = -ctx.entry.newEntryMemo;
      showSeeMemo(ctx, false);
    }
    return Next::kRedrawKeyBar;
  }
  files.readEntry(n);
  int32_t link = wholeNumber(entryNumber(files.entryBuffer(), files.layout(), kMemoField));
  if (link >= 1) {
    setEntryNumber(files.entryBuffer(), files.layout(), kMemoField, -static_cast<double>(link));
    files.writeEntry(n);
  }
  if (ctx.editors.entryScreen != nullptr) ctx.editors.entryScreen->loadCurrentEntry();
  drawEntryNumber(ctx);
  return Next::kRedrawKeyBar;
}

}  // namespace vlm
