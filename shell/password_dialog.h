// TfmPasswordDlg: the modal dialog that asks for a new password twice
// ("Password Dialog"), used when the application password, a form password
// or a client password is set. OK is offered only when both entries match
// exactly and the password is not blank; the caller takes the password.
// While it shows with Caps Lock on, a tray balloon warns that passwords
// are case sensitive. Qt's user-interface thread only; a QApplication must
// exist.
#pragma once

#include "platform/ui/dialogs.h"

#include <QDialog>

#include <functional>
#include <string>
#include <string_view>

class QHideEvent;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel

namespace shell {

class TfmPasswordDlg : public QDialog {
public:
    static constexpr std::string_view kCaption = "Password Dialog";
    static constexpr int kMaxPasswordLength = 15;
    static constexpr std::string_view kCapsLockTitle = "Caps Lock is ON";
    static constexpr std::string_view kCapsLockText = "Passwords are case sensitive";

    // Answers whether Caps Lock is on. The system offers no portable
    // query, so the program passes one that knows its window system; the
    // default answers false.
    using CapsLockProbe = std::function<bool()>;

    // `mainWindow` shows the Caps Lock balloon; it must outlive the dialog.
    // Its beeps go through `dialogs`, which must outlive it too.
    TfmPasswordDlg(datamodel::MainWindowServices& mainWindow, platform::ui::Dialogs& dialogs,
                   QWidget* parent = nullptr, CapsLockProbe capsLockOn = {});
    ~TfmPasswordDlg() override;
    TfmPasswordDlg(const TfmPasswordDlg&) = delete;
    TfmPasswordDlg& operator=(const TfmPasswordDlg&) = delete;

    void SetCapsLockProbe(CapsLockProbe capsLockOn);
    // The caption the caller chose (the window's caption).
    void SetCaption(std::string_view caption);

    // Shows the dialog modally; QDialog::Accepted for OK, Rejected else.
    int ShowModal() { return exec(); }
    // The new password, in the program's text (callers trim it).
    std::string PasswordText() const;

    // True from showing the Caps Lock balloon until the dialog closes.
    bool CapsLockWarningShown() const noexcept { return capsLockWarningShown_; }

    QLineEdit* Password() const noexcept { return password_; }
    QLineEdit* Verify() const noexcept { return verify_; }
    QPushButton* OKBtn() const noexcept { return okButton_; }
    QPushButton* CancelBtn() const noexcept { return cancelButton_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    platform::ui::Dialogs& dialogs_;
    void PasswordChanged();
    void VerifyChanged();

    datamodel::MainWindowServices& mainWindow_;
    QLineEdit* password_ = nullptr;
    QLineEdit* verify_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    CapsLockProbe capsLockOn_;
    bool capsLockWarningShown_ = false;
};

} // namespace shell
