/*
 * Looks a run-time error code up in small constant tables, one giving its help line and two
 * listing the codes that concern the catalog name.
 */
#include "desk/error_table.h"

#include <algorithm>
#include <iterator>

namespace vlm {

namespace {

struct HelpRange {
  int first;  // codes first..last
  int last;
  int line;
};

// Two help-file lines per class of error, from line 102 on.
constexpr HelpRange kHelpRanges[] = {
    {8, 23, 102},  {6, 6, 104},   {7, 7, 106},   {24, 24, 108}, {57, 57, 108}, {25, 25, 110},
    {27, 27, 112}, {52, 55, 114}, {61, 61, 116}, {63, 64, 118}, {67, 67, 120}, {68, 68, 122},
    {70, 70, 124}, {71, 71, 126}, {72, 72, 128}, {75, 75, 130}, {76, 76, 132},
};

// The same codes as the list below, and 27 besides, which offers F1 but changes nothing by itself.
constexpr int kOffersReset[] = {27, 52, 53, 54, 64, 71, 75, 76};
constexpr int kResetsAtOnce[] = {52, 53, 54, 64, 71, 75, 76};

}  // namespace

int errorHelpLine(int code) {
  // Negative codes and 0 also end here. The ranges do not overlap, so their order is free: 53
  // falls in 52..55 and gives 114.
  if (code < 6) return 102;
  for (const auto& r : kHelpRanges) {
    if (code >= r.first && code <= r.last) return r.line;
  }
  return 0;
}

bool offersNameReset(int code) {
  return std::find(std::begin(kOffersReset), std::end(kOffersReset), code) !=
         std::end(kOffersReset);
}

bool resetsNameAtOnce(int code) {
  return std::find(std::begin(kResetsAtOnce), std::end(kResetsAtOnce), code) !=
         std::end(kResetsAtOnce);
}

}  // namespace vlm
