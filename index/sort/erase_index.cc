/*
 * Shows a screen on which the user picks a catalog line by letter and deletes that line's index
 * file. The catalog's own indexes are closed first, then a trial open of each index file found
 * decides whether an error is shown with the question. The question repeats until a file is
 * removed or the user leaves; both return true, with the indexes still closed.
 */
#include "index/sort/erase_index.h"

#include <string>

#include "frame/toolbox/input_wait.h"
#include "index/catalog_indexes.h"
#include "index/dbase/db_kit.h"
#include "index/index_keys.h"
#include "index/index_names.h"
#include "platform/keys.h"

namespace vlm {

bool eraseIndex(IndexContext ctx) {
  Toolbox& tb = ctx.toolbox;
  const CatalogDescription& cat = ctx.catalog;
  int a = Toolbox::makeAttribute(ctx.state.colours.textFore, ctx.state.colours.textBack);
  int reverse = Toolbox::makeAttribute(ctx.state.colours.textBack, ctx.state.colours.textFore);

  tb.printAtPos(1, 1, std::string(79, '\xB1'), a);
  tb.printAtPos(1, 9, " ERASE INDEX  - FILENAME IN USE: " + ctx.state.catalogName, a);
  for (int row = 19; row <= 22; ++row) tb.printAtPos(row, 40, std::string(39, ' '), a);

  // The catalog's indexes are closed while a file may go. One that does not open is
  // reported; erasing it is the way to be rid of it, so the question is still asked.
  closeCatalogIndexes(ctx.indexes);
  bool damaged = false;
  {
    dbase::DbKit kit(ctx.platform.files);
    for (int line = 1; line <= kLineCount; ++line) {
      if (!isIndexedLine(cat, line)) continue;
      std::string base = indexFileName(ctx.state.catalogName, line);
      // An indexed line without a file is passed over, so a missing index does not count as
      // damage.
      if (!ctx.platform.files.exists(base)) continue;
      int16_t handle = 0, status = 0;
      kit.indexOpen(handle, status, base, 3, 0, cat.lineTitle[static_cast<size_t>(line)], 0, 0,
                    dbase::kIndexOpenExisting);
      // One flag serves all lines: the message tells that some index failed to open, not which.
      if (status != 0) damaged = true;
    }
    // The trial handles are given up before the question, so none is still open on the file to be
    // removed.
    kit.closeAll();
  }

  for (;;) {
    tb.printAtPos(25, 1, std::string(79, ' '), a);
    if (damaged) tb.printAtPos(25, 1, "   Indexing error.   ", a);
    tb.printAtPos(25, 65, " ESC - EXIT ", reverse);
    tb.printAtPos(20, 40, "PUSH A LETTER TO SELECT", a);
    tb.printAtPos(21, 40, "INDEX TO BE ERASED: ", a);
    tb.locate(21, 60);
    std::string k = waitForKey(tb);
    if (k == std::string(1, key::kEsc) || k == "\r") return true;
    int line = 0;
    if (k.size() == 1 && k[0] >= 'A' && k[0] <= 'U') line = k[0] - 'A' + 1;
    if (k.size() == 1 && k[0] >= 'a' && k[0] <= 'u') line = k[0] - 'a' + 1;
    tb.printAtPos(21, 40, std::string(39, ' '), a);
    if (line >= 1 && cat.lineLength[static_cast<size_t>(line)] >= 1) {
      std::string name = indexFileName(ctx.state.catalogName, line);
      // A failed remove changes nothing and the question comes again.
      if (ctx.platform.files.remove(name).ok()) return true;
      tb.printAtPos(19, 40, "There is no index for this field. ", a);
    } else {
      tb.printAtPos(19, 40, "Not a valid letter. ", a);
    }
  }
}

}  // namespace vlm
