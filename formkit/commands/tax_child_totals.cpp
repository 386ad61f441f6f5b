// TTaxChild's Totals command (see tax_child.h): adds up the form's summed
// boxes over the return table (form_totals.h), read through a cursor of the
// run's own so that the window stays on the user's return and nothing of it
// is redrawn for the returns read, and, in a visible run, shows
// the sums in the window's own boxes on a record that is inserted for the
// purpose and never posted, with the number of forms and the TIN hash; in
// a silent run (Fields().TotalsForSummary) only leaves the form count and
// the two 1096 amounts in the window's fields and leaves the window's table
// alone (an unposted edit is posted first, as a move would post it). The
// walk shows the long-operation window; its Cancel ends a visible run with
// nothing shown, and a silent run with EAbort for its caller. After
// a visible run the table is closed and opened again, which drops the
// totals record, and the window is back on the return it was on.
#include "formkit/window/tax_child.h"

#include "datamodel/message_routines.h"
#include "engine/access/table.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/form_host.h"
#include "formkit/description/form_totals.h"
#include "formkit/window/job_cursor.h"
#include "formkit/window/table_return_source.h"
#include "formkit/window/wait_cursor.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/dataset/field.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/long_operation.h"
#include "platform/widgets/qt_text.h"

#include <QLabel>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace {

// From this many returns on the run is announced as a tray balloon.
constexpr int32_t kTotalsAnnounceThreshold = 500;
// The message box stands this far right of the recipient-name box, and
// falls back to the top left of the screen when it would not fit.
constexpr int kTotalsMessageOffset = 5;
constexpr int kTotalsScreenMargin = 100;
constexpr std::string_view kTotalsCaption = "Computing totals";

// The frame's widgets that the run hides, shows or writes, by name.
const QString kTotalsRecordStatus = QStringLiteral("RzDBStateStatus1");
const QString kTotalsRecordLine = QStringLiteral("lbRecNo");
const QString kTotalsNameBox = QStringLiteral("bxName1");

void TotalsShowWidget(const QWidget& window, const QString& name, bool visible) {
    if (auto* widget = window.findChild<QWidget*>(name)) widget->setVisible(visible);
}

} // namespace

void TTaxChild::TotalsCommand() {
    FormHost& main = services_.MainWindow;
    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    zod::TZODTable& table = *returns_;
    const bool silent = fields_.TotalsForSummary;
    auto focusTin = [this] {
        if (QWidget* tin = EditorOf("TIN")) tin->setFocus();
    };

    // 1-3. The walk's cursor posts the window's edit first.
    fields_.FormCount = 0;
    std::unique_ptr<zod::TZODTable> rows = OpenJobCursor(table);
    const platform::TBookmark remembered = table.GetBookmark();
    const bool wasReadOnly = table.GetReadOnly();
    busy_.Totalling = true;
    focusTin();
    auto cursor = std::make_optional<WaitCursor>();
    const int32_t records = RecordCount();
    main.AnnounceLongOperation(
        "Computing totals...", platform::ui::FromQString(windowTitle()),
        form_.window.totalsAnnounceFrom > 0 ? form_.window.totalsAnnounceFrom : kTotalsAnnounceThreshold, records);

    std::exception_ptr failure;
    // Whether the user cancelled the walk: nothing is shown.
    bool cancelled = false;
    // Whether the window's table shows the totals record (reopened at the
    // end).
    bool showing = false;
    // The editors the form hides while the totals show, to be shown again.
    std::vector<QWidget*> hidden;
    try {
        // 4-6. The long-operation window (with Cancel) moves at its pace,
        //      not at every return.
        std::optional<FormTotals> computed;
        {
            platform::ui::LongOperation progress(main.DialogParent(), services_.Desktop.clock,
                                                 services_.Desktop.dialogs, kTotalsCaption,
                                                 platform::ui::FromQString(windowTitle()));
            int32_t read = 0;
            if (!progress.Step(0, records)) throw platform::EAbort();
            // The form's own check of the returns first, on the same cursor.
            if (form_.hooks != nullptr)
                form_.hooks->BeforeTotals(FormCommandContext{*rows, form_, services_, &busy_.Importing}, silent);
            TableReturnSource source(
                *rows, form_.roles.voided,
                [&progress, &read, records] {
                    ++read;
                    if (!progress.Step(read, records)) throw platform::EAbort();
                },
                form_.tinColumn);
            computed = ComputeTotals(form_, source, silent);
        }
        const FormTotals& totals = *computed;
        rows.reset();
        fields_.FormCount = totals.formCount;
        fields_.TotalReported = platform::Currency::FromScaled(totals.totalReported);
        fields_.TaxWithheld = platform::Currency::FromScaled(totals.taxWithheld);

        if (!silent) {
            // 7.1-7.4. The totals show also on a locked form, on a record
            // of a table opened afresh.
            TotalsShowWidget(*this, kTotalsRecordStatus, false);
            for (const std::string_view field : form_.window.hiddenWhileTotals)
                if (QWidget* editor = EditorOf(field); editor != nullptr && editor->isVisibleTo(this)) {
                    editor->setVisible(false);
                    hidden.push_back(editor);
                }
            // The form's own totals walk a cursor opened before the totals
            // record is inserted.
            std::unique_ptr<zod::TZODTable> hookRows = form_.hooks != nullptr ? OpenJobCursor(table) : nullptr;
            showing = true;
            table.Close();
            table.Open();
            table.SetReadOnly(false);
            table.Append();
            for (const BoxSum& sum : totals.sums) table.FieldByName(sum.field).SetAsCurrency(sum.tenThousandths);
            if (hookRows) {
                hookRows->First();
                form_.hooks->TotalsShown(*hookRows, table, form_);
                hookRows.reset();
            }
            cursor.reset();

            // 7.5. Beside the recipient's name, when that fits the screen;
            //      else where a message box goes by itself, over its owner
            //      (never the screen's corner, away from the totals).
            int x = -1;
            int y = -1;
            if (const auto* name = findChild<QWidget*>(kTotalsNameBox)) {
                const QPoint at = name->mapToGlobal(QPoint(kTotalsMessageOffset, 0));
                const platform::ui::ScreenProfile screen = services_.Desktop.screen.Primary();
                if (at.x() > 0 && at.y() > 0 && at.x() < screen.Width - kTotalsScreenMargin &&
                    at.y() < screen.Height - kTotalsScreenMargin) {
                    x = at.x();
                    y = at.y();
                }
            }
            // 7.6-7.7.
            main.ShowTrayMessage("", "");
            std::string message = TotalsMessageText(totals);
            std::string recordLine = platform::Format("Total Records = %d", fields_.FormCount);
            if (form_.hooks != nullptr)
                if (std::optional<TotalsTexts> own = form_.hooks->TotalsMessage(OwnCommandContext(), totals)) {
                    message = std::move(own->message);
                    recordLine = std::move(own->recordLine);
                }
            datamodel::ShowInformation(dialogs, main, message, x, y);
            const platform::ui::DialogResult answer = dialogs.ShowMessageBox(
                platform::ui::MessageDialog(platform::ui::DialogType::Confirmation,
                                            "Would you like a screen print of these totals?",
                                            platform::ui::DialogButtons::YesNo));
            if (answer == platform::ui::DialogResult::Yes) {
                if (auto* line = findChild<QLabel*>(kTotalsRecordLine))
                    line->setText(platform::ui::ToQString(recordLine));
                PrintWindow();
            }
        }
    } catch (const platform::EAbort&) {
        // A silent run's caller stops as well; a visible run just ends.
        cancelled = true;
        if (silent) failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (cancelled) {
        fields_.FormCount = 0;
        fields_.TotalReported = {};
        fields_.TaxWithheld = {};
    }

    // 8. The final block: reopening drops the totals record, and the
    //    table's open events set the read-only flag from the form lock.
    try {
        rows.reset();
        if (showing) {
            table.Close();
            table.Open();
            if (wasReadOnly) table.SetReadOnly(true);
        }
        main.ShowTrayMessage("", "");
        if (table.State() == platform::dsEdit || table.State() == platform::dsInsert) table.Cancel();
        TotalsShowWidget(*this, kTotalsRecordStatus, true);
        for (QWidget* editor : hidden) editor->setVisible(true);
        cursor.reset();
        fields_.TotalsForSummary = false;
        busy_.Totalling = false;
        if (showing) {
            try {
                table.GotoBookmark(remembered);
            } catch (const platform::Exception&) {
                table.Refresh();
            }
        }
        main.HideMeter();
        focusTin();
        ShowRecordStatus();
        UpdateToolbar();
    } catch (...) {
        rows.reset();
        fields_.TotalsForSummary = false;
        busy_.Totalling = false;
        main.HideMeter();
        if (!failure) throw;
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace formkit
