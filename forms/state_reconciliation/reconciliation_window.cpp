// The window every state's reconciliation window is (see
// reconciliation_window.h).
#include "forms/state_reconciliation/reconciliation_window.h"

#include "datamodel/main_window_services.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/qt_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace formkit {

// Runs the shared life of a modal reconciliation dialog and leaves the state's rules to Restart
// and the OK callback. Building takes two steps: the constructor makes the identity row, then the
// derived class adds its boxes through Layout() and ends with FinishControls. RunModal's exec
// leads to showEvent, which restarts the boxes, and done ends that loop with the result RunModal
// tests.
ReconciliationWindow::ReconciliationWindow(const ReconciliationWindowText& text,
                                           datamodel::MainWindowServices& mainWindow, QWidget* parent)
    : QDialog(parent), text_(text), mainWindow_(mainWindow) {
    SetUpReconciliationWindow(*this, text_.objectName, text_.caption);
    layout_ = new QVBoxLayout(this);
    // The filer's identity, as the writer passes it.
    std::array<ReconciliationHeaderBox, 3> boxes;
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = {text_.header[i].caption, text_.header[i].name, &headerValues_[i], &headerBoxes_[i]};
    AddReconciliationHeader(*this, layout_, boxes);
}

ReconciliationWindow::~ReconciliationWindow() = default;

void ReconciliationWindow::SetHeaderValue(HeaderField field, std::string_view value) {
    headerValues_[field] = std::string(value);
    // setText does not emit textEdited, so the string has to be stored separately above; only
    // typing goes through the row's connection.
    headerBoxes_[field]->setText(platform::ui::ToQString(headerValues_[field]));
}

void ReconciliationWindow::FinishControls(QHBoxLayout* row, std::function<void()> onOk) {
    std::tie(ok_, cancel_) = AddReconciliationButtons(*this, layout_, row, text_.cancelName, std::move(onOk));
    keyPreview_ = InstallReconciliationKeys(*this);
}

bool ReconciliationWindow::RunModal() { return exec() == QDialog::Accepted; }

void ReconciliationWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore from minimized; going on
    // would let Restart wipe amounts already typed.
    if (event->spontaneous()) return;
    BringReconciliationForward(*this);
    Restart();
    mainWindow_.ShowTrayMessage(text_.trayTitle, text_.trayText);
}

void ReconciliationWindow::done(int result) { CloseReconciliation(*this, mainWindow_, result); }

bool ReconciliationWindow::eventFilter(QObject* watched, QEvent* event) {
    // Parking only observes the key press; what the base filter answers decides whether the edit
    // receives it.
    ParkMouseOnReconciliationKey(*this, watched, event);
    return QDialog::eventFilter(watched, event);
}

} // namespace formkit
