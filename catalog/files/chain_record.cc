/*
 * Converts the sort chain's record between stored singles and whole entry numbers, and rewrites it
 * in a format file given by path. Stored numbers are read in two ways: decoding keeps whatever
 * number results, while chainEntryNumber replaces one out of range by 1. Encoding leaves part of
 * the buffer alone, so the buffer has to be filled from the file first.
 */
#include "catalog/files/chain_record.h"

#include <cmath>
#include <limits>

#include "catalog/files/catalog_description.h"
#include "catalog/files/format_record.h"
#include "frame/text/mbf_single.h"
#include "platform/binary_file.h"
#include "platform/fault.h"

namespace vlm {
namespace {

// A stored entry number cut to a whole number (towards 0) and held within the int32 range:
// a garbled record reads as a number like any other, never as an overflow.
int32_t cutEntryNumber(double stored) {
  // NaN fails both comparisons below and would reach the cast, whose result is undefined for it.
  if (std::isnan(stored)) return 0;
  if (stored >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (stored <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(stored);
}

}  // namespace

ChainRecord decodeChainRecord(const RecordBuffer& record) {
  return ChainRecord{formatSingle(record, 0), cutEntryNumber(formatSingle(record, 1)),
                     cutEntryNumber(formatSingle(record, 2))};
}

void encodeChainRecord(const ChainRecord& chain, RecordBuffer& record) {
  setFormatSingle(record, 0, chain.flag);
  setChainEnds(record, chain.last, chain.first);
}

void setChainEnds(RecordBuffer& record, int32_t last, int32_t first) {
  setFormatSingle(record, 1, last);
  setFormatSingle(record, 2, first);
}

bool chainFlagOn(double flag) { return flag > 0.8 && flag < 1.2; }

int32_t chainEntryNumber(double stored) {
  // Both limits are themselves accepted; 0.69 gives 1.
  if (stored < 0.7 || stored > kMaxEntryNumber) return 1;
  return wholeNumber(stored);
}

void writeChainRecordTo(const std::string& formatPath, const ChainRecord& chain) {
  platform::BinaryFile f;
  platform::raiseIfFailed(f.open(formatPath, platform::BinaryFile::Mode::kCreate),
                          "open " + formatPath);
  RecordBuffer r(kFormatRecordLength, 0);
  size_t got = 0;
  // Records count from 1, so record 26 begins at byte 25 * 16 = 400.
  int64_t at = static_cast<int64_t>(kChainRecord - 1) * kFormatRecordLength;
  // A failed read raises here, before the write could put the buffer's zeros over the fourth
  // single.
  platform::raiseIfFailed(f.readAt(at, r.data(), r.size(), &got), "read " + formatPath);
  encodeChainRecord(chain, r);
  platform::raiseIfFailed(f.writeAt(at, r.data(), r.size()), "write " + formatPath);
  platform::raiseIfFailed(f.sync(), "flush " + formatPath);
  platform::raiseIfFailed(f.close(), "close " + formatPath);
}

}  // namespace vlm
