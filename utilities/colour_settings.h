// The colour and beep settings module: the colour settings screen (code 10), the title
// prompt of the listings and reports (code 200) and, for any other code, the insert
// indicator of the entry editor.
//
// The screen stores the chosen colour setting n (0..4) as n + 1 in word 2 of record 1 of
// PELLMONT.SET and the beep switch in word 1 of record 29 (1 on, any other value off); the
// colours take effect when the program applies the settings again, which it does as soon
// as the screen returns.
#ifndef VLM_UTILITIES_COLOUR_SETTINGS_H_
#define VLM_UTILITIES_COLOUR_SETTINGS_H_

#include <string>

#include "frame/state/next.h"
#include "frame/state/request_codes.h"
#include "utilities/colour_context.h"

namespace vlm {

// The module's one entry: code 10 the colour screen (the settings are then applied again
// and the main screen redrawn), code 200 the title prompt (its answer is dropped; reports
// call titlePrompt), any other code the insert indicator.
Next runColourModule(ColourContext ctx, int code);

// The colour settings screen. Returns the setting chosen (0..4), or -1 when the user left
// without choosing one.
int colourSettingsScreen(ColourContext ctx);

// " ENTER TITLE: " on row 25 and a 66-character field. Returns the field's exit code
// (2 for ESC); the title typed goes to `title`.
int titlePrompt(ColourContext ctx, std::string& title);

// Flips the insert flag: " INS " at row 2, column 1 when it comes on, the double rule again
// when it goes off.
void toggleInsertIndicator(ColourContext ctx);

}  // namespace vlm

#endif  // VLM_UTILITIES_COLOUR_SETTINGS_H_
