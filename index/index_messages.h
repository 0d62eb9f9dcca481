// The messages the index procedures show: the open failures and the waits that end them.
#ifndef VLM_INDEX_INDEX_MESSAGES_H_
#define VLM_INDEX_INDEX_MESSAGES_H_

#include <string>

#include "frame/toolbox/toolbox.h"

namespace vlm {

inline constexpr int kIndexTextAttribute = 7;
inline constexpr int kIndexWarningAttribute = 4 * 16 + 14;  // yellow on red

// Blocks until a key arrives or the left button is pressed.
void waitKeyOrLeftClick(Toolbox& tb);

// " NO INDEX... " at row 24, column 1.
void showNoIndex(Toolbox& tb);

// The window that tells the user the indexes cannot be used, with the kit status; closed
// after a key or a left click.
void showIndexStatusWindow(Toolbox& tb, int status);

// The status of an open that failed, as the user is shown it: 2 gives " NO INDEX... ",
// any other the status window.
void reportIndexOpenFailure(Toolbox& tb, int status);

}  // namespace vlm

#endif  // VLM_INDEX_INDEX_MESSAGES_H_
