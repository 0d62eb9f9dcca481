// A headless machine with a catalog written straight to its folder, the toolbox and the
// index state, for the tests of opening and rebuilding indexes.
#ifndef VLM_INDEX_INDEX_TEST_RIG_H_
#define VLM_INDEX_INDEX_TEST_RIG_H_

#include <string>
#include <utility>
#include <vector>

#include "catalog/files/catalog_file_names.h"
#include "catalog/files/open_catalog.h"
#include "frame/toolbox/toolbox.h"
#include "index/index_state.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/catalog_builder.h"

namespace vlm {

struct IndexRig {
  platform::HeadlessPlatform machine;
  Toolbox tb{machine.platform};
  IndexState indexes{machine.files};
  OpenCatalog files;
  CatalogDescription catalog;
  std::string name = "BOOKS";

  void make(const CatalogShape& shape, const std::string& catalogName = "BOOKS") {
    name = catalogName;
    writeCatalog(machine.files, name, shape);
    readCatalog(files, machine.files, catalogFileNames(name).formatFileName, dataFile(), catalog);
  }
  std::string dataFile() const { return catalogFileNames(name).dataFileName; }

  // The keys and record numbers of an open index, in order.
  std::vector<std::pair<std::string, double>> keys(int line) {
    std::vector<std::pair<std::string, double>> out;
    int16_t h = indexes.handle[static_cast<size_t>(line)];
    std::string k;
    double r = 0;
    int16_t st = 0;
    for (indexes.kit.indexMove(h, st, k, r, -2); st == 0; indexes.kit.indexMove(h, st, k, r, 1)) {
      out.emplace_back(k, r);
    }
    return out;
  }
  std::string text(int row, int column, int count) const {
    return machine.console.textAt(row, column, count);
  }
};

}  // namespace vlm

#endif  // VLM_INDEX_INDEX_TEST_RIG_H_
