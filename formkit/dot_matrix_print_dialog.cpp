// The dot-matrix print dialog (see dot_matrix_print_dialog.h): its
// controls, the set-up by the form window, the box rules, the operations of
// the job loop and the dialog's life (Print, Cancel, closing, help).
#include "formkit/dot_matrix_print_dialog.h"

#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/printer_routines.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help_viewer.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/help_menu.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace formkit {
namespace {

template <class Widget>
Widget* DmdNamed(Widget* widget, std::string_view name) {
    widget->setObjectName(platform::ui::ToQString(name));
    return widget;
}

} // namespace

TDotMatrixDlg::TDotMatrixDlg(const RawPrintServices& services, GdiClientInfo client, QWidget* owner)
    : QDialog(owner), services_(services), client_(std::move(client)) {
    setObjectName(platform::ui::ToQString(kObjectName));
    setWindowTitle(platform::ui::ToQString(kCaption));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    BuildControls();
    services_.MainWindow.StopMessageTimer();
    lbGeneral_->clear();
    lbMessage_->clear();
}

TDotMatrixDlg::~TDotMatrixDlg() { services_.MainWindow.StartMessageTimer(); }

void TDotMatrixDlg::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    info_ = MakePrinterClientGroups(*this, client_);
    auto* top = new QHBoxLayout;
    top->addWidget(info_.PrinterGroup, 1);
    top->addWidget(info_.ClientGroup, 1);
    outer->addLayout(top);

    gbForms_ = DmdNamed(new QGroupBox(platform::ui::ToQString(TGDIDlg::kFormsGroupCaption), this), "gbForms");
    auto* forms = new QGridLayout(gbForms_);
    chForm_ = DmdNamed(new QCheckBox(QStringLiteral("Forms"), gbForms_), "chForm");
    chSummary_ = DmdNamed(new QCheckBox(QStringLiteral("Summary"), gbForms_), "chSummary");
    chMarkPrinted_ = DmdNamed(new QCheckBox(QStringLiteral("&Mark as printed"), gbForms_), "chMarkPrinted");
    chMarkPrinted_->setEnabled(false);
    chAlign_ = DmdNamed(new QCheckBox(QStringLiteral("&Alignment"), gbForms_), "chAlign");
    pnAlignNotice_ = DmdNamed(new QLabel(platform::ui::ToQString(kAlignNotice), gbForms_), "pnAlignNotice");
    pnAlignNotice_->setWordWrap(true);
    pnAlignNotice_->setFrameShape(QFrame::Panel);
    pnAlignNotice_->hide();
    pnGeneral_ = DmdNamed(new QWidget(gbForms_), "pnGeneral");
    auto* general = new QHBoxLayout(pnGeneral_);
    general->setContentsMargins(0, 0, 0, 0);
    lbGeneral_ = DmdNamed(new QLabel(pnGeneral_), "lbGeneral");
    general->addWidget(lbGeneral_);
    pnGeneral_->hide();
    lbSingleRecord_ = DmdNamed(new QLabel(QStringLiteral("[ SINGLE RECORD ]"), gbForms_), "lbSingleRecord");
    BlinkRed(*lbSingleRecord_, true);
    lbSingleRecord_->hide();
    forms->addWidget(chForm_, 0, 0);
    forms->addWidget(chSummary_, 1, 0);
    forms->addWidget(chMarkPrinted_, 2, 0);
    forms->addWidget(chAlign_, 3, 0);
    forms->addWidget(pnGeneral_, 0, 1);
    forms->addWidget(lbSingleRecord_, 1, 1);
    forms->addWidget(pnAlignNotice_, 2, 1, 2, 1);
    forms->setColumnStretch(1, 1);
    outer->addWidget(gbForms_);

    gbMessages_ =
        DmdNamed(new QGroupBox(platform::ui::ToQString(TGDIDlg::kMessagesGroupCaption), this), "gbMessages");
    auto* messages = new QHBoxLayout(gbMessages_);
    lbMessage_ = DmdNamed(new QLabel(gbMessages_), "lbMessage");
    QPalette palette = lbMessage_->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0x80)); // navy
    lbMessage_->setPalette(palette);
    lbMessage_->setMinimumHeight(lbMessage_->fontMetrics().height() * 2);
    lbMessage_->setWordWrap(true);
    messages->addWidget(lbMessage_, 1);
    outer->addWidget(gbMessages_);

    auto* bottom = new QHBoxLayout;
    bPrint_ = DmdNamed(new QPushButton(QStringLiteral("Print"), this), "bPrint");
    bPrint_->setDefault(true);
    bPrint_->setEnabled(false);
    bCancel_ = DmdNamed(new QPushButton(QStringLiteral("Close"), this), "bCancel");
    bHelp_ = DmdNamed(new QPushButton(QStringLiteral("&Help"), this), "bHelp");
    bHelp_->setIcon(shell::MenuImage(TGDIDlg::kHelpImage));
    bottom->addStretch(1);
    bottom->addWidget(bPrint_);
    bottom->addWidget(bCancel_);
    bottom->addWidget(bHelp_);
    outer->addLayout(bottom);

    blinkTimer_ = DmdNamed(new QTimer(this), "BlinkTimer");
    blinkTimer_->setInterval(TGDIDlg::kBlinkIntervalMs);

    platform::ui::Dialogs& dialogs = services_.Dialogs;
    const auto guarded = [&dialogs](auto handler) {
        return platform::ui::GuardedHandler(dialogs, [handler](auto&&...) { handler(); });
    };
    connect(chForm_, &QCheckBox::clicked, this, guarded([this] { FormClick(); }));
    connect(chSummary_, &QCheckBox::clicked, this, guarded([this] { SummaryClick(); }));
    connect(chAlign_, &QCheckBox::clicked, this, guarded([this] { AlignClick(); }));
    connect(chMarkPrinted_, &QCheckBox::clicked, this, guarded([this] { MarkPrintedClick(); }));
    connect(bPrint_, &QPushButton::clicked, this, guarded([this] { PrintClick(); }));
    connect(bCancel_, &QPushButton::clicked, this, guarded([this] { CancelClick(); }));
    connect(bHelp_, &QPushButton::clicked, this, guarded([this] { HelpClick(); }));
    connect(blinkTimer_, &QTimer::timeout, this, guarded([this] { BlinkTick(); }));
}

// ---- Set-up.

void TDotMatrixDlg::SetPrinterInfo(const datamodel::TPrinterInfo& info) {
    printerName_ = info.PrinterName;
    ShowPrinterInfo(info_, info);
}

void TDotMatrixDlg::SetSingleRecord(int32_t counter) {
    singleRecordCounter_ = counter;
    lbSingleRecord_->setVisible(counter >= 1);
    if (counter >= 1) {
        blinkTimer_->start();
    } else {
        blinkTimer_->stop();
    }
}

void TDotMatrixDlg::SetupForForm(std::string_view formName) {
    chForm_->setText(platform::ui::ToQString("&Form " + std::string(formName)));
    if (formName == "W-2C") {
        chForm_->setText(QStringLiteral("&Form W-2c"));
        chSummary_->setText(QStringLiteral("&Summary W-3c"));
        return;
    }
    if (formName == "W-2") {
        chForm_->setText(QStringLiteral("&Form W-2"));
        chSummary_->setText(QStringLiteral("&Summary W-3"));
    } else {
        chSummary_->setText(QStringLiteral("&Summary 1096"));
    }
    taxYearText_ = PreprintedTaxYearText(services_.Settings, formName, client_.TaxYear);
}

void TDotMatrixDlg::AddGeneralInfo(std::string_view text) {
    if (text.empty()) {
        generalInfo_.clear();
    } else {
        generalInfo_ += text;
    }
    lbGeneral_->setText(platform::ui::ToQString(generalInfo_));
    pnGeneral_->setVisible(!generalInfo_.empty());
}

// ---- The job loop's operations.

void TDotMatrixDlg::SetPrinting(bool busy) {
    printing_ = busy;
    cancelled_ = false;
    platform::ui::DisableChildControls(gbForms_, busy);
    bPrint_->setEnabled(!busy);
    bCancel_->setText(busy ? QStringLiteral("Cancel") : QStringLiteral("Close"));
}

void TDotMatrixDlg::SetStatusText(std::string_view text) {
    lbMessage_->setText(platform::ui::ToQString(text));
    ProcessRawDialogEvents();
    chMarkPrinted_->setEnabled(chForm_->isChecked() && canMarkPrinted_);
}

void TDotMatrixDlg::ClearStatusText() {
    SetStatusText({});
    ProcessRawDialogEvents();
}

void TDotMatrixDlg::AnnounceAlignment() {
    if (!chAlign_->isChecked()) return;
    services_.Dialogs.Beep(platform::ui::DialogBeep::Default);
    SetStatusText(kAlignmentPrinting);
}

void TDotMatrixDlg::UpdatePrintButton() { bPrint_->setEnabled(chForm_->isChecked() || chSummary_->isChecked()); }

bool TDotMatrixDlg::IsRecordSelected(int32_t counter) const noexcept {
    return singleRecordCounter_ <= 0 || singleRecordCounter_ == counter;
}

bool TDotMatrixDlg::FormsChecked() const { return chForm_->isChecked(); }
bool TDotMatrixDlg::SummaryChecked() const { return chSummary_->isChecked(); }
bool TDotMatrixDlg::AlignChecked() const { return chAlign_->isChecked(); }
bool TDotMatrixDlg::MarkPrintedChecked() const { return chMarkPrinted_->isChecked(); }

// ---- The box rules.

void TDotMatrixDlg::FormClick() {
    if (chForm_->isChecked()) chSummary_->setChecked(false);
    UpdatePrintButton();
    chMarkPrinted_->setEnabled(chForm_->isChecked() && canMarkPrinted_);
    ClearStatusText();
}

void TDotMatrixDlg::SummaryClick() {
    if (chSummary_->isChecked()) chForm_->setChecked(false);
    UpdatePrintButton();
    ClearStatusText();
}

void TDotMatrixDlg::AlignClick() {
    pnAlignNotice_->setVisible(chAlign_->isChecked());
    ClearStatusText();
}

void TDotMatrixDlg::MarkPrintedClick() { ClearStatusText(); }

// ---- Life.

void TDotMatrixDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    shell::SetHint(*info_.Printer, printerName_ + "|");
    shell::SetHint(*info_.ClientName, client_.Name + "|");
}

void TDotMatrixDlg::PrintClick() {
    if (printHandler_) printHandler_();
}

void TDotMatrixDlg::CancelClick() {
    ProcessRawDialogEvents();
    if (printing_) {
        if (datamodel::ConfirmOperatorAbort(services_.Dialogs)) {
            cancelled_ = true;
            lbMessage_->setText(platform::ui::ToQString(TGDIDlg::kJobAborted));
        }
        ProcessRawDialogEvents();
        return;
    }
    QDialog::reject();
}

void TDotMatrixDlg::reject() { CancelClick(); }

void TDotMatrixDlg::closeEvent(QCloseEvent* event) {
    if (printing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TDotMatrixDlg::done(int result) {
    if (printing_) return;
    blinkTimer_->stop();
    QDialog::done(result);
}

void TDotMatrixDlg::HelpClick() {
    const GdiHelpSource& source = services_.HelpSource;
    shell::CheckInstallation(services_.Dialogs, source.InstalledProgram, TGDIDlg::kHelpUnavailableCaption,
                             source.InstallationHint);
    services_.Help.ShowContext(source.HelpFile, kHelpContext);
}

void TDotMatrixDlg::BlinkTick() {
    blinkLit_ = !blinkLit_;
    BlinkRed(*lbSingleRecord_, blinkLit_);
}

} // namespace formkit
