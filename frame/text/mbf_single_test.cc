/*
 * Pins the encoding to known bytes, then checks round trips, range limits, rounding, fields cut by
 * the buffer's end, and the agreement of the whole-number shortcuts with the general functions.
 * Values that a 24-bit mantissa holds exactly are compared for equality; 0.1, which it cannot
 * hold, gets a tolerance.
 */
#include "frame/text/mbf_single.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vlm {
namespace {

// A number and its stored form in buffer order, so the exponent byte comes last.
struct KnownBytes {
  double value;
  uint8_t bytes[4];
};

TEST(MbfSingle, KnownValuesInBothDirections) {
  // 16777215 fills all 24 mantissa bits under exponent 0x98; 16777216 needs only the hidden bit
  // and exponent 0x99.
  const KnownBytes cases[] = {
      {1.0, {0x00, 0x00, 0x00, 0x81}},        {0.5, {0x00, 0x00, 0x00, 0x80}},
      {-1.0, {0x00, 0x00, 0x80, 0x81}},       {9.0, {0x00, 0x00, 0x10, 0x84}},
      {10.0, {0x00, 0x00, 0x20, 0x84}},       {2.0, {0x00, 0x00, 0x00, 0x82}},
      {0.0, {0x00, 0x00, 0x00, 0x00}},        {16777216.0, {0x00, 0x00, 0x00, 0x99}},
      {16777215.0, {0xFF, 0xFF, 0x7F, 0x98}},
  };
  for (const auto& c : cases) {
    uint8_t out[4];
    doubleToMbf(c.value, out);
    // Vectors compare by content, whereas plain arrays would be compared by address.
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(c.bytes, c.bytes + 4))
        << c.value;
    EXPECT_EQ(mbfToDouble(c.bytes), c.value);
  }
}

TEST(MbfSingle, WholeNumbersUpTo2To24RoundTripExactly) {
  for (double v : {3.0, 7.0, 100.0, 1234.0, 65535.0, 65536.0, 9999999.0, 16777215.0, 16777216.0,
                   -42.0, -9999999.0}) {
    uint8_t b[4];
    doubleToMbf(v, b);
    EXPECT_EQ(mbfToDouble(b), v);
  }
  for (double v = 1; v < 70000; v += 1) {
    uint8_t b[4];
    doubleToMbf(v, b);
    // ASSERT stops at the first mismatch, where EXPECT could report tens of thousands.
    ASSERT_EQ(mbfToDouble(b), v);
  }
}

TEST(MbfSingle, ExponentZeroReadsZeroWhateverTheOtherBytes) {
  const uint8_t junk[4] = {0xFF, 0x12, 0xFF, 0x00};
  EXPECT_EQ(mbfToDouble(junk), 0.0);
}

TEST(MbfSingle, OutOfRangeValuesHaveDefinedResults) {
  uint8_t b[4];
  doubleToMbf(1e300, b);
  EXPECT_EQ(b[3], 0xFF);
  EXPECT_EQ(mbfToDouble(b), kMaxMbfSingle);
  doubleToMbf(-std::numeric_limits<double>::infinity(), b);
  EXPECT_EQ(mbfToDouble(b), -kMaxMbfSingle);
  doubleToMbf(std::nan(""), b);
  EXPECT_EQ(mbfToDouble(b), 0.0);
  doubleToMbf(1e-300, b);
  EXPECT_EQ(mbfToDouble(b), 0.0) << "too small for the format";
  // Largest single, exactly, and a value that rounds up past it.
  doubleToMbf(kMaxMbfSingle, b);
  EXPECT_EQ(mbfToDouble(b), kMaxMbfSingle);
  // The encoder saturates unless the magnitude is below the limit, so the next double up gives the
  // same bytes as the limit itself.
  doubleToMbf(std::nextafter(kMaxMbfSingle, 1e300), b);
  EXPECT_EQ(mbfToDouble(b), kMaxMbfSingle);
}

TEST(MbfSingle, FractionsRoundToTheNearestMantissa) {
  uint8_t b[4];
  doubleToMbf(0.1, b);
  // Near 0.1 neighbouring singles lie 2^-27 apart, about 7.5e-9, so rounding to the nearest is off
  // by at most half of that.
  EXPECT_NEAR(mbfToDouble(b), 0.1, 1e-8);
  doubleToMbf(-2.5, b);
  EXPECT_EQ(mbfToDouble(b), -2.5);
}

TEST(MbfSingle, BufferFieldsPastTheEndReadZeroAndAreNotWritten) {
  RecordBuffer buf = {0x00, 0x00, 0x00, 0x81, 0x00, 0x00};
  EXPECT_EQ(getSingle(buf, 0), 1.0);
  EXPECT_EQ(getSingle(buf, 4), 0.0) << "exponent byte missing";
  // 10.0 is 00 00 20 84: the two zero bytes fit at offsets 4 and 5, the other two are dropped.
  putSingle(buf, 4, 10.0);
  EXPECT_EQ(buf.size(), 6u);
  EXPECT_EQ(buf[4], 0x00);
  EXPECT_EQ(buf[5], 0x00);
  putSingle(buf, 100, 1.0);  // wholly outside: nothing happens
  EXPECT_EQ(buf.size(), 6u);
}

TEST(MbfSingle, WholeNumberRoundsAndStaysInRange) {
  EXPECT_EQ(wholeNumber(2.4), 2);
  // A half goes away from zero here; rounding ties to even would give 2.
  EXPECT_EQ(wholeNumber(2.5), 3);
  EXPECT_EQ(wholeNumber(-2.5), -3);
  EXPECT_EQ(wholeNumber(1e30), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(wholeNumber(-1e30), std::numeric_limits<int32_t>::min());
}

TEST(MbfSingle, WholeNumberShortcutsAgreeWithTheGeneralForms) {
  // -5, 0 and the numbers from 1 << 24 up take the fallback in wholeToMbf; the others take the
  // shifts.
  std::vector<int32_t> numbers = {-5,       0,
                                  1,        2,
                                  3,        7,
                                  8,        9,
                                  255,      256,
                                  1000,     65535,
                                  9999999,  (1 << 24) - 1,
                                  1 << 24,  (1 << 24) + 1,
                                  100000000};
  for (int32_t n : numbers) {
    uint8_t fast[4], slow[4];
    wholeToMbf(n, fast);
    doubleToMbf(n, slow);
    EXPECT_EQ(std::memcmp(fast, slow, 4), 0) << n;
    EXPECT_EQ(mbfToWhole(slow), wholeNumber(mbfToDouble(slow))) << n;
  }
  // Patterns that are no whole number, or negative, or huge, take the general way.
  uint8_t patterns[][4] = {{0, 0, 0x40, 0x81}, {0x12, 0x34, 0x56, 0x9A},
                           {0, 0, 0x80, 0x84}, {0xFF, 0xFF, 0x7F, 0xFF},
                           {1, 2, 3, 0},       {0, 0, 0x20, 0x82}};
  // Among them are 1.5, -8, the largest single, a zero exponent with other bytes set, and 2.5,
  // which must round to 3.
  for (auto& p : patterns) EXPECT_EQ(mbfToWhole(p), wholeNumber(mbfToDouble(p)));
}

}  // namespace
}  // namespace vlm
