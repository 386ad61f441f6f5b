// The Maryland MW508 annual reconciliation window (see
// maryland_reconciliation_window.h).
#include "forms/state_reconciliation/maryland_reconciliation_window.h"

#include "datamodel/main_window_services.h"
#include "formkit/window/numeric_edit.h"
#include "forms/state_reconciliation/reconciliation_window_parts.h"
#include "platform/clock/clock.h"
#include "platform/launcher/launcher.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/services.h"
#include "platform/widgets/qt_text.h"
#include "shell/help_web_pages.h"

#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace formkit {
namespace {

// True for a code of digits only (and at least one).
bool Mw508IsNumericCode(std::string_view code) {
    // std::all_of is true for an empty range, so the separate empty test is what refuses a blank
    // code. "5415" passes; "54-15" does not.
    return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The hint text of a control without its final "|".
QString Mw508Hint(std::string_view hint) {
    // The empty test must come first, as back() on an empty view is undefined. A single bar is
    // removed: "Lookup|" gives "Lookup".
    if (!hint.empty() && hint.back() == '|') hint.remove_suffix(1);
    return platform::ui::ToQString(hint);
}

constexpr ReconciliationWindowText kMw508Text{
    Tmw508::kObjectName,
    Tmw508::kCaption,
    Tmw508::kTrayTitle,
    Tmw508::kTrayText,
    {{{"Year:", "mw508Year"}, {"FEIN:", "mw508EIN"}, {"Central Reg #", "mw508CentralReg"}}},
    "bCancel"};

} // namespace

Tmw508::Tmw508(datamodel::MainWindowServices& mainWindow, const platform::ui::Services& desktop, QWidget* parent)
    : ReconciliationWindow(kMw508Text, mainWindow, parent), desktop_(desktop) {
    // Only the controls are made here. The report date, the "Yes" answer and the zeroed entries
    // are set by Restart.
    BuildControls();
}

Tmw508::~Tmw508() = default;

void Tmw508::BuildControls() {
    QVBoxLayout* layout = Layout();

    // Makes the amount box `name` of the form `boxes` in `group`.
    auto addBox = [](QFormLayout* boxes, QWidget* group, std::string_view name, std::string_view caption) {
        NumericEdit* box = MakeReconciliationAmountBox(group, name);
        // Given the caption as text, the form layout makes the label itself and ties it to the box
        // as its buddy.
        boxes->addRow(platform::ui::ToQString(caption), box);
        return box;
    };

    // The reconciliation.
    gbReconciliation_ = new QGroupBox(QStringLiteral(" Reconciliation "), this);
    QFormLayout* boxes = MakeReconciliationForm(gbReconciliation_);
    mw5081_ = MakeReconciliationCountBox(gbReconciliation_, "mw5081");
    boxes->addRow(QStringLiteral("W-2 Forms Reported:"), mw5081_);
    mw508GrossPayroll_ = addBox(boxes, gbReconciliation_, "mw508GrossPayroll", "Total Gross Payroll:");
    mw5082_ = addBox(boxes, gbReconciliation_, "mw5082", "Total Withholding Reported:");
    mw5082_->setToolTip(Mw508Hint("Enter the total withholding tax you reported on Forms MW506|"));
    // "&&" is the label's way of showing one "&".
    mw5083_ = addBox(boxes, gbReconciliation_, "mw5083", "Total State && Local Withholding:");
    mw5083A_ = addBox(boxes, gbReconciliation_, "mw5083A", "Total Withhold Tax Paid:");
    mw5083B_ = addBox(boxes, gbReconciliation_, "mw5083B", "Total Tax-Exempt Credit:");
    mw5084_ = addBox(boxes, gbReconciliation_, "mw5084", "Amount Due:");
    mw5085_ = addBox(boxes, gbReconciliation_, "mw5085", "Overpayment:");
    layout->addWidget(gbReconciliation_);

    gbOverpayment_ = new QGroupBox(QStringLiteral(" Overpayment  "), this);
    QFormLayout* overpayment = MakeReconciliationForm(gbOverpayment_);
    mw5086_ = addBox(overpayment, gbOverpayment_, "mw5086", "Amount to apply as credit:");
    mw5087_ = addBox(overpayment, gbOverpayment_, "mw5087", "Amount to be refunded:");
    layout->addWidget(gbOverpayment_);

    // What stays open to typing is the reported withholding, the tax paid, the tax-exempt credit
    // and the credit to apply. The refund box is show-only even while Recalculate has it enabled,
    // since its amount is derived from the credit.
    for (NumericEdit* shown : {mw5081_, mw508GrossPayroll_, mw5083_, mw5084_, mw5085_, mw5087_})
        MakeReconciliationShowOnly(shown);
    // The reported withholding is stored but takes no part in the balance, so nothing is
    // recalculated, unlike the two handlers that follow.
    mw5082_->SetOnChange([this] { mw506Total_ = mw5082_->Value(); });
    mw5083A_->SetOnChange([this] {
        taxPaid_ = mw5083A_->Value();
        Recalculate();
    });
    mw5083B_->SetOnChange([this] {
        taxExemptCredit_ = mw5083B_->Value();
        Recalculate();
    });
    // A changed credit only divides the overpayment differently, so the balance need not be worked
    // out again.
    mw5086_->SetOnChange([this] { CreditChanged(); });

    // The representative.
    auto* gbRepresentative = new QGroupBox(QStringLiteral(" Representative "), this);
    auto* representative = new QFormLayout(gbRepresentative);
    mw508RepName_ = new QLineEdit(gbRepresentative);
    mw508RepName_->setObjectName(QStringLiteral("mw508RepName"));
    // The limit holds for text set by code as well: QLineEdit cuts a longer name to 28 characters,
    // and RepresentativeName() then returns the shortened text.
    mw508RepName_->setMaxLength(28);
    mw508RepTitle_ = new QLineEdit(gbRepresentative);
    mw508RepTitle_->setObjectName(QStringLiteral("mw508RepTitle"));
    mw508RepTitle_->setMaxLength(15);
    mw508RepTelephone_ = new QLineEdit(gbRepresentative);
    mw508RepTelephone_->setObjectName(QStringLiteral("mw508RepTelephone"));
    mw508RepTelephone_->setMaxLength(10);
    representative->addRow(QStringLiteral("Name:"), mw508RepName_);
    representative->addRow(QStringLiteral("Title:"), mw508RepTitle_);
    auto* telephoneRow = new QHBoxLayout();
    telephoneRow->addWidget(mw508RepTelephone_);
    telephoneRow->addWidget(new QLabel(QStringLiteral("(digits only)"), gbRepresentative));
    representative->addRow(QStringLiteral("Telephone:"), telephoneRow);
    layout->addWidget(gbRepresentative);

    // The report.
    auto* gbReport = new QGroupBox(QStringLiteral(" Report "), this);
    auto* report = new QFormLayout(gbReport);
    mw508ReportDate_ = new QDateEdit(gbReport);
    mw508ReportDate_->setObjectName(QStringLiteral("mw508ReportDate"));
    mw508ReportDate_->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    mw508ReportDate_->setCalendarPopup(true);
    report->addRow(QStringLiteral("Date submitted:"), mw508ReportDate_);
    auto* completeRow = new QHBoxLayout();
    // Radio buttons with the same parent exclude each other by default, so these two need no
    // button group, and ReportComplete() can read the Yes button alone.
    mw508ReportCompleteYes_ = new QRadioButton(QStringLiteral("Yes"), gbReport);
    mw508ReportCompleteYes_->setObjectName(QStringLiteral("mw508ReportCompleteYes"));
    mw508ReportCompleteNo_ = new QRadioButton(QStringLiteral("No"), gbReport);
    mw508ReportCompleteNo_->setObjectName(QStringLiteral("mw508ReportCompleteNo"));
    completeRow->addWidget(mw508ReportCompleteYes_);
    completeRow->addWidget(mw508ReportCompleteNo_);
    completeRow->addStretch(1);
    report->addRow(QStringLiteral("Complete filing?"), completeRow);
    layout->addWidget(gbReport);

    // The business activity code and its lookup.
    auto* naicsRow = new QHBoxLayout();
    mw508NAICSCode_ = new QLineEdit(this);
    mw508NAICSCode_->setObjectName(QStringLiteral("mw508NAICSCode"));
    mw508NAICSCode_->setMaxLength(6);
    mw508NAICSCode_->setToolTip(Mw508Hint("North American Industry Classification Code|"));
    auto* naicsLabel = new QLabel(QStringLiteral("NAICS (Business Activity) Code"), this);
    naicsLabel->setBuddy(mw508NAICSCode_);
    btnLookup_ = new QPushButton(QStringLiteral("Lookup"), this);
    btnLookup_->setObjectName(QStringLiteral("btnLookup"));
    btnLookup_->setToolTip(Mw508Hint("Lookup|"));
    naicsRow->addWidget(naicsLabel);
    naicsRow->addWidget(mw508NAICSCode_);
    naicsRow->addWidget(btnLookup_);
    naicsRow->addStretch(1);
    layout->addLayout(naicsRow);
    connect(btnLookup_, &QPushButton::clicked, this,
            [this] { desktop_.launcher.OpenUrl(shell::WebPageAddress(shell::kNaicsLookupPage)); });

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    // OK is routed through OkClick, so the window is accepted only after the activity code has
    // been checked.
    FinishControls(buttons, [this] { OkClick(); });

    // Each call places the second widget after the first, so the pairs run in the order the user
    // should meet them. The show-only boxes are left out of the chain.
    setTabOrder(mw5082_, mw5083A_);
    setTabOrder(mw5083A_, mw5083B_);
    setTabOrder(mw5083B_, mw5086_);
    setTabOrder(mw5086_, mw508RepName_);
    setTabOrder(mw508RepName_, mw508RepTitle_);
    setTabOrder(mw508RepTitle_, mw508RepTelephone_);
    setTabOrder(mw508RepTelephone_, mw508ReportDate_);
    setTabOrder(mw508ReportDate_, mw508ReportCompleteYes_);
    setTabOrder(mw508ReportCompleteYes_, mw508NAICSCode_);
    setTabOrder(mw508NAICSCode_, btnLookup_);
    setTabOrder(btnLookup_, &OkButton());
    setTabOrder(&OkButton(), &CancelButton());
}

// ---- The values

void Tmw508::SetYear(std::string_view year) { SetHeaderValue(kYearField, year); }
void Tmw508::SetEIN(std::string_view ein) { SetHeaderValue(kEinField, ein); }
// The central registration number uses the header slot that the shared base window calls the
// account field.
void Tmw508::SetCentralRegNumber(std::string_view number) { SetHeaderValue(kAccountField, number); }

void Tmw508::SetNAICSCode(std::string_view code) {
    // Keeps the field and the box in step when the code is preset. Later typing changes only the
    // box; the field catches up in OkClick, once the code has passed.
    naicsCode_ = std::string(code);
    mw508NAICSCode_->setText(platform::ui::ToQString(naicsCode_));
}

void Tmw508::SetW2Count(int32_t count) {
    w2Count_ = count;
    mw5081_->SetValue(ReconciliationCount(count));
}

void Tmw508::SetGrossPayroll(platform::Currency amount) {
    // Read back from the box, so the stored payroll is the amount shown. It does not enter the
    // balance, so no recalculation follows.
    mw508GrossPayroll_->SetValue(amount);
    grossPayroll_ = mw508GrossPayroll_->Value();
}

void Tmw508::SetStateLocalWithholding(platform::Currency amount) {
    mw5083_->SetValue(amount);
    stateLocalWithholding_ = mw5083_->Value();
    // The withholding is the starting figure of the balance, so the amount due, the overpayment
    // and the credit limit must all be worked out again.
    Recalculate();
}

void Tmw508::SetRepresentativeName(std::string_view name) {
    mw508RepName_->setText(platform::ui::ToQString(name));
}

void Tmw508::SetRepresentativeTelephone(std::string_view telephone) {
    mw508RepTelephone_->setText(platform::ui::ToQString(telephone));
}

// The fields behind these boxes are assigned in the change handlers from BuildControls, not here,
// so that preset and typed amounts go the same way.
void Tmw508::SetMW506Total(platform::Currency amount) { mw5082_->SetValue(amount); }
void Tmw508::SetTaxPaid(platform::Currency amount) { mw5083A_->SetValue(amount); }
void Tmw508::SetTaxExemptCredit(platform::Currency amount) { mw5083B_->SetValue(amount); }
void Tmw508::SetCreditAmount(platform::Currency amount) {
    // The box's maximum is the current overpayment, so asking for 200.00 against an overpayment of
    // 150.00 sets 150.00. The withholding, tax paid and exempt credit therefore have to be set
    // before the credit; with no overpayment the limit is zero.
    mw5086_->SetValue(std::min(amount, mw5086_->Maximum()));
}

std::string Tmw508::RepresentativeName() const { return platform::ui::FromQString(mw508RepName_->text()); }
std::string Tmw508::RepresentativeTitle() const { return platform::ui::FromQString(mw508RepTitle_->text()); }
std::string Tmw508::RepresentativeTelephone() const {
    return platform::ui::FromQString(mw508RepTelephone_->text());
}
std::string Tmw508::ReportDate() const {
    // Formatted apart from the display: the box shows month/day/year with slashes, while the
    // caller gets eight digits with the year first, so March 5 ends in "0305".
    return platform::ui::FromQString(mw508ReportDate_->date().toString(QStringLiteral("yyyyMMdd")));
}
bool Tmw508::ReportComplete() const { return mw508ReportCompleteYes_->isChecked(); }

// ---- The computation

void Tmw508::Recalculate() {
    // Withholding of 5,000.00 less 4,800.00 paid and 50.00 exempt credit leaves 150.00 due; with
    // 5,100.00 paid the balance is -150.00, an overpayment of 150.00. At most one of the two
    // amounts is nonzero, and an exact zero takes the first branch with both at zero.
    const int64_t balance = stateLocalWithholding_.Scaled() - taxPaid_.Scaled() - taxExemptCredit_.Scaled();
    if (balance >= 0) {
        amountDue_ = platform::Currency::FromScaled(balance);
        // Must be assigned before the credit box is reset below, because CreditChanged subtracts
        // the credit from this field to get the refund.
        overpayment_ = platform::Currency();
        mw5084_->SetValue(amountDue_);
        mw5085_->SetValue(overpayment_);
        mw5086_->SetMaximum(overpayment_);
        mw5086_->SetValue(platform::Currency()); // the refund follows
        // Without an overpayment there is nothing to apply or refund, so both boxes are closed
        // until a negative balance opens them again.
        mw5086_->setEnabled(false);
        mw5087_->setEnabled(false);
        return;
    }
    amountDue_ = platform::Currency();
    // The balance is negative here, so negating it gives the overpayment as a positive amount.
    overpayment_ = platform::Currency::FromScaled(-balance);
    mw5084_->SetValue(amountDue_);
    mw5085_->SetValue(overpayment_);
    // The limit follows the new overpayment before the old credit is compared with it. If the
    // overpayment falls to 150.00, a credit of 200.00 is cut to 150.00 and the refund is zero; a
    // credit of 40.00 stays, and CreditChanged is called directly because the refund still has to
    // move to 110.00.
    mw5086_->SetMaximum(overpayment_);
    mw5086_->setEnabled(true);
    mw5087_->setEnabled(true);
    // A credit kept from before never exceeds the new overpayment.
    if (creditAmount_ > overpayment_) mw5086_->SetValue(overpayment_);
    else CreditChanged();
}

// Credit and refund always add up to the overpayment: 150.00 with 40.00 applied as credit refunds
// 110.00.
void Tmw508::CreditChanged() {
    creditAmount_ = mw5086_->Value();
    refundAmount_ = platform::Currency::FromScaled(overpayment_.Scaled() - creditAmount_.Scaled());
    mw5087_->SetValue(refundAmount_);
}

// ---- Showing and the ways out

void Tmw508::Restart() {
    // Today's date comes from the clock service handed to the window, not from Qt, so whoever
    // supplies that service controls it.
    const platform::SystemTime now = desktop_.clock.LocalTime();
    const QDate today(now.Year, now.Month, now.Day);
    // Set before the date, because a QDateEdit holds its date within its range and a limit left
    // from an earlier showing could hold today's date back.
    mw508ReportDate_->setMaximumDate(today.addDays(365));
    mw508ReportDate_->setDate(today);
    mw508ReportCompleteYes_->setChecked(true);
    // Of the representative's boxes only the title is cleared, as it has no setter here; the name
    // and telephone are filled through theirs and are kept.
    mw508RepTitle_->clear();
    // What was typed for an earlier file never carries over.
    mw5082_->SetValue(platform::Currency());
    mw5083A_->SetValue(platform::Currency());
    mw5083B_->SetValue(platform::Currency());
    // Brings the computed boxes in line with the zeroed entries. The preset withholding is kept,
    // so 5,000.00 withheld shows as 5,000.00 due, with the credit back at zero.
    Recalculate();
    mw5082_->setFocus(Qt::OtherFocusReason);
}

void Tmw508::OkClick() {
    // Spaces around the code are dropped before the check, so "5415 " is accepted and stored as
    // "5415".
    const std::string code = platform::ui::FromQString(mw508NAICSCode_->text().trimmed());
    if (!Mw508IsNumericCode(code)) {
        // The focus moves before the message appears, so the user is back in the code box when it
        // closes. The return then keeps the window open and the stored code as it was.
        mw508NAICSCode_->setFocus(Qt::OtherFocusReason);
        desktop_.dialogs.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::MessageBox,
                                                                    std::string(kNaicsRefusal),
                                                                    platform::ui::DialogButtons::Ok));
        return;
    }
    // Stored before the window closes, so the accepted code is in place when the modal call
    // returns to its caller.
    naicsCode_ = code;
    done(QDialog::Accepted);
}

} // namespace formkit
