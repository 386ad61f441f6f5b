// The delete handlers of the ACA transmission log: the guard that keeps a
// production transmittal with a receipt id, and the removal of a deleted
// row's transmittal and manifest files (see shared_table_events.h).
#include "datamodel/shared_table_events.h"

#include "datamodel/aca_file_names.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "platform/base/exception.h"
#include "platform/files/file_errors.h"
#include "platform/files/os_file_system.h"

#include <cerrno>
#include <string>

namespace datamodel {

namespace {

// Message-box indexes (message_routines.h): the buttons OK and Yes/No/
// Cancel, the third button preselected, the error and question icons.
constexpr int32_t kTransmissionsButtonsOk = 1;
constexpr int32_t kTransmissionsButtonsYesNoCancel = 5;
constexpr int32_t kTransmissionsDefaultFirst = 0;
constexpr int32_t kTransmissionsDefaultThird = 3;
constexpr int32_t kTransmissionsIconError = 1;
constexpr int32_t kTransmissionsIconQuestion = 4;

// Deletes `path` when it exists.
void TransmissionsDeleteFile(const std::string& path) {
    platform::OsFileSystem files;
    try {
        files.Delete(path);
    } catch (const platform::EInOutError& error) {
        if (error.ErrorCode() != ENOENT) throw;
    }
}

} // namespace

std::string WithTrailingSeparator(std::string_view folder) {
    std::string result(folder);
    if (!result.empty() && (result.back() == '\\' || result.back() == '/')) return result;
    result += result.find('\\') != std::string::npos ? '\\' : '/';
    return result;
}

void TransmissionsBeforeDelete(platform::TDataSet& dataSet, platform::ui::Dialogs& dialogs,
                               const ProgramValues& program) {
    const std::string fileSpec = dataSet.FieldByName("FileSpec").AsString();
    if (dataSet.FieldByName("FType").AsString() == "P" && HasText(dataSet.FieldByName("ReceiptID").AsString())) {
        ShowMessageBox(dialogs, "A Receipt ID exists on transmittal\r\n\r\n" + fileSpec, "Production File Not Deleted!",
                       kTransmissionsButtonsOk, kTransmissionsDefaultFirst, kTransmissionsIconError);
        throw platform::EAbort();
    }
    const std::string filePath = dataSet.FieldByName("FilePath").AsString();
    bool removeFiles = WithTrailingSeparator(filePath) == WithTrailingSeparator(program.AirFolder);
    if (!removeFiles) {
        const int32_t answer = ShowMessageBox(dialogs, "Remove the associated transmittal (above) as well?", fileSpec,
                                              kTransmissionsButtonsYesNoCancel, kTransmissionsDefaultThird,
                                              kTransmissionsIconQuestion);
        if (answer == IDCANCEL) throw platform::EAbort();
        removeFiles = answer == IDYES;
    }
    // A row without a file name names no file (and FilePath alone is a
    // folder).
    if (!removeFiles || !HasText(fileSpec)) return;
    TransmissionsDeleteFile(filePath + fileSpec);
    TransmissionsDeleteFile(filePath + ManifestFileName(fileSpec));
}

void TransmissionsAfterDelete(platform::TDataSet& dataSet) {
    if (!dataSet.IsEmpty()) return;
    dataSet.Close();
    dataSet.Open();
}

} // namespace datamodel
