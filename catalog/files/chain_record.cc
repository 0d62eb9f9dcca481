#include "catalog/files/chain_record.h"

#include "catalog/files/catalog_description.h"
#include "catalog/files/format_record.h"
#include "frame/text/mbf_single.h"
#include "platform/binary_file.h"
#include "platform/fault.h"

namespace vlm {

ChainRecord decodeChainRecord(const RecordBuffer& record) {
  return ChainRecord{formatSingle(record, 0), static_cast<int32_t>(formatSingle(record, 1)),
                     static_cast<int32_t>(formatSingle(record, 2))};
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
  if (stored < 0.7 || stored > kMaxEntryNumber) return 1;
  return wholeNumber(stored);
}

void writeChainRecordTo(const std::string& formatPath, const ChainRecord& chain) {
  platform::BinaryFile f;
  platform::raiseIfFailed(f.open(formatPath, platform::BinaryFile::Mode::kCreate),
                          "open " + formatPath);
  RecordBuffer r(kFormatRecordLength, 0);
  size_t got = 0;
  int64_t at = static_cast<int64_t>(kChainRecord - 1) * kFormatRecordLength;
  platform::raiseIfFailed(f.readAt(at, r.data(), r.size(), &got), "read " + formatPath);
  encodeChainRecord(chain, r);
  platform::raiseIfFailed(f.writeAt(at, r.data(), r.size()), "write " + formatPath);
  platform::raiseIfFailed(f.sync(), "flush " + formatPath);
  platform::raiseIfFailed(f.close(), "close " + formatPath);
}

}  // namespace vlm
