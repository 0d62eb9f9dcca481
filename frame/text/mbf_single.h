// Microsoft Binary Format single-precision numbers, as the catalog files store entry
// numbers, counts, statuses and memo numbers.
//
// Layout of the 4 bytes:
//   byte 3      exponent, biased by 128; 0 means the value 0 whatever the other bytes hold
//   byte 2      bit 7 sign (1 = negative), bits 6..0 the top 7 mantissa bits
//   bytes 1, 0  the lower 16 mantissa bits
// The mantissa has a hidden leading 1: value = 0.1mmm...(binary) * 2^(exponent - 128).
// So 1.0 = 00 00 00 81, 0.5 = 00 00 00 80, -1.0 = 00 00 80 81, 10.0 = 00 00 20 84.
#ifndef VLM_FRAME_TEXT_MBF_SINGLE_H_
#define VLM_FRAME_TEXT_MBF_SINGLE_H_

#include <cstddef>
#include <cstdint>

#include "frame/text/byte_fields.h"

namespace vlm {

// The largest magnitude a single can hold: (2 - 2^-23) * 2^126.
extern const double kMaxMbfSingle;

// Decodes 4 bytes. Every bit pattern has a value; nothing here fails.
double mbfToDouble(const uint8_t bytes[4]);
// Encodes a value, rounded to the nearest 24-bit mantissa. Whole numbers up to 16,777,216
// are exact. Magnitudes too small for the format give 0; too large ones (and infinities)
// give the largest single with the value's sign; NaN gives 0.
void doubleToMbf(double value, uint8_t bytes[4]);

// The same on a record buffer at a byte offset; bytes past the buffer's end read as 0 and
// are not written.
double getSingle(const RecordBuffer& buffer, size_t offset);
void putSingle(RecordBuffer& buffer, size_t offset, double value);

// A stored number taken as a whole number: rounded to the nearest (halves away from 0) and
// held within the int32 range, so a damaged field can never overflow the caller.
int32_t wholeNumber(double value);

// Entry numbers in passes over many records, without floating point: the same bytes as
// doubleToMbf(n) and the same number as wholeNumber(mbfToDouble(bytes)).
void wholeToMbf(int32_t n, uint8_t bytes[4]);
int32_t mbfToWhole(const uint8_t bytes[4]);

}  // namespace vlm

#endif  // VLM_FRAME_TEXT_MBF_SINGLE_H_
