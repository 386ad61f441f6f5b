// The copy boxes and the life of the PCL print dialog (see
// laser_print_dialog.h): the exclusions between the copies when one is
// clicked, INSTRUCTIONS and PREPRINTED kept in step with their copies, Fed
// Copy A and its hints, the overlay display, and the dialog's own part of
// showing, Print, Cancel, closing and blinking (the rest is
// RawPrintDialog's).
#include "formkit/printing/laser_print_dialog.h"
#include "formkit/printing/gdi_print_dialog_internal.h"

#include "datamodel/main_window_services.h"
#include "datamodel/program_values.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace formkit {

// Keeps the copy selection consistent while the dialog is up, with the check boxes themselves
// holding that selection. A click on a copy box first clears the boxes it excludes; the dependent
// boxes and the buttons are recomputed afterwards, because both are derived from the check states
// as they then stand. The smaller click handlers skip the exclusions and refresh only the buttons
// and the status text. Showing the dialog sets the starting checks and runs the same
// recomputation, and closing it writes back the one preference changed here.
bool TLaserDlg::Checked(LaserBox box) const { return Box(box).isChecked(); }

void TLaserDlg::Uncheck(std::initializer_list<LaserBox> boxes) {
    // QCheckBox::setChecked emits toggled but not clicked, so a handler tied to clicked does not
    // run again for the boxes cleared here.
    for (LaserBox box : boxes) Box(box).setChecked(false);
}

std::string TLaserDlg::OverlayDisplayText(LaserBox box) const {
    return overlayDisplay_[LaserBoxIndex(box)] ? Hint(box) : std::string();
}

void TLaserDlg::ShowOverlayPopup(LaserBox box) {
    const std::string text = OverlayDisplayText(box);
    if (text.empty()) return;
    // The menu must already hold an action: its first one is relabelled for each popup.
    popup_->actions().front()->setText(platform::ui::ToQString(text));
    popup_->popup(QCursor::pos());
}

// INSTRUCTIONS follows B, PREPRINTED follows the 4-up sheet.
void TLaserDlg::UpdateCopyOptions() {
    // Only the enabled state changes here; disabling a box leaves its check mark as it was.
    Box(LaserBox::Instructions)
        .setEnabled(Checked(LaserBox::B) && instructionsAvailable_ && !Hint(LaserBox::Instructions).empty());
    chPrePrinted_->setEnabled(Checked(LaserBox::FourUp) && !noPreprintedFourUp_);
}

void TLaserDlg::UpdateButtons() {
    bool anyCopy = false;
    for (LaserBox box : {LaserBox::A, LaserBox::B, LaserBox::C, LaserBox::D, LaserBox::One, LaserBox::Two,
                         LaserBox::FourUp})
        anyCopy = anyCopy || Checked(box);
    // Summary is enough for Print but is not counted in anyCopy, so with Summary alone checked
    // Print is enabled and the mark-printed box is not.
    PrintButton().setEnabled(!Printing() && (anyCopy || Checked(LaserBox::Summary)));
    chMarkPrinted_->setEnabled(anyCopy && canMarkPrinted_);
    // isHidden looks at the box's own hiding, whereas isVisible would also be false while the
    // dialog itself is not on screen.
    if (!chIRSCopy_->isHidden()) chIRSCopy_->setEnabled(Checked(LaserBox::A));
}

void TLaserDlg::BoxClick(LaserBox box) {
    const bool checked = Checked(box);
    // An empty hint on A makes A and the boxes B, C, D, One and Two exclude each other, whichever
    // is clicked; with a hint they can stay checked together.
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
    // The hint is chosen afresh each time the pointer enters the box, so it matches the checks at
    // that moment. The event still goes on to QDialog.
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

void TLaserDlg::Shown() {
    chIRSCopy_->setChecked(true);
    gdi_internal::SetRedText(*chIRSCopy_, true);
    // A is cleared before the recomputation, so Fed Copy A, unless hidden, starts checked but
    // disabled until A is chosen.
    Box(LaserBox::A).setChecked(false);
    UpdateCopyOptions();
    UpdateButtons();
}

void TLaserDlg::BeforePrint() { MessageLabel().clear(); }

// Print comes back only if Printing() is already false when this runs.
void TLaserDlg::JobAborted() { UpdateButtons(); }

void TLaserDlg::Closing() {
    if (closed_) return;
    // Set before saving, so a second call, even one made during SaveSettings, returns at once.
    closed_ = true;
    datamodel::ProgramValues& program = Services().Program;
    if (TruncateTINs() != program.PrefTruncateSSN) {
        program.PrefTruncateSSN = TruncateTINs();
        Services().MainWindow.SaveSettings("Desktop");
    }
}

void TLaserDlg::Blink(bool lit) { BlinkRed(*lbAutoRelease_, lit); }

} // namespace formkit
