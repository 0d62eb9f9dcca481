/*
 * Runs the index actions against an App on a headless machine, with keys queued before the call
 * under test. One test opens, rebuilds and closes the indexes of a small catalog; the other
 * expects the open to end at the refused name.
 */
#include "index/index_actions.h"

#include <gtest/gtest.h>

#include "frame/state/next.h"
#include "platform/headless/headless_platform.h"
#include "programs/app.h"
#include "tests/support/catalog_builder.h"

namespace vlm {
namespace {

TEST(IndexActions, MakeNewIndexesRebuildsTheLoadedCatalog) {
  platform::HeadlessPlatform machine;
  App app(machine.platform);
  app.state.catalogName = "TAPES";
  app.state.dataFileName = "TAPES.DAT";
  CatalogShape shape = catalogShape({{"TITLE", 3, 20}});
  shape.entryCount = 3;
  // Only entry 2 sorts ahead of the others, so key order differs from record order.
  shape.text = [](int32_t e, int) { return e == 2 ? "Alien" : "Zulu"; };
  writeCatalog(machine.files, "TAPES", shape);
  readCatalog(app.catalogFiles, machine.files, "TAPES.SET", "TAPES.DAT", app.catalog);
  ASSERT_EQ(openIndexesOfCatalog(app), IndexOpenResult::kOpened);

  // Answers "OK to start (Y/N)? ", on which the rebuild blocks.
  machine.console.key("y");
  EXPECT_EQ(makeNewIndexes(app), Next::kMainScreen);
  std::string key;
  double record = 0;
  int16_t status = -1;
  // -2 asks for the first key in order; status starts at -1, so the 0 expected below must come
  // from this call.
  app.indexes.kit.indexMove(app.indexes.handle[1], status, key, record, -2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(key, "Alien               ");
  EXPECT_EQ(record, 2);
  closeIndexesOfCatalog(app);
  EXPECT_EQ(app.indexes.handle[1], 0);
}

TEST(IndexActions, ADigitInTheLoadedCatalogsNameIsRefused) {
  platform::HeadlessPlatform machine;
  App app(machine.platform);
  app.state.catalogName = "TAPES2";
  app.state.dataFileName = "TAPES2.DAT";
  machine.console.key("x");
  EXPECT_EQ(openIndexesOfCatalog(app), IndexOpenResult::kNameRefused);
}

}  // namespace
}  // namespace vlm
