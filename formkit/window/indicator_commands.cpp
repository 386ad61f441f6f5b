// IndicatorCommands: the ask step and the transactional run of the bulk
// indicator commands.
#include "formkit/window/indicator_commands.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "engine/access/query.h"
#include "formkit/window/form_window_context.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <utility>

namespace formkit {

namespace indicator_commands {
namespace {

// Runs `step`; its error is kept in `first` when none is kept yet, so that
// every closing step runs.
template <typename Step>
void RunClosingStep(std::exception_ptr& first, Step&& step) {
    try {
        step();
    } catch (...) {
        if (!first) first = std::current_exception();
    }
}

} // namespace
} // namespace indicator_commands

IndicatorCommands::IndicatorCommands(FormWindowContext& context, IndicatorWindow& window, RangeAsker askRange)
    : context_(context), window_(window), askRange_(std::move(askRange)) {}

bool IndicatorCommands::Ask(IndicatorCommand command) {
    if (!askRange_) return false;
    RangeRequest request;
    request.Caption = IndicatorCommandTitle(command, context_.Caption);
    request.FormType = context_.FormName;
    request.TableName = ReturnTableName(context_);
    request.FilterField = window_.FilterField();
    const std::optional<std::string> range = askRange_(request);
    // Lets the closed dialog's area be repainted before the statement starts. User input stays
    // queued meanwhile, so a click cannot start a second command inside this one.
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!range) return false;
    // Stored only on OK: a cancelled dialog leaves the range of the last confirmed ask in place.
    rangeFilter_ = *range;
    return true;
}

bool IndicatorCommands::Run(IndicatorCommand command) {
    if (!Ask(command)) return false;
    // Without a client id the builder answers an empty text, which RunStatements turns down, so
    // Run then answers false. The empty text still replaces the last one in sqlText_.
    sqlText_ = BuildIndicatorUpdate(command, ReturnTable{FormTablePrefix(context_), context_.ClientId, context_.Roles},
                                    rangeFilter_);
    return RunStatement(sqlText_);
}

bool IndicatorCommands::RunStatement(std::string_view sql) {
    const std::string statements[] = {std::string(sql)};
    return RunStatements(statements);
}

bool IndicatorCommands::RunStatements(std::span<const std::string> statements) {
    // This also holds for an empty span, so neither the busy cursor nor a transaction is touched
    // when there is nothing to run.
    if (std::all_of(statements.begin(), statements.end(), [](const std::string& sql) { return sql.empty(); }))
        return false;
    datamodel::TQLDM& module = context_.DataModule;
    zod::TZODQuery& query = module.ZODWorkQuery();
    try {
        // Both window changes are made inside the try block, so a failure from here on still
        // passes through FinishRun, which undoes them.
        context_.MainWindow.SetBusyCursor(true);
        window_.SetUpdating(true);
        module.StartTransaction();
        for (const std::string& sql : statements) {
            if (sql.empty()) continue;
            query.ClearSQL();
            query.AddSQL(sql);
            query.ExecSQL();
        }
        module.Commit();
    } catch (...) {
        // Quiet, because an error thrown from FinishRun would take the place of the statement's
        // own error, which the next line passes on.
        FinishRun(true);
        throw;
    }
    // Outside the try block, so the closing steps run once. An error thrown here reaches the
    // caller although the changes are already committed.
    FinishRun(false);
    return true;
}

void IndicatorCommands::FinishRun(bool quietly) {
    using indicator_commands::RunClosingStep;
    std::exception_ptr error;
    // Nothing to roll back after a commit.
    RunClosingStep(error, [&] { context_.DataModule.Rollback(); });
    // The flag is cleared before the focus step, since Qt gives no keyboard focus to a disabled
    // control.
    RunClosingStep(error, [&] { window_.SetUpdating(false); });
    RunClosingStep(error, [&] { context_.MainWindow.SetBusyCursor(false); });
    RunClosingStep(error, [&] { window_.RefreshReturns(); });
    RunClosingStep(error, [&] { window_.FocusTin(); });
    if (error && !quietly) std::rethrow_exception(error);
}

} // namespace formkit
