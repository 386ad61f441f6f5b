// The dot-matrix print dialog (see dot_matrix_print_dialog.h): its
// controls, the set-up by the form window, the box rules, the operations of
// the job loop. Its life (Print, Cancel, closing, help) is RawPrintDialog's.
#include "formkit/printing/dot_matrix_print_dialog.h"

#include "platform/ui/dialogs.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace formkit {

using platform::ui::Named;

namespace {

} // namespace

// The base is constructed first, and BuildControls relies on it for the information row, the
// message group and the buttons.
TDotMatrixDlg::TDotMatrixDlg(const RawPrintServices& services, GdiClientInfo client, QWidget* owner)
    : RawPrintDialog(services, std::move(client), kObjectName, kCaption, kHelpContext, owner) {
    BuildControls();
}

// Each control gets a Qt parent that deletes it, so the member pointers own nothing and stay valid
// while the dialog lives.
void TDotMatrixDlg::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(MakeInfoRow());

    gbForms_ = Named(new QGroupBox(platform::ui::ToQString(TGDIDlg::kFormsGroupCaption), this), "gbForms");
    auto* forms = new QGridLayout(gbForms_);
    chForm_ = Named(new QCheckBox(QStringLiteral("Forms"), gbForms_), "chForm");
    chSummary_ = Named(new QCheckBox(QStringLiteral("Summary"), gbForms_), "chSummary");
    chMarkPrinted_ = Named(new QCheckBox(QStringLiteral("&Mark as printed"), gbForms_), "chMarkPrinted");
    // Disabled from the start, because neither Forms is checked nor the table known to be
    // modifiable yet; FormClick and StatusShown enable it once both hold.
    chMarkPrinted_->setEnabled(false);
    chAlign_ = Named(new QCheckBox(QStringLiteral("&Alignment"), gbForms_), "chAlign");
    pnAlignNotice_ = Named(new QLabel(platform::ui::ToQString(kAlignNotice), gbForms_), "pnAlignNotice");
    pnAlignNotice_->setWordWrap(true);
    pnAlignNotice_->setFrameShape(QFrame::Panel);
    // Shown and hidden by AlignClick.
    pnAlignNotice_->hide();
    pnGeneral_ = Named(new QWidget(gbForms_), "pnGeneral");
    auto* general = new QHBoxLayout(pnGeneral_);
    general->setContentsMargins(0, 0, 0, 0);
    lbGeneral_ = Named(new QLabel(pnGeneral_), "lbGeneral");
    general->addWidget(lbGeneral_);
    pnGeneral_->hide();
    QLabel* singleRecord = MakeSingleRecordLabel(*gbForms_);
    forms->addWidget(chForm_, 0, 0);
    forms->addWidget(chSummary_, 1, 0);
    forms->addWidget(chMarkPrinted_, 2, 0);
    forms->addWidget(chAlign_, 3, 0);
    forms->addWidget(pnGeneral_, 0, 1);
    forms->addWidget(singleRecord, 1, 1);
    // The notice spans rows 2 and 3, beside Mark as printed and Alignment.
    forms->addWidget(pnAlignNotice_, 2, 1, 2, 1);
    forms->setColumnStretch(1, 1);
    outer->addWidget(gbForms_);

    outer->addWidget(MakeMessageGroup());

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    AddButtons(*bottom);
    outer->addLayout(bottom);

    // The boxes are connected to clicked, which setChecked does not emit. FormClick and
    // SummaryClick can therefore uncheck each other's box without running the other's command.
    connect(chForm_, &QCheckBox::clicked, this, Guarded([this] { FormClick(); }));
    connect(chSummary_, &QCheckBox::clicked, this, Guarded([this] { SummaryClick(); }));
    connect(chAlign_, &QCheckBox::clicked, this, Guarded([this] { AlignClick(); }));
    connect(chMarkPrinted_, &QCheckBox::clicked, this, Guarded([this] { MarkPrintedClick(); }));
}

// ---- Set-up.

void TDotMatrixDlg::SetupForForm(std::string_view formName, const DotMatrixChoices& choices) {
    // An empty formCaption falls back to the form's name: "W-2" gives "&Form W-2", with F as the
    // shortcut key.
    chForm_->setText(platform::ui::ToQString(choices.formCaption.empty() ? "&Form " + std::string(formName)
                                                                         : std::string(choices.formCaption)));
    chSummary_->setText(platform::ui::ToQString(choices.summaryCaption));
    // Without a preprinted tax year the text is left as it was, which is empty on a new dialog.
    if (choices.preprintedTaxYear)
        taxYearText_ = PreprintedTaxYearText(Services().Settings, formName, Client().TaxYear);
}

void TDotMatrixDlg::AddGeneralInfo(std::string_view text) {
    if (text.empty()) {
        generalInfo_.clear();
    } else {
        // Pieces are joined without a separator, so the caller supplies it: "1-Wide, " followed by
        // "Column offset = 3" reads "1-Wide, Column offset = 3".
        generalInfo_ += text;
    }
    lbGeneral_->setText(platform::ui::ToQString(generalInfo_));
    pnGeneral_->setVisible(!generalInfo_.empty());
}

// ---- The job loop's operations.

void TDotMatrixDlg::ShowPrinting(bool busy) {
    // Print lies outside the forms group, so it has to be switched separately.
    platform::ui::DisableChildControls(gbForms_, busy);
    PrintButton().setEnabled(!busy);
}

// Uses the same condition as FormClick, so a new message cannot enable the box while Forms is
// unchecked or the table cannot be modified.
void TDotMatrixDlg::StatusShown() { chMarkPrinted_->setEnabled(chForm_->isChecked() && canMarkPrinted_); }

// The test for Alignment is made here, so a job can call this at its end without asking first, as
// the transmittal job does.
void TDotMatrixDlg::AnnounceAlignment() {
    if (!chAlign_->isChecked()) return;
    Services().Dialogs.Beep(platform::ui::DialogBeep::Default);
    SetStatusText(kAlignmentPrinting);
}

void TDotMatrixDlg::UpdatePrintButton() { PrintButton().setEnabled(chForm_->isChecked() || chSummary_->isChecked()); }

// These read the boxes directly with no stored copy, so the job sees their state at the moment it
// asks.
bool TDotMatrixDlg::FormsChecked() const { return chForm_->isChecked(); }
bool TDotMatrixDlg::SummaryChecked() const { return chSummary_->isChecked(); }
bool TDotMatrixDlg::AlignChecked() const { return chAlign_->isChecked(); }
bool TDotMatrixDlg::MarkPrintedChecked() const { return chMarkPrinted_->isChecked(); }

// ---- The box rules.

void TDotMatrixDlg::FormClick() {
    // Forms and Summary exclude each other, but only on checking: unchecking one does not check
    // the other, so both can be off, and UpdatePrintButton then disables Print.
    if (chForm_->isChecked()) chSummary_->setChecked(false);
    UpdatePrintButton();
    chMarkPrinted_->setEnabled(chForm_->isChecked() && canMarkPrinted_);
    ClearStatusText();
}

// The mirror of FormClick. The Print button is updated after the other box is cleared, so it is
// judged by the final state of both.
void TDotMatrixDlg::SummaryClick() {
    if (chSummary_->isChecked()) chForm_->setChecked(false);
    UpdatePrintButton();
    ClearStatusText();
}

// Alignment leaves Forms and Summary alone, since it combines with either: it selects a sample of
// whichever is checked.
void TDotMatrixDlg::AlignClick() {
    pnAlignNotice_->setVisible(chAlign_->isChecked());
    ClearStatusText();
}

// The box's state is not acted on here; a job reads it through MarkPrintedChecked. The click only
// removes a message left from an earlier run.
void TDotMatrixDlg::MarkPrintedClick() { ClearStatusText(); }

} // namespace formkit
