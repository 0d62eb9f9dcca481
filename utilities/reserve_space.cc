/*
 * Turns a typed count into blank records written behind the last entry, many at a time from one
 * prepared block. The dialog parses the digits after each key, limits the count to the entry
 * numbers still free, and passes a callback that shows progress and watches for ESC. The catalog's
 * entry count is only read, so the new records lie beyond what it covers.
 */
#include "utilities/reserve_space.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "frame/state/next.h"
#include "frame/text/number_format.h"
#include "frame/toolbox/modal_driver.h"
#include "platform/binary_file.h"
#include "platform/fault.h"
#include "platform/keys.h"

namespace vlm::utilities {

namespace {

constexpr size_t kBlockBytes = size_t{1} << 20;

}  // namespace

int32_t reservedNumber(std::string_view typed) {
  int64_t n = 0;
  // "12x3" gives 12. The limit is applied at each digit, so n stays small enough for the next
  // multiplication however long the text is.
  for (char c : typed) {
    if (c < '0' || c > '9') break;
    n = std::min<int64_t>(n * 10 + (c - '0'), kMaxEntryNumber);
  }
  return static_cast<int32_t>(n);
}

int32_t writeBlankRecords(const std::string& hostPath, const CatalogDescription& layout,
                          int32_t first, int32_t n,
                          const std::function<bool(int32_t entry)>& progress) {
  if (n <= 0) return 0;
  // At least 1, since the block size is divided by it below.
  size_t L = static_cast<size_t>(std::clamp(layout.recordLength, 1, kMaxRecordLength));
  // Every field blank; the unused bytes behind the memo field are zero.
  size_t fields = 0;
  for (int f = 0; f < kLineCount + 4; ++f) {
    fields += static_cast<size_t>(std::max(layout.lineLength[static_cast<size_t>(f)], 0));
  }
  std::vector<uint8_t> record(L, 0);
  // The smaller of the two lengths keeps the fill inside the record. With a record of 100 bytes
  // and fields of 90, 90 blanks are followed by 10 zeros.
  std::memset(record.data(), ' ', std::min(fields, L));
  // A record of 300 bytes gives 3495 to the block; one longer than the block still gives 1.
  size_t perBlock = std::max<size_t>(1, kBlockBytes / L);
  std::vector<uint8_t> block;
  for (size_t i = 0; i < perBlock; ++i) block.insert(block.end(), record.begin(), record.end());

  platform::BinaryFile file;
  platform::raiseIfFailed(file.open(hostPath, platform::BinaryFile::Mode::kCreate),
                          "open " + hostPath);
  int32_t done = 0;
  while (done < n) {
    // The last round writes only what is left: 5000 records at 3495 to the block go out as 3495
    // and 1505.
    auto now = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(perBlock), n - done));
    // The entry number is itself the record position, so entry 11 with 300-byte records starts at
    // byte 3300 and entry 1 lies one record into the file.
    int64_t at = static_cast<int64_t>(first + done) * static_cast<int64_t>(L);
    platform::raiseIfFailed(file.writeAt(at, block.data(), static_cast<size_t>(now) * L),
                            "write " + hostPath);
    done += now;
    if (progress && !progress(first + done - 1)) break;
  }
  platform::raiseIfFailed(file.close(), "close " + hostPath);
  return done;
}

Next runReserveSpace(UtilityContext ctx) {
  Toolbox& tb = ctx.toolbox;
  platform::Console& con = tb.console();
  int32_t count = std::max(ctx.catalog.entryCount, 0);
  tb.openPopup(kMessageRect);
  tb.printAtPos(7, 35, " RESERVE SPACE ", 112);
  tb.printAtPos(9, 10, formatNumber(count, "THERE ARE CURRENTLY ######## ENTRIES"), 7);
  tb.printAtPos(10, 10, "ENTER THE ADDITIONAL NUMBER OF ENTRIES FOR", 7);
  tb.printAtPos(11, 10, "WHICH TO RESERVE SPACE: ", 7);
  std::string typed;
  int32_t x = 0;
  auto show = [&] { tb.printAtPos(11, 43, formatNumber(x, "####### "), 7); };
  show();
  ModalRules keysOnly;
  keysOnly.takesPresses = false;
  auto answer = [&](const ModalEvent& e) {
    if (e.key == std::string(1, key::kEsc)) return modalDone(false);
    if (e.key == std::string(1, key::kEnter)) return modalDone(true);
    typed += e.key;
    x = reservedNumber(typed);
    show();
    return kModalGoesOn;
  };
  if (!runModal(tb, answer, keysOnly)) {
    tb.closePopup();
    return Next::kMainScreen;
  }
  // Entry numbers stay within seven digits.
  x = std::min(x, kMaxEntryNumber - count);
  std::string path = ctx.catalogFiles.entriesFile().isOpen()
                         ? ctx.catalogFiles.entriesFile().path()
                         : ctx.platform.files.hostPath(ctx.state.dataFileName);
  uint32_t shownAt = con.ticks();
  // A count of zero or less, as when no entry numbers are free, returns before the file is opened.
  writeBlankRecords(path, ctx.catalog, count + 1, x, [&](int32_t r) {
    tb.printAtPos(13, 10, formatNumber(r, "Reserving number: ######## "), 7);
    // The screen is refreshed at most once per clock tick, however fast the blocks are written.
    if (uint32_t now = con.ticks(); now != shownAt) {
      con.present();
      shownAt = now;
    }
    // ESC stops a reservation that takes long; the records written stay.
    bool escape = false;
    // Empties the key queue, so an ESC waiting behind other keys is seen in the same round.
    while (con.keyWaiting()) {
      if (con.readKey() == std::string(1, key::kEsc)) escape = true;
    }
    return !escape;
  });
  tb.closePopup();
  return Next::kMainScreen;
}

}  // namespace vlm::utilities
