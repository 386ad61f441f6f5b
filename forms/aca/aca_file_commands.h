// The File commands of the 1095-B and 1095-C windows that carry their
// returns and covered individuals out to text files and back:
//
//   Print and Mail  two files in PMailFolder for the print-and-mail
//                   service, the master (one line per return that is
//                   neither void nor printed) and the detail (its covered
//                   individuals; on 1095-B first the responsible
//                   individual's own line), after a confirmation naming
//                   both and the question whether to truncate SSNs.
//   Backup          after the folder and a confirmation, the master file
//                   (the returns that are not void) and the detail file
//                   (every covered individual) of the client, named
//                   ClientFilePrefix + form name + the two extensions.
//   Restore         a backup's master file and its detail file (the same
//                   name with the detail extension) into the emptied
//                   return and covered-individual tables of this client,
//                   in one transaction. A detail line whose RGuid names
//                   no restored return is left out; a master file
//                   without its detail file is restored only after the
//                   user agreed to lose the client's covered individuals.
//
// The user-interface thread.
#pragma once

#include "formkit/description/file_menu_rules.h"

#include <span>
#include <string>
#include <string_view>

namespace formkit {
class TTaxChild;
struct FormDescription;
} // namespace formkit

namespace forms::aca {

// The columns of the master and detail print-and-mail files after
// "FormType" and the filer's, by the window's form.
std::span<const std::string> AcaPrintAndMailMasterColumns(const formkit::FormDescription& form);
std::span<const std::string> AcaPrintAndMailDetailColumns();

// The confirmation of Print and Mail.
std::string AcaPrintAndMailQuestion(std::string_view formName, std::string_view clientId,
                                    std::string_view masterFile, std::string_view detailFile,
                                    std::string_view folder);
// The confirmation of Backup.
std::string AcaBackupQuestion(std::string_view formName, std::string_view clientId, std::string_view masterFile,
                              std::string_view folder);
// The question before a master file without its detail file is restored,
// naming the missing `detailFile` (ConfirmRestore adds "Okay to restore?").
std::string AcaMissingDetailQuestion(std::string_view detailFile);
// The title of the Restore dialog.
std::string AcaRestoreTitle(std::string_view formName, std::string_view clientId);

void AcaBackupCommand(formkit::TTaxChild& window);
void AcaPrintAndMailCommand(formkit::TTaxChild& window);
void AcaRestoreCommand(formkit::TTaxChild& window);

// The 1095 windows' own File commands (FormHooks::RunFileCommand).
bool RunAcaFileCommand(formkit::TTaxChild& window, formkit::FileItem item);

} // namespace forms::aca
