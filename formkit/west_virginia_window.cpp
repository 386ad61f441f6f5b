// The West Virginia IT-103 reconciliation window (see
// west_virginia_window.h).
#include "formkit/west_virginia_window.h"

#include "datamodel/main_window_services.h"
#include "formkit/numeric_edit.h"
#include "formkit/reconciliation_window_parts.h"
#include "platform/datetime/number_text.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/qt_text.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

namespace formkit {
namespace {

constexpr std::array<std::string_view, TWVW2::kQuarters> kWvQuarterNames = {"wvQ1TaxDue", "wvQ2TaxDue",
                                                                            "wvQ3TaxDue", "wvQ4TaxDue"};
constexpr std::array<std::string_view, TWVW2::kQuarters> kWvQuarterLabels = {
    "First Quarter Tax Due:", "Second Quarter Tax Due:", "Third Quarter Tax Due:", "Fourth Quarter Tax Due:"};

} // namespace

TWVW2::TWVW2(datamodel::MainWindowServices& mainWindow, QWidget* parent)
    : QDialog(parent), mainWindow_(mainWindow) {
    SetUpReconciliationWindow(*this, kObjectName, kCaption);
    BuildControls();
}

TWVW2::~TWVW2() = default;

void TWVW2::BuildControls() {
    auto* layout = new QVBoxLayout(this);

    // The payer's identity, as the writer passes it.
    AddReconciliationHeader(*this, layout,
                            {{{"Year:", "wvYear", &year_, &wvYear_},
                              {"FEIN:", "wvEIN", &ein_, &wvEIN_},
                              {"WV Account No.", "wvAccountNumber", &accountNumber_, &wvAccountNumber_}}});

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
        box->SetOnChange([this, i] { QuarterChanged(i); });
        wvQuarterTaxDue_[i] = box;
    }
    wvTotalDue_ = addBox("Total Annual Tax Due:", MakeReconciliationAmountBox(gbReconciliation_, "wvTotalDue"));
    for (NumericEdit* shown : {WVW2s_, wvWithheld_, wvTotalDue_}) MakeReconciliationShowOnly(shown);
    wvTotalDue_->SetValue(platform::Currency());
    layout->addWidget(gbReconciliation_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    std::tie(btnOK_, btnCancel_) = AddReconciliationButtons(*this, layout, buttons, "btnCancel");

    setTabOrder(wvYear_, wvEIN_);
    setTabOrder(wvEIN_, wvAccountNumber_);
    setTabOrder(wvAccountNumber_, wvQuarterTaxDue_[0]);
    for (int i = 1; i < kQuarters; ++i) setTabOrder(wvQuarterTaxDue_[i - 1], wvQuarterTaxDue_[i]);
    setTabOrder(wvQuarterTaxDue_[kQuarters - 1], btnOK_);
    setTabOrder(btnOK_, btnCancel_);

    // Enter moves on; a key typed in an edit parks the mouse pointer at its
    // end.
    keyPreview_ = InstallReconciliationKeys(*this);
}

// ---- The values

void TWVW2::SetYear(std::string_view year) {
    year_ = std::string(year);
    wvYear_->setText(platform::ui::ToQString(year_));
}

void TWVW2::SetEIN(std::string_view ein) {
    ein_ = std::string(ein);
    wvEIN_->setText(platform::ui::ToQString(ein_));
}

void TWVW2::SetAccountNumber(std::string_view accountNumber) {
    accountNumber_ = std::string(accountNumber);
    wvAccountNumber_->setText(platform::ui::ToQString(accountNumber_));
}

void TWVW2::SetStatementCount(int32_t count) {
    statementCount_ = count;
    WVW2s_->SetValue(ReconciliationCount(count));
}

void TWVW2::SetWithheld(platform::Currency withheld) {
    wvWithheld_->SetValue(withheld);
    withheld_ = wvWithheld_->Value();
}

platform::Currency TWVW2::QuarterTaxDue(int quarter) const {
    if (quarter < 1 || quarter > kQuarters) return platform::Currency();
    return quarters_[quarter - 1];
}

void TWVW2::SetQuarterTaxDue(int quarter, platform::Currency value) {
    if (quarter < 1 || quarter > kQuarters) return;
    wvQuarterTaxDue_[quarter - 1]->SetValue(value);
}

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

// ---- Showing and the ways out

bool TWVW2::ShowModal() { return exec() == QDialog::Accepted; }

void TWVW2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    BringReconciliationForward(*this);
    // The quarters of an earlier payer never carry over.
    for (NumericEdit* box : wvQuarterTaxDue_) box->Clear();
    wvQuarterTaxDue_[0]->setFocus(Qt::OtherFocusReason);
    mainWindow_.ShowTrayMessage(kTrayTitle, kTrayText);
}

void TWVW2::done(int result) { CloseReconciliation(*this, mainWindow_, result); }

bool TWVW2::eventFilter(QObject* watched, QEvent* event) {
    ParkMouseOnReconciliationKey(*this, watched, event);
    return QDialog::eventFilter(watched, event);
}

} // namespace formkit
