// Tools > Filtering (see filter_command.h).
#include "formkit/window/filter_command.h"

#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "formkit/window/filter_dialog.h"
#include "formkit/window/form_window_context.h"
#include "formkit/window/indicator_commands.h"
#include "formkit/window/indicator_statements.h"
#include "platform/widgets/qt_text.h"

#include <QDialog>

#include <array>

namespace formkit {

// Takes the user from the filter dialog through a confirmation to the UPDATE statements that
// change the VOID marks. FilterNotice words the question from the same two facts, the reset box
// and the number of conditions, that RunFilterCommand reads once the dialog is accepted.
// Cancelling the dialog or declining the question returns before any statement is built.
std::string FilterNotice(bool resetVoids, bool hasConditions) {
    std::string notice;
    if (resetVoids) notice = "All VOID indicators will be cleared!";
    if (hasConditions) {
        if (!notice.empty()) notice += "\r\n";
        notice += "Filtered records will be marked VOID!";
    }
    return notice;
}

bool RunFilterCommand(FormWindowContext& context, IndicatorCommands& commands, TfmFilterDialog& dialog,
                      const platform::TDataSet& returns, int32_t returnCount) {
    dialog.setWindowTitle(platform::ui::ToQString(context.Caption + std::string(TfmFilterDialog::kCaptionSuffix)));
    // Clears what an earlier run may have left in the caller's dialog before the fields are added.
    dialog.Reset();
    dialog.AddCurrencyFields(returns);
    if (dialog.exec() != QDialog::Accepted) return false;
    const bool resetVoids = dialog.ResetVoids();
    const bool hasConditions = dialog.Conditions().Count() > 0;
    if (!datamodel::ConfirmProceed(context.Dialogs, FilterNotice(resetVoids, hasConditions))) return false;

    datamodel::MainWindowServices& main = context.MainWindow;
    main.AnnounceLongOperation("Applying filter...", context.Caption, 10'000, returnCount);
    const ReturnTable table{FormTablePrefix(context), context.ClientId, context.Roles};
    // Order matters: clearing after voiding would wipe out the marks the filter had just set.
    const std::array<std::string, 2> statements = {resetVoids ? BuildVoidAllUpdate(table, false) : std::string(),
                                                   BuildVoidWhereUpdate(table, dialog.GetFilterText())};
    main.StopMessageTimer();
    bool committed = false;
    try {
        committed = commands.RunStatements(statements);
    } catch (...) {
        // Repeats the cleanup of the normal path, since the rethrow skips the lines below.
        main.StartMessageTimer();
        main.ShowTrayMessage({}, {});
        throw;
    }
    main.StartMessageTimer();
    main.ShowTrayMessage({}, {});
    return committed;
}

} // namespace formkit
