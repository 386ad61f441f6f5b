// TWVW2: the West Virginia IT-103 reconciliation window, shown modally by
// the electronic-file writers at the end of each West Virginia payer or
// employer (efile::WestVirginiaReconciliation). The writer presets the
// year, the FEIN, the state account number, the number of statements and
// the tax withheld; the user enters the tax due of the four quarters and
// sees their sum as the total annual tax due; OK hands the values back,
// Cancel stops the writer's run with CancelMessage.
//
// Each showing starts the quarters afresh (0, boxes empty) and puts the
// tray message "State of West Virginia" / "IT-103 Reconciliation", which
// every way out clears. Enter moves to the next box and a key typed in an
// edit parks the mouse pointer at the edit's right end. Escape and the
// close box are Cancel.
//
// Made once by the program start (object name "WVW2") and kept until the
// program ends. Qt's user-interface thread only; `mainWindow` must outlive
// the window.
#pragma once

#include "efile/west_virginia_reconciliation.h"
#include "forms/state_reconciliation/reconciliation_window.h"
#include "formkit/window/form_dialogs.h"
#include "platform/base/currency.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class QGroupBox;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel

namespace formkit {

class NumericEdit;

class TWVW2 final : public ReconciliationWindow, public efile::WestVirginiaReconciliation {
public:
    static constexpr std::string_view kObjectName = kWestVirginiaWindowName;
    static constexpr std::string_view kCaption = "WV IT-103 Reconcilitation";
    static constexpr std::string_view kGroupCaption = " IT-103 Reconciliation ";
    static constexpr std::string_view kTrayTitle = "State of West Virginia";
    static constexpr std::string_view kTrayText = "IT-103 Reconciliation";
    static constexpr std::string_view kCancelMessage =
        "West Virginia reporting has been canceled at operator's request!\r\n"
        "Do NOT submit file %s to West Virginia's Dept. of Revenue";
    static constexpr std::string_view kAmountFormat = ",0.00;(,0.00)";
    static constexpr std::string_view kCountFormat = ",0;(,0)";
    // 999,999,999.99: the most an amount box takes.
    static constexpr platform::Currency kMaximumAmount = platform::Currency::FromCents(99'999'999'999);
    static constexpr int kQuarters = 4;

    explicit TWVW2(datamodel::MainWindowServices& mainWindow, QWidget* parent = nullptr);
    ~TWVW2() override;
    TWVW2(const TWVW2&) = delete;
    TWVW2& operator=(const TWVW2&) = delete;

    // ---- efile::WestVirginiaReconciliation.
    // Each setter stores the value and shows it in its box.
    void SetYear(std::string_view year) override;
    void SetEIN(std::string_view ein) override;
    void SetAccountNumber(std::string_view accountNumber) override;
    void SetStatementCount(int32_t count) override;
    // Stores the value as the box then holds it.
    void SetWithheld(platform::Currency withheld) override;
    // Shows the window modally; true for OK, false for Cancel, Escape and
    // the close box.
    bool ShowModal() override { return RunModal(); }

    std::string Year() const override { return HeaderValue(kYearField); }
    std::string EIN() const override { return HeaderValue(kEinField); }
    std::string AccountNumber() const override { return HeaderValue(kAccountField); }
    platform::Currency Withheld() const override { return withheld_; }
    // The tax due of `quarter` (1 .. 4); 0 for another number.
    platform::Currency QuarterTaxDue(int quarter) const override;
    // The sum of the four quarters as plain decimal text: no thousands
    // separator, only the significant decimals ("1234.5", "100", "0").
    std::string TotalDueText() const override;
    std::string CancelMessage() const override { return std::string(kCancelMessage); }

    // ---- The rest of the window's values.
    int32_t StatementCount() const noexcept { return statementCount_; }
    // Sets the tax due of `quarter` (1 .. 4; another number does nothing)
    // and shows it; the total follows.
    void SetQuarterTaxDue(int quarter, platform::Currency value);
    void SetQ1TaxDue(platform::Currency value) { SetQuarterTaxDue(1, value); }
    void SetQ2TaxDue(platform::Currency value) { SetQuarterTaxDue(2, value); }
    void SetQ3TaxDue(platform::Currency value) { SetQuarterTaxDue(3, value); }
    void SetQ4TaxDue(platform::Currency value) { SetQuarterTaxDue(4, value); }
    // The total annual tax due: the sum of the four quarter boxes.
    platform::Currency TotalDue() const;

private:
    void BuildControls();
    // Each showing: the quarters empty, the first one focused.
    void Restart() override;
    // A quarter box changed: its value is stored and the total shown.
    void QuarterChanged(int index);

    int32_t statementCount_ = 0;
    platform::Currency withheld_;
    std::array<platform::Currency, kQuarters> quarters_{};

    QGroupBox* gbReconciliation_ = nullptr;
    NumericEdit* WVW2s_ = nullptr;
    NumericEdit* wvWithheld_ = nullptr;
    std::array<NumericEdit*, kQuarters> wvQuarterTaxDue_{};
    NumericEdit* wvTotalDue_ = nullptr;
};

} // namespace formkit
