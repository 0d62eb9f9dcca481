// The work files the program leaves in a folder when a kill or a failure stops it half way,
// and their removal at the start.
//
// Every rewrite of a file is written beside it under a work name and renamed into place only
// when complete; a kill before the rename leaves the work file. None is needed again: an
// operation that was cut short starts anew. Work names:
//   <file>.NEW        a file replaced whole (CATALOG.DAT.NEW, PELLMONT.SET.NEW, PELLMONT.REN.NEW)
//   <index>.NDX.TMP   an index being built beside its file
//   *.DA$, *.SE$      a catalog being made or copied into, and ELIMINAT.DA$
//   *.DB$             a dBase table a listing is writing
//   LINELGTH.DAT      the entries file of a format adjustment
//   SORT.TMP          the sort's list of blank entries
#ifndef VLM_UTILITIES_WORK_FILES_H_
#define VLM_UTILITIES_WORK_FILES_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace vlm::utilities {

// True when a file name (no folder) is one of the work names above. A plain name with one
// extension, as a user names a file (NOTES.NEW), is not.
bool isWorkFileName(std::string_view name);

// Removes the work files of the current folder, unless a catalog rename's or a recovery's
// journal is still there (one that could not be finished or undone: its files are left as
// they are for the next start). Returns the names removed. Run at the start, after the journals are
// finished.
std::vector<std::string> removeLeftWorkFiles(const platform::DosFiles& files);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_WORK_FILES_H_
