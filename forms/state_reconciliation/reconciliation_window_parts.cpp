// The parts the state reconciliation windows build alike (see
// reconciliation_window_parts.h).
#include "forms/state_reconciliation/reconciliation_window_parts.h"

#include "datamodel/main_window_services.h"
#include "formkit/window/numeric_edit.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace formkit {

// Builds and runs the pieces of a reconciliation dialog as free functions that keep no state of
// their own: what they make is parented to the window or group, or handed back to the caller. The
// identity row writes typed text straight into strings the caller owns. Buttons close through the
// window's virtual done, which is expected to end in CloseReconciliation. The key setup covers
// only edits that already exist, so it belongs after all the boxes are made. The window flags are
// set before the first showing, since setWindowFlags hides a visible window.
void SetUpReconciliationWindow(QDialog& window, std::string_view objectName, std::string_view caption) {
    window.setObjectName(platform::ui::ToQString(objectName));
    window.setWindowTitle(platform::ui::ToQString(caption));
    window.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
}

void AddReconciliationHeader(QDialog& window, QVBoxLayout* layout,
                             const std::array<ReconciliationHeaderBox, 3>& boxes) {
    auto* header = new QGridLayout();
    for (const ReconciliationHeaderBox& box : boxes) {
        *box.box = new QLineEdit(&window);
        (*box.box)->setObjectName(platform::ui::ToQString(box.name));
    }
    int column = 0;
    for (const ReconciliationHeaderBox& box : boxes) {
        auto* label = new QLabel(platform::ui::ToQString(box.caption), &window);
        // The buddy must exist by now, which is why the loop above makes the edits first and hands
        // them back through `box.box`.
        label->setBuddy(*box.box);
        header->addWidget(label, 0, column++);
        header->addWidget(*box.box, 0, column++);
    }
    // Labels take columns 0, 2 and 4 and edits 1, 3 and 5, so the second and third edits share the
    // spare width and the first does not stretch.
    header->setColumnStretch(3, 1);
    header->setColumnStretch(5, 1);
    layout->addLayout(header);
    for (const ReconciliationHeaderBox& box : boxes) {
        // The lambda copies this pointer, not `box`, because the array of boxes may be gone by the
        // time the user types; the string itself must last as long as the edit.
        std::string* value = box.value;
        QObject::connect(*box.box, &QLineEdit::textEdited, &window,
                         [value](const QString& text) { *value = platform::ui::FromQString(text); });
    }
}

QFormLayout* MakeReconciliationForm(QGroupBox* group) {
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}

// Amount and count boxes both come through here, so they get the same width whatever their
// maximum.
NumericEdit* MakeReconciliationBox(QWidget* group, std::string_view name, std::string_view format,
                                   platform::Currency maximum) {
    auto* box = platform::ui::Named(new NumericEdit(format, maximum, group), name);
    // Room for the largest amount, "(999,999,999.99)".
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("(999,999,999.99)")) + 16);
    return box;
}

NumericEdit* MakeReconciliationAmountBox(QWidget* group, std::string_view name) {
    return MakeReconciliationBox(group, name, kReconciliationAmountFormat, kReconciliationMaximumAmount);
}

NumericEdit* MakeReconciliationCountBox(QWidget* group, std::string_view name) {
    return MakeReconciliationBox(group, name, kReconciliationCountFormat, kReconciliationMaximumCount);
}

platform::Currency ReconciliationCount(int32_t count) {
    // Widening to 64 bits before the multiplication keeps a large count from overflowing 32 bits;
    // a count of 250 becomes the currency value 250.
    return platform::Currency::FromScaled(int64_t{count} * platform::Currency::kScale);
}

void MakeReconciliationShowOnly(QLineEdit* box) {
    box->setReadOnly(true);
    // A read-only edit would still take the focus by click or Tab, so the focus policy is cleared
    // as well.
    box->setFocusPolicy(Qt::NoFocus);
}

std::pair<QPushButton*, QPushButton*> AddReconciliationButtons(QDialog& window, QVBoxLayout* layout,
                                                               QHBoxLayout* row, std::string_view cancelName,
                                                               std::function<void()> onOk) {
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &window);
    cancel->setObjectName(platform::ui::ToQString(cancelName));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    // With a callback, a click on OK does not close the window by itself: the callback must call
    // done, and can refuse by returning without it.
    if (onOk) QObject::connect(ok, &QPushButton::clicked, &window, [onOk = std::move(onOk)] { onOk(); });
    else QObject::connect(ok, &QPushButton::clicked, &window, [&window] { window.done(QDialog::Accepted); });
    QObject::connect(cancel, &QPushButton::clicked, &window, [&window] { window.done(QDialog::Rejected); });
    return {ok, cancel};
}

std::unique_ptr<platform::ui::FormKeyPreview> InstallReconciliationKeys(QDialog& window) {
    auto keyPreview =
        std::make_unique<platform::ui::FormKeyPreview>(&window, [] { return true; }, [] { return false; });
    // findChildren searches recursively, so edits inside group boxes are included; one made later
    // would get no filter.
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) edit->installEventFilter(&window);
    return keyPreview;
}

void ParkMouseOnReconciliationKey(const QDialog& window, QObject* watched, const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return;
    // The cast gives null for anything but a line edit, and a key reaching an edit without the
    // focus leaves the mouse alone.
    if (auto* edit = qobject_cast<QLineEdit*>(watched); edit != nullptr && edit == window.focusWidget())
        platform::ui::ParkMouseAtEditEnd(edit);
}

void BringReconciliationForward(QDialog& window) {
    window.raise();
    window.activateWindow();
}

void CloseReconciliation(QDialog& window, datamodel::MainWindowServices& mainWindow, int result) {
    mainWindow.ShowTrayMessage({}, {});
    // The qualified call skips the virtual override; a plain done would come back here through
    // ReconciliationWindow::done without end.
    window.QDialog::done(result);
}

} // namespace formkit
