// Floppy backup and recovery of the current catalog: its format, memo and entries files, and
// its macro file and the report format file it names when they are there, are packed by the
// LHA archiver into GOBACKUP.LZH on floppy A or B (the host folders that VLM_DRIVE_A and
// VLM_DRIVE_B map), and unpacked from there again. BU.BAT in the current folder records the
// commands of each run.
//
// A backup is built under a temporary name in a folder of its own on the floppy and takes
// the place of the previous GOBACKUP.LZH only when the archiver saved every file. A recovery
// first checks that the archive holds a catalog's format, memo and entries files: the
// current catalog's, or else those of the one catalog it holds, which is then restored
// beside the current one. It unpacks into a work folder beside the catalog and moves the
// files into place as one journaled step (utilities/recovery_journal.h), keeping each file
// it replaces under its kept name (CATALOG.SE~ ...); the catalog's indexes are marked stale
// first, and filled from the recovered entries when the catalog is next loaded.
#ifndef VLM_UTILITIES_FLOPPY_BACKUP_H_
#define VLM_UTILITIES_FLOPPY_BACKUP_H_

#include <string>
#include <vector>

#include "frame/state/next.h"
#include "frame/state/request_codes.h"
#include "platform/dos_files.h"
#include "utilities/backup_context.h"

namespace vlm::utilities {

// The archiver program, looked up on PATH, and the Debian package that provides it.
inline constexpr const char* kArchiverProgram = "lha";
inline constexpr const char* kArchiverPackage = "jlha-utils";

// The lines of BU.BAT (without their CR LF) for a backup of the files named to, or a
// recovery from, a drive letter used as typed.
std::vector<std::string> backupBatchLines(char drive, const std::vector<std::string>& files);
std::vector<std::string> recoveryBatchLines(char drive);

// The whole utility: the two windows, the choice, the drive and the run. Returns kKeyLoop
// when the user left without choosing, kMainScreen after a backup and kReload after a
// recovery was tried (the catalog's files were closed for it).
Next runFloppyBackup(BackupContext ctx);

// At start: finishes (or undoes) a recovery a kill or a failure cut short, then removes the
// work folders that killed or failed backups and recoveries left (in the current folder and
// on floppies A and B) and that no journal still needs.
void finishBackupWork(const platform::DosFiles& files);

}  // namespace vlm::utilities

#endif  // VLM_UTILITIES_FLOPPY_BACKUP_H_
