// The prior-year hint of a form window (see roll_forward_hint.h).
#include "formkit/window/roll_forward_hint.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/window/tax_child.h"
#include "platform/launcher/launcher.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPalette>
#include <QTimer>

#include <memory>

namespace formkit {
namespace {

void HintDisconnectPriorYear(datamodel::TQLDM& dataModule) {
    if (dataModule.DOVUYearDataBase().GetConnected()) dataModule.DOVUYearDataBase().Close();
}

// Borrows the data module's shared roll-forward table, so other users must set its table name
// again. It leaves both that table and the prior-year database closed.
bool HintPriorYearRowsExist(datamodel::TQLDM& dataModule, const std::string& tableName) {
    HintDisconnectPriorYear(dataModule);
    bool exists = false;
    zod::TZODTable& prior = dataModule.RollForwardTable();
    try {
        // Closed first, since the table may still be open under the name of an earlier check.
        prior.Close();
        prior.SetTableName(tableName);
        prior.Open();
        exists = !prior.IsEmpty();
    } catch (...) {
        // A prior year without the table (or without a file) has no rows.
        exists = false;
    }
    // A block of its own, so that a failure while closing cannot change the answer already found.
    try {
        prior.Close();
        HintDisconnectPriorYear(dataModule);
    } catch (...) {
        // Nothing was changed in the prior year.
    }
    return exists;
}

// The timer itself records whether the pane is blinking, found by its object name. Null means that
// no blinking is running.
QTimer* HintBlinkTimer(QLabel& pane) {
    return pane.findChild<QTimer*>(platform::ui::ToQString(kRollForwardBlinkName), Qt::FindDirectChildrenOnly);
}

void HintColours(QLabel& pane, const QColor& text) {
    QPalette palette = pane.palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    palette.setColor(QPalette::WindowText, text);
    pane.setPalette(palette);
    // A label does not paint its own background by default; without this the Window colour set
    // above would not show.
    pane.setAutoFillBackground(true);
}

// May be called while the hint is already blinking: the pane goes back to bold black and the
// running timer is kept, so two timers never work against each other.
void HintStartBlinking(QLabel& pane) {
    QFont font = pane.font();
    font.setBold(true);
    pane.setFont(font);
    HintColours(pane, Qt::black);
    if (HintBlinkTimer(pane) != nullptr) return;
    auto* blink = new QTimer(&pane);
    blink->setObjectName(platform::ui::ToQString(kRollForwardBlinkName));
    // The pane is both the timer's parent and the context of the connection, so the lambda cannot
    // run once the pane is gone.
    QObject::connect(blink, &QTimer::timeout, &pane, [&pane] {
        // The current text colour is the only state: black turns into the background colour, which
        // hides the text, and anything else turns back to black. At 500 ms a step, a full blink
        // takes one second.
        const bool black = pane.palette().color(QPalette::WindowText) == QColor(Qt::black);
        HintColours(pane, black ? pane.palette().color(QPalette::Window) : QColor(Qt::black));
    });
    blink->start(kRollForwardBlinkMilliseconds);
}

void HintStopBlinking(QLabel& pane) {
    // Deleted at once: the pane outlives any hint.
    std::unique_ptr<QTimer> blink(HintBlinkTimer(pane));
}

} // namespace

std::string RollForwardHintText() {
    const std::string_view alias = quillory::kPriorYearTag;
    // An alias of eight characters is cut from position 4. One shorter than four is used whole, as
    // the subtraction would otherwise wrap below zero.
    return std::string(kRollForwardHintPrefix) + std::string(alias.substr(alias.size() >= 4 ? alias.size() - 4 : 0));
}

// The hint needs prior-year rows and an open, empty table in the window; the sound needs the
// prior-year rows alone, so it also plays when the window already has returns.
void CheckRollForwardData(TTaxChild& window, RollForwardHintState& state, zod::TZODTable& table) {
    // 1.
    if (state.Checked) return;
    // Set before the work, so that a check that fails part way is not tried again for this window.
    state.Checked = true;
    const TaxChildServices& services = window.Services();
    // 2.
    const bool priorRows = HintPriorYearRowsExist(services.DataModule, table.GetTableName());
    // Holds only until the call below, which stores there whether the hint is shown.
    state.DataExists = priorRows;
    // 3.
    ShowRollForwardHint(window, state, priorRows && table.Active() && table.IsEmpty());
    // 4.
    if (priorRows)
        services.Desktop.launcher.PlaySound(services.Program.ResourcesFolder + "/" + std::string(kRollForwardSoundFile));
}

void ShowRollForwardHint(TTaxChild& window, RollForwardHintState& state, bool show) {
    FormHost& main = window.Services().MainWindow;
    // 1.
    state.DataExists = show;
    QLabel& pane = main.MessagesPane();
    if (!show) {
        // 3.
        HintStopBlinking(pane);
        main.ClearStatusMessage();
        return;
    }
    // 2.
    main.ShowStatusMessage(RollForwardHintText());
    HintStartBlinking(pane);
    // The centre is converted to screen coordinates, which QCursor::setPos expects.
    QCursor::setPos(pane.mapToGlobal(pane.rect().center()));
}

} // namespace formkit
