// The new-password dialog: its controls, the Caps Lock balloon, and the OK
// button that follows the two entries.
#include "shell/password_dialog.h"

#include "datamodel/main_window_services.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_dialogs.h"
#include "shell/password_edit.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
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

TfmPasswordDlg::TfmPasswordDlg(datamodel::MainWindowServices& mainWindow, platform::ui::Dialogs& dialogs,
                               QWidget* parent, CapsLockProbe capsLockOn)
    : QDialog(parent), dialogs_(dialogs), mainWindow_(mainWindow) {
    SetCapsLockProbe(std::move(capsLockOn));

    // Every widget below is owned by the dialog.
    auto* border = new QFrame(this);
    border->setFrameShape(QFrame::StyledPanel);
    auto* icon = new QLabel(border);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    password_ = CreatePasswordEdit(border, kMaxPasswordLength);
    password_->setObjectName(QStringLiteral("Password"));
    verify_ = CreatePasswordEdit(border, kMaxPasswordLength);
    verify_->setObjectName(QStringLiteral("Verify"));
    auto* passwordLabel = new QLabel(QStringLiteral("&Enter password:"), border);
    passwordLabel->setBuddy(password_);
    auto* verifyLabel = new QLabel(QStringLiteral("&Verify password:"), border);
    verifyLabel->setBuddy(verify_);

    auto* fields = new QGridLayout(border);
    fields->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    fields->addWidget(passwordLabel, 0, 1);
    fields->addWidget(password_, 0, 2);
    fields->addWidget(verifyLabel, 1, 1);
    fields->addWidget(verify_, 1, 2);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKBtn"));
    okButton_->setDefault(true);
    okButton_->setEnabled(false);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelBtn"));
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(password_, &QLineEdit::textChanged, this, [this] { PasswordChanged(); });
    connect(verify_, &QLineEdit::textChanged, this, [this] { VerifyChanged(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(border);
    layout->addLayout(buttons);

    setWindowTitle(platform::ui::DialogText(kCaption));
}

TfmPasswordDlg::~TfmPasswordDlg() = default;

void TfmPasswordDlg::SetCapsLockProbe(CapsLockProbe capsLockOn) {
    capsLockOn_ = capsLockOn ? std::move(capsLockOn) : CapsLockProbe([] { return false; });
}

void TfmPasswordDlg::SetCaption(std::string_view caption) { setWindowTitle(platform::ui::DialogText(caption)); }

std::string TfmPasswordDlg::PasswordText() const { return ProgramText(password_->text()); }

void TfmPasswordDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (capsLockOn_()) {
        capsLockWarningShown_ = true;
        mainWindow_.ShowTrayMessage(kCapsLockTitle, kCapsLockText);
    }
    dialogs_.Beep(platform::ui::DialogBeep::Default);
    password_->clear();
    verify_->clear();
    okButton_->setEnabled(false);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    raise();
    activateWindow();
    password_->setFocus();
}

void TfmPasswordDlg::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous()) return;
    // An empty title and text take the balloon down.
    mainWindow_.ShowTrayMessage("", "");
    capsLockWarningShown_ = false;
    // What the dialog covered is painted before the work that follows; no
    // click or key is taken meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfmPasswordDlg::PasswordChanged() {
    // A changed password must be verified again.
    okButton_->setEnabled(false);
}

void TfmPasswordDlg::VerifyChanged() {
    const QString password = password_->text();
    okButton_->setEnabled(verify_->text() == password && HasPasswordText(password));
}

} // namespace shell
