#include "desk/error_table.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/fault.h"

namespace vlm {
namespace {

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

// Host failures the user can meet must arrive with a code the report can explain.
TEST(ErrorTable, HostErrorsHaveExplanations) {
  struct Case {
    int err;
    int code;
  } cases[] = {
      {ENOENT, 53},      {ENOTDIR, 76}, {EACCES, 70}, {EROFS, 70}, {ENOSPC, 61},
      {EIO, 57},         {EMFILE, 67},  {ENXIO, 68},  {ENOMEM, 7}, {ETIMEDOUT, 24},
      {EBADF, 52},       {ELOOP, 76},   {EPIPE, 27},
#ifdef ENOMEDIUM
      {ENOMEDIUM, 71},
#endif
#ifdef EMEDIUMTYPE
      {EMEDIUMTYPE, 72},
#endif
  };
  for (const auto& c : cases) {
    int code = platform::dosErrorFromErrno(c.err);
    EXPECT_EQ(code, c.code) << "errno " << c.err;
    EXPECT_NE(errorHelpLine(code), 0) << "errno " << c.err;
  }
}

}  // namespace
}  // namespace vlm
