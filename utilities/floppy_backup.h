// Floppy backup and recovery of the current catalog: its format, memo and entries files are
// packed by the LHA archiver into GOBACKUP.LZH on floppy A or B (the host folders that
// VLM_DRIVE_A and VLM_DRIVE_B map), and unpacked from there again. BU.BAT in the current
// folder records the commands of each run.
//
// A backup is built under a temporary name in a folder of its own on the floppy and takes
// the place of the previous GOBACKUP.LZH only when the archiver saved all three files; a
// recovery unpacks into a temporary folder beside the catalog and moves the three files into
// place, with the catalog's files closed.
#ifndef VLM_UTILITIES_FLOPPY_BACKUP_H_
#define VLM_UTILITIES_FLOPPY_BACKUP_H_

#include <string>
#include <vector>

#include "frame/state/next.h"
#include "frame/state/request_codes.h"
#include "utilities/backup_context.h"

namespace vlm::utilities {

// The archiver program, looked up on PATH, and the Debian package that provides it.
inline constexpr const char* kArchiverProgram = "lha";
inline constexpr const char* kArchiverPackage = "jlha-utils";

// The lines of BU.BAT (without their CR LF) for a backup to, or a recovery from, a drive
// letter used as typed.
std::vector<std::string> backupBatchLines(char drive, const ProgramState& state);
std::vector<std::string> recoveryBatchLines(char drive);

// The whole utility: the two windows, the choice, the drive and the run. Returns kKeyLoop
// when the user left without choosing, kMainScreen after a backup and kReload after a
// recovery was tried (the catalog's files were closed for it).
Next runFloppyBackup(BackupContext ctx);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_FLOPPY_BACKUP_H_
