// The copy boxes of the GDI print dialog (see gdi_print_dialog.h): the
// layout SetupForForm gives them, the exclusions between them when one is
// clicked, Fed Copy A and SSA Approved, the buttons kept in step, and the
// hints that show while the mouse is over them.
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/gdi_print_dialog_internal.h"

#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <initializer_list>
#include <string>
#include <string_view>

namespace formkit {
namespace {

// The text ends on an equals sign and a space because ApplySetup appends kGpbSsaVendorCode to it,
// so nothing may follow them here.
constexpr std::string_view kGpbSsaApprovedHint =
    "Check to draw Copy A and Summary~W-3 on blank paper (requires a laser)~~SSA approved vendor code = ";
// Our code as an SSA approved vendor of substitute forms.
constexpr std::string_view kGpbSsaVendorCode = "Q024";
constexpr std::string_view kGpbFourUpHint =
    "< QUAD >: 4-up stock, one copy in each quadrant of the sheet~< HORZ >: 4-up stock, the copies in horizontal "
    "rows|";
constexpr std::string_view kGpbInfoCopyHint =
    "Prints an Information Copy for your records, when checked.~(Do NOT file this copy with IRS)|";

} // namespace

// This reads the check mark alone: a disabled or hidden box that is still checked counts as
// checked for all callers.
bool TGDIDlg::Checked(GdiBox box) const { return Box(box).isChecked(); }

// ApplySetup and SsaApprovedClick store these hints. They are more than help text: BoxClick and
// UpdateInstructionBoxes branch on whether a hint is empty, so clearing one changes which boxes
// exclude each other.
std::string TGDIDlg::BoxHint(GdiBox box) const { return hints_[GdiBoxIndex(box)]; }

bool TGDIDlg::BoxTag(GdiBox box) const { return tags_[GdiBoxIndex(box)]; }

// setChecked does not emit clicked, the signal BoxClick is connected to, so unchecking a box here
// never starts a second round of exclusions. The caller must bring the dependent controls up to
// date itself.
void TGDIDlg::Uncheck(std::initializer_list<GdiBox> boxes) {
    for (GdiBox box : boxes) Box(box).setChecked(false);
}

// An empty result means there is nothing to display, either because the box has no overlay display
// or because its hint is empty; ShowOverlayPopup then opens no popup.
std::string TGDIDlg::OverlayDisplayText(GdiBox box) const {
    return overlayDisplay_[GdiBoxIndex(box)] ? BoxHint(box) : std::string();
}

// Stored state and box states go in first, because the two Update calls at the end derive the
// enabled states from them. Calling those earlier would work from the previous form's checks,
// hints and availability flags.
void TGDIDlg::ApplySetup(const GdiCopySetup& setup) {
    for (size_t i = 0; i < kGdiBoxCount; ++i) {
        const auto box = static_cast<GdiBox>(i);
        const GdiBoxState& state = setup.Boxes[i];
        QCheckBox& check = Box(box);
        check.setText(platform::ui::ToQString(state.Caption));
        hints_[i] = state.Hint;
        tags_[i] = state.PdfPerRecipient;
        overlayDisplay_[i] = state.OverlayDisplay;
        shell::SetHint(check, state.Hint);
        gdi_internal::SetRedText(check, state.Red);
        gdi_internal::SetStruckOut(check, state.StruckOut);
        check.setProperty("HelpContext", state.HelpContext);
        check.setEnabled(state.Enabled);
        // A disabled box must not stay checked, as UpdateButtons looks only at check marks and
        // would enable Print for a copy the form does not offer.
        if (!state.Enabled) check.setChecked(false);
        const bool instructions =
            box == GdiBox::BInstructions || box == GdiBox::CInstructions || box == GdiBox::TwoInstructions;
        bool visible = state.Visible;
        // Hidden copy options stay hidden, but for the 1095's "Force Part" box.
        if (instructions && copyOptionsHidden_)
            visible = box == GdiBox::BInstructions && CopyVariantIs(GdiCopyVariant::Coverage);
        check.setVisible(visible);
    }
    chIRSCopy_->setVisible(setup.FedCopyAVisible && !copyOptionsHidden_);
    // The struck out font is also the lasting record that Fed Copy A is not offered: UpdateButtons
    // reads it back and keeps the box disabled even when Copy A gets checked.
    gdi_internal::SetStruckOut(*chIRSCopy_, !setup.FedCopyAEnabled);
    if (!setup.FedCopyAEnabled) {
        chIRSCopy_->setChecked(false);
        chIRSCopy_->setEnabled(false);
    }
    sbPrintOrder_->setVisible(setup.PrintOrderVisible);
    bInstructionsAvailable_ = setup.BInstructionsAvailable;
    cInstructionsAvailable_ = setup.CInstructionsAvailable;
    copy2InstructionsAvailable_ = setup.Copy2InstructionsAvailable;
    // This has to come before the InfoCopyHintHidden step, since it sets a hint on the same box;
    // the other way round, the hint that step clears would come back.
    SetSubstituteCopy(setup.SubstituteCopy);
    if (setup.InfoCopyHintHidden) {
        chInfoCopy_->setEnabled(false);
        shell::SetHint(*chInfoCopy_, {});
    }
    // An empty caption leaves the text and help context of the box as they are.
    if (!setup.SuppressTinCaption.empty()) {
        chSuppressTIN_->setText(platform::ui::ToQString(setup.SuppressTinCaption));
        chSuppressTIN_->setProperty("HelpContext", setup.SuppressTinHelpContext);
    }
    // An absent format leaves the label untouched, while a present but empty one clears both its
    // text and its hint.
    if (setup.FourUpFormat) {
        lb4upformat_->setText(platform::ui::ToQString(*setup.FourUpFormat));
        shell::SetHint(*lb4upformat_, setup.FourUpFormat->empty() ? std::string_view() : kGpbFourUpHint);
    }
    if (setup.DesignatedFormsCaption) gbForms_->setTitle(platform::ui::ToQString(*setup.DesignatedFormsCaption));
    // A struck out box goes through here too, so that it gets its font and hint although it cannot
    // be clicked. With neither flag set, the box keeps its present state.
    if (setup.SsaApprovedEnabled || setup.SsaApprovedStruckOut) {
        chApproved_->setChecked(setup.SsaApprovedChecked);
        chApproved_->setEnabled(setup.SsaApprovedEnabled);
        gdi_internal::SetStruckOut(*chApproved_, setup.SsaApprovedStruckOut);
        shell::SetHint(*chApproved_, std::string(kGpbSsaApprovedHint) + std::string(kGpbSsaVendorCode));
        // The click rule runs at once (the layout has drawn its boxes).
        if (setup.SsaApprovedEnabled) SsaApprovedClick();
    }
    UpdateInstructionBoxes();
    UpdateButtons();
}

// The "Include ID #" box and the two summary offset labels trade places: showing one hides the
// other. When offsetLabelsHidden_ is set the labels are left alone, so turning the option off does
// not bring them back.
void TGDIDlg::SetIncludeIdOption(bool flag) {
    includeIdOption_ = flag;
    chSequence_->setVisible(flag);
    chSequence_->setEnabled(flag);
    chSequence_->setFocusPolicy(flag ? Qt::StrongFocus : Qt::NoFocus);
    if (!offsetLabelsHidden_) {
        lbSummaryRowOffset_->setVisible(!flag);
        lbSummaryColOffset_->setVisible(!flag);
    }
}

// The switch goes one way: false returns without undoing an earlier true, and BoxClick later reads
// substituteCopy_ to choose the hint.
void TGDIDlg::SetSubstituteCopy(bool flag) {
    if (!flag) return;
    substituteCopy_ = true;
    chInfoCopy_->setText(platform::ui::ToQString(kGdiSubCopyCaption));
    shell::SetHint(*chInfoCopy_, kGdiSubCopyHint);
}

// An instructions box is enabled while its copy is checked, the form has instructions for it and
// the copy's hint is not empty. For example, Copy C checked with instructions available but an
// empty hint leaves the box disabled. Only the enabled state changes here; a check mark stays.
void TGDIDlg::UpdateInstructionBoxes() {
    const bool coverage = CopyVariantIs(GdiCopyVariant::Coverage);
    const auto follow = [this](GdiBox copy, GdiBox instructions, bool available) {
        Box(instructions).setEnabled(Checked(copy) && available && !BoxHint(copy).empty());
    };
    // For Coverage the B box depends on Copy B alone, without regard to availability or hint; C
    // and Two keep the common rule.
    if (coverage) {
        Box(GdiBox::BInstructions).setEnabled(Checked(GdiBox::B));
    } else {
        follow(GdiBox::B, GdiBox::BInstructions, bInstructionsAvailable_);
    }
    follow(GdiBox::C, GdiBox::CInstructions, cInstructionsAvailable_);
    follow(GdiBox::Two, GdiBox::TwoInstructions, copy2InstructionsAvailable_);
}

// Four-up and pressure seal count as copies, the summary does not. With only the summary checked,
// Print is enabled but "Mark as printed" is not; while printing_ is set, Print stays disabled
// whatever is checked.
void TGDIDlg::UpdateButtons() {
    bool anyCopy = false;
    for (GdiBox box : gdi_internal::kSingleCopies) anyCopy = anyCopy || Checked(box);
    anyCopy = anyCopy || Checked(GdiBox::FourUp) || Checked(GdiBox::PressureSeal);
    bPrint_->setEnabled(!printing_ && (anyCopy || Checked(GdiBox::Summary)));
    chMarkPrinted_->setEnabled(anyCopy && canMarkPrinted_);
    // isHidden tells whether the box itself was hidden, so the test also works before the dialog
    // is shown, when isVisible would be false for every control.
    if (!chIRSCopy_->isHidden()) {
        if (chApproved_->isEnabled() && chApproved_->isChecked()) {
            chIRSCopy_->setEnabled(false);
        } else {
            chIRSCopy_->setEnabled(Checked(GdiBox::A) && !chIRSCopy_->font().strikeOut());
        }
    }
}

// Qt has already toggled the box when this runs, so Checked(box) is its new state. The switch
// applies the exclusions, then the dependent boxes and buttons are recomputed, and the message
// comes last.
void TGDIDlg::BoxClick(GdiBox box) {
    // The transmittal prints alone: what a click takes away from it, or it
    // from the copies, is said on the message line.
    bool copiesBefore = false;
    // Both "before" flags must be taken ahead of the switch, which may uncheck the very boxes they
    // report on.
    for (GdiBox copy : gdi_internal::kSingleCopies) copiesBefore = copiesBefore || Checked(copy);
    copiesBefore = copiesBefore || Checked(GdiBox::FourUp) || Checked(GdiBox::PressureSeal);
    const bool summaryBefore = box != GdiBox::Summary && Checked(GdiBox::Summary);
    const bool checked = Checked(box);
    const bool coverage = CopyVariantIs(GdiCopyVariant::Coverage);
    const bool offersIncludeId = copies_ != nullptr && copies_->OffersIncludeId;
    // An empty hint on Copy A is the test for preprinted stock. SsaApprovedClick rewrites that
    // hint, so the exclusions can change while the dialog is open.
    const bool preprintedA = BoxHint(GdiBox::A).empty();
    switch (box) {
    case GdiBox::A:
        if (checked) {
            // Only in these two cases does Copy A push out the other copies; otherwise A can stay
            // checked together with B, C, D, One and Two.
            if (preprintedA || coverage)
                Uncheck({GdiBox::B, GdiBox::C, GdiBox::D, GdiBox::One, GdiBox::Two, GdiBox::FourUp});
            Uncheck({GdiBox::Summary, GdiBox::PressureSeal});
        }
        break;
    case GdiBox::B:
    case GdiBox::C:
    case GdiBox::D:
    case GdiBox::One:
    case GdiBox::Two:
        // B, C, D, One and Two do not exclude one another, so several of them can go into one run.
        if (checked) {
            if (preprintedA || coverage) Uncheck({GdiBox::A});
            Uncheck({GdiBox::FourUp, GdiBox::Summary, GdiBox::PressureSeal});
        }
        break;
    case GdiBox::FourUp:
        if (checked) {
            Uncheck({GdiBox::A, GdiBox::B, GdiBox::C, GdiBox::D, GdiBox::One, GdiBox::Two, GdiBox::Summary});
            if (Box(GdiBox::FourUp).isEnabled()) Uncheck({GdiBox::PressureSeal});
        }
        break;
    case GdiBox::PressureSeal: {
        const bool visible = !Box(GdiBox::PressureSeal).isHidden();
        // For WageCorrection a checked pressure seal leaves the other boxes as they are.
        if (checked && visible && !CopyVariantIs(GdiCopyVariant::WageCorrection)) {
            Uncheck({GdiBox::A, GdiBox::B, GdiBox::C, GdiBox::D, GdiBox::One, GdiBox::Two, GdiBox::FourUp,
                     GdiBox::Summary});
        }
        if (offersIncludeId) SetIncludeIdOption(checked && visible);
        break;
    }
    case GdiBox::Summary:
        if (checked) {
            Uncheck({GdiBox::A, GdiBox::B, GdiBox::C, GdiBox::D, GdiBox::One, GdiBox::Two, GdiBox::FourUp,
                     GdiBox::PressureSeal});
            if (!CopyVariantIs(GdiCopyVariant::WageStatement) && !CopyVariantIs(GdiCopyVariant::WageCorrection)) {
                chInfoCopy_->setEnabled(true);
                // The hint is set again on each check because ApplySetup may have cleared it.
                shell::SetHint(*chInfoCopy_, substituteCopy_ ? kGdiSubCopyHint : kGpbInfoCopyHint);
            }
        } else {
            chInfoCopy_->setEnabled(false);
        }
        break;
    case GdiBox::BInstructions:
    case GdiBox::CInstructions:
    case GdiBox::TwoInstructions: break;
    }
    // A pressure seal unchecked by another box takes its "Include ID #" away.
    if (box != GdiBox::PressureSeal && !Checked(GdiBox::PressureSeal) && includeIdOption_ && offersIncludeId)
        SetIncludeIdOption(false);
    // The switch handles a click on the summary itself; this covers a summary that another box has
    // just unchecked.
    if (!Checked(GdiBox::Summary)) chInfoCopy_->setEnabled(false);
    UpdateInstructionBoxes();
    UpdateButtons();
    // The old message goes first, as clearing after the branches below would wipe out the new one.
    ClearStatusText();
    const std::string summary = SummaryCaption();
    // With the summary checked, a click on Copy B unchecks it and this message says so. A click on
    // an instructions box unchecks nothing, so no message appears.
    if (summaryBefore && !Checked(GdiBox::Summary)) {
        SetStatusText(summary + " prints alone: it was unchecked. Print it in a run of its own.");
    } else if (box == GdiBox::Summary && checked && copiesBefore) {
        SetStatusText(summary + " prints alone: the copies were unchecked. Print them in a run of their own.");
    }
}

// Qt marks a shortcut letter with a single ampersand and writes a real one doubled. The doubled
// ones are parked as \x01 while the single ones are removed: "W-&3 && Co" becomes "W-3 & Co".
std::string TGDIDlg::SummaryCaption() const {
    QString caption = Box(GdiBox::Summary).text();
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return platform::ui::FromQString(caption);
}

void TGDIDlg::FedCopyAClick() {
    gdi_internal::SetRedText(*chIRSCopy_, chIRSCopy_->isChecked());
    UpdateButtons();
    ClearStatusText();
}

// ApplySetup calls this directly as well as the click, hence the check that the box is shown and
// enabled.
void TGDIDlg::SsaApprovedClick() {
    if (chApproved_->isHidden() || !chApproved_->isEnabled()) return;
    const bool approved = chApproved_->isChecked();
    GdiBoxState a;
    GdiBoxState summary;
    // The summary starts from the caption on screen, so the loop writes the same text back unless
    // ApplySsaApproved replaces it.
    summary.Caption = platform::ui::FromQString(Box(GdiBox::Summary).text());
    if (copies_ != nullptr) ApplySsaApproved(*copies_, a, summary, approved);
    // Only caption, hint, overlay flag and red text are taken over; the enabled and struck out
    // states and the tags remain as ApplySetup left them.
    for (auto [box, state] : {std::pair{GdiBox::A, &a}, std::pair{GdiBox::Summary, &summary}}) {
        QCheckBox& check = Box(box);
        check.setText(platform::ui::ToQString(state->Caption));
        hints_[GdiBoxIndex(box)] = state->Hint;
        overlayDisplay_[GdiBoxIndex(box)] = state->OverlayDisplay;
        shell::SetHint(check, state->Hint);
        gdi_internal::SetRedText(check, state->Red);
    }
    if (approved) {
        chIRSCopy_->setEnabled(false);
    } else {
        chIRSCopy_->setVisible(!copyOptionsHidden_);
        // Without approval a checked Copy A does not share a run with these copies, which may have
        // been checked beside it while approval was on.
        if (Checked(GdiBox::A)) Uncheck({GdiBox::B, GdiBox::C, GdiBox::D, GdiBox::One, GdiBox::Two});
    }
    UpdateInstructionBoxes();
    UpdateButtons();
}

void TGDIDlg::MarkPrintedClick() { ClearStatusText(); }

// The tag holds the setup's PdfPerRecipient flag. Copy B needs its instructions checked as well,
// the instructions boxes answer by the tag of their copy, and boxes without a case go by their own
// tag.
bool TGDIDlg::CopyWritesDistinctPdfs(GdiBox box) const {
    const auto instructionsOn = [this](GdiBox instructions) { return Box(instructions).isChecked(); };
    switch (box) {
    case GdiBox::B: return BoxTag(GdiBox::B) && instructionsOn(GdiBox::BInstructions);
    case GdiBox::C: {
        const QCheckBox& instructions = Box(GdiBox::CInstructions);
        // An instructions box that is not enabled of itself does not hold Copy C back; one that is
        // enabled but unchecked does.
        return BoxTag(GdiBox::C) && (!platform::ui::EnabledOfItself(instructions) || instructions.isChecked());
    }
    case GdiBox::BInstructions: return BoxTag(GdiBox::B) && instructionsOn(GdiBox::BInstructions);
    case GdiBox::CInstructions: return BoxTag(GdiBox::C) && instructionsOn(GdiBox::CInstructions);
    case GdiBox::TwoInstructions: return BoxTag(GdiBox::Two);
    default: return BoxTag(box);
    }
}

// Only mouse entry is acted on, and each event still goes to QDialog, so the watched controls
// behave as usual.
bool TGDIDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        if (watched == bPrint_) {
            lbMessage_->clear();
            imRedArrow_->hide();
        } else if (watched == chIRSCopy_) {
            // The hint is worked out on entry because it depends on two check marks; clicks then
            // need not keep it current.
            std::string_view hint = "Preprinted forms have NOT been selected|";
            if (Checked(GdiBox::A)) {
                hint = chIRSCopy_->isChecked() ? "Preprinted Federal Copy A has been selected|"
                                               : "Preprinted non-Federal Copy A has been selected|";
            }
            shell::SetHint(*chIRSCopy_, hint);
        } else if (watched == image1_) {
            shell::SetHint(*image1_, countdownRunning_ ? "Printing each page as a new job.~Next job will begin in "
                                                         "the number of seconds shown below."
                                                       : std::string_view());
        } else if (IsPdfPrinter()) {
            // With a PDF printer, entering a copy box replaces the message line, and a box that
            // does not write distinct PDFs empties it and hides the arrow.
            for (size_t i = 0; i < kGdiBoxCount; ++i) {
                if (watched != boxes_[i]) continue;
                const bool distinct = CopyWritesDistinctPdfs(static_cast<GdiBox>(i));
                lbMessage_->setText(distinct ? platform::ui::ToQString(kDistinctPdfs) : QString());
                imRedArrow_->setVisible(distinct);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace formkit
