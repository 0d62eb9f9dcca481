// The request codes of the feature modules: each module is entered through one operation
// that takes a code saying what is asked of it.
#ifndef VLM_FRAME_STATE_REQUEST_CODES_H_
#define VLM_FRAME_STATE_REQUEST_CODES_H_

namespace vlm {

// The catalog utility entry.
enum UtilityCode : int {
  kChooseCatalog = 0,
  kImportDbase = 1,
  kDeleteCatalog = 10,
  kCopyTarget = 160,  // the catalog copy, asking for the catalog to copy into
  kCopySource = 170,  // the catalog copy, asking for the catalog to copy from
  kFormatSetup = 180,
  kChooseReportFormat = 192,
  kDeleteReportFormat = 292,
};

// The sort module. Any code other than the two below opens the sort menu.
enum SortCode : int {
  kSortMenuCode = 3,
  kLockTopCode = 100,  // cycles the lock-top-line setting
  kRenameCode = 200,   // renames the catalog
};

// The report format module. Any other code draws the entry form.
enum ReportCode : int {
  kChooseDestinationCode = 100,
  kFloppyBackupCode = 150,
  kReportDesignerCode = 200,
  kReportKeyBarCode = 300,
  kReportIndexErrorCode = 400,
  kLoadReportFormatCode = 600,
  kHelpTopicCode = 1000,  // 1000 + n: help topic n
};

// The colour module. Any other code toggles the insert indicator; the entry screen's Ins
// key sends kInsertIndicatorCode.
enum ColourCode : int {
  kInsertIndicatorCode = 0,
  kColourSettingsCode = 10,
  kTitlePromptCode = 200,
};

// The problem screen: a run-time error code, or one of these.
enum ProblemCode : int {
  kIndexProblem = 1000,
  kNoPictureLine = 2000,
};

}  // namespace vlm

#endif  // VLM_FRAME_STATE_REQUEST_CODES_H_
