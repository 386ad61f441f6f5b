// The common run of a form window's text files (see form_text_file.h).
#include "formkit/files/form_text_file.h"

#include "clients/client_export_file.h"
#include "datamodel/message_routines.h"
#include "formkit/window/data_set_position_keeper.h"
#include "formkit/files/return_export_file.h"
#include "formkit/description/role_fields.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/files/file_errors.h"

namespace formkit {

// Runs the caller's line callback between a position keeper and a file writer, and reports a write
// failure only once both have been destroyed.
FormFileTotals WriteFormTextFile(platform::TDataSet& rows, const std::string& fileName,
                                 platform::ui::Dialogs& dialogs, const FormFileLines& lines) {
    FormFileTotals totals;
    // Only noted inside the block, so that the error box opens with the data set already back on
    // its row.
    bool writeFailed = false;
    {
        DataSetPositionKeeper keeper(rows);
        clients::ExportFileWriter file(fileName);
        try {
            lines(file, totals);
            if (!totals.Cancelled) file.Commit();
        } catch (const platform::EInOutError& error) {
            // An I/O error that is not this file's, such as one from reading rows, passes on
            // unchanged.
            if (!file.IsFailureOfThisFile(error)) throw;
            writeFailed = true;
        }
    }
    if (writeFailed) datamodel::ErrorAbort(dialogs, kReturnExportWriteFailed);
    return totals;
}

bool IsVoidRow(const platform::TDataSet& rows, std::string_view voidColumn) {
    const platform::TField* voidField = FindRoleField(rows, voidColumn);
    // A null value counts as not void.
    return voidField != nullptr && !voidField->IsNull() && voidField->AsBoolean();
}

} // namespace formkit
