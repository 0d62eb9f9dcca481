#include "frame/text/number_format.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace vlm {
namespace {

// Digits of |value| rounded to `decimals` decimals: integer part and fraction part.
void roundedDigits(double value, int decimals, std::string* whole, std::string* fraction) {
  double magnitude = std::fabs(value);
  double scale = std::pow(10.0, decimals);
  // Scaling makes the decimals part of one whole number, so a carry runs through by itself: 12.5
  // with 2 decimals is 1250, split below into 12 and 50.
  double scaled = std::round(magnitude * scale);
  std::string digits;
  // Above this the cast could overflow long long, so snprintf writes the digits; the largest
  // double has 309 of them.
  if (scaled < 9.0e15) {
    digits = std::to_string(static_cast<long long>(scaled));
  } else {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", scaled);
    digits = buf;
  }
  if (static_cast<int>(digits.size()) <= decimals) {
    // 0.05 with 2 decimals gives just 5; padded to 005 it splits into 0 and 05.
    digits.insert(0, static_cast<size_t>(decimals + 1) - digits.size(), '0');
  }
  *whole = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  *fraction = digits.substr(digits.size() - static_cast<size_t>(decimals));
}

std::string withCommas(const std::string& digits) {
  std::string out;
  size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes where a multiple of three digits remains: in 1234 only before the 2.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string formatNumber(double value, std::string_view pattern) {
  // The number field: from the first "#" (or a "." right before a "#") over "#", "," and
  // at most one ".".
  size_t start = std::string_view::npos;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '#' ||
        (pattern[i] == '.' && i + 1 < pattern.size() && pattern[i + 1] == '#')) {
      start = i;
      break;
    }
  }
  if (start == std::string_view::npos) return std::string(pattern);
  size_t end = start;
  int wholePositions = 0;
  int decimals = 0;
  bool commas = false;
  bool point = false;
  for (; end < pattern.size(); ++end) {
    char c = pattern[end];
    if (c == '#') {
      (point ? decimals : wholePositions)++;
    } else if (c == ',' && !point) {
      commas = true;
      ++wholePositions;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      // A second point, a comma after the point or other text ends the field and is copied behind
      // the number.
      break;
    }
  }
  if (std::isnan(value)) value = 0;
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<double>::max(), value);
  std::string whole, fraction;
  roundedDigits(value, decimals, &whole, &fraction);
  // A negative value that rounds to zero loses its sign: -0.001 with 2 decimals has only zero
  // digits.
  bool negative =
      value < 0 && (whole != "0" || fraction.find_first_not_of('0') != std::string::npos);
  std::string body = commas ? withCommas(whole) : whole;
  int width = wholePositions + (point ? 1 + decimals : 0);
  std::string number;
  if (body == "0" && point) {
    // The leading 0 of a value below 1 only when a position is free for it.
    int needed = (negative ? 1 : 0) + 1;
    // With "#.##", -0.5 needs two positions and has one, so the 0 goes and the result is "-.50".
    if (needed > wholePositions) body.clear();
  }
  number = (negative ? "-" : "") + body + (point ? "." + fraction : "");
  if (static_cast<int>(number.size()) > width) {
    number = "%" + number;
  } else {
    number.insert(0, static_cast<size_t>(width) - number.size(), ' ');
  }
  return std::string(pattern.substr(0, start)) + number + std::string(pattern.substr(end));
}

std::string formatText(std::string_view text, std::string_view pattern) {
  std::string out(text.substr(0, pattern.size()));
  out.resize(pattern.size(), ' ');
  return out;
}

std::string plainNumber(double value) {
  if (std::isnan(value)) value = 0;
  // Beyond the range of a single: the largest single.
  constexpr double kMaxFloat = std::numeric_limits<float>::max();
  // Done before the cast, since converting a double beyond the float range is undefined; infinity
  // is caught here too.
  if (std::fabs(value) > kMaxFloat) value = std::copysign(kMaxFloat, value);
  auto f = static_cast<float>(value);
  // Also covers values too small for a float, so the digit search below starts from a nonzero
  // magnitude.
  if (f == 0.0f) return " 0";
  double magnitude = std::fabs(static_cast<double>(f));
  // The fewest significant digits that give back the same single.
  char buf[64];
  int precision = 1;
  // If 1 to 8 digits do not read back equal, the loop ends with precision 9, which is enough for
  // every float.
  for (; precision < 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, magnitude);
    if (std::strtof(buf, nullptr) == std::fabs(f)) break;
  }
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, magnitude);
  std::string s = buf;  // d.ddde+xx
  size_t e = s.find('e');
  // With one digit there is no point and the e stands at index 1; otherwise the point at index 1
  // is skipped.
  std::string digits = s.substr(0, 1) + (e > 2 ? s.substr(2, e - 2) : "");
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = std::atoi(s.c_str() + e + 1);
  std::string body;
  if (magnitude >= 1e16 || magnitude < 1e-7) {
    body = digits.substr(0, 1);
    if (digits.size() > 1) body += "." + digits.substr(1);
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    body += ex;
  } else if (exponent >= 0) {
    // 1234.5 has digits 12345 and exponent 3, so four go before the point; 1200 has digits 12 and
    // gets two zeros.
    auto wholeCount = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= wholeCount) {
      body = digits + std::string(wholeCount - digits.size(), '0');
    } else {
      body = digits.substr(0, wholeCount) + "." + digits.substr(wholeCount);
    }
  } else {
    // 0.05 has exponent -2, so one zero goes between the point and the 5.
    body = "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return (f < 0 ? "-" : " ") + body;
}

namespace {

// Few enough digits for the digits and the power of ten to be exact doubles: their quotient
// is the correctly rounded value, as strtod gives it.
constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kExactDigits = 15;

// Eight bytes of text as one word, the first byte lowest.
uint64_t load8(const char* p) {
  uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

constexpr uint64_t kHighBits = 0x8080808080808080ULL;
constexpr uint64_t kSevenBits = 0x7F7F7F7F7F7F7F7FULL;

// The high bit of every byte from `limit` on.
uint64_t lanesFrom(size_t limit) {
  return limit >= 8 ? 0 : (~uint64_t{0} << (8 * limit)) & kHighBits;
}

// The high bit of every byte that is not a digit 0-9, and of those in `beyond`.
uint64_t nonDigitLanes(uint64_t x, uint64_t beyond) {
  uint64_t low = x & kSevenBits;
  uint64_t fromZero = low + 0x5050505050505050ULL;  // high bit set from '0' (0x30) up
  uint64_t pastNine = low + 0x4646464646464646ULL;  // high bit set from ':' (0x3A) up
  uint64_t digit = fromZero & ~pastNine & ~x & kHighBits;
  return (~digit & kHighBits) | beyond;
}

// The first `count` (0 to 8) bytes of x, all digits, as a whole number.
uint64_t digitsValue(uint64_t x, size_t count) {
  if (count == 0) return 0;
  // Shifted up, the digits come last and the lanes before them read as leading zeros.
  x = (x << (8 * (8 - count))) & 0x0F0F0F0F0F0F0F0FULL;
  x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFULL;
  x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFULL;
  return (x * 10000 + (x >> 32)) & 0xFFFFFFFFULL;
}

// The number at the start of a text of `width` bytes (with 8 more readable after it) that
// begins with a digit or a point, when its digits before and after the point each fit in a
// word: *value receives it and the count of its digits is returned. -1: the text does not
// begin that way or its number is too long for a word. `beyond` is lanesFrom(width).
inline __attribute__((always_inline)) int unsignedNumberAt(const char* p, size_t width,
                                                           uint64_t beyond, double* value) {
  uint64_t x = load8(p);
  uint64_t marks = nonDigitLanes(x, beyond);
  // The first bit of the first byte that is not a digit.
  auto at = static_cast<size_t>(std::countr_zero(marks)) & ~size_t{7};
  if (at == 64) return -1;
  size_t first = at / 8;  // the place of that byte in the text
  bool point = first < width && ((x >> at) & 0xFF) == '.';
  if (first == 0 && !point) return -1;
  uint64_t before = (uint64_t{1} << at) - 1;
  uint64_t digits = x & before;
  size_t count = first;
  size_t decimals = 0;
  if (point) {
    // The digits after the point move down a place to follow those before it.
    uint64_t rest = marks & ~(uint64_t{0x80} << at);
    auto end = static_cast<size_t>(std::countr_zero(rest)) / 8;
    if (end == 8) return -1;
    decimals = end - first - 1;
    count = end - 1;
    digits |= (x >> 8) & ~before;
  }
  *value = static_cast<double>(digitsValue(digits, count));
  if (decimals > 0) *value /= kPow10[decimals];
  return static_cast<int>(count);
}

// readLeadingNumber of the text at p when it starts with spaces or a sign, or holds a long
// number: the plain number after them, else the rule read a byte at a time.
double signedNumberAt(const char* p, size_t width) {
  if constexpr (std::endian::native == std::endian::little) {
    size_t i = 0;
    while (i < width && p[i] == ' ') ++i;
    bool minus = false;
    if (i < width && (p[i] == '+' || p[i] == '-')) {
      minus = p[i] == '-';
      ++i;
    }
    double value = 0;
    if (int digits = unsignedNumberAt(p + i, width - i, lanesFrom(width - i), &value);
        digits >= 0) {
      if (digits == 0) return 0;
      return minus ? -value : value;
    }
  }
  return readLeadingNumber(std::string_view(p, width));
}

// The fields from p on that hold a plain number (digits and a point at their start) are
// added to *sum while they last; returns the first that does not, or end. Kept apart from
// the rest so that the sum stays in a register through the loop.
__attribute__((noinline)) const char* addPlainNumbers(const char* p, const char* end, size_t width,
                                                      size_t stride, double* sum) {
  double s = *sum;
  double value = 0;
  const uint64_t beyond = lanesFrom(width);
  if constexpr (std::endian::native == std::endian::little) {
    for (; p != end && unsignedNumberAt(p, width, beyond, &value) >= 0; p += stride) s += value;
  }
  *sum = s;
  return p;
}

// The fields from p on that hold a plain number are written to values while they last, as
// addPlainNumbers would add them; returns the first that does not, or end.
__attribute__((noinline)) const char* readPlainNumbers(const char* p, const char* end, size_t width,
                                                       size_t stride, double** values) {
  double* out = *values;
  const uint64_t beyond = lanesFrom(width);
  if constexpr (std::endian::native == std::endian::little) {
    for (; p != end && unsignedNumberAt(p, width, beyond, out) >= 0; p += stride) ++out;
  }
  *values = out;
  return p;
}

}  // namespace

void readLeadingNumbers(const char* p, size_t width, size_t stride, size_t count, double* values) {
  const char* end = p + count * stride;
  for (;;) {
    p = readPlainNumbers(p, end, width, stride, &values);
    if (p == end) return;
    *values++ = signedNumberAt(p, width);
    p += stride;
  }
}

void addLeadingNumbers(const char* p, size_t width, size_t stride, size_t count, double* sum) {
  const char* end = p + count * stride;
  for (;;) {
    p = addPlainNumbers(p, end, width, stride, sum);
    if (p == end) return;
    *sum += signedNumberAt(p, width);
    p += stride;
  }
}

double readLeadingNumber(std::string_view text) {
  const char* p = text.data();
  size_t size = text.size();
  size_t i = 0;
  while (i < size && p[i] == ' ') ++i;
  size_t start = i;
  bool minus = false;
  if (i < size && (p[i] == '+' || p[i] == '-')) {
    minus = p[i] == '-';
    ++i;
  }
  // One pass gathers the digits as a whole number (it wraps harmlessly past 19 digits,
  // where it is not used) and counts those after the point.
  uint64_t whole = 0;
  size_t digits = 0;
  int decimals = -1;
  for (; i < size; ++i) {
    auto d = static_cast<unsigned>(static_cast<unsigned char>(p[i])) - '0';
    if (d <= 9) {
      whole = whole * 10 + d;
      ++digits;
      if (decimals >= 0) ++decimals;
    } else if (p[i] == '.' && decimals < 0) {
      decimals = 0;
    } else {
      break;
    }
  }
  if (digits == 0) return 0;
  if (digits <= kExactDigits) {
    auto value = static_cast<double>(whole);
    if (decimals > 0) value /= kPow10[decimals];
    return minus ? -value : value;
  }
  std::string_view part = text.substr(start, i - start);
  bool negative = false;
  if (part[0] == '+' || part[0] == '-') {
    negative = part[0] == '-';
    part.remove_prefix(1);
  }
  std::string number(part);
  if (number.back() == '.') number.pop_back();
  // Only digits and one point are left, so strtod reads exactly them. Too many digits for
  // a double give the largest double.
  double value = std::strtod(number.c_str(), nullptr);
  if (std::isinf(value)) value = std::numeric_limits<double>::max();
  return negative ? -value : value;
}

}  // namespace vlm
