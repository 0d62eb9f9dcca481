/*
 * Shows index open failures on the text screen, either as one line or as a popup that waits for
 * the user.
 */
#include "index/index_messages.h"

#include "frame/text/number_format.h"
#include "frame/toolbox/modal_driver.h"
#include "index/dbase/db_status.h"

namespace vlm {

void waitKeyOrLeftClick(Toolbox& tb) {
  tb.console().mouse.presses(0);  // a click from before the message does not count
  ModalRules leftOnly;
  // A right click does not end the wait.
  leftOnly.takesRightButton = false;
  waitModalEvent(tb, leftOnly);
}

void showNoIndex(Toolbox& tb) { tb.printAtPos(24, 1, " NO INDEX... ", kIndexTextAttribute); }

void showIndexStatusWindow(Toolbox& tb, int status) {
  tb.openPopup(kMessageRect2);
  const char* lines[] = {
      "CAN'T USE and/or FIND ALL OF THE INDEXES.  TRY GOING TO THE",
      "UTILITIES AND BUILDING NEW INDEXES.  NOT HAVING A",
      "FILES=20 (or greater) LINE IN THE CONFIG.SYS FILE",
      "OR FRAGMENTED FILES CAN ALSO CAUSE THIS PROBLEM.",
  };
  for (int i = 0; i < 4; ++i) tb.printAtPos(10 + i, 10, lines[i], kIndexTextAttribute);
  // Follows the four text lines on rows 10 to 13, so a line added above must move this row and the
  // next.
  tb.printAtPos(14, 10, "INDEX STATUS IS " + plainNumber(status) + ".  ", kIndexTextAttribute);
  tb.printAtPos(15, 10, " Push any key... ", kIndexTextAttribute);
  waitKeyOrLeftClick(tb);
  tb.closePopup();
}

void reportIndexOpenFailure(Toolbox& tb, int status) {
  // A missing file gets the one-line notice and returns at once; other statuses block until the
  // user answers.
  if (status == dbase::kDbFileNotFound) {
    showNoIndex(tb);
  } else {
    showIndexStatusWindow(tb, status);
  }
}

}  // namespace vlm
