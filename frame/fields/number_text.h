// The text a number field starts from and the number it gives back.
#ifndef VLM_FRAME_FIELDS_NUMBER_TEXT_H_
#define VLM_FRAME_FIELDS_NUMBER_TEXT_H_

#include <string>
#include <string_view>

namespace vlm {

// The value as the field shows it, not yet right-justified: no leading blank, no 0 before
// the point; 0 is an empty text for whole numbers and "." plus zeros with decimals; with
// decimals, exactly that many places (rounded).
std::string numberFieldText(double value, int decimals);

// The leading number of a field's text, kept inside the range of a stored single and
// rounded to one.
double numberFromField(std::string_view text);

}  // namespace vlm

#endif  // VLM_FRAME_FIELDS_NUMBER_TEXT_H_
