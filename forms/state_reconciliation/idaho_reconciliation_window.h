// TIDW2: the State of Idaho withholding reconciliation window, shown
// modally by the wage-file writer when it builds an Idaho file's RV record
// (efile::IdahoReconciliation). The writer presets the year, the FEIN, the
// state account number, the W-2 count, the taxable wages and the tax
// withheld; the user chooses the filing cycle and enters the payments and
// penalties; the window computes the remaining tax due, the total amount
// due and the total due. OK hands the values back; Cancel stops the run.
//
// Each showing starts afresh: the entered amounts 0 (boxes empty), no
// cycle chosen, so that OK and the reconciliation group are disabled and the
// status pane says "Select a Filing Cycle"; the tray message "State of
// Idaho" / "Electronic Reporting Reconciliation" is put, and every way out
// clears it. Choosing a cycle enables OK and the group; the split-payment
// boxes are enabled only for "Split Monthly". A click on one of the three
// "( ? )" labels shows its hint in a message box. Enter moves to the next
// box; a key typed in an edit parks the mouse pointer at the edit's end.
// Escape and the close box are Cancel.
//
// Made once by the program start (object name "IDW2") and kept until the
// program ends. Qt's user-interface thread only; `mainWindow` and `dialogs`
// must outlive the window.
#pragma once

#include "efile/idaho_reconciliation.h"
#include "forms/state_reconciliation/reconciliation_window.h"
#include "formkit/window/form_dialogs.h"
#include "platform/base/currency.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class QButtonGroup;
class QEvent;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel
namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

class NumericEdit;

class TIDW2 final : public ReconciliationWindow, public efile::IdahoReconciliation {
public:
    static constexpr std::string_view kObjectName = kIdahoWindowName;
    static constexpr std::string_view kCaption = "State of Idaho - Reconciliation";
    static constexpr std::string_view kCycleCaption = " Filing Cycle ";
    static constexpr std::string_view kGroupCaption = " Reconciliation ";
    static constexpr std::string_view kSelectCycle = "Select a Filing Cycle";
    static constexpr std::string_view kTrayTitle = "State of Idaho";
    static constexpr std::string_view kTrayText = "Electronic Reporting Reconciliation";
    static constexpr std::string_view kSplitPaymentsLabel = "Payments 1/1/YYYY - 1/15/YYYY";
    static constexpr std::string_view kAmountFormat = ",0.00;(,0.00)";
    static constexpr std::string_view kCountFormat = ",0;(,0)";
    // 999,999,999.99: the most an amount box takes.
    static constexpr platform::Currency kMaximumAmount = platform::Currency::FromCents(99'999'999'999);

    // The three boxes with a "( ? )" hint label.
    enum class Hint : uint8_t { PenaltyOnTaxDue, InterestOnTaxDue, PenaltyForLateFiling };
    static constexpr int kHints = 3;

    TIDW2(datamodel::MainWindowServices& mainWindow, platform::ui::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TIDW2() override;
    TIDW2(const TIDW2&) = delete;
    TIDW2& operator=(const TIDW2&) = delete;

    // ---- efile::IdahoReconciliation.
    // Each setter stores the value and shows it in its box. SetYear also
    // puts the year into the split-payments label for every "YYYY".
    void SetYear(std::string_view year) override;
    void SetEIN(std::string_view ein) override;
    void SetAccountNumber(std::string_view accountNumber) override;
    void SetW2Count(int32_t count) override;
    void SetWages(platform::Currency wages) override;
    // Stores the value as the box then holds it; the total due follows.
    void SetWithheld(platform::Currency withheld) override;
    // Shows the window modally; true for OK, false for Cancel, Escape and
    // the close box.
    bool ShowModal() override { return RunModal(); }

    std::string Year() const override { return HeaderValue(kYearField); }
    std::string EIN() const override { return HeaderValue(kEinField); }
    std::string AccountNumber() const override { return HeaderValue(kAccountField); }
    int32_t W2Count() const override { return w2Count_; }
    efile::IdahoFilingCycle Cycle() const override;
    platform::Currency Wages() const override { return wages_; }
    platform::Currency Withheld() const override { return withheld_; }
    platform::Currency TotalPayments() const override { return totalPayments_; }
    platform::Currency SplitPayments() const override { return splitPayments_; }
    platform::Currency CalendarYearPayments() const override { return calendarYearPayments_; }
    platform::Currency RemainingTaxDue() const override;
    platform::Currency PenaltyOnTaxDue() const override { return penaltyOnTaxDue_; }
    platform::Currency InterestOnTaxDue() const override { return interestOnTaxDue_; }
    platform::Currency TotalAmountDue() const override;
    platform::Currency PenaltyForLateFiling() const override { return penaltyForLateFiling_; }
    platform::Currency TotalDue() const override;

    // ---- The entered values, as typing them would set them.
    void SetCycle(efile::IdahoFilingCycle cycle);
    void SetTotalPayments(platform::Currency value);
    void SetSplitPayments(platform::Currency value);
    void SetCalendarYearPayments(platform::Currency value);
    void SetPenaltyOnTaxDue(platform::Currency value);
    void SetInterestOnTaxDue(platform::Currency value);
    void SetPenaltyForLateFiling(platform::Currency value);

    // The hint a click on the label of `hint` shows (without the final
    // "|"), and the caption of its message box.
    static std::string HintText(Hint hint);
    static std::string HintCaption(Hint hint);

    QLabel& HintLabel(Hint hint) const noexcept { return *hintLabels_[static_cast<int>(hint)]; }
    QRadioButton& CycleButton(efile::IdahoFilingCycle cycle) const;

    // The hint labels' hover and click; the rest as every reconciliation
    // window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // Each showing: the entered amounts empty, no cycle, Cancel focused.
    void Restart() override;
    // The cycle changed: OK, the group and the split boxes follow it.
    void CycleChosen();
    // The three computed boxes from the stored values.
    void ShowRemainingTaxDue();
    void ShowTotalAmountDue();
    void ShowTotalDue();
    void ShowHint(Hint hint);

    platform::ui::Dialogs& dialogs_;
    int32_t w2Count_ = 0;
    platform::Currency wages_;
    platform::Currency withheld_;
    platform::Currency totalPayments_;
    platform::Currency splitPayments_;
    platform::Currency calendarYearPayments_;
    platform::Currency penaltyOnTaxDue_;
    platform::Currency interestOnTaxDue_;
    platform::Currency penaltyForLateFiling_;

    QGroupBox* rgCycle_ = nullptr;
    QButtonGroup* cycleButtons_ = nullptr;
    QGroupBox* gbReconciliation_ = nullptr;
    NumericEdit* idW2s_ = nullptr;
    NumericEdit* idWages_ = nullptr;
    NumericEdit* idWithheld_ = nullptr;
    NumericEdit* idTotalPayments_ = nullptr;
    QLabel* lblSplitPayments_ = nullptr;
    NumericEdit* idSplitPayments_ = nullptr;
    QLabel* lblCalendarYearPayments_ = nullptr;
    NumericEdit* idCalendarYearPayments_ = nullptr;
    NumericEdit* idRemainingTaxDue_ = nullptr;
    NumericEdit* idPenaltyOnTaxDue_ = nullptr;
    NumericEdit* idInterestOnTaxDue_ = nullptr;
    NumericEdit* idTotalAmountDue_ = nullptr;
    NumericEdit* idPenaltyForLateFiling_ = nullptr;
    NumericEdit* idTotalDue_ = nullptr;
    std::array<QLabel*, kHints> hintLabels_{};
    QLabel* RzStatusPane1_ = nullptr;
};

} // namespace formkit
