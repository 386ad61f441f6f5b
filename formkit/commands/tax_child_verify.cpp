// TTaxChild's Verify command (see tax_child.h): asks, walks the return
// table through a cursor of its own (job_cursor.h) under the long-operation
// window "Verifying" (with Cancel) with the checks of form_verify.h, writes
// each finding into the window's warning log, and ends with the progress
// window's finished state (nothing found) or the log shown; a cancelled
// walk ends with the log closed and nothing more said. The window stays on
// the return it was on.
#include "formkit/window/tax_child.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "engine/access/table.h"
#include "formkit/files/detail_rows.h"
#include "formkit/window/form_host.h"
#include "formkit/description/form_verify.h"
#include "formkit/window/job_cursor.h"
#include "formkit/window/table_return_source.h"
#include "formkit/window/wait_cursor.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/widgets/long_operation.h"
#include "platform/widgets/qt_text.h"
#include "shell/progress_window.h"
#include "shell/warning_log_window.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace {

// The client's values Verify checks, from the current row of `client`.
VerifyClient VerifyClientFrom(const zod::TZODTable& client) {
    auto text = [&client](std::string_view field) { return client.FieldByName(field).AsString(); };
    auto flag = [&client](std::string_view field) { return client.FieldByName(field).AsBoolean(); };
    VerifyClient values;
    values.Id = text("Id");
    values.TIN = text("TIN");
    values.Name1 = text("Name1");
    values.Street1 = text("Street1");
    values.City = text("City");
    values.State = text("State");
    values.Zip = text("Zip");
    values.Foreign = flag("Foreign");
    values.CorporateApplies = flag("CorporateApplies");
    values.CorporateName1 = text("CorporateName1");
    values.CorporateStreet1 = text("CorporateStreet1");
    values.CorporateCity = text("CorporateCity");
    values.CorporateState = text("CorporateState");
    values.CorporateZip = text("CorporateZip");
    values.CorporateForeign = flag("CorporateForeign");
    values.CorrectedReturns = flag("CorrectedReturns");
    values.CFSP = flag("CFSP");
    return values;
}

// The stored currency columns of `table`, in its field order.
std::vector<std::string> VerifyCurrencyColumns(const zod::TZODTable& table) {
    std::vector<std::string> names;
    for (int index = 0; index < table.FieldCount(); ++index) {
        const platform::TField& field = table.Fields()[index];
        if (field.FieldKind() == platform::fkData && field.DataType() == platform::ftCurrency)
            names.push_back(field.FieldName());
    }
    return names;
}

constexpr std::string_view kVerifyCaption = "Verifying";
// What the finished window adds to the count when the walk found nothing.
constexpr std::string_view kVerifyNothingFound = " - No problems found";

} // namespace

void TTaxChild::VerifyCommand() {
    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    FormHost& main = services_.MainWindow;
    shell::TfmErrorLog& log = ErrorLog();

    // 1-2.
    log.ClearAndClose();
    if (datamodel::ConfirmVerifyFile(dialogs, platform::ui::FromQString(windowTitle())) != datamodel::IDYES) return;

    // 3. The walk reads a cursor of its own: the window stays on the
    //    user's return and nothing of it is redrawn for the records read.
    //    The hourglass shows for the walk.
    const std::unique_ptr<zod::TZODTable> table = OpenJobCursor(*returns_);
    auto cursor = std::make_optional<WaitCursor>();
    main.StopMessageTimer();

    // 4. The long-operation window "Verifying" with Cancel, advanced once
    //    per record read (drawn at its pace).
    const int32_t total = RecordCount();
    const std::string description = platform::Format("Total Records = %d", total);
    int32_t read = 0;
    bool cancelled = false;

    // 5-8. A failed walk keeps the lines found so far; the error goes on
    //      after the final block. Cancel stops the walk and ends the
    //      command without a word more.
    std::exception_ptr failure;
    {
        platform::ui::LongOperation progress(main.DialogParent(), services_.Desktop.clock, services_.Desktop.dialogs,
                                             kVerifyCaption, description);
        try {
            if (!progress.Step(0, total)) throw platform::EAbort();
            const VerifyClient client = VerifyClientFrom(services_.DataModule.Client());
            const std::vector<std::string> columns = VerifyCurrencyColumns(*table);
            const std::vector<std::string_view> columnViews(columns.begin(), columns.end());
            TableReturnSource returns(
                *table, form_.roles.voided,
                [&progress, &read, total] {
                    ++read;
                    if (!progress.Step(read, total)) throw platform::EAbort();
                },
                form_.tinColumn);
            // A master/detail form's returns are checked against their rows.
            std::unique_ptr<zod::TZODTable> details;
            if (form_.detail != nullptr) {
                details = std::make_unique<zod::TZODTable>();
                details->SetDatabaseName(table->GetDatabaseName());
                details->SetTableName(DetailTableName(form_, fields_.ClientId));
                details->SetIndexName(std::string(form_.detail->index));
                details->SetReadOnly(true);
                details->Open();
                returns.CountDetailRows(*details, form_.detail->masterKey);
            }
            VerifyAll(form_, client, returns, columnViews, [&log](std::string_view line) { log.AddWarning(line); });
        } catch (const platform::EAbort&) {
            cancelled = true;
        } catch (...) {
            failure = std::current_exception();
        }
    }

    // 9. The final block.
    cursor.reset();
    main.StartMessageTimer();
    if (cancelled) {
        log.ClearAndClose();
        return;
    }
    if (log.WarningCount() == 0) {
        // The finished state: the count read, that nothing was found, and
        // OK.
        auto finished = std::make_unique<shell::TqlProgress>(main.DialogParent());
        finished->SetCaption(kVerifyCaption);
        finished->SetDescription(description + std::string(kVerifyNothingFound));
        finished->SetTotalParts(total);
        finished->SetPartsComplete(read);
        SetVerifyProgress(finished.get());
        finished->MarkComplete();
        finished->exec();
        SetVerifyProgress(nullptr);
    } else {
        log.show();
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace formkit
