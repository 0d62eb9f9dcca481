// The printer: where report and calculator output goes. VLM_PRINTER chooses the sink: a
// file path to append to, or "|command" to pipe into a command (for example "|lp"). Without
// it, output is appended to PRINTER.TXT in the current folder.
#ifndef VLM_PLATFORM_PRINTER_H_
#define VLM_PLATFORM_PRINTER_H_

#include <memory>
#include <string>
#include <string_view>

namespace vlm::platform {

class Printer {
 public:
  virtual ~Printer() = default;
  // True when the printer accepts output now.
  virtual bool ready() = 0;
  // Writes bytes; false when the printer did not take them (out of paper).
  virtual bool write(std::string_view bytes) = 0;
  // Ends a job (closes a pipe so the command can print).
  virtual void flush() = 0;
};

// The printer VLM_PRINTER names (or the default file).
std::unique_ptr<Printer> printerFromEnvironment();
std::unique_ptr<Printer> makeFilePrinter(std::string hostPath);
std::unique_ptr<Printer> makePipePrinter(std::string command);

// Sends bytes to the printer; on a failed write raises the out-of-paper fault, and the
// error trap repeats the write once the user has answered it.
void printOrFault(Printer& printer, std::string_view bytes);

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_PRINTER_H_
