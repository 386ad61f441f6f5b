// TfmOkayToExit: the exit confirmation ("Confirm", above every other
// window), which the main window's close request shows modally while the
// preference PrefOkayToExit is on. Its check box "Always show this window"
// is that preference: whoever clears it is told once how to get the window
// back (Preferences > Confirm "Okay to Exit"), and the preference is off
// from then on (it is saved with the "Windows" section at exit).
//
// The program makes it once at start and keeps it. Qt's user-interface
// thread only; a QApplication must exist.
#pragma once

#include "platform/ui/dialogs.h"

#include <QDialog>

#include <string_view>

class QCheckBox;
class QLabel;
class QPushButton;
class QShowEvent;

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace shell {

class TfmOkayToExit : public QDialog {
public:
    static constexpr std::string_view kCaption = "Confirm";
    static constexpr std::string_view kQuestion = "Okay to exit Quillory?";
    // The notice shown when the check box was cleared.
    static constexpr std::string_view kRestoreNotice =
        "Select\r\n\r\nConfirm \"Okay to Exit\"\r\n\r\non the 'Preferences' menu.";
    static constexpr std::string_view kRestoreNoticeCaption = "To restore this window...";

    // `program` holds PrefOkayToExit; the notice goes through `dialogs`.
    // Both must outlive the window.
    TfmOkayToExit(datamodel::ProgramValues& program, platform::ui::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TfmOkayToExit() override;
    TfmOkayToExit(const TfmOkayToExit&) = delete;
    TfmOkayToExit& operator=(const TfmOkayToExit&) = delete;

    // Shows the window modally (the box ticked, the focus on "Yes") and
    // answers DialogResult::Yes or No for the button pressed, Cancel when
    // it was closed another way (Escape, the close box). PrefOkayToExit
    // has then taken the check box's state; when the box was cleared the
    // notice "To restore this window..." (OK, information) has been shown.
    // An exception of the dialog service leaves it.
    platform::ui::DialogResult AskToExit();

    QLabel* Label1() const noexcept { return label_; }
    QPushButton* YesButton() const noexcept { return yesButton_; }
    QPushButton* NoButton() const noexcept { return noButton_; }
    QCheckBox* AlwaysShow() const noexcept { return alwaysShow_; }

    // Every way of closing ends here: the preference and the notice.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    datamodel::ProgramValues& program_;
    platform::ui::Dialogs& dialogs_;
    QLabel* label_ = nullptr;
    QPushButton* yesButton_ = nullptr;
    QPushButton* noButton_ = nullptr;
    QCheckBox* alwaysShow_ = nullptr;
};

} // namespace shell
