// TfmGetPasswordDlg: the modal prompt for one password ("Security"), used
// for the application and database passwords, form passwords, locking and
// unlocking forms and the browser's stored log-ins. It checks nothing
// itself: the caller compares what was typed. Qt's user-interface thread
// only; a QApplication must exist.
#pragma once

#include "platform/ui/dialogs.h"

#include <QDialog>

#include <string>
#include <string_view>

class QGroupBox;
class QHideEvent;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace shell {

class TfmGetPasswordDlg : public QDialog {
public:
    // The texts the dialog returns to whenever it closes.
    static constexpr std::string_view kCaption = "Security";
    static constexpr std::string_view kGroupCaption = " Password required ";
    static constexpr int kMaxPasswordLength = 32;

    // The window's beeps go through `dialogs`, which must outlive it.
    explicit TfmGetPasswordDlg(platform::ui::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TfmGetPasswordDlg() override;
    TfmGetPasswordDlg(const TfmGetPasswordDlg&) = delete;
    TfmGetPasswordDlg& operator=(const TfmGetPasswordDlg&) = delete;

    // Keeps `caption` as the prompt caption and shows it as the window's
    // caption until the dialog closes.
    void SetCaption(std::string_view caption);
    // The prompt caption last set (empty before the first SetCaption).
    const std::string& PromptCaption() const noexcept { return promptCaption_; }
    // The prompt line above the edit, until the dialog closes.
    void SetGroupCaption(std::string_view caption);

    // Shows the dialog modally; QDialog::Accepted for OK, Rejected else.
    int ShowModal() { return exec(); }
    // What was typed, in the program's text (callers trim it).
    std::string PasswordText() const;

    QGroupBox* GroupBox1() const noexcept { return groupBox_; }
    QLineEdit* Password() const noexcept { return password_; }
    QPushButton* OKBtn() const noexcept { return okButton_; }
    QPushButton* CancelBtn() const noexcept { return cancelButton_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    platform::ui::Dialogs& dialogs_;
    void PasswordChanged();
    void RestoreCaptions();

    QGroupBox* groupBox_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    // The captions as created, restored on every close.
    QString originalCaption_;
    QString originalGroupCaption_;
    std::string promptCaption_;
};

} // namespace shell
