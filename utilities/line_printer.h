// Lines written one under the other from a starting row, the screen above row 25 moving up
// a line when they reach its bottom.
#ifndef VLM_UTILITIES_LINE_PRINTER_H_
#define VLM_UTILITIES_LINE_PRINTER_H_

#include <string>

#include "frame/toolbox/toolbox.h"

namespace vlm::utilities {

class LinePrinter {
 public:
  LinePrinter(Toolbox& tb, int row, int attribute) : tb_(tb), row_(row), attribute_(attribute) {}
  void line(const std::string& text) {
    if (row_ > 24) {
      tb_.scrollUp({1, 1, 24, 80}, 1);
      row_ = 24;
    }
    tb_.printAtPos(row_, 1, text, attribute_);
    ++row_;
  }

 private:
  Toolbox& tb_;
  int row_;
  int attribute_;
};

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_LINE_PRINTER_H_
