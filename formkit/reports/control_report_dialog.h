// TfmControlReportDlg: "Control Report", asked before a report of the form
// windows runs: preview it (and print optionally) or print it at once, and
// for the control report alone whether taxpayer IDs are truncated. The
// caller sets the caption to the report's name ("Control Report",
// "Register Listing", "Missing TIN Register" ...), shows the dialog and
// reads the choices; anything but OK ends its command without a word.
//
// The program makes it once at start and keeps it, so the last choices
// stand at the next showing. Qt's user-interface thread only; a
// QApplication must exist.
#pragma once

#include "platform/ui/dialogs.h"

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace platform::ui {
class ScreenProbe;
} // namespace platform::ui

namespace formkit {

class TfmControlReportDlg : public QDialog {
public:
    static constexpr std::string_view kCaption = "Control Report";
    static constexpr std::string_view kPreferenceCaption = " &Preference ";
    static constexpr std::string_view kPreviewItem = "Preview (print optional)";
    static constexpr std::string_view kPrintNowItem = "Print now (no preview)";
    static constexpr std::string_view kTruncateCaption = "&Truncate Taxpayer ID Numbers";
    // The items of the preference group.
    static constexpr int kPreview = 0;
    static constexpr int kPrintNow = 1;
    // The caption, in upper case, of the one report that offers truncation.
    static constexpr std::string_view kTruncatingReport = "CONTROL REPORT";

    // The beep goes through `dialogs`; `screen` gives the screen the window
    // is centred on. Both must outlive the dialog.
    TfmControlReportDlg(platform::ui::Dialogs& dialogs, platform::ui::ScreenProbe& screen, QWidget* parent = nullptr);
    ~TfmControlReportDlg() override;
    TfmControlReportDlg(const TfmControlReportDlg&) = delete;
    TfmControlReportDlg& operator=(const TfmControlReportDlg&) = delete;

    // The window's caption (Windows-1252); "Control Report" at first.
    void SetCaption(std::string_view caption);
    std::string Caption() const;

    // Shows the dialog modally, centred on the screen, in front, with a
    // beep and OK focused; the truncate box is enabled only when the
    // caption is "Control Report" in any case, and unchecked when it is
    // not. Answers DialogResult::Ok for OK, Cancel otherwise.
    platform::ui::DialogResult ShowModal();

    // The preference chosen: kPreview or kPrintNow.
    int PreferenceItemIndex() const;
    void SetPreferenceItemIndex(int index);
    bool TruncateTINs() const;

    QGroupBox& PreferenceGroup() const noexcept { return *RadioGroup1_; }
    QRadioButton& Item(int index) const noexcept { return index == kPrintNow ? *printNow_ : *preview_; }
    QCheckBox& TruncateBox() const noexcept { return *cbTruncate_TINs_; }
    QPushButton& OkButton() const noexcept { return *OKBtn_; }
    QPushButton& CancelButton() const noexcept { return *CancelBtn_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::ui::Dialogs& dialogs_;
    platform::ui::ScreenProbe& screen_;
    QGroupBox* RadioGroup1_ = nullptr;
    QButtonGroup* items_ = nullptr;
    QRadioButton* preview_ = nullptr;
    QRadioButton* printNow_ = nullptr;
    QCheckBox* cbTruncate_TINs_ = nullptr;
    QPushButton* OKBtn_ = nullptr;
    QPushButton* CancelBtn_ = nullptr;
};

// What a report's caller reads from the dialog after OK.
struct ControlReportChoice {
    bool Preview = true;       // false: print at once
    bool TruncateTINs = false; // only ever true for the control report
};

// The caller's side for the report named `caption`: sets the caption,
// shows the dialog and answers its choices, or nothing when it was not
// left with OK.
std::optional<ControlReportChoice> AskControlReport(TfmControlReportDlg& dialog, std::string_view caption);

} // namespace formkit
