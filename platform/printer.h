// The printer: where report and calculator output goes.
//
// VLM_PRINTER chooses it: a file path to append to, or "|command" to pipe each print job
// into a command run by the shell (for example "|lp -d office"). Without VLM_PRINTER the
// output goes to the default printer of the print system through `lp` when `lpstat -d`
// names one, and is otherwise appended to PRINTER.TXT in the current folder.
//
// Output is sent in jobs: the printer is opened by the first write of a job and the job
// ends with flush(), when a print command gets its end of input and prints.
#ifndef VLM_PLATFORM_PRINTER_H_
#define VLM_PLATFORM_PRINTER_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::platform {

class Printer {
 public:
  virtual ~Printer() = default;
  // True when the printer accepts output now.
  virtual bool ready() = 0;
  // Writes bytes into the current job; false when the printer did not take them (out of
  // paper, a print command that is gone). Bytes not taken may be written again.
  virtual bool write(std::string_view bytes) = 0;
  // Ends the job. False when it did not print (the print command failed); the job is kept
  // and the next flush sends it whole again.
  virtual bool flush() = 0;
  // Where the output goes, in a few words ("PRINTER.TXT", "CUPS printer office").
  virtual std::string describe() { return {}; }
};

// The printer VLM_PRINTER names, or the default one (see above).
std::unique_ptr<Printer> printerFromEnvironment();
std::unique_ptr<Printer> makeFilePrinter(std::string hostPath);
// Pipes each job into a program started with these arguments (no shell); `label` is what
// describe() gives.
std::unique_ptr<Printer> makeCommandPrinter(std::vector<std::string> argv, std::string label);
// Pipes each job into a command line run by /bin/sh.
std::unique_ptr<Printer> makePipePrinter(std::string command);

// The default printer `lpstat -d` names ("" when it names none or cannot be run).
std::string defaultCupsPrinter();

}  // namespace vlm::platform

#endif  // VLM_PLATFORM_PRINTER_H_
