/*
 * Converts between doubles and the 4-byte form by splitting a number with frexp into a 24-bit
 * mantissa and an exponent, and joining them with ldexp. The buffer versions go through a local
 * 4-byte array, so the conversions themselves need no bounds checks. The whole-number pair gets
 * the same results with shifts and hands what the shifts cannot cover to the general functions.
 */
#include "frame/text/mbf_single.h"

#include <cmath>
#include <limits>

namespace vlm {

// Exponent byte 255 less the bias 128 is 127; the further 24 is there because the mantissa is
// written as an integer.
const double kMaxMbfSingle = std::ldexp(static_cast<double>(0xFFFFFF), 127 - 24);

double mbfToDouble(const uint8_t bytes[4]) {
  int exponent = bytes[3];
  if (exponent == 0) return 0.0;
  uint32_t mantissa = 0x800000u | (static_cast<uint32_t>(bytes[2] & 0x7F) << 16) |
                      (static_cast<uint32_t>(bytes[1]) << 8) | bytes[0];
  // For 1.0 this is 2^23 * 2^(129 - 128 - 24) = 1.
  double value = std::ldexp(static_cast<double>(mantissa), exponent - 128 - 24);
  return (bytes[2] & 0x80) ? -value : value;
}

void doubleToMbf(double value, uint8_t bytes[4]) {
  bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0;
  if (std::isnan(value) || value == 0.0) return;
  bool negative = std::signbit(value);
  double magnitude = std::fabs(value);
  // These defaults are the largest single; a magnitude at or above the limit, infinity included,
  // skips the block below and keeps them.
  uint32_t mantissa = 0xFFFFFF;
  int exponent = 255;
  if (magnitude < kMaxMbfSingle) {
    int e = 0;
    double fraction = std::frexp(magnitude, &e);  // magnitude = fraction * 2^e, 0.5 <= f < 1
    auto m = static_cast<uint64_t>(std::nearbyint(std::ldexp(fraction, 24)));
    if (m == (1u << 24)) {  // rounding carried into a new bit
      m >>= 1;
      ++e;
    }
    exponent = e + 128;
    mantissa = static_cast<uint32_t>(m);
    // The bytes were cleared on entry, so returning here leaves 0.
    if (exponent < 1) return;  // too small: 0
    if (exponent > 255) {
      exponent = 255;
      mantissa = 0xFFFFFF;
    }
  }
  bytes[0] = static_cast<uint8_t>(mantissa & 0xFF);
  bytes[1] = static_cast<uint8_t>((mantissa >> 8) & 0xFF);
  bytes[2] = static_cast<uint8_t>(((mantissa >> 16) & 0x7F) | (negative ? 0x80 : 0));
  bytes[3] = static_cast<uint8_t>(exponent);
}

double getSingle(const RecordBuffer& buffer, size_t offset) {
  uint8_t b[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4 && offset + i < buffer.size(); ++i) b[i] = buffer[offset + i];
  return mbfToDouble(b);
}

void putSingle(RecordBuffer& buffer, size_t offset, double value) {
  uint8_t b[4];
  doubleToMbf(value, b);
  for (size_t i = 0; i < 4 && offset + i < buffer.size(); ++i) buffer[offset + i] = b[i];
}

int32_t wholeNumber(double value) {
  if (std::isnan(value)) return 0;
  double r = std::round(value);
  // Tested before the cast, because converting a double outside the int32 range is undefined.
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

void wholeToMbf(int32_t n, uint8_t bytes[4]) {
  // __builtin_clz is undefined for 0, and from 2^24 up the shift 23 - top would be negative.
  if (n <= 0 || n >= (1 << 24)) {
    doubleToMbf(n, bytes);
    return;
  }
  int top = 31 - __builtin_clz(static_cast<uint32_t>(n));  // n = 1.xxx * 2^top
  // For 10, top is 3 and the mantissa 10 << 20 = 0xA00000, stored as 00 00 20 84.
  uint32_t mantissa = static_cast<uint32_t>(n) << (23 - top);
  bytes[0] = static_cast<uint8_t>(mantissa & 0xFF);
  bytes[1] = static_cast<uint8_t>((mantissa >> 8) & 0xFF);
  bytes[2] = static_cast<uint8_t>((mantissa >> 16) & 0x7F);
  bytes[3] = static_cast<uint8_t>(129 + top);
}

int32_t mbfToWhole(const uint8_t bytes[4]) {
  int exponent = bytes[3];
  if (exponent == 0) return 0;
  // Values from 1 up to 2^24 that hold no fraction: the mantissa shifted right.
  int shift = 128 + 24 - exponent;
  if (shift >= 0 && shift <= 23 && !(bytes[2] & 0x80)) {
    uint32_t mantissa = 0x800000u | (static_cast<uint32_t>(bytes[2] & 0x7F) << 16) |
                        (static_cast<uint32_t>(bytes[1]) << 8) | bytes[0];
    // 10 has shift 20 and no bits below it; 1.5 has shift 23 and a bit left over, so it is rounded
    // below.
    if ((mantissa & ((1u << shift) - 1)) == 0) return static_cast<int32_t>(mantissa >> shift);
  }
  return wholeNumber(mbfToDouble(bytes));
}

}  // namespace vlm
