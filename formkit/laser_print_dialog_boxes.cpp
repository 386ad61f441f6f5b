// The copy boxes and the life of the PCL print dialog (see
// laser_print_dialog.h): the exclusions between the copies when one is
// clicked, INSTRUCTIONS and PREPRINTED kept in step with their copies, Fed
// Copy A and its hints, the overlay display, and showing, Print, Cancel,
// closing and help.
#include "formkit/laser_print_dialog.h"
#include "formkit/gdi_print_dialog_internal.h"

#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help_viewer.h"
#include "platform/widgets/qt_text.h"
#include "shell/help_menu.h"
#include "shell/hint_text.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace formkit {

bool TLaserDlg::Checked(LaserBox box) const { return Box(box).isChecked(); }

void TLaserDlg::Uncheck(std::initializer_list<LaserBox> boxes) {
    for (LaserBox box : boxes) Box(box).setChecked(false);
}

std::string TLaserDlg::OverlayDisplayText(LaserBox box) const {
    return overlayDisplay_[LaserBoxIndex(box)] ? Hint(box) : std::string();
}

void TLaserDlg::ShowOverlayPopup(LaserBox box) {
    const std::string text = OverlayDisplayText(box);
    if (text.empty()) return;
    popup_->actions().front()->setText(platform::ui::ToQString(text));
    popup_->popup(QCursor::pos());
}

// INSTRUCTIONS follows B, PREPRINTED follows the 4-up sheet.
void TLaserDlg::UpdateCopyOptions() {
    Box(LaserBox::Instructions)
        .setEnabled(Checked(LaserBox::B) && instructionsAvailable_ && !Hint(LaserBox::Instructions).empty());
    chPrePrinted_->setEnabled(Checked(LaserBox::FourUp) && !noPreprintedFourUp_);
}

void TLaserDlg::UpdateButtons() {
    bool anyCopy = false;
    for (LaserBox box : {LaserBox::A, LaserBox::B, LaserBox::C, LaserBox::D, LaserBox::One, LaserBox::Two,
                         LaserBox::FourUp})
        anyCopy = anyCopy || Checked(box);
    bPrint_->setEnabled(!printing_ && (anyCopy || Checked(LaserBox::Summary)));
    chMarkPrinted_->setEnabled(anyCopy && canMarkPrinted_);
    if (!chIRSCopy_->isHidden()) chIRSCopy_->setEnabled(Checked(LaserBox::A));
}

void TLaserDlg::BoxClick(LaserBox box) {
    const bool checked = Checked(box);
    const bool preprintedA = Hint(LaserBox::A).empty();
    switch (box) {
    case LaserBox::A:
        if (checked) {
            if (preprintedA)
                Uncheck({LaserBox::B, LaserBox::C, LaserBox::D, LaserBox::One, LaserBox::Two, LaserBox::FourUp});
            Uncheck({LaserBox::Summary});
        }
        break;
    case LaserBox::B:
    case LaserBox::C:
    case LaserBox::D:
    case LaserBox::One:
    case LaserBox::Two:
        if (checked) {
            if (preprintedA) Uncheck({LaserBox::A});
            Uncheck({LaserBox::FourUp, LaserBox::Summary});
        }
        break;
    case LaserBox::FourUp:
        if (checked)
            Uncheck({LaserBox::A, LaserBox::B, LaserBox::C, LaserBox::D, LaserBox::One, LaserBox::Two,
                     LaserBox::Summary});
        break;
    case LaserBox::Summary:
        if (checked)
            Uncheck({LaserBox::A, LaserBox::B, LaserBox::C, LaserBox::D, LaserBox::One, LaserBox::Two,
                     LaserBox::FourUp});
        break;
    case LaserBox::Instructions: break;
    }
    UpdateCopyOptions();
    UpdateButtons();
    ClearStatusText();
}

void TLaserDlg::FedCopyAClick() {
    gdi_internal::SetRedText(*chIRSCopy_, chIRSCopy_->isChecked());
    UpdateButtons();
    ClearStatusText();
}

void TLaserDlg::PrePrintedClick() {
    UpdateButtons();
    ClearStatusText();
}

void TLaserDlg::MarkPrintedClick() {
    UpdateButtons();
    ClearStatusText();
}

bool TLaserDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chIRSCopy_ && event->type() == QEvent::Enter) {
        std::string_view hint = "Preprinted forms have NOT been selected|";
        if (Checked(LaserBox::A)) {
            hint = chIRSCopy_->isChecked() ? "Preprinted Federal Copy A has been selected|"
                                           : "Preprinted non-Federal Copy A has been selected|";
        }
        shell::SetHint(*chIRSCopy_, hint);
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Life.

void TLaserDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    shell::SetHint(*info_.Printer, printerName_ + "|");
    shell::SetHint(*info_.ClientName, client_.Name + "|");
    chIRSCopy_->setChecked(true);
    gdi_internal::SetRedText(*chIRSCopy_, true);
    Box(LaserBox::A).setChecked(false);
    UpdateCopyOptions();
    UpdateButtons();
}

void TLaserDlg::PrintClick() {
    lbMessage_->clear();
    if (printHandler_) printHandler_();
}

void TLaserDlg::CancelClick() {
    ProcessRawDialogEvents();
    if (printing_) {
        if (datamodel::ConfirmOperatorAbort(services_.Dialogs)) {
            cancelled_ = true;
            lbMessage_->setText(platform::ui::ToQString(TGDIDlg::kJobAborted));
            UpdateButtons();
        }
        ProcessRawDialogEvents();
        return;
    }
    QDialog::reject();
}

void TLaserDlg::reject() { CancelClick(); }

void TLaserDlg::closeEvent(QCloseEvent* event) {
    if (printing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TLaserDlg::done(int result) {
    if (printing_) return;
    if (!closed_) {
        closed_ = true;
        blinkTimer_->stop();
        datamodel::ProgramValues& program = services_.Program;
        if (TruncateTINs() != program.PrefTruncateSSN) {
            program.PrefTruncateSSN = TruncateTINs();
            services_.MainWindow.SaveSettings("Desktop");
        }
    }
    QDialog::done(result);
}

void TLaserDlg::HelpClick() {
    const GdiHelpSource& source = services_.HelpSource;
    shell::CheckInstallation(services_.Dialogs, source.InstalledProgram, TGDIDlg::kHelpUnavailableCaption,
                             source.InstallationHint);
    services_.Help.ShowContext(source.HelpFile, kHelpContext);
}

void TLaserDlg::BlinkTick() {
    blinkLit_ = !blinkLit_;
    BlinkRed(*lbSingleRecord_, blinkLit_);
    BlinkRed(*lbAutoRelease_, blinkLit_);
}

} // namespace formkit
