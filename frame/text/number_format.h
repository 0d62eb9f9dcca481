// How numbers are shown and how texts are read as numbers.
//
// Display patterns (as the screens and reports quote them):
//   "#"     one digit position; a minus sign also takes one.
//   ","     anywhere before the decimal point: a comma between every group of three digits;
//           counts as one more position.
//   ".##"   a decimal point and that many decimals, rounded (halves away from zero).
// The number is right-justified in the positions. When it does not fit, "%" is put in front
// of the whole number (formatted as the pattern asks, just wider). A value below 1 shows its
// leading 0 only when there is a position free for it ("##.##" gives " 0.50", ".##" gives
// ".50"). Characters other than "#", "," and "." around the one number field are copied as
// they are, so " SEARCHING ########," shows the text and then the number.
//
// A pattern "\" + spaces + "\" of width n shows the first n characters of a text, padded with
// spaces.
#ifndef VLM_FRAME_TEXT_NUMBER_FORMAT_H_
#define VLM_FRAME_TEXT_NUMBER_FORMAT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vlm {

// A number through a "#" pattern: formatNumber(1234, "########,") is "    1,234".
// A pattern without "#" is returned as it is.
std::string formatNumber(double value, std::string_view pattern);

// A text through a "\  \" pattern (or any pattern: its length is the width).
std::string formatText(std::string_view text, std::string_view pattern);

// The plain number form: the shortest decimal form of the number taken as a single (the fewest
// digits that read back as the same single), a leading space standing for the sign of a
// positive number (and 0), a
// minus sign for a negative one, no leading 0 before the point: 5 -> " 5", -2.5 -> "-2.5",
// 0.5 -> " .5", 0 -> " 0". Magnitudes from 10^16 up, and below 10^-7, use the exponent form
// " 1E+16".
std::string plainNumber(double value);

// The leading-number rule: leading spaces are skipped, then the longest leading part that
// forms a number (an optional sign, digits, at most one decimal point, at least one digit)
// is the value; a text with no such part gives 0. "12 APPLES" -> 12, "-3.5x" -> -3.5,
// ".5" -> 0.5, "1,234" -> 1, "1E5" -> 1, "ABC" -> 0, "-" -> 0.
double readLeadingNumber(std::string_view text);

// Adds to *sum, one after the other, readLeadingNumber of `count` fields of `width` bytes,
// the first at p and each `stride` bytes after the one before, for passes over many
// records: the digits are taken eight at a time. The 8 bytes after the last field must be
// readable too (they are not part of its text).
void addLeadingNumbers(const char* p, size_t width, size_t stride, size_t count, double* sum);

// The same fields read into values[0 .. count): adding them to a sum one after the other
// gives exactly what addLeadingNumbers adds.
void readLeadingNumbers(const char* p, size_t width, size_t stride, size_t count, double* values);

}  // namespace vlm

#endif  // VLM_FRAME_TEXT_NUMBER_FORMAT_H_
