// Printing through the program-wide error trap: a printer that does not take the output
// (out of paper, error 27) gets the problem report, and once the user has answered, the
// same output is sent again, from where the program was, with its screen as it was.
#ifndef VLM_FRAME_PRINTER_TRAP_H_
#define VLM_FRAME_PRINTER_TRAP_H_

#include <string_view>

#include "frame/screen_context.h"

namespace vlm {

// Sends bytes to the printer, repeating them after each problem report until the printer
// takes them. False when the user chose to end the program at the report (quitRequested is
// then set).
bool printThroughTrap(ScreenContext ctx, std::string_view bytes);

// Ends the print job the same way: a job the printer did not take is sent again after the
// problem report. False when the user chose to end the program (quitRequested is set).
bool endPrintJobThroughTrap(ScreenContext ctx);

}  // namespace vlm

#endif  // VLM_FRAME_PRINTER_TRAP_H_
