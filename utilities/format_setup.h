// The catalog format set-up screen: the titles, lengths, indexing and value flags of the 21
// lines of the current catalog, copying the format under a new catalog name (F3) and
// saving it (F5), which rewrites every entry into the new layout when lengths changed.
#ifndef VLM_UTILITIES_FORMAT_SETUP_H_
#define VLM_UTILITIES_FORMAT_SETUP_H_

#include "frame/state/next.h"
#include "utilities/utility_context.h"

namespace vlm::utilities {

// Runs the screen on the catalog named in the settings file. Returns kRestart: the program
// sets up its screen again and reloads the catalog, whose format or name may have changed.
Next runFormatSetup(UtilityContext ctx);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_FORMAT_SETUP_H_
