// The West Virginia IT-103 reconciliation window (see
// west_virginia_window.h).
#include "forms/state_reconciliation/west_virginia_window.h"

#include "datamodel/main_window_services.h"
#include "formkit/window/numeric_edit.h"
#include "forms/state_reconciliation/reconciliation_window_parts.h"
#include "platform/datetime/number_text.h"
#include "platform/widgets/qt_text.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace formkit {
namespace {

// Lays out the West Virginia figures on the shared ReconciliationWindow and keeps the stored
// values in step with the boxes. The writer's setters fill the header, count and withheld boxes;
// each quarter box reports its changes to QuarterChanged, which stores the amount and shows a new
// total. Restart empties the quarters for the next payer. Withheld and QuarterTaxDue answer from
// stored fields, while the total is summed from the boxes.
constexpr std::array<std::string_view, TWVW2::kQuarters> kWvQuarterNames = {"wvQ1TaxDue", "wvQ2TaxDue",
                                                                            "wvQ3TaxDue", "wvQ4TaxDue"};
constexpr std::array<std::string_view, TWVW2::kQuarters> kWvQuarterLabels = {
    "First Quarter Tax Due:", "Second Quarter Tax Due:", "Third Quarter Tax Due:", "Fourth Quarter Tax Due:"};

constexpr ReconciliationWindowText kWvText{
    TWVW2::kObjectName,
    TWVW2::kCaption,
    TWVW2::kTrayTitle,
    TWVW2::kTrayText,
    {{{"Year:", "wvYear"}, {"FEIN:", "wvEIN"}, {"WV Account No.", "wvAccountNumber"}}},
    "btnCancel"};

} // namespace

TWVW2::TWVW2(datamodel::MainWindowServices& mainWindow, QWidget* parent)
    : ReconciliationWindow(kWvText, mainWindow, parent) {
    BuildControls();
}

TWVW2::~TWVW2() = default;

void TWVW2::BuildControls() {
    // The reconciliation.
    gbReconciliation_ = new QGroupBox(platform::ui::ToQString(kGroupCaption), this);
    QFormLayout* boxes = MakeReconciliationForm(gbReconciliation_);
    auto addBox = [&](std::string_view caption, NumericEdit* box) {
        boxes->addRow(platform::ui::ToQString(caption), box);
        return box;
    };
    WVW2s_ = addBox("Statements Transmitted:", MakeReconciliationCountBox(gbReconciliation_, "WVW2s"));
    wvWithheld_ = addBox("Total Tax Withheld:", MakeReconciliationAmountBox(gbReconciliation_, "wvWithheld"));
    for (int i = 0; i < kQuarters; ++i) {
        NumericEdit* box =
            addBox(kWvQuarterLabels[i], MakeReconciliationAmountBox(gbReconciliation_, kWvQuarterNames[i]));
        // `i` is captured by value because the handler outlives the loop. QuarterChanged reads
        // wvQuarterTaxDue_ and writes wvTotalDue_, so no quarter may change value before both are
        // set below.
        box->SetOnChange([this, i] { QuarterChanged(i); });
        wvQuarterTaxDue_[i] = box;
    }
    wvTotalDue_ = addBox("Total Annual Tax Due:", MakeReconciliationAmountBox(gbReconciliation_, "wvTotalDue"));
    for (NumericEdit* shown : {WVW2s_, wvWithheld_, wvTotalDue_}) MakeReconciliationShowOnly(shown);
    wvTotalDue_->SetValue(platform::Currency());
    Layout()->addWidget(gbReconciliation_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    FinishControls(buttons);

    // Each call places its second widget right after its first, so the pairs must run from front
    // to back. The chain leaves out the three show-only boxes, which take no entry.
    setTabOrder(HeaderBox(kYearField), HeaderBox(kEinField));
    setTabOrder(HeaderBox(kEinField), HeaderBox(kAccountField));
    setTabOrder(HeaderBox(kAccountField), wvQuarterTaxDue_[0]);
    for (int i = 1; i < kQuarters; ++i) setTabOrder(wvQuarterTaxDue_[i - 1], wvQuarterTaxDue_[i]);
    setTabOrder(wvQuarterTaxDue_[kQuarters - 1], &OkButton());
    setTabOrder(&OkButton(), &CancelButton());
}

// ---- The values

void TWVW2::SetYear(std::string_view year) { SetHeaderValue(kYearField, year); }
void TWVW2::SetEIN(std::string_view ein) { SetHeaderValue(kEinField, ein); }
void TWVW2::SetAccountNumber(std::string_view accountNumber) { SetHeaderValue(kAccountField, accountNumber); }

void TWVW2::SetStatementCount(int32_t count) {
    statementCount_ = count;
    WVW2s_->SetValue(ReconciliationCount(count));
}

void TWVW2::SetWithheld(platform::Currency withheld) {
    wvWithheld_->SetValue(withheld);
    // Read back from the box, so that Withheld() returns the amount the operator saw even if the
    // box adjusted it.
    withheld_ = wvWithheld_->Value();
}

// Quarters count from 1 here and from 0 in the array: quarter 4 reads quarters_[3], while 0 and 5
// give zero.
platform::Currency TWVW2::QuarterTaxDue(int quarter) const {
    if (quarter < 1 || quarter > kQuarters) return platform::Currency();
    return quarters_[quarter - 1];
}

void TWVW2::SetQuarterTaxDue(int quarter, platform::Currency value) {
    if (quarter < 1 || quarter > kQuarters) return;
    // quarters_ is not written here; the box's change handler, QuarterChanged, stores the amount
    // and updates the total.
    wvQuarterTaxDue_[quarter - 1]->SetValue(value);
}

// Adds the scaled integers, so no rounding enters the sum: quarters of 1,000.00, 234.50, 0 and 0
// make 1,234.50, which TotalDueText gives as "1234.5". An empty box has to count as 0 for this.
platform::Currency TWVW2::TotalDue() const {
    int64_t total = 0;
    for (const NumericEdit* box : wvQuarterTaxDue_) total += box->Value().Scaled();
    return platform::Currency::FromScaled(total);
}

std::string TWVW2::TotalDueText() const { return platform::CurrToStr(wvTotalDue_->Value().Scaled()); }

void TWVW2::QuarterChanged(int index) {
    quarters_[index] = wvQuarterTaxDue_[index]->Value();
    wvTotalDue_->SetValue(TotalDue());
}

// ---- Showing

void TWVW2::Restart() {
    // The quarters of an earlier payer never carry over.
    for (NumericEdit* box : wvQuarterTaxDue_) box->Clear();
    // The boxes before this one are preset by the writer, so the operator's entry begins here.
    wvQuarterTaxDue_[0]->setFocus(Qt::OtherFocusReason);
}

} // namespace formkit
