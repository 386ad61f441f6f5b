// The File menu commands of a form window that carry its returns out to a
// text file and back: Backup (form_backup_file.h), Restore
// (form_backup_restore.h) and the print-and-mail file
// (print_and_mail_file.h), each as the menu runs it: the folder or file
// asked through the window's dialog service, the file written or read with
// the program's progress window (Dialogs.Progress, else one of
// its own), and the result reported by that window's closing message.
//
// The 1095 windows pass their detail table (covered individuals), which
// is detached from its master for the run and attached again afterwards.
//
// Every command does nothing while the window's data set is closed, and
// ends quietly when the user cancels a dialog. A file that cannot be
// written shows "Unable to write record. Disk may be full" and raises the
// silent platform::EAbort (the old file stays); other errors pass on.
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/files/form_text_file.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zod {
class TZODTable;
} // namespace zod
namespace clients {
enum class RollForwardKind : int32_t;
} // namespace clients

namespace formkit {

class TTaxChild;
struct DetailBlock;

// The title of the backup's folder dialog: "Backup " + form name.
std::string BackupFolderTitle(const TTaxChild& form);
// The title of the restore's open dialog: "Restore " + form name.
std::string RestoreDialogTitle(const TTaxChild& form);
// The title of the print-and-mail save dialog: form name + " Print and
// Mail File".
std::string PrintAndMailDialogTitle(const TTaxChild& form);

// File > Backup: asks the folder (starting in PrefClientBackupFolder) and
// writes the form's backup (BackupFileName, every stored column) there;
// the main window's message timer is stopped for the run.
void BackupReturnsCommand(TTaxChild& form);
// File > Backup of a master/detail window: the returns and then every row
// of `details`, the detail table of `detail`, into the chosen folder (the
// rows' file is DetailBackupFileOf the returns').
void BackupReturnsCommandACA(TTaxChild& form, const DetailBlock& detail, zod::TZODTable& details);

// File > Restore: the open dialog as PrepareRestoreDialog sets it, the
// confirmation "<file>\r\n\r\nOkay to restore?", then whether the table is
// emptied first (Yes, No; Cancel ends); the window's warning log is
// emptied first and shown afterwards when the restore logged lines. The
// window's data set shows the restored returns afterwards.
void RestoreReturnsCommand(TTaxChild& form);

// Whether the active client's tax year is another than the program's; if
// so the box "You need to use Quillory for <year>." ("Unable to print
// <year> forms!") has been shown.
bool RefusedOtherTaxYear(TTaxChild& form);

// File > Print and Mail File: a form whose print-and-mail choices say so
// first refuses a client of another tax year (RefusedOtherTaxYear); then
// the save dialog in PMailFolder proposing
// PrintAndMailFileName, then the file with its header and the form's
// export columns; TruncateTINs is set for the run and cleared afterwards.
void PrintAndMailCommand(TTaxChild& form);
// The 1095 variant with the window's detail table.
void PrintAndMailCommandACA(TTaxChild& form, zod::TZODTable& details);

// Runs one file write over `rows` in the program's progress window (else
// one of the command's own) set to `kind`, paced by the window's clock;
// the window's closing message reports the totals `write` answers.
FormFileTotals RunFormFileWithProgress(TTaxChild& form, clients::RollForwardKind kind, platform::TDataSet& rows,
                                       const std::function<FormFileTotals(const FormFileStep&)>& write);

} // namespace formkit
