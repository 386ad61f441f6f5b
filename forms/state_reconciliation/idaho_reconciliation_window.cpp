// The State of Idaho reconciliation window (see
// idaho_reconciliation_window.h).
#include "forms/state_reconciliation/idaho_reconciliation_window.h"

#include "datamodel/main_window_services.h"
#include "formkit/window/numeric_edit.h"
#include "forms/state_reconciliation/reconciliation_window_parts.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/help_web_pages.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace formkit {
namespace {

using efile::IdahoFilingCycle;

// Builds and runs a modal form that turns a filing cycle, preset figures and typed payments and
// penalties into three computed amounts. BuildControls makes the boxes and hooks change handlers
// to the entered ones; a handler copies its box into a stored field and, where a computed amount
// depends on it, starts the chain at the right link. That chain runs from ShowRemainingTaxDue
// through ShowTotalAmountDue to ShowTotalDue, each link reading the box the previous one filled.
// The button group alone holds the cycle, and CycleChosen enables controls from it and reruns the
// chain. Restart returns the entered part to its empty state.
struct IdahoCycleChoice {
    IdahoFilingCycle cycle;
    std::string_view caption;
};
// The order here is the order of the radio buttons on screen and in the tab chain.
// IdahoFilingCycle::None has no entry, because it stands for no button being checked.
constexpr std::array<IdahoCycleChoice, 4> kIdahoCycles = {{{IdahoFilingCycle::Monthly, "&Monthly"},
                                                            {IdahoFilingCycle::SplitMonthly, "&Split Monthly"},
                                                            {IdahoFilingCycle::Quarterly, "&Quarterly"},
                                                            {IdahoFilingCycle::Yearly, "&Yearly"}}};

// The labels of the three boxes with a hint, in TIDW2::Hint order.
constexpr std::array<std::string_view, TIDW2::kHints> kIdahoHintLabels = {
    "Penalty on Tax Due ( &? ):", "Interest on Tax Due ( &? ):", "Penalty for Late Filing ( &? ):"};

// Adds the scaled integers themselves, so no rounding enters a chain of sums.
platform::Currency IdahoSum(platform::Currency a, platform::Currency b) {
    return platform::Currency::FromScaled(a.Scaled() + b.Scaled());
}

// The result keeps its sign: 1,000.00 less 1,200.00 gives -200.00, not zero.
platform::Currency IdahoDifference(platform::Currency a, platform::Currency b) {
    return platform::Currency::FromScaled(a.Scaled() - b.Scaled());
}

constexpr ReconciliationWindowText kIdahoText{
    TIDW2::kObjectName,
    TIDW2::kCaption,
    TIDW2::kTrayTitle,
    TIDW2::kTrayText,
    {{{"Year:", "idYear"}, {"FEIN:", "idEIN"}, {"State Acct #", "idAccountNumber"}}},
    "btnCancel"};

} // namespace

TIDW2::TIDW2(datamodel::MainWindowServices& mainWindow, platform::ui::Dialogs& dialogs, QWidget* parent)
    : ReconciliationWindow(kIdahoText, mainWindow, parent), dialogs_(dialogs) {
    // CycleChosen reaches into the group, the status pane, the split boxes and OK, so it can run
    // only once BuildControls has made them. Calling it here puts the new window into its no-cycle
    // state, since no button is checked yet.
    BuildControls();
    CycleChosen();
}

TIDW2::~TIDW2() = default;

void TIDW2::BuildControls() {
    QVBoxLayout* layout = Layout();

    // The filing cycle.
    rgCycle_ = new QGroupBox(platform::ui::ToQString(kCycleCaption), this);
    rgCycle_->setObjectName(QStringLiteral("rgCycle"));
    auto* cycles = new QHBoxLayout(rgCycle_);
    cycleButtons_ = new QButtonGroup(this);
    for (const IdahoCycleChoice& choice : kIdahoCycles) {
        auto* button = new QRadioButton(platform::ui::ToQString(choice.caption), rgCycle_);
        cycles->addWidget(button);
        // The enum value doubles as the button's id, which lets Cycle() cast the checked id
        // straight back and CycleButton() look a button up by cycle.
        cycleButtons_->addButton(button, static_cast<int>(choice.cycle));
    }
    // Moving from one cycle to another toggles two buttons, the old one off and the new one on.
    // Reacting only to the checked one runs CycleChosen once per change; it also means that
    // clearing all the buttons does not run it, which SetCycle makes up for.
    connect(cycleButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) CycleChosen();
    });
    layout->addWidget(rgCycle_);

    // The reconciliation.
    gbReconciliation_ = new QGroupBox(platform::ui::ToQString(kGroupCaption), this);
    gbReconciliation_->setObjectName(QStringLiteral("gbReconciliation"));
    QFormLayout* boxes = MakeReconciliationForm(gbReconciliation_);
    // Returns the label along with the box, because the split-payment labels are enabled and
    // disabled with their boxes and the hint labels take clicks. Callers that need only the box
    // take .first.
    auto addBox = [&](std::string_view name, std::string_view caption) {
        NumericEdit* box = MakeReconciliationAmountBox(gbReconciliation_, name);
        auto* label = new QLabel(platform::ui::ToQString(caption), gbReconciliation_);
        // A row added with a ready-made label gets no buddy from the form layout, so it is set
        // here. Without it the "&?" shortcut in the hint labels would have no box to move to.
        label->setBuddy(box);
        boxes->addRow(label, box);
        return std::pair{box, label};
    };
    auto addHintBox = [&](std::string_view name, Hint hint) {
        auto [box, label] = addBox(name, kIdahoHintLabels[static_cast<int>(hint)]);
        // Drops the leading "id" of the box name: "idPenaltyOnTaxDue" gives the label name
        // "lblPenaltyOnTaxDue".
        label->setObjectName(platform::ui::ToQString(std::string("lbl") + std::string(name.substr(2))));
        label->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so hover and click are picked up in eventFilter, which
        // finds the hint by the label's place in hintLabels_.
        label->installEventFilter(this);
        hintLabels_[static_cast<int>(hint)] = label;
        return box;
    };
    idW2s_ = MakeReconciliationCountBox(gbReconciliation_, "idW2s");
    boxes->addRow(QStringLiteral("W-2 Forms Reported:"), idW2s_);
    idWages_ = addBox("idWages", "Total Idaho Taxable Wages:").first;
    idWithheld_ = addBox("idWithheld", "Total Idaho Tax Withheld:").first;
    idTotalPayments_ = addBox("idTotalPayments", "Total Withholding Payments:").first;
    std::tie(idSplitPayments_, lblSplitPayments_) = addBox("idSplitPayments", kSplitPaymentsLabel);
    lblSplitPayments_->setObjectName(QStringLiteral("lblSplitPayments"));
    std::tie(idCalendarYearPayments_, lblCalendarYearPayments_) =
        addBox("idCalendarYearPayments", "Calendar Year Payments:");
    lblCalendarYearPayments_->setObjectName(QStringLiteral("lblCalendarYearPayments"));
    idRemainingTaxDue_ = addBox("idRemainingTaxDue", "Remaining Tax Due:").first;
    idPenaltyOnTaxDue_ = addHintBox("idPenaltyOnTaxDue", Hint::PenaltyOnTaxDue);
    idInterestOnTaxDue_ = addHintBox("idInterestOnTaxDue", Hint::InterestOnTaxDue);
    idTotalAmountDue_ = addBox("idTotalAmountDue", "Total Amount Due:").first;
    idPenaltyForLateFiling_ = addHintBox("idPenaltyForLateFiling", Hint::PenaltyForLateFiling);
    idTotalDue_ = addBox("idTotalDue", "Total Due:").first;
    // Three of these boxes are preset through setters and three are computed. The remaining six
    // are the ones the user types in, and the same six are cleared by Restart.
    for (NumericEdit* shown : {idW2s_, idWages_, idWithheld_, idRemainingTaxDue_, idTotalAmountDue_, idTotalDue_})
        MakeReconciliationShowOnly(shown);
    layout->addWidget(gbReconciliation_);

    // What each entered box stores, and what it recomputes.
    idTotalPayments_->SetOnChange([this] {
        totalPayments_ = idTotalPayments_->Value();
        ShowRemainingTaxDue();
    });
    idCalendarYearPayments_->SetOnChange([this] {
        calendarYearPayments_ = idCalendarYearPayments_->Value();
        ShowRemainingTaxDue();
    });
    // Split payments enter none of the computed amounts, so the value is stored and nothing is
    // recalculated.
    idSplitPayments_->SetOnChange([this] { splitPayments_ = idSplitPayments_->Value(); });
    // A penalty or interest leaves the remaining tax due as it is, so the chain is entered one
    // link further on; the late filing penalty below enters it at the last link.
    idPenaltyOnTaxDue_->SetOnChange([this] {
        penaltyOnTaxDue_ = idPenaltyOnTaxDue_->Value();
        ShowTotalAmountDue();
    });
    idInterestOnTaxDue_->SetOnChange([this] {
        interestOnTaxDue_ = idInterestOnTaxDue_->Value();
        ShowTotalAmountDue();
    });
    idPenaltyForLateFiling_->SetOnChange([this] {
        penaltyForLateFiling_ = idPenaltyForLateFiling_->Value();
        ShowTotalDue();
    });

    RzStatusPane1_ = new QLabel(platform::ui::ToQString(kSelectCycle), this);
    RzStatusPane1_->setObjectName(QStringLiteral("RzStatusPane1"));
    RzStatusPane1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* buttons = new QHBoxLayout();
    // While the pane is visible its stretch of 1 gives it the spare width. Once CycleChosen hides
    // it, the spacer after it takes up that width instead, so what follows stays at the right end.
    buttons->addWidget(RzStatusPane1_, 1);
    buttons->addStretch(0);
    FinishControls(buttons);

    // setTabOrder links one pair at a time, so the pairs have to be given from first to last. The
    // chain runs through the header boxes, the cycle buttons, the entered boxes, OK and Cancel,
    // and leaves out the show-only boxes.
    setTabOrder(HeaderBox(kYearField), HeaderBox(kEinField));
    setTabOrder(HeaderBox(kEinField), HeaderBox(kAccountField));
    QWidget* previous = HeaderBox(kAccountField);
    for (QAbstractButton* button : cycleButtons_->buttons()) {
        setTabOrder(previous, button);
        previous = button;
    }
    for (QWidget* next : std::initializer_list<QWidget*>{idTotalPayments_, idSplitPayments_, idCalendarYearPayments_,
                                                         idPenaltyOnTaxDue_, idInterestOnTaxDue_,
                                                         idPenaltyForLateFiling_, &OkButton(), &CancelButton()}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

// ---- The values

void TIDW2::SetYear(std::string_view year) {
    SetHeaderValue(kYearField, year);
    // Starts from the constant rather than from the label's present text, so a second call still
    // finds the placeholders. With "2024" the label reads "Payments 1/1/2024 - 1/15/2024".
    QString label = platform::ui::ToQString(kSplitPaymentsLabel);
    label.replace(QStringLiteral("YYYY"), platform::ui::ToQString(year));
    lblSplitPayments_->setText(label);
}

void TIDW2::SetEIN(std::string_view ein) { SetHeaderValue(kEinField, ein); }
void TIDW2::SetAccountNumber(std::string_view accountNumber) { SetHeaderValue(kAccountField, accountNumber); }

void TIDW2::SetW2Count(int32_t count) {
    // The count is kept as the plain integer for W2Count(); only the box gets the converted value.
    w2Count_ = count;
    idW2s_->SetValue(ReconciliationCount(count));
}

void TIDW2::SetWages(platform::Currency wages) {
    // Set first and read back after, so that Wages() reports the amount the box holds.
    idWages_->SetValue(wages);
    wages_ = idWages_->Value();
}

void TIDW2::SetWithheld(platform::Currency withheld) {
    idWithheld_->SetValue(withheld);
    withheld_ = idWithheld_->Value();
    ShowTotalDue();
}

// None of these six setters assigns its field. The assignment sits in the box's change handler
// from BuildControls, so a value set by code takes the same path as a typed one.
void TIDW2::SetTotalPayments(platform::Currency value) { idTotalPayments_->SetValue(value); }
void TIDW2::SetSplitPayments(platform::Currency value) { idSplitPayments_->SetValue(value); }
void TIDW2::SetCalendarYearPayments(platform::Currency value) { idCalendarYearPayments_->SetValue(value); }
void TIDW2::SetPenaltyOnTaxDue(platform::Currency value) { idPenaltyOnTaxDue_->SetValue(value); }
void TIDW2::SetInterestOnTaxDue(platform::Currency value) { idInterestOnTaxDue_->SetValue(value); }
void TIDW2::SetPenaltyForLateFiling(platform::Currency value) { idPenaltyForLateFiling_->SetValue(value); }

efile::IdahoFilingCycle TIDW2::Cycle() const {
    // checkedId() is -1 when no button is checked, and that is how None is recognized.
    const int id = cycleButtons_->checkedId();
    return id < 0 ? IdahoFilingCycle::None : static_cast<IdahoFilingCycle>(id);
}

void TIDW2::SetCycle(efile::IdahoFilingCycle cycle) {
    if (cycle == IdahoFilingCycle::None) {
        // A radio group cannot be emptied while it is exclusive.
        cycleButtons_->setExclusive(false);
        // Unchecking runs no CycleChosen, because the toggle handler ignores buttons going off;
        // hence the explicit call below, after the group is exclusive again.
        for (QAbstractButton* button : cycleButtons_->buttons()) button->setChecked(false);
        cycleButtons_->setExclusive(true);
        CycleChosen();
        return;
    }
    // Checking the button runs CycleChosen through the toggle handler. None must have been dealt
    // with before this line, since CycleButton would answer it with the first button and select
    // Monthly.
    CycleButton(cycle).setChecked(true);
}

QRadioButton& TIDW2::CycleButton(efile::IdahoFilingCycle cycle) const {
    auto* button = qobject_cast<QRadioButton*>(cycleButtons_->button(static_cast<int>(cycle)));
    // None has no button; the first one stands for it.
    if (button == nullptr) button = qobject_cast<QRadioButton*>(cycleButtons_->buttons().front());
    return *button;
}

platform::Currency TIDW2::RemainingTaxDue() const { return idRemainingTaxDue_->Value(); }
platform::Currency TIDW2::TotalAmountDue() const { return idTotalAmountDue_->Value(); }
platform::Currency TIDW2::TotalDue() const { return idTotalDue_->Value(); }

// Split Monthly counts the calendar year payments as paid, the other cycles the total payments.
// With 1,000.00 withheld, 900.00 in total payments and 950.00 in calendar year payments, Split
// Monthly leaves 50.00 and Quarterly 100.00.
void TIDW2::ShowRemainingTaxDue() {
    const platform::Currency paid =
        Cycle() == IdahoFilingCycle::SplitMonthly ? calendarYearPayments_ : totalPayments_;
    idRemainingTaxDue_->SetValue(IdahoDifference(withheld_, paid));
    ShowTotalAmountDue();
}

// Remaining tax of 100.00, a penalty of 10.00 and interest of 2.50 give 112.50; a late filing
// penalty of 10.00 then brings the total due to 122.50.
void TIDW2::ShowTotalAmountDue() {
    idTotalAmountDue_->SetValue(
        IdahoSum(IdahoSum(idRemainingTaxDue_->Value(), penaltyOnTaxDue_), interestOnTaxDue_));
    ShowTotalDue();
}

void TIDW2::ShowTotalDue() {
    idTotalDue_->SetValue(IdahoSum(idTotalAmountDue_->Value(), penaltyForLateFiling_));
}

void TIDW2::CycleChosen() {
    const IdahoFilingCycle cycle = Cycle();
    const bool chosen = cycle != IdahoFilingCycle::None;
    const bool split = cycle == IdahoFilingCycle::SplitMonthly;
    OkButton().setEnabled(chosen);
    gbReconciliation_->setEnabled(chosen);
    RzStatusPane1_->setVisible(!chosen);
    // Disabling does not clear these boxes, so an amount typed under Split Monthly counts again
    // when the user comes back to that cycle.
    for (QWidget* splitControl : std::initializer_list<QWidget*>{lblSplitPayments_, idSplitPayments_,
                                                                 lblCalendarYearPayments_, idCalendarYearPayments_})
        splitControl->setEnabled(split);
    // The remaining tax due rests on the payments the cycle asks for.
    ShowRemainingTaxDue();
    // Qt ignores setFocus on a disabled widget, so this has to follow the enabling of the group
    // above.
    if (chosen) idTotalPayments_->setFocus(Qt::OtherFocusReason);
}

// ---- The hints

std::string TIDW2::HintText(Hint hint) {
    switch (hint) {
    case Hint::PenaltyOnTaxDue: return "The minimum penalty is $10.  The maximum penalty is 25% of the tax due.";
    case Hint::InterestOnTaxDue:
        return "Interest accrues on the unpaid tax from the due date, for each month until it is paid.  "
               "Multiply the tax due by the daily interest rate, and that by the number of days late.\r\r"
               "The daily interest rate is published on the State of Idaho's web site: " +
               std::string(shell::kIdahoWithholdingPage);
    case Hint::PenaltyForLateFiling:
        return "Late filing penalty of $2 per W-2 per month filed after March 31.\r\r"
               "The minimum penalty is $10; the maximum penalty is $2,000.";
    }
    return {};
}

std::string TIDW2::HintCaption(Hint hint) {
    const std::string_view label = kIdahoHintLabels[static_cast<int>(hint)];
    // Cuts at the parenthesis, so "Penalty on Tax Due ( &? ):" becomes "Penalty on Tax Due " with
    // its trailing space, and the shortcut mark stays out of the caption.
    return std::string(label.substr(0, label.find('(')));
}

void TIDW2::ShowHint(Hint hint) {
    platform::ui::MessageBoxRequest request;
    request.Text = HintText(hint);
    request.Caption = HintCaption(hint);
    request.Buttons = platform::ui::DialogButtons::Ok;
    request.Icon = platform::ui::DialogIcon::Question;
    dialogs_.ShowMessageBox(request);
}

// ---- Showing and the ways out

void TIDW2::Restart() {
    // Nothing typed for an earlier employer carries over.
    for (NumericEdit* box : {idTotalPayments_, idSplitPayments_, idCalendarYearPayments_, idPenaltyOnTaxDue_,
                             idInterestOnTaxDue_, idPenaltyForLateFiling_})
        box->Clear();
    // Comes after the clearing because it ends in CycleChosen, which recomputes the three shown
    // amounts from the stored fields. It also disables OK and the group, so the focus then goes to
    // Cancel. The preset wages, withheld tax and count are left alone.
    SetCycle(IdahoFilingCycle::None);
    CancelButton().setFocus(Qt::OtherFocusReason);
}

bool TIDW2::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < kHints; ++i) {
        if (watched != hintLabels_[i]) continue;
        QFont font = hintLabels_[i]->font();
        // The underline follows the pointer, on at Enter and off at Leave, and the event still
        // goes on to the dialog.
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            font.setUnderline(event->type() == QEvent::Enter);
            hintLabels_[i]->setFont(font);
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                   hintLabels_[i]->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            ShowHint(static_cast<Hint>(i));
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    return ReconciliationWindow::eventFilter(watched, event);
}

} // namespace formkit
