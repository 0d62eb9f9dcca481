// The names of the report formats, the .FMT files of the current directory: choosing one
// (or naming a new one) as the catalog's current report format, and deleting one. Both are
// utility codes of the catalog utility entry (192 and 292).
#ifndef VLM_UTILITIES_REPORT_FORMAT_NAMES_H_
#define VLM_UTILITIES_REPORT_FORMAT_NAMES_H_

#include "frame/state/next.h"
#include "utilities/utility_context.h"

namespace vlm::utilities {

// Code 192. The user picks a format from the list of .FMT files, or types a new name (an
// empty one is "STANDARD"); with no .FMT file at all the screen goes straight to the typed
// name. A valid name is stored in record 22 of the catalog's format file (as typed, up to
// 14 characters, with code 2) and becomes the current name, cut to 8 characters. An invalid
// one is explained and the screen starts again. Nothing is loaded here.
// Returns kKeyLoop when a name was set, kMainScreen when the user left with ESC.
Next chooseReportFormat(UtilityContext ctx);

// Code 292. The user picks a .FMT file and deletes it after a "Y"; the current name stays
// as it is. With no .FMT file the screen says so and returns. Returns kRedrawKeyBar.
Next deleteReportFormat(UtilityContext ctx);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_REPORT_FORMAT_NAMES_H_
