// The dBase file import: a dBase III table (.DBF) becomes a new catalog, each field a line
// (its name the title, its width the length, at most 64) and each record an active entry.
// The catalog is named after the table, or DBASE-A, DBASE-B ... when a catalog of the
// wanted name exists. A table of more than 21 fields has its first 21 imported. A .CSV file
// typed by name is read as a table too: its header names the fields.
#ifndef VLM_UTILITIES_DBASE_IMPORT_H_
#define VLM_UTILITIES_DBASE_IMPORT_H_

#include "frame/state/next.h"
#include "utilities/utility_context.h"

namespace vlm::utilities {

// Code 1 of the catalog utility entry. Returns kReload; the new catalog is not made the
// current one.
Next runDbaseImport(UtilityContext ctx);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_DBASE_IMPORT_H_
