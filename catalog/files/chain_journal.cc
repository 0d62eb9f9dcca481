/*
 * Keeps a batch of 4-byte field writes in a file beside the catalog, so that a batch broken off
 * halfway can be finished later. The writer lays out the whole batch in memory and replaces the
 * file in one step; the replay checks the marks and the size before it touches the catalog. Each
 * write holds the final bytes, not a change to them, so doing it twice does no harm. The journal
 * must go last, after both flushes, or a stop in between would lose the writes.
 */
#include "catalog/files/chain_journal.h"

#include <fstream>
#include <iterator>

#include "catalog/files/chain_record.h"
#include "catalog/files/format_record.h"
#include "platform/binary_file.h"

namespace vlm {
namespace {

constexpr char kMagic[] = "VLMLINK1";
constexpr char kEnd[] = "END.";
constexpr size_t kWriteBytes = 16;

void putLe32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
uint32_t getLe32(const std::string& s, size_t at) {
  uint32_t v = 0;
  // The inner cast matters where char is signed: a byte of 0x80 or more would otherwise spread its
  // sign over the higher bits.
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}

}  // namespace

std::string chainJournalPath(const OpenCatalog& files) {
  std::string path = files.entriesFile().path();
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  // A dot counts only after the last slash, so "/a.b/CATALOG" gives "/a.b/CATALOG.LNK".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  return path + ".LNK";
}

platform::Status writeChainJournal(const std::string& path, const std::vector<ChainWrite>& writes) {
  std::string bytes(kMagic, 8);
  putLe32(bytes, static_cast<uint32_t>(writes.size()));
  for (const ChainWrite& w : writes) {
    bytes += static_cast<char>(w.formatFile ? 1 : 0);
    bytes.append(3, '\0');
    putLe32(bytes, static_cast<uint32_t>(w.record));
    putLe32(bytes, static_cast<uint32_t>(w.offset));
    bytes.append(reinterpret_cast<const char*>(w.bytes.data()), 4);
  }
  bytes += kEnd;
  return platform::replaceFileAtomically(path, bytes.data(), bytes.size());
}

void removeChainJournal(const std::string& path) { (void)platform::removeHostFile(path); }

bool replayChainJournal(OpenCatalog& files, CatalogDescription& catalog) {
  const std::string path = chainJournalPath(files);
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // 16 bytes is a journal of no writes (8 + 4 + 4); the test also keeps the count's bytes inside
  // the string.
  bool whole = s.size() >= 16 && s.compare(0, 8, kMagic) == 0;
  size_t n = whole ? getLe32(s, 8) : 0;
  // Two writes need exactly 12 + 32 + 4 = 48 bytes. The size is tested first, so the end mark is
  // looked for inside the string.
  whole = whole && s.size() == 12 + n * kWriteBytes + 4 &&
          s.compare(12 + n * kWriteBytes, 4, kEnd) == 0;
  if (whole) {
    for (size_t i = 0; i < n; ++i) {
      size_t at = 12 + i * kWriteBytes;
      bool format = s[at] == 1;
      auto record = static_cast<int64_t>(getLe32(s, at + 4));
      auto offset = static_cast<int64_t>(getLe32(s, at + 8));
      platform::RecordFile& file = format ? files.formatFile() : files.entriesFile();
      // Writes a save never makes (outside record 26 or the entries the file holds, or
      // outside their record) are no journal of ours: left undone.
      bool ours = format ? record == kChainRecord
                         : record >= 2 && record <= files.entriesFile().recordCount();
      // Both numbers were widened from unsigned, so neither is negative and the sum cannot
      // overflow. In a 54-byte record 50 is the highest offset accepted.
      if (!ours || offset + 4 > file.recordLength()) continue;
      file.writeBytes(record, static_cast<int>(offset),
                      reinterpret_cast<const uint8_t*>(s.data() + at + 12), 4);
    }
    files.entriesFile().flush();
    files.formatFile().flush();
    files.readFormatRecord(kChainRecord);
    catalog.chainLast = chainEntryNumber(formatSingle(files.formatBuffer(), 1));
    catalog.chainFirst = chainEntryNumber(formatSingle(files.formatBuffer(), 2));
  }
  // Reached for a garbled journal too, so it is not met again at the next replay.
  removeChainJournal(path);
  return whole;
}

}  // namespace vlm
