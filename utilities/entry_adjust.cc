/*
 * Rewrites an entries file for new line lengths by cutting or padding each field of each stored
 * record. The header is read first, because it gives the entry count and is written back with the
 * new layout as the first record of a work file. Converted records are gathered in a block and
 * appended to that file, which replaces the data file only after it is complete and closed. Until
 * then a stop or a failure leaves the old file as it was.
 */
#include "utilities/entry_adjust.h"

#include <algorithm>
#include <cstring>

#include "catalog/files/entries_header.h"
#include "frame/text/byte_fields.h"
#include "frame/text/mbf_single.h"
#include "platform/binary_file.h"
#include "platform/fault.h"
#include "platform/record_file.h"

namespace vlm::utilities {

namespace {

// Entries are written out in blocks of about this many bytes.
constexpr size_t kWriteBlock = 64 * 1024;

}  // namespace

// Gives the widths in stored order, so the same index means the same field in the old and the new
// layout. Element 0 of the lengths is not used; that place belongs to the four-byte status.
std::array<int, kLineCount + 4> fieldWidths(const LineLengths& length) {
  std::array<int, kLineCount + 4> w{};
  w[0] = 4;
  for (int i = 1; i <= kLineCount; ++i) w[static_cast<size_t>(i)] = length[static_cast<size_t>(i)];
  w[kNextField] = w[kPreviousField] = w[kMemoField] = 4;
  return w;
}

AdjustOutcome adjustEntries(const AdjustJob& job, const AdjustProgress& progress) {
  platform::RecordFile old;
  old.open(job.dataPath, kProvisionalRecordLength);
  old.read(1);
  RecordBuffer header = old.buffer();
  int32_t count = std::max(wholeNumber(getSingle(header, kHeaderCountOffset)), 0);
  int oldLength = std::clamp(job.oldRecordLength, kProvisionalRecordLength, kMaxRecordLength);
  old.setRecordLength(oldLength);
  // Records past the end of the old file read as zeros and need not be copied: they read
  // the same from the new one.
  int64_t stored = std::max<int64_t>(old.recordCount() - 1, 0);
  // A header count of 100 in a file of 41 records gives 40 here, as the first record is the
  // header.
  int32_t copyCount = static_cast<int32_t>(std::min<int64_t>(count, stored));

  int newLength = recordLengthFor(job.newLength);
  EntriesHeader h = decodeHeader(header);
  h.lineLength = job.newLength;
  h.recordLength = newLength;
  encodeHeader(h, header);

  platform::BinaryFile work;
  platform::raiseIfFailed(work.open(job.workPath, platform::BinaryFile::Mode::kCreateTrunc),
                          "open " + job.workPath);
  std::vector<uint8_t> block;
  // A block is written once it reaches kWriteBlock, so it never exceeds that by a full record and
  // this reserve avoids reallocation.
  block.reserve(kWriteBlock + static_cast<size_t>(newLength));
  block.assign(static_cast<size_t>(newLength), 0);
  std::copy(header.begin(), header.end(), block.begin());
  int64_t blockStart = 0;

  auto from = fieldWidths(job.oldLength);
  auto to = fieldWidths(job.newLength);
  for (int32_t n = 1; n <= copyCount; ++n) {
    // The callback runs before the entry is copied and gets the full count, which can be above the
    // last n. Returning false skips the replacement; an empty callback never stops the pass.
    if (progress && !progress(n, count)) {
      work.close();
      return AdjustOutcome::kStopped;
    }
    old.read(n + 1);
    const RecordBuffer& src = old.buffer();
    size_t base = block.size();
    // The zero fill also covers the bytes behind the last field.
    block.resize(base + static_cast<size_t>(newLength), 0);
    // The two positions advance by their own widths. For a line going from 10 to 6 characters, 6
    // are copied and the input still skips 10; from 6 to 10, 6 are copied and 4 spaces follow.
    size_t inAt = 0, outAt = base;
    for (size_t f = 0; f < from.size(); ++f) {
      size_t inWidth = static_cast<size_t>(from[f]);
      size_t outWidth = static_cast<size_t>(to[f]);
      size_t copied = 0;
      if (inAt < src.size()) copied = std::min({inWidth, outWidth, src.size() - inAt});
      std::memcpy(block.data() + outAt, src.data() + inAt, copied);
      // A longer line, or one the old record did not reach, is filled with spaces; the
      // four-byte fields have the same width in both layouts.
      bool line = f >= 1 && f <= static_cast<size_t>(kLineCount);
      std::memset(block.data() + outAt + copied, line ? ' ' : 0, outWidth - copied);
      inAt += inWidth;
      outAt += outWidth;
    }
    if (block.size() >= kWriteBlock) {
      platform::raiseIfFailed(work.writeAt(blockStart, block.data(), block.size()),
                              "write " + job.workPath);
      blockStart += static_cast<int64_t>(block.size());
      block.clear();
    }
  }
  // With no entries to copy, this writes the header record alone.
  if (!block.empty()) {
    platform::raiseIfFailed(work.writeAt(blockStart, block.data(), block.size()),
                            "write " + job.workPath);
  }
  platform::raiseIfFailed(work.close(), "close " + job.workPath);
  old.close();
  platform::raiseIfFailed(platform::commitReplacement(job.workPath, job.dataPath),
                          "rename " + job.workPath);
  return AdjustOutcome::kAdjusted;
}

}  // namespace vlm::utilities
