// The W-2 window's box 11 command (see nq_plans_command.h).
#include "forms/w2/nq_plans_command.h"

#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "forms/w2/nq_plans_dialog.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/widgets/qt_text.h"

#include <QEvent>
#include <QObject>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace forms::w2 {
namespace nq_plans_command {
namespace {

int64_t Stored(const platform::TDataSet& record, std::string_view column) {
    const platform::TField* field = record.FindField(column);
    return field != nullptr && !field->IsNull() ? field->AsCurrency() : 0;
}

// A double-click on the box 11 amount runs the command.
class DoubleClickOpens final : public QObject {
public:
    DoubleClickOpens(formkit::TTaxChild& window, QObject* parent) : QObject(parent), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            EditBox11(window_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    formkit::TTaxChild& window_;
};

} // namespace
} // namespace nq_plans_command

bool ApplyBox11(platform::TDataSet& record, int64_t nonqualified, int64_t nongovernmental) {
    using nq_plans_command::Stored;
    if (Stored(record, "NonqualNot457") == nonqualified && Stored(record, "Nonqual") == nongovernmental) return false;
    if (record.State() == platform::dsBrowse) record.Edit();
    record.FieldByName("NonqualNot457").SetAsCurrency(nonqualified);
    record.FieldByName("Nonqual").SetAsCurrency(nongovernmental);
    return true;
}

void EditBox11(formkit::TTaxChild& window) {
    platform::TDataSet& record = window.GetDataSet();
    const platform::TDataSetState state = record.State();
    if (!record.Active() ||
        (state != platform::dsBrowse && state != platform::dsEdit && state != platform::dsInsert))
        return;
    const formkit::TaxChildServices& services = window.Services();
    TfmNQPlans dialog(services.Desktop.dialogs, &window);
    dialog.SetNonqualifiedPlan(nq_plans_command::Stored(record, "NonqualNot457"));
    dialog.SetNongovernmental457(nq_plans_command::Stored(record, "Nonqual"));
    if (QWidget* box = window.EditorOf("NQPlans")) {
        const QPoint at = box->mapToGlobal(QPoint(0, 0));
        dialog.move(at.x() - box->width() - 20, at.y());
        box->setFocus();
    }
    const bool canModify = record.CanModify();
    dialog.SetReadOnly(canModify);
    if (!canModify) services.MainWindow.ShowMessageWindow(kBox11Locked);
    const int result = dialog.exec();
    services.MainWindow.ShowMessageWindow({});
    if (result != QDialog::Accepted || !canModify) return;
    if (record.State() == platform::dsBrowse) window.Fields().QuietEdit = true;
    if (!ApplyBox11(record, dialog.NonqualifiedPlan(), dialog.Nongovernmental457()))
        window.Fields().QuietEdit = false;
}

void AddBox11Button(formkit::TTaxChild& window) {
    QWidget* box = window.EditorOf("NQPlans");
    if (box == nullptr) return;
    // The button sits inside the box's amount, at its right end, so that it
    // covers no other control.
    auto* button = new QToolButton(box);
    button->setObjectName(QStringLiteral("sbNQPlans"));
    button->setText(QStringLiteral("..."));
    const std::string_view hint = kBox11Hint.substr(0, kBox11Hint.find('|'));
    QString tip = platform::ui::ToQString(hint);
    tip.replace(QLatin1Char('~'), QLatin1Char('\n'));
    button->setToolTip(tip);
    const int side = std::min(18, std::max(box->height() - 2, 8));
    button->setGeometry(box->width() - side - 1, 1, side, side);
    button->show();
    QObject::connect(button, &QToolButton::clicked, &window, [&window] { EditBox11(window); });
    box->installEventFilter(new nq_plans_command::DoubleClickOpens(window, box));
}

} // namespace forms::w2
