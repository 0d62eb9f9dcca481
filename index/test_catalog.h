// Writes a catalog's format file and entries file directly, for tests and benchmarks that
// need a catalog of a given shape (up to millions of entries) without the format set-up.
#ifndef VLM_INDEX_TEST_CATALOG_H_
#define VLM_INDEX_TEST_CATALOG_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/status.h"

namespace vlm {

struct TestLine {
  std::string title;
  int code = 2;
  int length = 0;
};

struct TestCatalog {
  std::vector<TestLine> lines;  // lines 1, 2, ... in order
  int32_t entryCount = 0;
  bool leadingSymbolFlag = false;
  // The text of a line of an entry; entries are written with status 2 unless status says
  // otherwise.
  std::function<std::string(int32_t entry, int line)> text;
  std::function<int(int32_t entry)> status;
};

// Writes <formatPath> and <dataPath> (host paths).
platform::Status writeTestCatalog(const std::string& formatPath, const std::string& dataPath,
                                  const TestCatalog& catalog);

}  // namespace vlm

#endif  // VLM_INDEX_TEST_CATALOG_H_
