/*
 * Checks byte order, sign and behaviour at the buffer's end on small buffers whose whole content
 * is compared, so a stray write to a neighbouring byte would show.
 */
#include "frame/text/byte_fields.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(ByteFields, Int16IsLittleEndianAndSigned) {
  RecordBuffer buf(4, 0);
  putInt16(buf, 0, 0x1234);
  putInt16(buf, 2, -2);
  EXPECT_EQ(buf, (RecordBuffer{0x34, 0x12, 0xFE, 0xFF}));
  EXPECT_EQ(getInt16(buf, 0), 0x1234);
  EXPECT_EQ(getInt16(buf, 2), -2);
  putInt16(buf, 0, 40000);  // modulo 2^16
  EXPECT_EQ(getInt16(buf, 0), 40000 - 65536);
}

TEST(ByteFields, Int16PastTheEndReadsZeroBytesAndWritesOnlyInside) {
  RecordBuffer buf = {0x07};
  EXPECT_EQ(getInt16(buf, 0), 7) << "the missing high byte reads 0";
  EXPECT_EQ(getInt16(buf, 5), 0);
  // Only the low byte 02 has a place; the high byte 01 is dropped and the buffer does not grow.
  putInt16(buf, 0, 0x0102);
  EXPECT_EQ(buf, RecordBuffer{0x02});
}

TEST(ByteFields, TextIsPaddedWithSpacesAndTruncated) {
  // The x filler makes a change outside the field at offsets 1 to 4 visible.
  RecordBuffer buf(8, 'x');
  putText(buf, 1, 4, "AB");
  EXPECT_EQ(std::string(buf.begin(), buf.end()), "xAB  xxx");
  putText(buf, 1, 4, "LONGER");
  EXPECT_EQ(std::string(buf.begin(), buf.end()), "xLONGxxx");
  EXPECT_EQ(getText(buf, 1, 4), "LONG");
  EXPECT_EQ(getText(buf, 6, 4), "xx  ") << "past the end pads with spaces";
  putText(buf, 6, 4, "1234");
  EXPECT_EQ(std::string(buf.begin(), buf.end()), "xLONGx12");
  EXPECT_EQ(fitText("AB", 4), "AB  ");
  EXPECT_EQ(fitText("ABCDEF", 4), "ABCD");
}

}  // namespace
}  // namespace vlm
