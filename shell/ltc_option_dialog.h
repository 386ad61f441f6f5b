// TfmLTCOption: "1099-LTC Addressee Option", asked by the GDI print dialog
// before it prints the pressure-seal copies of the 1099-LTC: whether the
// mail stub is addressed to the policyholder or to the insured. OK stays
// disabled until one is chosen; Cancel cancels the print job.
//
// The program makes it once at start and keeps it; every showing starts
// with neither chosen. Qt's user-interface thread only; a QApplication
// must exist.
#pragma once

#include "platform/ui/dialogs.h"

#include <QDialog>

#include <string_view>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace platform::ui {
class ScreenProbe;
} // namespace platform::ui

namespace shell {

class TfmLTCOption : public QDialog {
public:
    static constexpr std::string_view kCaption = "1099-LTC Addressee Option";
    static constexpr std::string_view kGroupCaption = " Address Mail Stub to ";
    // The items of the addressee group.
    static constexpr int kPolicyholder = 0;
    static constexpr int kInsured = 1;
    static constexpr int kNoItem = -1;
    // The window's left edge on the screen.
    static constexpr int kLeft = 75;

    // The beep goes through `dialogs`; `screen` gives the screen height the
    // window is centred on. Both must outlive the dialog.
    TfmLTCOption(platform::ui::Dialogs& dialogs, platform::ui::ScreenProbe& screen, QWidget* parent = nullptr);
    ~TfmLTCOption() override;
    TfmLTCOption(const TfmLTCOption&) = delete;
    TfmLTCOption& operator=(const TfmLTCOption&) = delete;

    // Shows the dialog modally at left 75, halfway down the screen, in
    // front, with no item chosen, OK disabled and a beep; answers
    // DialogResult::Ok for OK, Cancel otherwise.
    platform::ui::DialogResult ShowModal();

    // The chosen item: kPolicyholder, kInsured, or kNoItem.
    int AddresseeItemIndex() const;

    QGroupBox& AddresseeGroup() const noexcept { return *rgAddressee_; }
    QRadioButton& Item(int index) const noexcept { return index == kInsured ? *insured_ : *policyholder_; }
    QPushButton& OkButton() const noexcept { return *btnOK_; }
    QPushButton& CancelButton() const noexcept { return *btnCancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::ui::Dialogs& dialogs_;
    platform::ui::ScreenProbe& screen_;
    QGroupBox* rgAddressee_ = nullptr;
    QButtonGroup* items_ = nullptr;
    QRadioButton* policyholder_ = nullptr;
    QRadioButton* insured_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

} // namespace shell
