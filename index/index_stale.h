// The stale mark of a catalog's indexes: <catalog>.IXS beside the catalog's files.
//
// An index is stale when the entries it was built from may have changed since: the mark is
// set, and on disk, before a utility changes a catalog's entries file under its indexes
// (eliminating deleted entries, copying into it, recovering it), and before an index is
// made anew; it is cleared, line by line, when an index is complete again. An index marked
// stale is never used: the next load fills it again first.
//
// The index files themselves stay as other dBase programs read them; the mark is a small
// text file of its own, one index file name a line (CR LF), in line order. Marking and
// clearing replace the whole file, flushed to disk, so a crash leaves the old mark or the
// new one.
#ifndef VLM_INDEX_INDEX_STALE_H_
#define VLM_INDEX_INDEX_STALE_H_

#include <set>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/status.h"

namespace vlm {

// The mark file of a catalog: its name without extension, with ".IXS" (a drive and folder
// in front of the name are kept).
std::string staleMarkFileName(std::string_view catalogName);

// The lines (1..21) whose index is marked stale. A mark that cannot be read whole marks
// every line.
std::set<int> staleIndexLines(const platform::DosFiles& files, std::string_view catalogName);

// The lines a mark's text names, for the catalog; a text cut short or naming a file that is
// not one of the catalog's index files marks every line.
std::set<int> decodeStaleMark(std::string_view text, std::string_view catalogName);

// Marks the indexes of these lines stale (the lines already marked stay marked).
platform::Status markIndexesStale(const platform::DosFiles& files, std::string_view catalogName,
                                  const std::set<int>& lines);
// Marks every line's index of the catalog stale: for a change of the entries file by a
// caller that does not know which lines are indexed (a recovery).
platform::Status markAllIndexesStale(const platform::DosFiles& files, std::string_view catalogName);
// Clears the mark of one line; the mark file goes when no line is left in it.
platform::Status clearIndexStale(const platform::DosFiles& files, std::string_view catalogName,
                                 int line);

}  // namespace vlm

#endif  // VLM_INDEX_INDEX_STALE_H_
