// The exit confirmation window: its controls, what showing it resets, and
// the preference and notice of every close.
#include "shell/okay_to_exit_window.h"

#include "datamodel/program_values.h"
#include "platform/widgets/qt_text.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace shell {

using platform::ui::DialogResult;

TfmOkayToExit::TfmOkayToExit(datamodel::ProgramValues& program, platform::ui::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), program_(program), dialogs_(dialogs) {
    setObjectName(QStringLiteral("fmOkayToExit"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(true);

    // Every widget below is owned by the window.
    label_ = new QLabel(platform::ui::ToQString(kQuestion), this);
    label_->setObjectName(QStringLiteral("Label1"));
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    label_->setAlignment(Qt::AlignCenter);

    yesButton_ = new QPushButton(QStringLiteral("&Yes"), this);
    yesButton_->setObjectName(QStringLiteral("bYes"));
    yesButton_->setDefault(true);
    noButton_ = new QPushButton(QStringLiteral("&No"), this);
    noButton_->setObjectName(QStringLiteral("bNo"));
    alwaysShow_ = new QCheckBox(QStringLiteral("&Always show this window"), this);
    alwaysShow_->setObjectName(QStringLiteral("cbAlwaysShow"));
    alwaysShow_->setChecked(true);

    connect(yesButton_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Yes)); });
    connect(noButton_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::No)); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(yesButton_);
    buttons->addWidget(noButton_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(label_);
    layout->addLayout(buttons);
    layout->addWidget(alwaysShow_, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfmOkayToExit::~TfmOkayToExit() = default;

DialogResult TfmOkayToExit::AskToExit() {
    const int result = exec();
    if (result == static_cast<int>(DialogResult::Yes)) return DialogResult::Yes;
    if (result == static_cast<int>(DialogResult::No)) return DialogResult::No;
    return DialogResult::Cancel;
}

void TfmOkayToExit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    alwaysShow_->setChecked(true);
    yesButton_->setFocus();
}

void TfmOkayToExit::done(int result) {
    const bool wasShown = isVisible();
    QDialog::done(result);
    if (!wasShown) return;
    program_.PrefOkayToExit = alwaysShow_->isChecked();
    if (!program_.PrefOkayToExit) {
        dialogs_.ShowMessageBox({std::string(kRestoreNotice), std::string(kRestoreNoticeCaption),
                                 platform::ui::DialogButtons::Ok, 1, platform::ui::DialogIcon::Information});
    }
}

} // namespace shell
