// A headless machine with one catalog open as the main program holds it, for the tests of
// the utilities that work on the open catalog and of the copy and the import.
#ifndef VLM_UTILITIES_MAINTENANCE_TEST_RIG_H_
#define VLM_UTILITIES_MAINTENANCE_TEST_RIG_H_

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalog/files/catalog_file_names.h"
#include "catalog/files/open_catalog.h"
#include "frame/state/next.h"
#include "frame/toolbox/function_keys.h"
#include "index/dbase/db_kit.h"
#include "platform/headless/headless_platform.h"
#include "platform/keys.h"
#include "programs/app.h"
#include "tests/support/catalog_builder.h"

namespace vlm::utilities::testing {

inline const std::string kEscKey(1, '\x1b');
inline const std::string kEnterKey(1, '\r');
// F6 as the keyboard sends it; the main screen's programmed keys, in force in the rig as
// when a utility is opened from the menus, make it the character 174 on the way.
inline const std::string kF6Key = key::extended(key::kF6);

class MaintenanceRig : public ::testing::Test {
 protected:
  MaintenanceRig() {
    app.toolbox.setMousePresent(true);
    rig.console.keyboard.program(mainScreenKeys());
  }

  // Writes the catalog <name> and opens it as the current catalog.
  void openCatalog(const std::string& name, const CatalogShape& shape) {
    writeCatalog(app.platform.files, name, shape);
    load(name);
  }
  void load(const std::string& name) {
    const CatalogFileNames own = catalogFileNames(name);
    app.state.catalogName = name;
    app.state.dataFileName = own.dataFileName;
    app.state.formatFileName = own.formatFileName;
    readCatalog(app.catalogFiles, app.platform.files, own.formatFileName, own.dataFileName,
                app.catalog);
  }

  // Runs a utility; a script that runs out while it waits ends the run there.
  template <typename F>
  Next run(F&& utility) {
    try {
      return utility(app);
    } catch (const platform::ScriptExhausted&) {
      stoppedWaiting = true;
      return Next::kKeyLoop;
    }
  }

  std::string text(int row, int col, int n) { return rig.console.textAt(row, col, n); }

  // The keys of an index file in index order, each with its record number.
  std::vector<std::pair<std::string, int>> indexKeys(const std::string& file) {
    dbase::DbKit kit(app.platform.files);
    int16_t h = 0, s = 0;
    kit.indexOpen(h, s, file, 3, 0, "", 0, 0, dbase::kIndexOpenExisting);
    std::vector<std::pair<std::string, int>> keys;
    EXPECT_EQ(s, 0) << file;
    if (s != 0) return keys;
    std::string key;
    double record = 0;
    for (kit.indexMove(h, s, key, record, dbase::kMoveFirst); s == 0;
         kit.indexMove(h, s, key, record, dbase::kMoveNext)) {
      keys.emplace_back(key, static_cast<int>(record));
    }
    kit.indexClose(h, s);
    return keys;
  }

  platform::HeadlessPlatform rig;
  App app{rig.platform};
  bool stoppedWaiting = false;
};

}  // namespace vlm::utilities::testing

#endif  // VLM_UTILITIES_MAINTENANCE_TEST_RIG_H_
