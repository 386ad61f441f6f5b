// TfmBNotice: "B-Notice Information", the B-Notices button of the tax-form
// windows whose forms know B-notices: when the first and the second
// B-notice of the current recipient were printed, and a button that prints
// the second B-notice (its click is the window's own, bound each time).
//
// The program makes it once at start and keeps it; the window calls
// SetLeft, SetTop, SetB1Date, SetB2Date, binds the print button
// (SetPrintSecondNotice) and calls ShowModal. The window's printing calls
// RaiseNoTIN when the return has no TIN, and SetB2Date again after
// printing, so the open dialog shows the new date.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/datetime/date_time.h"
#include "platform/ui/dialogs.h"

#include <QDialog>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

class QLabel;
class QPushButton;
class QShowEvent;
class QToolButton;

namespace formkit {

class TfmBNotice : public QDialog {
public:
    static constexpr std::string_view kCaption = "B-Notice Information";
    static constexpr std::string_view kFirstNoticeText =
        "1st B-Notices are printed from BULKTIN Response File processing (see \"TIN Matching\" on the \"Module\" "
        "menu).";
    // A pane's text for a date: kPrinted + the date in kDateFormat, or
    // kDatePrintedUnknown for the date 0.
    static constexpr std::string_view kPrinted = "Printed ";
    static constexpr std::string_view kDateFormat = "dddd, mmmm d, yyyy";
    static constexpr std::string_view kDatePrintedUnknown = "Date printed is unknown";
    static constexpr std::string_view kNoTinText = "A Taxpayer ID has not been specified for this ";
    // The position a negative coordinate takes.
    static constexpr int kDefaultPosition = 100;

    // The error of RaiseNoTIN and of the print button's handler goes
    // through `dialogs`, which must outlive the dialog.
    explicit TfmBNotice(platform::ui::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TfmBNotice() override;
    TfmBNotice(const TfmBNotice&) = delete;
    TfmBNotice& operator=(const TfmBNotice&) = delete;

    // The screen position the dialog shows at; a negative value becomes
    // kDefaultPosition.
    void SetLeft(int x);
    void SetTop(int y);
    int Left() const noexcept { return left_; }
    int Top() const noexcept { return top_; }

    // The dates of the first and second B-notice (0: unknown), shown at
    // once.
    void SetB1Date(platform::TDateTime date);
    void SetB2Date(platform::TDateTime date);
    platform::TDateTime B1Date() const noexcept { return b1Date_; }
    platform::TDateTime B2Date() const noexcept { return b2Date_; }

    // What the print button does from now on (replacing the last binding);
    // an error leaving it is shown through the dialog service.
    void SetPrintSecondNotice(std::function<void()> handler) { printSecondNotice_ = std::move(handler); }

    // Shows the error "A Taxpayer ID has not been specified for this " +
    // `noun` + "." and raises the silent platform::EAbort.
    [[noreturn]] void RaiseNoTIN(std::string_view noun);

    // Shows the dialog modally at the position set; QDialog::Accepted for
    // Close.
    int ShowModal() { return exec(); }

    // A pane's text for `date`.
    static std::string DateText(platform::TDateTime date);

    QLabel& B1DatePane() const noexcept { return *gsB1Date_; }
    QLabel& B2DatePane() const noexcept { return *gsB2Date_; }
    QToolButton& PrintButton() const noexcept { return *bPrint_; }
    QPushButton& CloseButton() const noexcept { return *okBtn_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::ui::Dialogs& dialogs_;
    int left_ = kDefaultPosition;
    int top_ = kDefaultPosition;
    platform::TDateTime b1Date_ = 0;
    platform::TDateTime b2Date_ = 0;
    std::function<void()> printSecondNotice_;
    QLabel* gsB1Date_ = nullptr;
    QLabel* gsB2Date_ = nullptr;
    QToolButton* bPrint_ = nullptr;
    QPushButton* okBtn_ = nullptr;
};

} // namespace formkit
