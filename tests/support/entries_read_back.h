// Reads an entries file back from its bytes with the layout its header gives, for tests
// that check what a utility left on disk rather than what the program believes.
#ifndef VLM_TESTS_SUPPORT_ENTRIES_READ_BACK_H_
#define VLM_TESTS_SUPPORT_ENTRIES_READ_BACK_H_

#include <array>
#include <string>
#include <vector>

#include "catalog/files/catalog_description.h"
#include "catalog/files/entry_record.h"

namespace vlm {

struct EntriesReadBack {
  double count = 0;                          // the header's entry count as stored
  std::array<int, kLineCount + 1> length{};  // [1..21], 0 for a length outside 1..64
  int recordLength = 0;                      // as stored
  std::vector<Entry> entries;                // every whole record after the header
};

// A header record length below 54 gives no entries.
EntriesReadBack readEntries(const std::string& bytes);

}  // namespace vlm

#endif  // VLM_TESTS_SUPPORT_ENTRIES_READ_BACK_H_
