/*
 * Checks the conversion between doubles and four-byte stored singles, the buffer access built on
 * it and the rounding to int32. The tests fix exact bytes for known values, then cover the range
 * limits, NaN, rounding and fields that cross the end of a buffer.
 */
#include "catalog/files/mbf_single.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vlm {
namespace {

struct KnownBytes {
  double value;
  uint8_t bytes[4];
};

// The last byte is the exponent and the top bit of the third is the sign: 9.0 is 1.125 x 2^3,
// stored with exponent byte 0x84, and -1.0 differs from 1.0 by the sign bit alone.
TEST(MbfSingle, KnownValuesInBothDirections) {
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
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(c.bytes, c.bytes + 4))
        << c.value;
    EXPECT_EQ(mbfToDouble(c.bytes), c.value);
  }
}

// A single has 24 significant bits, so 2^24 = 16,777,216 ends the run of whole numbers that are
// stored without loss.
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
  doubleToMbf(std::nextafter(kMaxMbfSingle, 1e300), b);
  EXPECT_EQ(mbfToDouble(b), kMaxMbfSingle);
}

// 0.1 has no finite binary form, hence the tolerance, while -2.5 is exact and is compared for
// equality.
TEST(MbfSingle, FractionsRoundToTheNearestMantissa) {
  uint8_t b[4];
  doubleToMbf(0.1, b);
  EXPECT_NEAR(mbfToDouble(b), 0.1, 1e-8);
  doubleToMbf(-2.5, b);
  EXPECT_EQ(mbfToDouble(b), -2.5);
}

// At offset 4 just two of the four bytes exist, so the field reads as zero and the write leaves
// those two bytes alone.
TEST(MbfSingle, BufferFieldsPastTheEndReadZeroAndAreNotWritten) {
  RecordBuffer buf = {0x00, 0x00, 0x00, 0x81, 0x00, 0x00};
  EXPECT_EQ(getSingle(buf, 0), 1.0);
  EXPECT_EQ(getSingle(buf, 4), 0.0) << "exponent byte missing";
  putSingle(buf, 4, 10.0);
  EXPECT_EQ(buf.size(), 6u);
  EXPECT_EQ(buf[4], 0x00);
  EXPECT_EQ(buf[5], 0x00);
  putSingle(buf, 100, 1.0);  // wholly outside: nothing happens
  EXPECT_EQ(buf.size(), 6u);
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3; values beyond int32 stop at its
// limits.
TEST(MbfSingle, WholeNumberRoundsAndStaysInRange) {
  EXPECT_EQ(wholeNumber(2.4), 2);
  EXPECT_EQ(wholeNumber(2.5), 3);
  EXPECT_EQ(wholeNumber(-2.5), -3);
  EXPECT_EQ(wholeNumber(1e30), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(wholeNumber(-1e30), std::numeric_limits<int32_t>::min());
}

}  // namespace
}  // namespace vlm
