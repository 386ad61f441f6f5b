// The record dialog of a master/detail form's detail rows (see
// detail_record_dialog.h).
#include "formkit/window/detail_record_dialog.h"

#include "datamodel/message_routines.h"
#include "engine/access/table.h"
#include "formkit/window/detail_grid.h"
#include "formkit/window/tax_child_frame.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_link.h"
#include "platform/text/ansi_case.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_date_edit.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

namespace formkit {

using platform::ui::Named;
using platform::ui::ToQString;

TDetailRecordDialog::TDetailRecordDialog(const DetailBlock& detail, TDetailGrid& grid,
                                         platform::ui::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), grid_(grid), dialogs_(dialogs), source_(std::make_unique<platform::TDataSource>()) {
    setObjectName(QStringLiteral("rvDetailRecords"));
    setWindowTitle(ToQString(detail.dialogCaption));
    setModal(true);
    zod::TZODTable& table = grid.Table();
    source_->SetDataSet(&table);
    // Typing into a box edits the row shown (or starts the first row of a
    // return without rows). The box that has the focus shows a row's text
    // selected, so that what is typed replaces a start value.
    source_->OnDataChange = [this](platform::TDataSource&, platform::TField*) { SelectFocusedText(); };

    navigator_ = Named(new platform::ui::TDBNavigator(dialogs_, this), "nvDetailRecords");
    navigator_->SetDataSource(source_.get());
    navigator_->Button(platform::ui::TNavigateBtn::nbFirst).hide();
    navigator_->Button(platform::ui::TNavigateBtn::nbLast).hide();
    unbind_.push_back([this] { navigator_->SetDataSource(nullptr); });

    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    auto* boxes = new QGridLayout;
    int row = 0;
    for (const DetailDialogField& field : detail.dialogFields) {
        const std::string name(field.field);
        QWidget* box = nullptr;
        if (field.entry == DetailEntry::Flag) {
            auto* check = Named(new platform::ui::TDBCheckBox(this), "ch" + name);
            check->SetDataSource(source_.get());
            check->SetDataField(field.field);
            check->OnError = [this] { platform::ui::ShowDataSetError(dialogs_); };
            unbind_.push_back([check] { check->SetDataSource(nullptr); });
            box = check;
        } else {
            platform::ui::TDBEdit* edit = field.entry == DetailEntry::Date
                                              ? new platform::ui::TDBDateEdit(this)
                                              : new platform::ui::TDBEdit(this);
            Named(edit, "ed" + name);
            edit->SetDataSource(source_.get());
            edit->SetDataField(field.field);
            if (field.entry == DetailEntry::Upper) edit->SetCharCase(platform::ui::TEditCharCase::Upper);
            if (field.entry == DetailEntry::Digits)
                edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
            edit->setFixedWidth(field.width * charWidth + 12);
            edit->OnError = [this] { platform::ui::ShowDataSetError(dialogs_); };
            unbind_.push_back([edit] { edit->SetDataSource(nullptr); });
            box = edit;
        }
        auto* label = Named(new QLabel(ToQString(field.caption), this), "lb" + name);
        label->setBuddy(box);
        boxes->addWidget(label, row, 0);
        boxes->addWidget(box, row, 1, Qt::AlignLeft);
        boxes_.emplace_back(field.field, box);
        box->installEventFilter(this);
        ++row;
    }
    boxes->setColumnStretch(1, 1);

    auto* close = Named(new QPushButton(QStringLiteral("Close"), this), "btClose");
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, [this] { accept(); });

    auto* frame = new QVBoxLayout(this);
    frame->addWidget(navigator_, 0, Qt::AlignLeft);
    frame->addLayout(boxes);
    frame->addStretch(1);
    frame->addWidget(close, 0, Qt::AlignRight);
    frame->setSizeConstraint(QLayout::SetFixedSize);
    if (!boxes_.empty()) boxes_.front().second->setFocus();
}

TDetailRecordDialog::~TDetailRecordDialog() {
    source_->OnDataChange = nullptr;
    for (const std::function<void()>& unbind : unbind_) unbind();
}

bool TDetailRecordDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && grid_.Table().Active() && !grid_.Writable()) {
        // The rows of a locked form cannot be changed: a key that would
        // change one says so.
        const auto& key = *static_cast<QKeyEvent*>(event);
        const bool changes = qobject_cast<QLineEdit*>(watched) != nullptr ? platform::ui::IsTextChangingKey(key, false)
                                                                         : key.key() == Qt::Key_Space;
        if (changes) {
            datamodel::ShowErrorMessage(dialogs_, kFrameLockedPaneHint);
            return true;
        }
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit == nullptr) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // A click places the cursor after the focus came: the text is
        // selected once the click is over. Tab and the accelerators select
        // it now.
        // The box the dialog shows with the focus gets it again when the
        // dialog becomes active: a click into it then still enters it.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::MouseFocusReason:
            clicked_ = edit;
            break;
        case Qt::ActiveWindowFocusReason:
            edit->selectAll();
            shown_ = edit;
            break;
        default:
            edit->selectAll();
            break;
        }
        break;
    case QEvent::MouseButtonRelease:
        // A click that entered the box, or the first into the box that
        // has the focus since a row showed, selects its text, unless the
        // mouse chose a part of it.
        if ((clicked_ == edit || shown_ == edit) && !edit->hasSelectedText()) edit->selectAll();
        clicked_ = nullptr;
        shown_ = nullptr;
        break;
    case QEvent::FocusOut:
        if (clicked_ == edit) clicked_ = nullptr;
        if (shown_ == edit) shown_ = nullptr;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TDetailRecordDialog::SelectFocusedText() {
    for (const auto& [name, box] : boxes_) {
        auto* edit = qobject_cast<QLineEdit*>(box);
        if (edit == nullptr || focusWidget() != edit || edit->isModified()) continue;
        edit->selectAll();
        shown_ = edit;
    }
}

bool TDetailRecordDialog::FocusField(std::string_view field) {
    for (const auto& [name, box] : boxes_) {
        if (!platform::AnsiSameText(name, field)) continue;
        box->setFocus();
        return true;
    }
    return false;
}

bool TDetailRecordDialog::PostBeforeClosing() {
    try {
        // The box being typed into writes its text first.
        zod::TZODTable& table = grid_.Table();
        if (table.Active() && (table.State() == platform::dsEdit || table.State() == platform::dsInsert))
            table.UpdateRecord();
        grid_.PostPending();
        return true;
    } catch (...) {
        platform::ui::ShowDataSetError(dialogs_);
        return false;
    }
}

void TDetailRecordDialog::done(int result) {
    if (!PostBeforeClosing()) return;
    QDialog::done(result);
}

void TDetailRecordDialog::closeEvent(QCloseEvent* event) {
    if (!PostBeforeClosing()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace formkit
