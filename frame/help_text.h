// The help file PELLMONT.HLP, as every screen reads it: seven help topics of 14 lines, the
// explanations of run-time errors, a marker line and the menu texts.
//
//   lines 1-98     help topics 4, 1, 2, 3, 5, 6, 7, 14 lines each
//   lines 99-133   not read here; from line 102, two lines per run-time error class
//   line 134       the marker: its first field read as a number must be kHelpFileMarker
//   from line 135  the menu table, row by row (rows 0-16), each row menus 0-7: one field
//                  per line or comma-separated fields on a line; a field in double quotes
//                  may hold commas
#ifndef VLM_FRAME_HELP_TEXT_H_
#define VLM_FRAME_HELP_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "frame/state/screen_config.h"
#include "platform/dos_files.h"

namespace vlm {

class Toolbox;

inline constexpr const char* kHelpFileName = "PELLMONT.HLP";
inline constexpr int kHelpFileMarker = 4172;
inline constexpr int kHelpMarkerLine = 134;
inline constexpr int kHelpTopicLines = 14;
// Rows of the menu table read from the file: the titles and items 1-16.
inline constexpr int kMenuRowsInFile = 17;

// The first line of help topic n (1-7); 0 for any other n.
int helpTopicStart(int n);

// The fields of one line as a sequential read takes them: separated by commas; leading and
// trailing spaces dropped; a field opened by a double quote runs to the closing quote.
std::vector<std::string> splitInputFields(std::string_view line);

// Fills the menu table from the lines of a help file. Returns false (table untouched) when
// the marker line is missing or does not carry kHelpFileMarker, or when the file ends
// before all 17 x 8 menu texts (a cut file would leave menus without their items).
bool parseMenuTable(const std::vector<std::string>& lines, MenuTable* table);

// Reads every line of the help file. A missing or unreadable file raises a Fault with its
// DOS error code.
std::vector<std::string> readHelpFile(Toolbox& tb);
// As readHelpFile, but false (lines left empty) when the file is missing or unreadable.
bool readHelpFileLines(Toolbox& tb, std::vector<std::string>* lines);
// What to say when the help file is missing: that it is, and the folders looked in.
std::vector<std::string> missingHelpFileLines(const platform::DosFiles& files);

}  // namespace vlm

#endif  // VLM_FRAME_HELP_TEXT_H_
