// Which explanation the problem report shows for a run-time error code, and which codes
// concern the catalog's file name.
#ifndef VLM_DESK_ERROR_TABLE_H_
#define VLM_DESK_ERROR_TABLE_H_

namespace vlm {

// The help-file line (counted from 1) of the first of the two lines explaining a run-time
// error code; 0 when the code has no explanation.
int errorHelpLine(int code);

// Codes after which the report offers F1 to set the catalog name back to CATALOG.
bool offersNameReset(int code);

// Codes (file and disk errors) after which the catalog name is set back at once.
bool resetsNameAtOnce(int code);

}  // namespace vlm

#endif  // VLM_DESK_ERROR_TABLE_H_
