// VLMMAN, the manual printer: prints the order form ORDER.FRM and the user manual VLM.DOC
// from the current folder, line by line, while framed information pages about the
// software keep the user company. ESC stops it; a printer or file problem shows the error
// screen, from which any key but ESC tries the failed step again.
#ifndef VLM_MANUAL_MANUAL_PRINTER_H_
#define VLM_MANUAL_MANUAL_PRINTER_H_

namespace vlm {

class Toolbox;
namespace platform {
class Printer;
}

enum class ManualOutcome {
  kStopped,   // ESC at the first prompt, in the middle or at the error screen
  kComplete,  // every line printed
};

ManualOutcome runManualPrinter(Toolbox& tb, platform::Printer& printer);

}  // namespace vlm

#endif  // VLM_MANUAL_MANUAL_PRINTER_H_
