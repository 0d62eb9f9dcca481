// Printing with the out-of-paper retry: a printer that does not take the output gets the
// problem report (error 27) over the screen, and once the user has answered, the same
// output is sent again, with the screen as it was. The catalog program and the manual
// printer both print this way; each gives its own problem report.
#ifndef VLM_FRAME_TOOLBOX_PRINT_RETRY_H_
#define VLM_FRAME_TOOLBOX_PRINT_RETRY_H_

#include <functional>
#include <string_view>

#include "platform/printer.h"

namespace vlm {

class Toolbox;

struct PrintRetry {
  Toolbox& toolbox;
  platform::Printer& printer;
  // Shows the problem report for an error code; false when the user chose to end the
  // program there. Without one, a failure ends the printing at once.
  std::function<bool(int code)> problemReport;
};

// Sends bytes, repeating them after each problem report until the printer takes them.
// False when the user chose to end the program at the report.
bool printWithRetry(const PrintRetry& p, std::string_view bytes);

// Ends the print job (the job's output goes to the printer now), repeating it after each
// problem report until it went through. False when the user chose to end the program.
bool endJobWithRetry(const PrintRetry& p);

}  // namespace vlm

#endif  // VLM_FRAME_TOOLBOX_PRINT_RETRY_H_
