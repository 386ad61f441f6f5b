// The parts the raw print dialogs share (see raw_print_dialog_parts.h).
#include "formkit/printing/raw_print_dialog_parts.h"

#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/printer_routines.h"
#include "platform/settings/settings_key.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help_viewer.h"
#include "platform/widgets/input_gate.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"
#include "shell/installation_advice.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace formkit {

using platform::ui::Named;

namespace {

// The width the printer and client name labels shorten their text to.
constexpr int kRpdNameWidth = 230;

// Builds and runs what the raw print dialogs have in common: the printer and client groups, the
// status line, the blinking single-record label, the buttons and the rules for closing. A derived
// dialog assembles itself with the Make methods and AddButtons, which must run before the methods
// that use their widgets. The state shared by the rest is printing_, cancelled_ and
// singleRecordCounter_: SetPrinting brackets a run, SetStatusText lets a Cancel click in during
// it, and CancelClick, closeEvent and done consult printing_ before the dialog may close.
QLabel* RpdLabel(QWidget* parent, std::string_view name, std::string_view text = {}) {
    auto* label = Named(new QLabel(platform::ui::ToQString(text), parent), name);
    return label;
}

} // namespace

// The client labels are filled at once from `client`; server, port and location stay empty until
// ShowPrinterInfo supplies them. The widgets belong to `parent` through their groups, and the
// returned struct only points at them.
RawPrinterClientGroups MakePrinterClientGroups(QWidget& parent, const GdiClientInfo& client) {
    RawPrinterClientGroups groups;
    groups.PrinterGroup = new QGroupBox(platform::ui::ToQString(TGDIDlg::kPrinterGroupCaption), &parent);
    groups.PrinterGroup->setObjectName(QStringLiteral("gbPrinter"));
    auto* printer = new QGridLayout(groups.PrinterGroup);
    groups.Printer = RpdLabel(groups.PrinterGroup, "lbPrinter", "Printer");
    groups.Printer->setMinimumWidth(kRpdNameWidth);
    groups.Server = RpdLabel(groups.PrinterGroup, "lbServer");
    groups.Port = RpdLabel(groups.PrinterGroup, "lbPort");
    groups.Location = RpdLabel(groups.PrinterGroup, "lbLocation");
    printer->addWidget(groups.Printer, 0, 0, 1, 2);
    printer->addWidget(groups.Server, 1, 0);
    printer->addWidget(groups.Port, 1, 1);
    printer->addWidget(groups.Location, 2, 0, 1, 2);

    groups.ClientGroup = new QGroupBox(platform::ui::ToQString(TGDIDlg::kClientGroupCaption), &parent);
    groups.ClientGroup->setObjectName(QStringLiteral("gbClient"));
    auto* layout = new QGridLayout(groups.ClientGroup);
    groups.ClientId = RpdLabel(groups.ClientGroup, "lbClientID", client.Id);
    groups.ClientName = RpdLabel(groups.ClientGroup, "lbClientName");
    groups.ClientName->setMinimumWidth(kRpdNameWidth);
    // Comes after the minimum width is set, because SetShortenedText measures against it.
    SetShortenedText(*groups.ClientName, client.Name);
    groups.Contact = RpdLabel(groups.ClientGroup, "lbContact", client.Contact);
    groups.Telephone = RpdLabel(groups.ClientGroup, "lbTelephone", client.Telephone);
    layout->addWidget(groups.ClientId, 0, 0);
    layout->addWidget(groups.ClientName, 1, 0);
    layout->addWidget(groups.Contact, 2, 0);
    layout->addWidget(groups.Telephone, 3, 0);
    return groups;
}

void ShowPrinterInfo(const RawPrinterClientGroups& groups, const datamodel::TPrinterInfo& info) {
    SetShortenedText(*groups.Printer, info.PrinterName);
    groups.Server->setText(platform::ui::ToQString(info.ServerName));
    groups.Port->setText(platform::ui::ToQString(info.PortName));
    groups.Location->setText(platform::ui::ToQString(info.Location));
}

void SetShortenedText(QLabel& label, std::string_view text) {
    const QString full = platform::ui::ToQString(text);
    // A label that its layout has widened to 300 gets text fitted to 300; the result is never
    // fitted to less than the minimum, 230 for the printer and client names. The label keeps only
    // the shortened text, so the full text must be held elsewhere.
    const int width = std::max(label.minimumWidth(), label.width());
    label.setText(label.fontMetrics().elidedText(full, Qt::ElideRight, width));
}

// Answers two blanks and the last two digits when formName is exactly the name of a subkey of the
// program key, and the whole year otherwise, also when that key does not exist. "2023" becomes "
// 23" or stays "2023".
std::string PreprintedTaxYearText(const platform::settings::SettingsStore& settings, std::string_view formName,
                                  std::string_view taxYear) {
    if (const platform::settings::SettingsKey* key = settings.OpenKey(TGDIDlg::kProgramKey)) {
        for (const std::string& name : key->SubKeyNames()) {
            if (name != formName) continue;
            // A year of two characters or fewer is taken whole; without the size test, size() - 2
            // would wrap for a single character and substr would throw.
            return "  " + std::string(taxYear.size() > 2 ? taxYear.substr(taxYear.size() - 2) : taxYear);
        }
    }
    return std::string(taxYear);
}

void BlinkRed(QLabel& label, bool lit) {
    QPalette palette = label.palette();
    // The unlit phase is transparent rather than hidden, so the label keeps its place and the
    // layout does not jump with each blink.
    palette.setColor(QPalette::WindowText, lit ? QColor(Qt::red) : QColor(Qt::transparent));
    label.setPalette(palette);
}

// ---- RawPrintDialog.

RawPrintDialog::RawPrintDialog(const RawPrintServices& services, GdiClientInfo client, std::string_view objectName,
                               std::string_view caption, int32_t helpContext, QWidget* owner)
    : QDialog(owner), services_(services), client_(std::move(client)), helpContext_(helpContext) {
    setObjectName(platform::ui::ToQString(objectName));
    setWindowTitle(platform::ui::ToQString(caption));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    blinkTimer_ = Named(new QTimer(this), "BlinkTimer");
    blinkTimer_->setInterval(TGDIDlg::kBlinkIntervalMs);
    connect(blinkTimer_, &QTimer::timeout, this, Guarded([this] { BlinkTick(); }));
    // Paired with StartMessageTimer in the destructor: the main window's message timer rests for
    // the dialog's whole life, not just while it is shown.
    services_.MainWindow.StopMessageTimer();
}

RawPrintDialog::~RawPrintDialog() { services_.MainWindow.StartMessageTimer(); }

QHBoxLayout* RawPrintDialog::MakeInfoRow() {
    // Fills info_, whose labels SetPrinterInfo and showEvent dereference, so this must have run
    // before either.
    info_ = MakePrinterClientGroups(*this, client_);
    auto* row = new QHBoxLayout;
    row->addWidget(info_.PrinterGroup, 1);
    row->addWidget(info_.ClientGroup, 1);
    return row;
}

QGroupBox* RawPrintDialog::MakeMessageGroup() {
    gbMessages_ =
        Named(new QGroupBox(platform::ui::ToQString(TGDIDlg::kMessagesGroupCaption), this), "gbMessages");
    auto* messages = new QHBoxLayout(gbMessages_);
    lbMessage_ = Named(new QLabel(gbMessages_), "lbMessage");
    QPalette palette = lbMessage_->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0x80)); // navy
    lbMessage_->setPalette(palette);
    // Room for two lines is reserved from the start, so a message that wraps once does not change
    // the group's height.
    lbMessage_->setMinimumHeight(lbMessage_->fontMetrics().height() * 2);
    lbMessage_->setWordWrap(true);
    messages->addWidget(lbMessage_, 1);
    return gbMessages_;
}

// Must run before SetSingleRecord and BlinkTick, which use the label unchecked. It stays hidden
// until a record counter of 1 or more is set.
QLabel* RawPrintDialog::MakeSingleRecordLabel(QWidget& parent) {
    lbSingleRecord_ = Named(new QLabel(QStringLiteral("[ SINGLE RECORD ]"), &parent), "lbSingleRecord");
    BlinkRed(*lbSingleRecord_, true);
    lbSingleRecord_->hide();
    return lbSingleRecord_;
}

void RawPrintDialog::AddButtons(QHBoxLayout& row) {
    bPrint_ = Named(new QPushButton(QStringLiteral("Print"), this), "bPrint");
    bPrint_->setDefault(true);
    bPrint_->setEnabled(false);
    bCancel_ = Named(new QPushButton(QStringLiteral("Close"), this), "bCancel");
    bHelp_ = Named(new QPushButton(QStringLiteral("&Help"), this), "bHelp");
    bHelp_->setIcon(shell::MenuImage(TGDIDlg::kHelpImage));
    row.addWidget(bPrint_);
    row.addWidget(bCancel_);
    row.addWidget(bHelp_);
    connect(bPrint_, &QPushButton::clicked, this, Guarded([this] { PrintClick(); }));
    connect(bCancel_, &QPushButton::clicked, this, Guarded([this] { CancelClick(); }));
    connect(bHelp_, &QPushButton::clicked, this, Guarded([this] { HelpClick(); }));
}

void RawPrintDialog::SetPrinterInfo(const datamodel::TPrinterInfo& info) {
    // The full name is kept because the label may show it shortened; showEvent uses it for the
    // hint.
    printerName_ = info.PrinterName;
    ShowPrinterInfo(info_, info);
}

void RawPrintDialog::SetSingleRecord(int32_t counter) {
    singleRecordCounter_ = counter;
    lbSingleRecord_->setVisible(counter >= 1);
    if (counter >= 1) {
        blinkTimer_->start();
    } else if (!BlinksWithoutSingleRecord()) {
        blinkTimer_->stop();
    }
}

// Called with true when a run starts and with false when it ends; printingOwner_ exists exactly
// between the two.
void RawPrintDialog::SetPrinting(bool busy) {
    printing_ = busy;
    if (busy) printingOwner_.emplace(services_.Dialogs, *this);
    else printingOwner_.reset();
    // Cleared at the end of a run as well as at its start, so whether the user cancelled must be
    // read before SetPrinting(false).
    cancelled_ = false;
    ShowPrinting(busy);
    bCancel_->setText(busy ? QStringLiteral("Cancel") : QStringLiteral("Close"));
}

void RawPrintDialog::SetStatusText(std::string_view text) {
    lbMessage_->setText(platform::ui::ToQString(text));
    // The run's pass of the event loop: only Cancel takes a click.
    platform::ui::LetEventsThrough(*bCancel_);
    StatusShown();
}

bool RawPrintDialog::IsRecordSelected(int32_t counter) const noexcept {
    // A counter of 0 or less means no restriction, and every record is selected. With 7 set, only
    // record 7 is.
    return singleRecordCounter_ <= 0 || singleRecordCounter_ == counter;
}

void RawPrintDialog::PrintClick() {
    // The derived dialog's hook runs first, so an exception from it keeps the print handler from
    // starting. Without a handler, only the hook runs.
    BeforePrint();
    if (printHandler_) printHandler_();
}

void RawPrintDialog::CancelClick() {
    // Painted before the question; no input is taken meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // During a run Cancel does not close the dialog. A confirmed question only sets cancelled_,
    // which the run has to notice and end itself; a refused one changes nothing.
    if (printing_) {
        if (datamodel::ConfirmOperatorAbort(services_.Dialogs)) {
            cancelled_ = true;
            lbMessage_->setText(platform::ui::ToQString(TGDIDlg::kJobAborted));
            JobAborted();
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    // Names the base class on purpose: the reject override calls CancelClick, so a plain reject()
    // here would recurse without end.
    QDialog::reject();
}

void RawPrintDialog::HelpClick() {
    const GdiHelpSource& source = services_.HelpSource;
    // A false answer means the help file cannot be opened, and the viewer is not called.
    if (!shell::PrepareHelpFile(services_.Dialogs, services_.Help, source.HelpFile, source.InstalledProgram,
                                TGDIDlg::kHelpUnavailableCaption, source.InstallationHint))
        return;
    services_.Help.ShowContext(source.HelpFile, helpContext_);
}

void RawPrintDialog::BlinkTick() {
    // One phase drives both the single-record label and the derived dialog's Blink, so that
    // everything blinks in step.
    blinkLit_ = !blinkLit_;
    BlinkRed(*lbSingleRecord_, blinkLit_);
    Blink(blinkLit_);
}

void RawPrintDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    // The hints carry the full names that the labels may have cut short. They are set at showing,
    // when the printer given beforehand through SetPrinterInfo is known.
    shell::SetHint(*info_.Printer, printerName_ + "|");
    shell::SetHint(*info_.ClientName, client_.Name + "|");
    Shown();
}

// The Escape key arrives here, so it asks the same question as the Cancel button during a run and
// closes the dialog otherwise.
void RawPrintDialog::reject() { CancelClick(); }

void RawPrintDialog::closeEvent(QCloseEvent* event) {
    // While printing, the close box is ignored without a question; Cancel is the way to stop a
    // run. Otherwise the base class calls reject, which leads through CancelClick to done.
    if (printing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void RawPrintDialog::done(int result) {
    // The last guard: accept and reject both end in done, so no path can close the dialog under a
    // running job. When idle, the timer stops and the Closing hook runs while the dialog is still
    // open.
    if (printing_) return;
    blinkTimer_->stop();
    Closing();
    QDialog::done(result);
}

} // namespace formkit
