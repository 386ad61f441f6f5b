// The GDI print dialog (see gdi_print_dialog.h): its making, the set-up the
// form window does before showing it, and the operations of the job loop
// (copy by copy, meter, message line, PDF questions, truncation, nudge).
// The box rules are in gdi_print_dialog_boxes.cpp, the dialog's life
// (show, close, cancel, countdown) in gdi_print_dialog_life.cpp.
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/gdi_print_dialog_internal.h"
#include "formkit/printing/raw_print_dialog_parts.h"

#include "datamodel/main_window_services.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/system_routines.h"
#include "datamodel/text_routines.h"
#include "platform/clock/clock.h"
#include "platform/print/printer_description.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/input_gate.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/ltc_option_dialog.h"
#include "shell/nudge_offsets.h"
#include "shell/nudge_window.h"
#include "shell/pdf_options_dialog.h"

#include <QCheckBox>
#include <QDial>
#include <QGroupBox>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace formkit {
namespace {

// `text` shortened at its end to what `label` shows in its minimum width.
void GpdSetShortened(QLabel& label, std::string_view text) {
    const QString full = platform::ui::ToQString(text);
    // The larger of the two widths counts, so text is cut at the minimum width only while the
    // label is no wider than that. The cut is made once, from the size at the time of the call,
    // and a later resize doesn't restore the lost end.
    const int width = std::max(label.minimumWidth(), label.width());
    label.setText(label.fontMetrics().elidedText(full, Qt::ElideRight, width));
}

} // namespace

// The value is rounded to four decimals before its sign and zero are judged, so 0.00004 or
// -0.00004 gives "0.00" and not a signed zero. A negative value is shown by parentheses and not by
// a minus: -0.125 gives "(0.1250)", 0.125 gives "0.1250".
std::string gdi_internal::FormatOffset(float value) {
    const double rounded = std::round(static_cast<double>(value) * 10000.0) / 10000.0;
    if (rounded == 0.0) return "0.00";
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::fabs(rounded));
    return rounded < 0 ? "(" + std::string(text) + ")" : std::string(text);
}

TGDIDlg::TGDIDlg(const GdiPrintServices& services, GdiClientInfo client, QWidget* owner)
    : QDialog(owner), services_(services), client_(std::move(client)) {
    setObjectName(platform::ui::ToQString(kObjectName));
    setWindowTitle(platform::ui::ToQString(kCaption));
    // Must come before everything below: the control pointers are null until the controls are
    // built, and the following lines write straight into the labels.
    BuildControls();
    // Stopped for as long as the dialog object lives; the destructor starts the timer again, so
    // the two calls must stay paired.
    services_.MainWindow.StopMessageTimer();
    const datamodel::ProgramValues& program = services_.Program;
    lb4upformat_->clear();
    lbMessage_->clear();
    SetKnobPosition(program.PrefTimeDelay);
    lbVReg_->setText(platform::ui::ToQString("(" + datamodel::PadLeftZeros(2, std::to_string(program.PrefVReg)) +
                                             ")"));
    // A preference of 0 or less keeps the label hidden, although its text has been set.
    lbVReg_->setVisible(program.PrefVReg > 0);
    ascending_ = program.PrefAscending;
    ShowPrintOrder();
    lbClientID_->setText(platform::ui::ToQString(client_.Id));
    GpdSetShortened(*lbClientName_, client_.Name);
    lbContact_->setText(platform::ui::ToQString(client_.Contact));
    lbTelephone_->setText(platform::ui::ToQString(client_.Telephone));
}

TGDIDlg::~TGDIDlg() {
    // nudge_ is a QPointer, which turns null by itself when the nudge window is destroyed first,
    // so only a window that still exists is closed.
    if (nudge_) nudge_->close();
    services_.MainWindow.StartMessageTimer();
}

// ---- Set-up.

void TGDIDlg::SetTerritoryCode(std::string_view code) {
    std::string kept = platform::AnsiUpperCase(platform::TrimView(code));
    // Only the first letter is tested: " gu " is kept as "GU", "TX" becomes "". The test for empty
    // has to stand first, because front() on an empty string is undefined.
    if (kept.empty() || std::string_view("GNPSV").find(kept.front()) == std::string_view::npos) kept.clear();
    territoryCode_ = std::move(kept);
}

void TGDIDlg::SetSingleRecord(int32_t counter) {
    singleRecordCounter_ = counter;
    ShowBlinking(*lbSingleRecord_, counter >= 1);
}

void TGDIDlg::SetPrinterInfo(const datamodel::TPrinterInfo& info) {
    // The full name is kept here because the label may hold a shortened one. It has to be stored
    // before IsPdfPrinter is asked below, which compares this field.
    printerName_ = info.PrinterName;
    GpdSetShortened(*lbPrinter_, platform::print::PrinterCaption(info.PrinterName));
    // The PDF printer is no device: its server and port are internal names
    // that say nothing to the user.
    const bool pdf = IsPdfPrinter();
    lbServer_->setText(pdf ? QString() : platform::ui::ToQString(info.ServerName));
    lbLocation_->setText(platform::ui::ToQString(info.Location));
    lbPort_->setText(pdf ? QString() : platform::ui::ToQString(info.PortName));
}

void TGDIDlg::SetupForForm(std::string_view formName, const GdiFormCopies& copies) {
    formName_ = std::string(formName);
    // Only the address is kept. The job loop's operations read labels, sheets, seals and the
    // variant through it for as long as the dialog is used.
    copies_ = &copies;
    const datamodel::ProgramValues& program = services_.Program;
    chSuppressTIN_->setChecked(program.PrefTruncateSSN);
    // The options are a snapshot: the territory code, the Copy 2 tag and the printer are read now,
    // and a later change to one of them doesn't reach the boxes until this method runs again.
    GdiLayoutOptions options;
    options.TagOnCopy2 = tagOnCopy2_;
    options.W2FourUpHorizontal = program.PrefW24UPH;
    options.SsaApproved = program.PrefSSAApproved;
    options.TerritoryCode = territoryCode_;
    options.ClientNotes = client_.Notes;
    options.PdfPrinter = IsPdfPrinter();
    ApplySetup(LayoutCopies(formName_, copies, options));
    taxYearText_ = PreprintedTaxYearText(services_.Settings, formName_, client_.TaxYear);
}

void TGDIDlg::SetCanMarkPrinted(bool flag) {
    canMarkPrinted_ = flag;
    UpdateButtons();
}

void TGDIDlg::ShowOffset(QLabel& label, float value) {
    label.setText(platform::ui::ToQString(gdi_internal::FormatOffset(value)));
}

void TGDIDlg::SetCopyARowOffset(float value) {
    copyARowOffset_ = value;
    ShowOffset(*lbCopyARowOffset_, value);
}

void TGDIDlg::SetCopyAColOffset(float value) {
    copyAColOffset_ = value;
    ShowOffset(*lbCopyAColOffset_, value);
}

void TGDIDlg::SetSummaryRowOffset(float value) {
    summaryRowOffset_ = value;
    ShowOffset(*lbSummaryRowOffset_, value);
}

void TGDIDlg::SetSummaryColOffset(float value) {
    summaryColOffset_ = value;
    ShowOffset(*lbSummaryColOffset_, value);
}

void TGDIDlg::HideOffsetLabels() {
    offsetLabelsHidden_ = true;
    for (QLabel* label : {lbCopyARowOffset_, lbCopyAColOffset_, lbSummaryRowOffset_, lbSummaryColOffset_})
        label->hide();
}

void TGDIDlg::HideCopyOptions() {
    copyOptionsHidden_ = true;
    chIRSCopy_->hide();
    chApproved_->hide();
    for (GdiBox box : {GdiBox::BInstructions, GdiBox::CInstructions, GdiBox::TwoInstructions}) Box(box).hide();
}

// ---- The job loop's operations.

int32_t TGDIDlg::CountCheckedCopies() const {
    int32_t count = 0;
    for (GdiBox box : gdi_internal::kSingleCopies)
        if (Checked(box)) ++count;
    if (Checked(GdiBox::FourUp)) ++count;
    // On a wage correction form a checked seal adds nothing to the count. Before SetupForForm the
    // variant test is false, so the seal would count.
    if (Checked(GdiBox::PressureSeal) && !CopyVariantIs(GdiCopyVariant::WageCorrection)) ++count;
    return count;
}

void TGDIDlg::OverlayListFromHint(GdiBox box) {
    // The sheet is taken before the hint is looked at, so a copy without overlays still gets the
    // sheet of its entry.
    if (copies_ != nullptr) sheet_ = GdiEntryOf(*copies_, box).Sheet;
    const std::string hint = BoxHint(box);
    // A blank hint leaves the list as PrepareNextCopy emptied it, which means values only, at the
    // preprinted positions.
    if (platform::TrimView(hint).empty()) return;
    // The closing bar is taken off first, as it would otherwise end up in the last overlay id.
    datamodel::ParseCsvLine(datamodel::DropTrailingBar(hint), overlayList_);
}

bool TGDIDlg::AppendInstructions(GdiBox instructions) {
    const QCheckBox& box = Box(instructions);
    const std::string hint = BoxHint(instructions);
    // The box's own enabled state is asked because SetPrinting disables the whole forms group
    // during a run, and Qt's isEnabled() is false for every child of a disabled parent. With
    // isEnabled() no instructions would ever be added while printing.
    if (!platform::ui::EnabledOfItself(box) || !box.isChecked() || platform::TrimView(hint).empty()) return false;
    // The whole hint goes in as one entry; unlike the copy's own hint it isn't split at commas.
    overlayList_.push_back(datamodel::DropTrailingBar(hint));
    instructionsAdded_ = true;
    // Changes the sheet that OverlayListFromHint has just stored, so this method must run after
    // it; the other way round the copy's entry would overwrite the two images.
    sheet_.images = SheetImages::Two;
    return true;
}

std::string TGDIDlg::CaptionLabel(GdiBox box, std::string_view plain) const {
    if (copies_ == nullptr || !copies_->LabelsFromCaptions) return std::string(plain);
    const std::string caption = platform::ui::FromQString(Box(box).text());
    // Drops the first five characters, so a caption "Copy B" gives "B". A caption of five
    // characters or fewer gives an empty label.
    return caption.size() > 5 ? caption.substr(5) : std::string();
}

void TGDIDlg::PrepareNextCopy() {
    // The pause before each copy goes in short sleeps with the dialog's
    // events (its Cancel, painting, timers) let through between them; the
    // gate keeps the user's input to every other control and window out.
    platform::Clock& clock = services_.Clock;
    const uint32_t start = clock.GetTickCount();
    for (;;) {
        platform::ui::LetEventsThrough(*bCancel_);
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
        // gives 32 ms.
        const uint32_t elapsed = clock.GetTickCount() - start;
        if (elapsed >= kCopyPauseMs || cancelled_) break;
        // The last sleep is cut to what remains: after 970 ms it is 30 ms, not 50. The check above
        // has already left the loop at 1000, so the difference can't go below zero.
        clock.Sleep(std::min<uint32_t>(kCopyPauseMs - elapsed, kCopyPauseSliceMs));
    }
    // The state of the previous copy is cleared before a box is chosen, since AppendInstructions
    // only adds to the list. The loop moves on through UncheckPrintedCopy: a box left checked
    // would be chosen again by the next call.
    overlayList_.clear();
    instructionsAdded_ = false;
    sheet_ = {};
    // Passing false asks no question. The Summary branch doesn't set the flag itself, so this is
    // what keeps the transmittal out of per-recipient output.
    SetPdfPerCopy(false);
    // The shared steps of B, C, D, 1 and 2. A cancelled PDF question doesn't leave early: the
    // copy's fields are still filled, and the caller learns of it from Cancelled().
    const auto single = [this](GdiBox box, std::string_view label, bool pdf) {
        SetPdfPerCopy(pdf);
        copyLabel_ = CaptionLabel(box, label);
        fourUp_ = false;
        pressureSeal_ = false;
        OverlayListFromHint(box);
    };
    if (Checked(GdiBox::A)) {
        SetPdfPerCopy(BoxTag(GdiBox::A));
        if (copies_ != nullptr && copies_->LabelsFromCaptions) {
            copyLabel_ = CaptionLabel(GdiBox::A, "A");
        } else {
            // The label also decides truncation: TruncateTINsW2C compares it with "A", so a
            // "Preprinted" copy follows the truncate box there.
            copyLabel_ = chIRSCopy_->isChecked() ? "A" : "Preprinted";
        }
        fourUp_ = false;
        pressureSeal_ = false;
        OverlayListFromHint(GdiBox::A);
    } else if (Checked(GdiBox::B)) {
        // Copy B goes out per recipient only when its tag is set and its instructions box is
        // checked.
        single(GdiBox::B, "B", BoxTag(GdiBox::B) && Box(GdiBox::BInstructions).isChecked());
        AppendInstructions(GdiBox::BInstructions);
    } else if (Checked(GdiBox::C)) {
        const QCheckBox& instructions = Box(GdiBox::CInstructions);
        // Unlike Copy B, a disabled instructions box doesn't prevent per-recipient output here;
        // only a box that is enabled and unchecked does.
        single(GdiBox::C, "C", BoxTag(GdiBox::C) && (!platform::ui::EnabledOfItself(instructions) || instructions.isChecked()));
        AppendInstructions(GdiBox::CInstructions);
    } else if (Checked(GdiBox::D)) {
        single(GdiBox::D, "D", BoxTag(GdiBox::D));
    } else if (Checked(GdiBox::One)) {
        single(GdiBox::One, "1", BoxTag(GdiBox::One));
    } else if (Checked(GdiBox::Two)) {
        single(GdiBox::Two, "2", BoxTag(GdiBox::Two));
        AppendInstructions(GdiBox::TwoInstructions);
    } else if (Checked(GdiBox::FourUp)) {
        SetPdfPerCopy(BoxTag(GdiBox::FourUp));
        copyLabel_ = copies_ != nullptr ? std::string(copies_->FourUpLabel) : std::string();
        fourUp_ = true;
        pressureSeal_ = false;
        OverlayListFromHint(GdiBox::FourUp);
    } else if (Checked(GdiBox::PressureSeal)) {
        // A filled PolicyholderSeal marks a form with two versions of the mailer. The answer
        // replaces the box's stored hint, from which OverlayListFromHint then builds the list, so
        // the question must come before that call.
        if (copies_ != nullptr && !copies_->PolicyholderSeal.empty()) {
            shell::TfmLTCOption& addressee = services_.LtcOption;
            const bool ok = addressee.ShowModal() == platform::ui::DialogResult::Ok;
            if (ok && addressee.AddresseeItemIndex() == shell::TfmLTCOption::kPolicyholder) {
                hints_[GdiBoxIndex(GdiBox::PressureSeal)] = std::string(copies_->PolicyholderSeal);
            } else if (ok && addressee.AddresseeItemIndex() == shell::TfmLTCOption::kInsured) {
                hints_[GdiBoxIndex(GdiBox::PressureSeal)] = std::string(copies_->InsuredSeal);
            } else {
                CancelJob(kJobCanceled);
            }
            // Brings the hint on the control in step with the stored one, which may just have
            // changed.
            shell::SetHint(Box(GdiBox::PressureSeal), BoxHint(GdiBox::PressureSeal));
        }
        SetPdfPerCopy(BoxTag(GdiBox::PressureSeal));
        copyLabel_ = "Pressure Seal";
        fourUp_ = false;
        pressureSeal_ = true;
        OverlayListFromHint(GdiBox::PressureSeal);
    } else if (Checked(GdiBox::Summary)) {
        copyLabel_ = "Summary";
        fourUp_ = false;
        pressureSeal_ = false;
        OverlayListFromHint(GdiBox::Summary);
    }
}

void TGDIDlg::UncheckPrintedCopy() {
    SetPdfPerCopy(false);
    meter_->setFormat(QString());
    for (GdiBox box : gdi_internal::kSingleCopies) {
        if (Checked(box)) {
            Box(box).setChecked(false);
            // setChecked() emits no clicked signal in Qt, so rules tied to a click don't run here
            // and the instruction boxes are updated by hand.
            UpdateInstructionBoxes();
            return;
        }
    }
    if (Checked(GdiBox::PressureSeal)) {
        Box(GdiBox::PressureSeal).setChecked(false);
        pressureSeal_ = false;
    } else if (Checked(GdiBox::FourUp)) {
        Box(GdiBox::FourUp).setChecked(false);
        fourUp_ = false;
    }
}

void TGDIDlg::SetPdfPerCopy(bool flag) {
    // Any printer but the PDF one turns the flag off, and the method then ends without a question.
    pdfPerCopy_ = flag && IsPdfPrinter();
    if (!pdfPerCopy_) return;
    shell::TfmPDFOptions& options = services_.PdfOptions;
    options.SetFormName(formName_, accountColumn_, pdfNaming_);
    const bool optionsOk = options.ShowModal() == platform::ui::DialogResult::Ok;
    platform::ui::LetEventsThrough(*bCancel_);
    if (optionsOk) {
        options.GetFileNameField(pdfNameField_);
        pdfCombine_ = options.CombineChecked();
        pdfEncrypted_ = options.EncryptedChecked();
        // One file for the whole copy is a valid answer and no cancel: the chosen options stay,
        // only the per-recipient flag is dropped and no folder is asked for.
        if (options.SingleFileChecked()) {
            pdfPerCopy_ = false;
            return;
        }
        const std::string& root = services_.Program.PrefPdfOutputFolder;
        // With the root "/out", client " 12 " and form "W-2" the proposal is "/out/12_W-2". The
        // folder is created before the question so that the folder dialog can start in it.
        const std::string proposed = root + "/" + platform::TrimStr(client_.Id) + "_" + formName_;
        datamodel::ForceFolder(proposed);
        platform::ui::FolderRequest request;
        request.Title = std::string(kSelectPdfFolderTitle);
        request.Folder = proposed;
        if (const auto chosen = services_.Dialogs.AskFolder(request)) {
            services_.SelectedPdfFolder = *chosen;
            if (services_.SetExplorerFolder) services_.SetExplorerFolder(*chosen);
            return;
        }
    }
    // Reached when either the options or the folder question was cancelled. The output folder goes
    // back to the preference before the job is cancelled.
    services_.SelectedPdfFolder = services_.Program.PrefPdfOutputFolder;
    if (services_.SetExplorerFolder) services_.SetExplorerFolder(services_.SelectedPdfFolder);
    CancelJob(kJobCanceled);
}

void TGDIDlg::SetPrinting(bool busy) {
    printing_ = busy;
    if (busy) printingOwner_.emplace(services_.Dialogs, *this);
    else printingOwner_.reset();
    // Cleared at the end of a run as well as at its start, so the job loop must read Cancelled()
    // before it calls SetPrinting(false).
    cancelled_ = false;
    gbForms_->setEnabled(!busy);
    UpdateButtons();
    bCancel_->setText(busy ? QStringLiteral("Cancel") : QStringLiteral("Close"));
}

void TGDIDlg::SetMeterTotal(int32_t total) {
    meterCount_ = 0;
    // The maximum is at least 1 because a QProgressBar with the range 0 to 0 shows a moving busy
    // bar instead of progress.
    meter_->setRange(0, std::max(total, 1));
    meter_->setValue(0);
    meter_->setFormat(QString());
}

void TGDIDlg::StepMeter() {
    const int32_t completed = ++meterCount_;
    // More returns than announced stretch the range, so the value stays within it.
    if (completed > meter_->maximum()) meter_->setMaximum(completed);
    // The count shows at each of the first hundred returns, then about a
    // hundred times more in the copy, and at its last return: a repaint of
    // the meter at every return of a long copy would cost the run more
    // than a sixth of its time.
    const int32_t stride = std::max(1, meter_->maximum() / 100);
    if (completed > 100 && completed % stride != 0 && completed < meter_->maximum()) return;
    meter_->setValue(completed);
    meter_->setFormat(QString::number(completed));
}

void TGDIDlg::SetStatusText(std::string_view text) {
    lbMessage_->setText(platform::ui::ToQString(text));
    // The run's pass of the event loop: only Cancel takes a click.
    platform::ui::LetEventsThrough(*bCancel_);
}

void TGDIDlg::ClearStatusText() { SetStatusText({}); }

bool TGDIDlg::IsRecordSelected(int32_t counter) const noexcept {
    return singleRecordCounter_ <= 0 || singleRecordCounter_ == counter;
}

bool TGDIDlg::IsPdfPrinter() const { return platform::TrimView(printerName_) == platform::print::kPdfPrinterName; }

bool TGDIDlg::IsFedCopyA() const { return chIRSCopy_->isChecked(); }

bool TGDIDlg::TruncateTINs() const {
    // Copy A for the IRS shows the whole TIN: on a preprinted Federal Copy
    // A, and drawn as an image on blank paper whatever the hidden Fed Copy
    // A box holds.
    if (Checked(GdiBox::A) && (chIRSCopy_->isChecked() || !BoxHint(GdiBox::A).empty())) return false;
    return chSuppressTIN_->isChecked();
}

bool TGDIDlg::TruncateTINsW2() const {
    const bool a = Checked(GdiBox::A);
    const bool approved = chApproved_->isChecked();
    // Copy A is exempt when either SSA Approved or Fed Copy A is checked; with neither, it follows
    // the truncate box like the other copies. Copy 1 is recognised by its label, which
    // PrepareNextCopy sets.
    if ((a && approved) || (a && chIRSCopy_->isChecked() && !approved) || copyLabel_ == "1") return false;
    return chSuppressTIN_->isChecked();
}

bool TGDIDlg::TruncateTINsW2C() const {
    if (copyLabel_ == "A" || copyLabel_ == "1") return false;
    return chSuppressTIN_->isChecked();
}

bool TGDIDlg::TruncateTINsOfCopy() const {
    if (copies_ != nullptr && copies_->Variant == GdiCopyVariant::WageStatement) return TruncateTINsW2();
    if (copies_ != nullptr && copies_->Variant == GdiCopyVariant::WageCorrection) return TruncateTINsW2C();
    // Also the rule in force before SetupForForm, while no copies are known.
    return TruncateTINs();
}

float TGDIDlg::GetHorzNudge() const {
    // The casts keep the fraction: an offset of 8 steps at 32 to the inch gives 0.25, where
    // whole-number division would give 0.
    return static_cast<float>(services_.Program.PrefOHOffset) / static_cast<float>(shell::kNudgeStepsPerInch);
}

float TGDIDlg::GetVertNudge() const {
    return static_cast<float>(services_.Program.PrefOVOffset) / static_cast<float>(shell::kNudgeStepsPerInch);
}

bool TGDIDlg::SummaryChecked() const { return Checked(GdiBox::Summary); }
bool TGDIDlg::MarkPrintedChecked() const { return chMarkPrinted_->isChecked(); }
bool TGDIDlg::InfoCopyChecked() const { return chInfoCopy_->isChecked(); }
bool TGDIDlg::SequenceChecked() const { return chSequence_->isChecked(); }
bool TGDIDlg::BInstructionsChecked() const { return Box(GdiBox::BInstructions).isChecked(); }

void TGDIDlg::CancelJob(std::string_view message) {
    // Only the flag is raised; the job loop ends when it next reads Cancelled(). The countdown is
    // zeroed as well, so that no batch pause has seconds left to run.
    cancelled_ = true;
    countdown_ = 0;
    // Written straight to the label and not through SetStatusText, so no events are processed in
    // the middle of a cancel.
    lbMessage_->setText(platform::ui::ToQString(message));
    UpdateButtons();
}

} // namespace formkit
