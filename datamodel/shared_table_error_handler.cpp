// The shared error handler of the data module's tables: where the locks
// and changes of other users show (see shared_table_events.h).
#include "datamodel/shared_table_events.h"

#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/string_resources.h"
#include "engine/access/engine_error.h"

#include <string>

namespace datamodel {

namespace {

constexpr std::string_view kErrorHandlerCaption = "Information";
constexpr std::string_view kErrorHandlerConstraint = "Constraint violation: Already on file!";
// Message-box indexes (message_routines.h): OK or Retry/Cancel, the first
// button preselected, the information icon.
constexpr int32_t kErrorHandlerButtonsOk = 1;
constexpr int32_t kErrorHandlerButtonsRetryCancel = 3;
constexpr int32_t kErrorHandlerDefaultFirst = 0;
constexpr int32_t kErrorHandlerIconInformation = 2;

// Offers to try the locked operation again; true for Retry.
bool ErrorHandlerAskRetry(int32_t textId) {
    return ShowMessageBox(LoadStr(textId), kErrorHandlerCaption, kErrorHandlerButtonsRetryCancel,
                          kErrorHandlerDefaultFirst, kErrorHandlerIconInformation) == IDRETRY;
}

// Set while the handler refreshes a data set. A data set still editing the
// refused row posts it again before it refreshes; the error of that post
// comes back here and is dropped without a second message.
bool errorHandlerRefreshing = false;

// Tells that another user changed the record and shows the record as it is
// stored now; a failing refresh changes nothing more.
void ErrorHandlerShowChanged(platform::TDataSet& dataSet, int32_t textId) {
    ShowMessageBox(LoadStr(textId), kErrorHandlerCaption, kErrorHandlerButtonsOk, kErrorHandlerDefaultFirst,
                   kErrorHandlerIconInformation);
    errorHandlerRefreshing = true;
    try {
        dataSet.Refresh();
    } catch (...) {
        // The user has been told; the old record stays shown.
    }
    errorHandlerRefreshing = false;
}

} // namespace

void DataSetErrorHandler(platform::TDataSet& dataSet, platform::EDatabaseError& error,
                         platform::TDataAction& action) {
    MainWindow().SetBusyCursor(false);
    action = platform::daAbort;
    if (errorHandlerRefreshing) return;
    const auto* engineError = dynamic_cast<const zod::EZODEngineError*>(&error);
    if (engineError == nullptr) {
        ShowErrorMessage(error.what());
        return;
    }
    switch (engineError->ErrorCode()) {
    case zod::eecTableLocked:
        if (ErrorHandlerAskRetry(kStrTableIsLocked)) action = platform::daRetry;
        break;
    case zod::eecRecordLocked:
        if (ErrorHandlerAskRetry(kStrRecordIsLocked)) action = platform::daRetry;
        break;
    case zod::eecPrepareFailed:
        ShowErrorMessage(kErrorHandlerConstraint);
        break;
    case zod::eecDeleteDeleted:
    case zod::eecUpdateDeleted:
        ErrorHandlerShowChanged(dataSet, kStrRecordDeletedByOther);
        break;
    case zod::eecDeleteModified:
    case zod::eecUpdateModified:
        ErrorHandlerShowChanged(dataSet, kStrRecordModifiedByOther);
        break;
    default:
        ShowErrorMessage(error.what());
        break;
    }
}

} // namespace datamodel
