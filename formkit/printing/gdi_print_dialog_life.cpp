// The life of the GDI print dialog (see gdi_print_dialog.h): what showing
// it does, Print and Cancel, closing (refused while printing; the
// preferences it changed kept), help, the nudge window, the print order,
// the batch countdown on the injectable clock and the blinking labels.
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/gdi_print_dialog_internal.h"

#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "platform/clock/clock.h"
#include "platform/print/print_fonts.h"
#include "platform/print/printer_description.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/input_gate.h"
#include "platform/widgets/qt_text.h"
#include "shell/installation_advice.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"
#include "shell/nudge_window.h"
#include "shell/pdf_writer_settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDial>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <string>

namespace formkit {
namespace {

constexpr std::string_view kGplSeePreferences = "~See \"Printer Preferences\" on the \"Preferences\" menu.|";

// The hint of a label without its final "|".
std::string GplHintBody(const QWidget& widget) {
    std::string hint = shell::Hint(widget);
    if (!hint.empty() && hint.back() == '|') hint.pop_back();
    return hint;
}

} // namespace

// ---- Showing.

void TGDIDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window system sends spontaneous show events of its own, for example when a minimised
    // window comes back. The setup runs only when the program shows the dialog; otherwise a
    // restore would check and clear boxes again and bring the nudge window back.
    if (event->spontaneous()) return;
    const datamodel::ProgramValues& program = services_.Program;
    SetIncludeIdOption(false);
    // The tax-form boxes and the barcode bars are drawn as shapes; only the
    // text fonts the forms print with must be installed.
    const std::vector<platform::print::PrintFontFamily> missingFonts =
        services_.MissingFonts ? services_.MissingFonts() : platform::print::MissingPrintFonts();
    if (!missingFonts.empty()) {
        services_.Dialogs.ShowMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Warning,
                                        platform::print::MissingPrintFontsText(missingFonts),
                                        platform::ui::DialogButtons::Ok));
    }
    raise();
    activateWindow();
    pdfNameField_.clear();
    if (services_.LoadIndicia) services_.LoadIndicia();
    shell::SetHint(*knob_, kKnobHint);
    shell::SetHint(*lbPrinter_, std::string(platform::print::PrinterCaption(printerName_)) + "|");
    shell::SetHint(*lbClientName_, client_.Name + "|");
    // A struck-out caption keeps the box from being checked here, but the colour on the next line
    // follows the box's real state, whichever way it was set.
    if (!chIRSCopy_->font().strikeOut()) chIRSCopy_->setChecked(true);
    gdi_internal::SetRedText(*chIRSCopy_, chIRSCopy_->isChecked());
    Box(GdiBox::A).setChecked(false);
    if (!program.PrefAdjustClipping) {
        lbClipping_->setText(QStringLiteral("( CLIPPING )"));
        shell::SetHint(*lbClipping_, "Clipped data will be lost.");
    }
    // Without batching there is no pause to set, so the knob and its captions are hidden.
    if (program.PrefNewJobPerPage) {
        lbNewJobPerPage_->setText(
            platform::ui::ToQString("BATCH = " + std::to_string(program.PrefBatchSize) + " pg"));
    } else {
        lbNewJobPerPage_->setText(QStringLiteral("NOT BATCHED"));
        shell::SetHint(*lbNewJobPerPage_, "All pages (per form) will be spooled as a single job.");
        knob_->hide();
        lbTimeDelay_->hide();
        lbSeconds_->hide();
    }
    for (QLabel* label : {lbClipping_, lbNewJobPerPage_}) {
        // The first five characters, "~See ", tell whether the pointer is already in the hint, so
        // showing the dialog again does not append it twice. GplHintBody drops the closing "|"
        // first, because the pointer brings its own: "Clipped data will be lost." becomes "Clipped
        // data will be lost.~See ... menu.|".
        if (GplHintBody(*label).find(kGplSeePreferences.substr(0, 5)) == std::string::npos)
            shell::SetHint(*label, GplHintBody(*label) + std::string(kGplSeePreferences));
    }
    UpdateInstructionBoxes();
    UpdateButtons();
    blinkTimer_->start();

    // The nudge window, owned by the dialog, over the dialog's client
    // information (which it only shows), not over the copies the user
    // clicks next.
    if (!nudge_) {
        nudge_ = new shell::TfmOffset(services_.Settings, services_.Program, services_.Dialogs, {}, this);
        // Qt deletes the window once it closes, so NudgeClick and FormClosing test nudge_ before
        // they use it.
        nudge_->setAttribute(Qt::WA_DeleteOnClose);
    }
    nudge_->SetFormName(formName_);
    // Sized before it is measured, because the centring below depends on the size.
    nudge_->adjustSize();
    const QRect client(gbClient_->mapToGlobal(QPoint(0, 0)), gbClient_->size());
    const QSize nudgeSize = nudge_->frameGeometry().size();
    // Half the nudge window's size is taken off the centre to get its top left corner: a centre of
    // (400, 300) and a size of 200 x 100 give (300, 250).
    nudge_->Place(client.center() - QPoint(nudgeSize.width() / 2, nudgeSize.height() / 2));
    nudge_->show();
}

// ---- Print, Cancel, closing.

void TGDIDlg::PrintClick() {
    lbMessage_->clear();
    imRedArrow_->hide();
    if (printHandler_) printHandler_();
}

// While printing, Cancel only asks and sets flags; the dialog stays open and the waiting loop ends
// when it sees them. When idle it closes the dialog, and QDialog::reject leads on through done to
// FormClosing.
void TGDIDlg::CancelClick() {
    // Painted before the question; no input is taken meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (printing_) {
        if (datamodel::ConfirmOperatorAbort(services_.Dialogs)) {
            cancelled_ = true;
            // Zero ends WaitBetweenJobs at its next test, just as cancelled_ does.
            countdown_ = 0;
            lbMessage_->setText(platform::ui::ToQString(kJobAborted));
            UpdateButtons();
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    // The base class is named on purpose: this class's own reject calls CancelClick, so a plain
    // reject() would recurse without end.
    QDialog::reject();
}

// Escape arrives here too, so it asks the same question as the Cancel button.
void TGDIDlg::reject() { CancelClick(); }

// While printing, the close is refused without a question. Otherwise QDialog's handler calls
// reject, so a visible dialog closes by the same path as Cancel.
void TGDIDlg::closeEvent(QCloseEvent* event) {
    if (printing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Accepting and rejecting both end here, which makes it the one place to hold the dialog open
// while printing and to run FormClosing before it hides.
void TGDIDlg::done(int result) {
    if (printing_) return;
    FormClosing();
    QDialog::done(result);
}

void TGDIDlg::FormClosing() {
    // The closing work runs once, even if done is called again.
    if (closed_) return;
    closed_ = true;
    blinkTimer_->stop();
    StopCountdown();
    datamodel::ProgramValues& program = services_.Program;
    datamodel::MainWindowServices& main = services_.MainWindow;
    main.ClearStatusMessage();
    main.ShowTrayMessage({}, {});
    // Each preference is compared first, so closing an unchanged dialog saves no settings.
    if (TruncateTINs() != program.PrefTruncateSSN) {
        program.PrefTruncateSSN = TruncateTINs();
        main.SaveSettings("Desktop");
    }
    // TimeDelay replaces a knob position out of range with the default, so such a position is not
    // stored.
    if (TimeDelay() != program.PrefTimeDelay) {
        program.PrefTimeDelay = TimeDelay();
        main.SaveSettings("Desktop");
    }
    // A disabled box does not count as the user's choice, so the preference then keeps its value.
    if (chApproved_->isEnabled() && chApproved_->isChecked() != program.PrefSSAApproved) {
        program.PrefSSAApproved = chApproved_->isChecked();
        main.SaveSettings("Desktop");
    }
    if (nudge_) nudge_->close();
    shell::ResetPdfWriterSettings(services_.Settings);
}

// ---- Help, nudge, print order.

void TGDIDlg::HelpClick() {
    const GdiHelpSource& source = services_.HelpSource;
    if (!shell::PrepareHelpFile(services_.Dialogs, services_.Help, source.HelpFile, source.InstalledProgram,
                                kHelpUnavailableCaption, source.InstallationHint))
        return;
    services_.Help.ShowContext(source.HelpFile, IsPdfPrinter() ? kPdfHelpContext : kHelpContext);
}

shell::TfmOffset* TGDIDlg::NudgeWindow() const noexcept { return nudge_.data(); }

// Works in two stages. If the nudge window is not at kNudgeLeft, a click only moves it there at
// its present height. If it is already there, the click puts it under the dialog, starting at the
// dialog's middle, and gives it the focus. A closed window is made anew first.
void TGDIDlg::NudgeClick() {
    if (!nudge_) {
        nudge_ = new shell::TfmOffset(services_.Settings, services_.Program, services_.Dialogs, {}, this);
        nudge_->setAttribute(Qt::WA_DeleteOnClose);
        nudge_->SetFormName(formName_);
        nudge_->show();
    }
    const QRect nudgeFrame = nudge_->frameGeometry();
    if (nudgeFrame.left() != kNudgeLeft) {
        nudge_->Place(QPoint(kNudgeLeft, nudgeFrame.top()));
        return;
    }
    const int screenHeight = services_.Screen.Primary().Height;
    QRect dialogFrame = frameGeometry();
    // QRect::bottom() is the last row inside, hence the + 1. With a screen 768 high, a dialog 400
    // high at 300 and a nudge window 100 high, 700 + 100 is too much, so the dialog moves up to
    // 768 - 400 - 200 = 168. The nudge window then starts at 568, with room to spare below. The
    // frame is read again because the move changed it.
    if (dialogFrame.bottom() + 1 + nudgeFrame.height() > screenHeight) {
        move(x(), screenHeight - dialogFrame.height() - 2 * nudgeFrame.height());
        dialogFrame = frameGeometry();
    }
    nudge_->Place(QPoint(dialogFrame.left() + dialogFrame.width() / 2, dialogFrame.bottom() + 1));
    nudge_->activateWindow();
    nudge_->setFocus();
}

void TGDIDlg::ShowPrintOrder() {
    sbPrintOrder_->setIcon(shell::MenuImage(ascending_ ? kAscendingImage : kDescendingImage));
    shell::SetHint(*sbPrintOrder_, ascending_ ? "Ascending|" : "Descending|");
}

void TGDIDlg::PrintOrderClick() {
    // The order cannot change in the middle of a run.
    if (printing_) return;
    ascending_ = !ascending_;
    ShowPrintOrder();
    datamodel::ProgramValues& program = services_.Program;
    if (ascending_ != program.PrefAscending) {
        program.PrefAscending = ascending_;
        services_.MainWindow.SaveSettings("Desktop");
    }
}

// ---- The batch pause.

int TGDIDlg::TimeDelay() const noexcept {
    // Any position outside 1 to kKnobMaximum, 0 included, counts as the default delay.
    return knobPosition_ >= 1 && knobPosition_ <= kKnobMaximum ? knobPosition_ : kDefaultTimeDelay;
}

void TGDIDlg::SetKnobPosition(int position) {
    knobPosition_ = position;
    // Blocked until the method returns, so that setting the dial does not report a change back.
    // Only the dial is clamped; knobPosition_ and the label keep the number as given.
    const QSignalBlocker blocker(knob_);
    knob_->setValue(std::clamp(position, kKnobMinimum, kKnobMaximum));
    lbTimeDelay_->setText(QString::number(position));
}

void TGDIDlg::StartCountdown() {
    // With a delay of 3 the label is blank at first, then reads "2 Sec" and "1 Sec", and is hidden
    // at the third tick.
    countdown_ = TimeDelay();
    animationFrame_ = 0;
    lbTimeOut_->clear();
    countdownRunning_ = true;
    image1_->setPixmap(gdi_internal::AnimationFrameImage(0));
    image1_->show();
    lbTimeOut_->show();
}

void TGDIDlg::StopCountdown() {
    countdownRunning_ = false;
    image1_->hide();
    shell::SetHint(*image1_, {});
    lbTimeOut_->hide();
}

void TGDIDlg::CountdownTick() {
    // A tick that comes after the countdown has stopped changes nothing.
    if (!countdownRunning_) return;
    --countdown_;
    animationFrame_ = (animationFrame_ + 1) % kAnimationFrames;
    image1_->setPixmap(gdi_internal::AnimationFrameImage(animationFrame_));
    if (countdown_ > 0) {
        lbTimeOut_->setText(QString::number(countdown_) + QStringLiteral(" Sec"));
    } else {
        StopCountdown();
    }
}

// Holds the caller until the countdown reaches 0 or the user cancels, running the event loop in
// between so that the dialog still paints.
void TGDIDlg::WaitBetweenJobs() {
    StartCountdown();
    platform::Clock& clock = services_.Clock;
    uint32_t lastTick = clock.GetTickCount();
    while (countdown_ > 0 && !cancelled_) {
        // Only the dialog's Cancel gets the user's input meanwhile.
        platform::ui::LetEventsThrough(*bCancel_);
        // CancelClick may have run while events were let through, so both conditions are tested
        // again before a tick or a sleep.
        if (countdown_ <= 0 || cancelled_) break;
        // Unsigned subtraction stays right when the tick counter wraps: from 4294967290 to 10
        // gives 16.
        const uint32_t elapsed = clock.GetTickCount() - lastTick;
        if (elapsed >= kCountdownTickMs) {
            // Moved on by one whole period, not set to the present time, so lateness does not add
            // up: a tick noticed 30 ms late leaves 30 ms already counted towards the next.
            lastTick += kCountdownTickMs;
            CountdownTick();
        } else {
            // Short sleeps keep Cancel and the window answering.
            clock.Sleep(std::min<uint32_t>(kCountdownTickMs - elapsed, 50));
        }
    }
    // A countdown that ran out has been stopped by CountdownTick; after a cancel the picture and
    // label are still showing and are hidden here.
    if (countdownRunning_) StopCountdown();
}

// ---- Blinking.

void TGDIDlg::ShowBlinking(QLabel& label, bool shown) {
    label.setVisible(shown);
}

void TGDIDlg::BlinkTick() {
    blinkLit_ = !blinkLit_;
    for (QLabel* label : {lbNewJobPerPage_, lbClipping_, lbSingleRecord_}) {
        QPalette palette = label->palette();
        const QColor red(Qt::red);
        // The dark phase uses transparent text and does not hide the label, so the layout stays
        // still and the blinking does not disturb which labels are shown. Without a colour group,
        // setColor covers disabled labels too.
        palette.setColor(QPalette::WindowText, blinkLit_ ? red : QColor(Qt::transparent));
        label->setPalette(palette);
    }
}

} // namespace formkit
