/*
 * Checks the error tables at the edges of their ranges and in the gaps between them, and against
 * the codes the platform reports.
 */
#include "desk/error_table.h"

#include <gtest/gtest.h>

#include "platform/fault.h"

namespace vlm {
namespace {

// Neighbours of each range are tried as well: 23 still gives 102, 24 gives 108, and 26 lies in a
// gap and gives 0.
TEST(ErrorTable, HelpLinesByCode) {
  struct Case {
    int code;
    int line;
  } cases[] = {
      {-1, 102}, {0, 102},  {5, 102},  {6, 104},  {7, 106}, {8, 102},  {11, 102}, {23, 102},
      {24, 108}, {25, 110}, {26, 0},   {27, 112}, {28, 0},  {51, 0},   {52, 114}, {53, 114},
      {55, 114}, {56, 0},   {57, 108}, {58, 0},   {60, 0},  {61, 116}, {62, 0},   {63, 118},
      {64, 118}, {65, 0},   {67, 120}, {68, 122}, {69, 0},  {70, 124}, {71, 126}, {72, 128},
      {73, 0},   {74, 0},   {75, 130}, {76, 132}, {77, 0},  {999, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(errorHelpLine(c.code), c.line) << "code " << c.code;
}

// 27 is the one code here with different answers. 55 shares its explanation with 52 to 54 but
// belongs to neither list.
TEST(ErrorTable, CatalogNameCodes) {
  struct Case {
    int code;
    bool offers;
    bool atOnce;
  } cases[] = {
      {27, true, false},  {52, true, true},   {53, true, true},   {54, true, true},
      {55, false, false}, {64, true, true},   {71, true, true},   {75, true, true},
      {76, true, true},   {11, false, false}, {61, false, false}, {63, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(offersNameReset(c.code), c.offers) << "code " << c.code;
    EXPECT_EQ(resetsNameAtOnce(c.code), c.atOnce) << "code " << c.code;
  }
}

// Host failures the user can meet arrive as these codes (see the platform's status test);
// the report must explain each.
TEST(ErrorTable, HostErrorsHaveExplanations) {
  using namespace platform;
  for (int code : {kFileNotFound, kPathNotFound, kPermissionDenied, kDiskFull, kDeviceIoError,
                   kTooManyFiles, kDeviceUnavailable, kOutOfMemory, kDeviceTimeout, kBadFileName,
                   kOutOfPaper, kDiskNotReady, kDiskMediaError}) {
    // 0 would leave the user with a bare number, so a new host code in this list needs a range
    // too.
    EXPECT_NE(errorHelpLine(code), 0) << "code " << code;
  }
}

}  // namespace
}  // namespace vlm
