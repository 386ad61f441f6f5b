// Tmw508: the Maryland MW508 annual reconciliation window, shown modally by
// the wage-file writer at the end of a Maryland state file
// (efile::MarylandReconciliation). The writer presets the year, the FEIN,
// the central registration number, the client's NAICS code, the number of
// W-2 forms, the gross payroll, the state and local withholding and the
// representative; the user enters the MW506 total, the tax paid and the
// tax-exempt credit and sees the amount due or the overpayment; an
// overpayment is split into a credit (never above it) and the refund. OK
// refuses a NAICS code that is not all digits ("Maryland requires a
// numeric NAICS Code") and keeps the window open; Cancel stops the run
// with CancelMessage. The lookup button opens the public NAICS code site.
//
// Each showing dates the report today (latest today + 365 days), checks
// "Yes", empties the title, sets the MW506 total, tax paid and credit to 0,
// computes the reconciliation, focuses the MW506 total and puts the tray
// message "Maryland State Reporting" / "Maryland Form MW508 Annual
// Reconciliation", which every way out clears. Enter moves to the next box
// and a key typed in an edit parks the mouse pointer at its right end.
// Escape and the close box are Cancel.
//
// Made once by the program start (object name "mw508") and kept until the
// program ends. Qt's user-interface thread only; `mainWindow` and the
// services `desktop` refers to must outlive the window.
#pragma once

#include "efile/maryland_reconciliation.h"
#include "forms/state_reconciliation/reconciliation_window.h"
#include "formkit/window/form_dialogs.h"
#include "platform/base/currency.h"
#include "platform/ui/services.h"

#include <cstdint>
#include <string>
#include <string_view>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel

namespace formkit {

class NumericEdit;

class Tmw508 final : public ReconciliationWindow, public efile::MarylandReconciliation {
public:
    static constexpr std::string_view kObjectName = kMarylandWindowName;
    static constexpr std::string_view kCaption = "Maryland MW508 Reconciliation";
    static constexpr std::string_view kTrayTitle = "Maryland State Reporting";
    static constexpr std::string_view kTrayText = "Maryland Form MW508 Annual Reconciliation";
    static constexpr std::string_view kNaicsRefusal = "Maryland requires a numeric NAICS Code";
    static constexpr std::string_view kCancelMessage =
        "Maryland reporting has been canceled at operator's request!\r\n"
        "Do NOT submit file %s to Maryland's Dept. of Revenue";
    static constexpr std::string_view kAmountFormat = ",0.00;(,0.00)";
    static constexpr std::string_view kCountFormat = ",0;(,0)";
    // 999,999,999.99: the most an amount box takes.
    static constexpr platform::Currency kMaximumAmount = platform::Currency::FromCents(99'999'999'999);

    Tmw508(datamodel::MainWindowServices& mainWindow, const platform::ui::Services& desktop,
           QWidget* parent = nullptr);
    ~Tmw508() override;
    Tmw508(const Tmw508&) = delete;
    Tmw508& operator=(const Tmw508&) = delete;

    // ---- efile::MarylandReconciliation.
    void SetYear(std::string_view year) override;
    void SetEIN(std::string_view ein) override;
    void SetCentralRegNumber(std::string_view number) override;
    void SetNAICSCode(std::string_view code) override;
    void SetW2Count(int32_t count) override;
    void SetGrossPayroll(platform::Currency amount) override;
    void SetStateLocalWithholding(platform::Currency amount) override;
    void SetRepresentativeName(std::string_view name) override;
    void SetRepresentativeTelephone(std::string_view telephone) override;
    // Shows the window modally; true for OK, false for Cancel, Escape and
    // the close box.
    bool ShowModal() override { return RunModal(); }

    std::string Year() const override { return HeaderValue(kYearField); }
    std::string EIN() const override { return HeaderValue(kEinField); }
    std::string CentralRegNumber() const override { return HeaderValue(kAccountField); }
    std::string NAICSCode() const override { return naicsCode_; }
    int32_t W2Count() const override { return w2Count_; }
    platform::Currency GrossPayroll() const override { return grossPayroll_; }
    platform::Currency MW506Total() const override { return mw506Total_; }
    platform::Currency StateLocalWithholding() const override { return stateLocalWithholding_; }
    platform::Currency TaxPaid() const override { return taxPaid_; }
    platform::Currency TaxExemptCredit() const override { return taxExemptCredit_; }
    platform::Currency AmountDue() const override { return amountDue_; }
    platform::Currency Overpayment() const override { return overpayment_; }
    platform::Currency CreditAmount() const override { return creditAmount_; }
    platform::Currency RefundAmount() const override { return refundAmount_; }
    std::string RepresentativeName() const override;
    std::string RepresentativeTitle() const override;
    std::string RepresentativeTelephone() const override;
    std::string ReportDate() const override;
    bool ReportComplete() const override;
    std::string CancelMessage() const override { return std::string(kCancelMessage); }

    // ---- The entered amounts, as a person types them (each shows and
    // recomputes).
    void SetMW506Total(platform::Currency amount);
    void SetTaxPaid(platform::Currency amount);
    void SetTaxExemptCredit(platform::Currency amount);
    void SetCreditAmount(platform::Currency amount);

    QPushButton& LookupButton() const noexcept { return *btnLookup_; }

private:
    void BuildControls();
    // Each showing: dated today, "Yes", no title, the entered amounts 0 and
    // the MW506 total focused.
    void Restart() override;
    // The amount due or the overpayment from the withholding, the tax paid
    // and the credit; the overpayment boxes follow.
    void Recalculate();
    // The credit box changed: the refund is the rest of the overpayment.
    void CreditChanged();
    void OkClick();

    // The services themselves live as long as the program.
    platform::ui::Services desktop_;
    std::string naicsCode_;
    int32_t w2Count_ = 0;
    platform::Currency grossPayroll_;
    platform::Currency mw506Total_;
    platform::Currency stateLocalWithholding_;
    platform::Currency taxPaid_;
    platform::Currency taxExemptCredit_;
    platform::Currency amountDue_;
    platform::Currency overpayment_;
    platform::Currency creditAmount_;
    platform::Currency refundAmount_;

    QGroupBox* gbReconciliation_ = nullptr;
    NumericEdit* mw5081_ = nullptr;
    NumericEdit* mw508GrossPayroll_ = nullptr;
    NumericEdit* mw5082_ = nullptr;
    NumericEdit* mw5083_ = nullptr;
    NumericEdit* mw5083A_ = nullptr;
    NumericEdit* mw5083B_ = nullptr;
    NumericEdit* mw5084_ = nullptr;
    NumericEdit* mw5085_ = nullptr;
    QGroupBox* gbOverpayment_ = nullptr;
    NumericEdit* mw5086_ = nullptr;
    NumericEdit* mw5087_ = nullptr;
    QLineEdit* mw508RepName_ = nullptr;
    QLineEdit* mw508RepTitle_ = nullptr;
    QLineEdit* mw508RepTelephone_ = nullptr;
    QDateEdit* mw508ReportDate_ = nullptr;
    QRadioButton* mw508ReportCompleteYes_ = nullptr;
    QRadioButton* mw508ReportCompleteNo_ = nullptr;
    QLineEdit* mw508NAICSCode_ = nullptr;
    QPushButton* btnLookup_ = nullptr;
};

} // namespace formkit
