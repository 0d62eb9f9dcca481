// Test helpers: catalogs written byte by byte into a headless machine's folder, and read
// back the same way, so the tests check the files as they are on disk.
#ifndef VLM_UTILITIES_TEST_CATALOG_H_
#define VLM_UTILITIES_TEST_CATALOG_H_

#include <array>
#include <string>
#include <vector>

#include "frame/text/byte_fields.h"
#include "frame/text/mbf_single.h"
#include "platform/headless/headless_platform.h"

namespace vlm::utilities::testing {

struct TestLine {
  std::string title;
  int code = 0;
};

// One entry as the tests state it. Slot 0 of line stays unused so that indexes match the line
// numbers.
struct TestEntry {
  double status = 2;
  std::array<std::string, 22> line{};  // [1..21]
  double next = 0, previous = 0, memo = 0;
};

// The fields take 16 bytes besides the lines: 4 for the status and 12 for next, previous and memo;
// the 17th byte stays unused. Line lengths of 30 and 20 give 67, while anything summing to less
// than 37 is raised to 54.
inline int layoutLength(const std::array<int, 22>& length) {
  int sum = 17;
  for (int i = 1; i <= 21; ++i) sum += length[static_cast<size_t>(i)];
  return sum < 54 ? 54 : sum;
}

// Format file: records 1..21 from `lines`, plus any extra records given whole (16 bytes).
inline std::string formatFile(const std::vector<TestLine>& lines,
                              const std::vector<std::pair<int, RecordBuffer>>& extra = {}) {
  int records = 21;
  // An extra record past 21 lengthens the file: record 25 makes it 400 bytes, with zeros in the
  // gap.
  for (auto& e : extra) records = std::max(records, e.first);
  std::string bytes(static_cast<size_t>(records * 16), '\0');
  for (size_t i = 0; i < lines.size() && i < 21; ++i) {
    RecordBuffer r(16, 0);
    putText(r, 0, 14, lines[i].title);
    putInt16(r, 14, lines[i].code);
    std::copy(r.begin(), r.end(), bytes.begin() + static_cast<long>(i * 16));
  }
  // Copied last, so an extra numbered 1 to 21 replaces the record built from lines. The numbers
  // count from 1.
  for (auto& e : extra) {
    std::copy(e.second.begin(), e.second.end(), bytes.begin() + (e.first - 1) * 16);
  }
  return bytes;
}

// Entries file with the header (count, lengths, L = layoutLength) and the entries.
inline std::string entriesFile(const std::array<int, 22>& length,
                               const std::vector<TestEntry>& entries, int count = -1) {
  int L = layoutLength(length);
  RecordBuffer all(static_cast<size_t>(L) * (entries.size() + 1), 0);
  RecordBuffer h(static_cast<size_t>(L), 0);
  // A count of 0 or more is stored as given, which lets a test write a header that disagrees with
  // the entries present.
  putSingle(h, 0, count < 0 ? static_cast<double>(entries.size()) : count);
  // The 21 lengths fill offsets 4 to 45, directly in front of the record length at 46.
  for (int i = 1; i <= 21; ++i) putInt16(h, static_cast<size_t>(4 + 2 * (i - 1)), length[i]);
  putInt16(h, 46, L);
  std::copy(h.begin(), h.end(), all.begin());
  for (size_t n = 0; n < entries.size(); ++n) {
    // The header occupies record 0, so the first entry starts at L.
    size_t at = (n + 1) * static_cast<size_t>(L);
    RecordBuffer r(static_cast<size_t>(L), 0);
    size_t off = 0;
    putSingle(r, off, entries[n].status);
    off += 4;
    for (int i = 1; i <= 21; ++i) {
      size_t w = static_cast<size_t>(length[static_cast<size_t>(i)]);
      if (w) putText(r, off, w, entries[n].line[static_cast<size_t>(i)]);
      off += w;
    }
    // After the loop off is 4 plus the sum of the line lengths, so these three fields move with
    // the layout.
    putSingle(r, off, entries[n].next);
    putSingle(r, off + 4, entries[n].previous);
    putSingle(r, off + 8, entries[n].memo);
    std::copy(r.begin(), r.end(), all.begin() + static_cast<long>(at));
  }
  return std::string(all.begin(), all.end());
}

// The settings file with record 1 (colour code) and record 2 (name and marker).
inline std::string settingsFile(const std::string& name, int marker, int colourCode = 0) {
  // Two records of 42 bytes: the second starts at 42 with the 40-byte name, and its marker follows
  // at 82.
  RecordBuffer r(84, 0);
  putInt16(r, 2, colourCode);
  putText(r, 42, 40, name);
  putInt16(r, 82, marker);
  return std::string(r.begin(), r.end());
}

// The entries count from 0 here, so entries[0] is the file's entry 1.
struct ReadBack {
  double count = 0;
  std::array<int, 22> length{};
  int recordLength = 0;
  std::vector<TestEntry> entries;
};

// Reads an entries file back with the layout its header gives.
inline ReadBack readEntries(const std::string& bytes) {
  ReadBack b;
  RecordBuffer all(bytes.begin(), bytes.end());
  b.count = getSingle(all, 0);
  for (int i = 1; i <= 21; ++i) {
    int v = getInt16(all, static_cast<size_t>(4 + 2 * (i - 1)));
    // A length outside 1 to 64 counts as an absent line and takes no bytes when the entries are
    // read.
    b.length[static_cast<size_t>(i)] = (v < 1 || v > 64) ? 0 : v;
  }
  b.recordLength = getInt16(all, 46);
  // Returning here also keeps a zero or negative length out of the loop below, which could not
  // advance through the file with L = 0.
  if (b.recordLength < 54) return b;
  size_t L = static_cast<size_t>(b.recordLength);
  // The file size decides how many entries are read, not the header count, so records behind the
  // counted ones appear too. An incomplete last record is left out: 200 bytes with L = 54 give two
  // entries.
  for (size_t n = 1; (n + 1) * L <= all.size(); ++n) {
    RecordBuffer r(all.begin() + static_cast<long>(n * L),
                   all.begin() + static_cast<long>((n + 1) * L));
    TestEntry e;
    size_t off = 0;
    e.status = getSingle(r, off);
    off += 4;
    for (int i = 1; i <= 21; ++i) {
      size_t w = static_cast<size_t>(b.length[static_cast<size_t>(i)]);
      e.line[static_cast<size_t>(i)] = getText(r, off, w);
      off += w;
    }
    e.next = getSingle(r, off);
    e.previous = getSingle(r, off + 4);
    e.memo = getSingle(r, off + 8);
    b.entries.push_back(e);
  }
  return b;
}

}  // namespace vlm::utilities::testing

#endif  // VLM_UTILITIES_TEST_CATALOG_H_
