// The shared error handler of the data module's tables: where the locks
// and changes of other users show (see shared_table_events.h).
#include "datamodel/shared_table_events.h"

#include "datamodel/lock_wait_notice.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/record_change_messages.h"
#include "datamodel/string_resources.h"
#include "engine/access/data_set.h"
#include "engine/access/database.h"
#include "engine/access/engine_error.h"

#include <string>

namespace datamodel {

namespace {

constexpr std::string_view kErrorHandlerCaption = "Information";
constexpr std::string_view kErrorHandlerConstraint = "Constraint violation: Already on file!";
constexpr std::string_view kErrorHandlerWaitCancelled =
    "Nothing was saved: you cancelled the wait for another user's work.\r\n\r\n"
    "Save again when they have finished.";
// Message-box indexes (message_routines.h): OK or Retry/Cancel, the first
// button preselected, the information icon.
constexpr int32_t kErrorHandlerButtonsOk = 1;
constexpr int32_t kErrorHandlerButtonsRetryCancel = 3;
constexpr int32_t kErrorHandlerDefaultFirst = 0;
constexpr int32_t kErrorHandlerIconInformation = 2;

// Offers to try the locked operation again; true for Retry.
bool ErrorHandlerAskRetry(platform::ui::Dialogs& dialogs, std::string_view text, std::string_view caption) {
    return ShowMessageBox(dialogs, text, caption, kErrorHandlerButtonsRetryCancel, kErrorHandlerDefaultFirst,
                          kErrorHandlerIconInformation) == IDRETRY;
}

// The year database file of the data set; empty when it is not the
// engine's.
std::string ErrorHandlerDatabaseFile(platform::TDataSet& dataSet) {
    const auto* engineSet = dynamic_cast<const zod::TZODDataSet*>(&dataSet);
    if (engineSet == nullptr || engineSet->Database() == nullptr) return {};
    return engineSet->Database()->GetDatabaseFileName();
}

// Tells that another user changed the record and shows the record as it is
// stored now (`reopen`: the data set closed and opened again, else
// refreshed); a failing refresh changes nothing more.
void ErrorHandlerShowChanged(platform::TDataSet& dataSet, platform::ui::Dialogs& dialogs, int32_t textId,
                             std::string_view caption, bool reopen, bool& refreshing) {
    ShowMessageBox(dialogs, LoadStr(textId), caption, kErrorHandlerButtonsOk, kErrorHandlerDefaultFirst,
                   kErrorHandlerIconInformation);
    if (reopen) {
        dataSet.Close();
        dataSet.Open();
        return;
    }
    refreshing = true;
    try {
        dataSet.Refresh();
    } catch (...) {
        // The user has been told; the old record stays shown.
    }
    refreshing = false;
}

} // namespace

void DataSetErrorHandler(platform::TDataSet& dataSet, platform::EDatabaseError& error, platform::TDataAction& action,
                         platform::ui::Dialogs& dialogs, MainWindowServices& mainWindow, bool& refreshing,
                         TLockWaitNotice* lockWait) {
    AnswerDataSetConflict(dataSet, error, action, dialogs, mainWindow, refreshing,
                          {kErrorHandlerCaption, false, kErrorHandlerConstraint, lockWait});
}

void AnswerDataSetConflict(platform::TDataSet& dataSet, platform::EDatabaseError& error, platform::TDataAction& action,
                           platform::ui::Dialogs& dialogs, MainWindowServices& mainWindow, bool& refreshing,
                           const DataSetConflictAnswers& answers) {
    mainWindow.SetBusyCursor(false);
    action = platform::daAbort;
    if (refreshing) return;
    const auto* engineError = dynamic_cast<const zod::EZODEngineError*>(&error);
    if (engineError == nullptr) {
        ShowErrorMessage(dialogs, error.what());
        return;
    }
    if (answers.Returns && answers.ConstraintText.empty()) {
        const std::string refused = RefusedReturnChangeText(*engineError);
        if (!refused.empty()) {
            ShowErrorMessage(dialogs, refused);
            return;
        }
    }
    switch (engineError->ErrorCode()) {
    case zod::eecTableLocked:
        if (answers.LockWait != nullptr && answers.LockWait->TakeCancelled()) {
            ShowMessageBox(dialogs, kErrorHandlerWaitCancelled, answers.Caption, kErrorHandlerButtonsOk,
                           kErrorHandlerDefaultFirst, kErrorHandlerIconInformation);
            break;
        }
        if (ErrorHandlerAskRetry(dialogs, LoadStr(kStrTableIsLocked), answers.Caption)) action = platform::daRetry;
        break;
    case zod::eecRecordLocked:
        if (ErrorHandlerAskRetry(dialogs, RecordLockedText(*engineError, ErrorHandlerDatabaseFile(dataSet)),
                                 answers.Caption))
            action = platform::daRetry;
        break;
    case zod::eecPrepareFailed:
        ShowErrorMessage(dialogs, answers.ConstraintText.empty() ? std::string_view(error.what())
                                                                 : answers.ConstraintText);
        break;
    case zod::eecDeleteDeleted:
    case zod::eecUpdateDeleted:
        ErrorHandlerShowChanged(dataSet, dialogs, kStrRecordDeletedByOther, answers.Caption,
                                answers.ReopenAfterDeletion, refreshing);
        break;
    case zod::eecDeleteModified:
    case zod::eecUpdateModified:
        ErrorHandlerShowChanged(dataSet, dialogs, kStrRecordModifiedByOther, answers.Caption, false, refreshing);
        break;
    default:
        ShowErrorMessage(dialogs, error.what());
        break;
    }
}

} // namespace datamodel
