// The one-password prompt: its controls, what showing it resets, the OK
// button that follows the typed text, and the captions restored on close.
#include "shell/get_password_dialog.h"

#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_dialogs.h"
#include "shell/password_edit.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace shell {

TfmGetPasswordDlg::TfmGetPasswordDlg(platform::ui::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    // Every widget below is owned by the dialog.
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    groupBox_ = new QGroupBox(platform::ui::DialogText(kGroupCaption), this);
    groupBox_->setObjectName(QStringLiteral("GroupBox1"));
    password_ = CreatePasswordEdit(groupBox_, kMaxPasswordLength);
    password_->setObjectName(QStringLiteral("Password"));
    auto* groupLayout = new QVBoxLayout(groupBox_);
    groupLayout->addWidget(password_);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKBtn"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelBtn"));
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(password_, &QLineEdit::textChanged, this, [this] { PasswordChanged(); });

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(groupBox_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    setWindowTitle(platform::ui::DialogText(kCaption));
    okButton_->setEnabled(false);
    originalCaption_ = windowTitle();
    originalGroupCaption_ = groupBox_->title();
}

TfmGetPasswordDlg::~TfmGetPasswordDlg() = default;

void TfmGetPasswordDlg::SetCaption(std::string_view caption) {
    promptCaption_ = std::string(caption);
    setWindowTitle(platform::ui::DialogText(caption));
}

void TfmGetPasswordDlg::SetGroupCaption(std::string_view caption) {
    groupBox_->setTitle(platform::ui::DialogText(caption));
}

std::string TfmGetPasswordDlg::PasswordText() const { return ProgramText(password_->text()); }

void TfmGetPasswordDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    dialogs_.Beep(platform::ui::DialogBeep::Default);
    password_->clear();
    okButton_->setEnabled(false);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    raise();
    activateWindow();
    password_->setFocus();
}

void TfmGetPasswordDlg::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Closing any way (OK, Cancel, the window's close box, hide) gives
    // the next caller the dialog as created.
    if (!event->spontaneous()) RestoreCaptions();
}

void TfmGetPasswordDlg::PasswordChanged() { okButton_->setEnabled(HasPasswordText(password_->text())); }

void TfmGetPasswordDlg::RestoreCaptions() {
    setWindowTitle(originalCaption_);
    groupBox_->setTitle(originalGroupCaption_);
}

} // namespace shell
