// The PCL print dialog (see laser_print_dialog.h): its controls, the set-up
// by the W-2 window and the operations of the job loop (copy by copy,
// meter, truncation). The box rules and the dialog's own part of its life
// are in laser_print_dialog_boxes.cpp; the rest of its life is
// RawPrintDialog's.
#include "formkit/printing/laser_print_dialog.h"
#include "formkit/printing/gdi_print_dialog_internal.h"

#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "platform/text/trim.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/hint_text.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace formkit {

using platform::ui::Named;

namespace {

// The object names of the copy boxes, in the order of LaserBox.
constexpr std::array<std::string_view, kLaserBoxCount> kLpdBoxNames{
    "chA", "chB", "chInstructions", "chC", "chD", "ch1", "ch2", "ch4", "chSummary"};

QLabel* LpdLabel(QWidget* parent, std::string_view name, std::string_view text, std::string_view hint) {
    QLabel* label = Named(new QLabel(platform::ui::ToQString(text), parent), name);
    shell::SetHint(*label, hint);
    return label;
}

} // namespace

// The controls must exist before any other method runs, since the setters and Box() dereference
// their pointers without a null check.
TLaserDlg::TLaserDlg(const RawPrintServices& services, GdiClientInfo client, QWidget* owner)
    : RawPrintDialog(services, std::move(client), kObjectName, kCaption, kHelpContext, owner) {
    BuildControls();
}

std::string TLaserDlg::OverlayFolder() const {
    return Services().Program.AppFolder + "/FORMS/" + std::string(quillory::kTaxYear);
}

// Builds the controls in three steps: create, lay out, connect. The copy boxes come first because
// Box() dereferences boxes_, and the signals are connected last, so no click handler can meet a
// half-built dialog. Qt parents own the widgets; the members are plain pointers to them.
void TLaserDlg::BuildControls() {
    using gdi_internal::SetRedText;
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(MakeInfoRow());
    QGroupBox* printerGroup = InfoGroups().PrinterGroup;
    lbAutoRelease_ = Named(new QLabel(platform::ui::ToQString(kAutoOff), printerGroup), "lbAutoRelease");
    BlinkRed(*lbAutoRelease_, true);
    // Hidden to agree with autoRelease_, which starts true; SetAutoRelease(false) shows the label.
    lbAutoRelease_->hide();
    // The label joins the printer group's grid only when that layout really is a grid; otherwise
    // it stays a child of the group without a cell.
    if (auto* grid = qobject_cast<QGridLayout*>(printerGroup->layout())) grid->addWidget(lbAutoRelease_, 0, 2);

    gbForms_ = Named(new QGroupBox(platform::ui::ToQString(TGDIDlg::kFormsGroupCaption), this), "gbForms");
    auto* forms = new QGridLayout(gbForms_);
    for (size_t i = 0; i < kLaserBoxCount; ++i) {
        boxes_[i] = Named(new QCheckBox(platform::ui::ToQString(kLaserDesignCaptions[i]), gbForms_),
                             kLpdBoxNames[i]);
        const auto box = static_cast<LaserBox>(i);
        // B to 4-up and Summary wait for the form's set-up.
        boxes_[i]->setEnabled(box == LaserBox::A);
    }
    SetRedText(Box(LaserBox::A), true);
    SetRedText(Box(LaserBox::Summary), true);
    chIRSCopy_ = Named(new QCheckBox(QStringLiteral("Fed Copy A"), gbForms_), "chIRSCopy");
    SetRedText(*chIRSCopy_, true);
    chIRSCopy_->setEnabled(false);
    shell::SetHint(*chIRSCopy_, kFedCopyAHint);
    chIRSCopy_->installEventFilter(this);
    chPrePrinted_ = Named(new QCheckBox(QStringLiteral("PREPRINTED"), gbForms_), "chPrePrinted");
    chPrePrinted_->setEnabled(false);
    lbCopyARowOffset_ = LpdLabel(gbForms_, "lbCopyARowOffset", "0.00", "Row offset for preprinted forms|");
    lbCopyAColOffset_ = LpdLabel(gbForms_, "lbCopyAColOffset", "0.00", "Column offset for preprinted forms|");
    lbSummaryRowOffset_ =
        LpdLabel(gbForms_, "lbSummaryRowOffset", "0.00", "Row offset for preprinted transmittals|");
    lbSummaryColOffset_ =
        LpdLabel(gbForms_, "lbSummaryColOffset", "0.00", "Column offset for preprinted transmittals|");
    chMarkPrinted_ = Named(new QCheckBox(QStringLiteral("&Mark as printed"), gbForms_), "chMarkPrinted");
    chMarkPrinted_->setEnabled(false);
    chSuppressTIN_ =
        Named(new QCheckBox(QStringLiteral("&Truncate taxpayer id numbers"), gbForms_), "chSuppressTIN");
    QLabel* singleRecord = MakeSingleRecordLabel(*gbForms_);

    int row = 0;
    forms->addWidget(&Box(LaserBox::A), row, 0);
    forms->addWidget(chIRSCopy_, row, 1);
    forms->addWidget(lbCopyARowOffset_, row, 2);
    forms->addWidget(lbCopyAColOffset_, row, 3);
    ++row;
    forms->addWidget(&Box(LaserBox::B), row, 0);
    forms->addWidget(&Box(LaserBox::Instructions), row, 1, 1, 3);
    // The row is advanced before each box is placed, so with B on row 1 the boxes C, D, 1 and 2
    // take rows 2 to 5, and 4-up follows on row 6.
    for (LaserBox box : {LaserBox::C, LaserBox::D, LaserBox::One, LaserBox::Two}) forms->addWidget(&Box(box), ++row, 0);
    ++row;
    forms->addWidget(&Box(LaserBox::FourUp), row, 0);
    forms->addWidget(chPrePrinted_, row, 1, 1, 3);
    ++row;
    forms->addWidget(&Box(LaserBox::Summary), row, 0);
    forms->addWidget(lbSummaryRowOffset_, row, 2);
    forms->addWidget(lbSummaryColOffset_, row, 3);
    ++row;
    forms->addWidget(chMarkPrinted_, row, 0);
    ++row;
    forms->addWidget(chSuppressTIN_, row, 0);
    forms->addWidget(singleRecord, row, 1, 1, 3);
    forms->setColumnStretch(0, 1);
    outer->addWidget(gbForms_);

    outer->addWidget(MakeMessageGroup());

    auto* bottom = new QHBoxLayout;
    meter_ = Named(new QProgressBar(this), "Meter");
    // The range is 0 to 1 because QProgressBar shows its endless busy animation when minimum and
    // maximum are both 0.
    meter_->setRange(0, 1);
    meter_->setValue(0);
    meter_->setFormat(QString());
    bottom->addWidget(meter_, 1);
    AddButtons(*bottom);
    outer->addLayout(bottom);

    popup_ = new QMenu(this);
    Named(popup_->addAction(QString()), "FileSpec");

    for (size_t i = 0; i < kLaserBoxCount; ++i) {
        const auto box = static_cast<LaserBox>(i);
        // The signal is clicked, not toggled: setChecked calls, such as those of
        // UncheckPrintedCopy, do not emit it, so the box rules run only for the user's clicks. The
        // box is captured by value because the handler outlives the loop.
        connect(boxes_[i], &QCheckBox::clicked, this, Guarded([this, box] { BoxClick(box); }));
        boxes_[i]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(boxes_[i], &QWidget::customContextMenuRequested, this,
                Guarded([this, box] { ShowOverlayPopup(box); }));
    }
    connect(chIRSCopy_, &QCheckBox::clicked, this, Guarded([this] { FedCopyAClick(); }));
    connect(chPrePrinted_, &QCheckBox::clicked, this, Guarded([this] { PrePrintedClick(); }));
    connect(chMarkPrinted_, &QCheckBox::clicked, this, Guarded([this] { MarkPrintedClick(); }));
}

// ---- Set-up.

void TLaserDlg::SetupForForm(std::string_view formName, const LaserFormCopies* copies) {
    formName_ = std::string(formName);
    chSuppressTIN_->setChecked(Services().Program.PrefTruncateSSN);
    // Without a row the default setup has Known false, so captions, hints and flags stay as they
    // were. EnableCopyBoxes below still runs, and on a fresh dialog it then finds empty hints and
    // disables B to 4-up.
    const LaserCopySetup setup =
        copies != nullptr ? LayoutLaserCopies(formName_, *copies, OverlayFolder()) : LaserCopySetup{};
    if (setup.Known) {
        for (size_t i = 0; i < kLaserBoxCount; ++i) {
            const LaserBoxLayout& layout = setup.Boxes[i];
            boxes_[i]->setText(platform::ui::ToQString(layout.Caption));
            // The dialog keeps its own copy of the hint: EnableCopyBoxes and the job loop read the
            // overlay from hints_, not from the widget.
            hints_[i] = layout.Hint;
            overlayDisplay_[i] = layout.OverlayDisplay;
            shell::SetHint(*boxes_[i], layout.Hint);
            gdi_internal::SetRedText(*boxes_[i], layout.Red);
        }
        instructionsAvailable_ = setup.InstructionsAvailable;
        noPreprintedFourUp_ = setup.NoPreprintedFourUp;
        // Hiding alone would not be enough, because PrepareNextCopy and TruncateTINs read the
        // check state whether or not the box is visible.
        if (setup.FedCopyAHidden) {
            chIRSCopy_->setChecked(false);
            chIRSCopy_->hide();
        }
        if (!setup.SuppressTinCaption.empty()) {
            chSuppressTIN_->setText(platform::ui::ToQString(setup.SuppressTinCaption));
            chSuppressTIN_->setProperty("HelpContext", 0);
        }
    }
    // Must come after the loop above, since it decides from the hints just stored.
    EnableCopyBoxes();
}

void TLaserDlg::EnableCopyBoxes() {
    Box(LaserBox::A).setEnabled(true);
    Box(LaserBox::Summary).setEnabled(true);
    // A box that has no overlay is unchecked as well as disabled, as the user could not clear a
    // disabled box. A row with files for B and C alone leaves D, 1, 2 and 4-up disabled and
    // unchecked. INSTRUCTIONS is not handled in this loop.
    for (LaserBox box : {LaserBox::B, LaserBox::C, LaserBox::D, LaserBox::One, LaserBox::Two, LaserBox::FourUp}) {
        const bool exists = !Hint(box).empty();
        Box(box).setEnabled(exists);
        if (!exists) Box(box).setChecked(false);
    }
    UpdateCopyOptions();
    UpdateButtons();
}

void TLaserDlg::SetCanMarkPrinted(bool flag) {
    canMarkPrinted_ = flag;
    UpdateButtons();
}

void TLaserDlg::SetAutoRelease(bool flag) {
    autoRelease_ = flag;
    lbAutoRelease_->setVisible(!flag);
    // The blinker is started here but not stopped when the flag is true; BlinksWithoutSingleRecord
    // answers from autoRelease_.
    if (!flag) Blinker().start();
}

// Like the three setters below, keeps the exact value for the getter; the label only shows the
// formatted text.
void TLaserDlg::SetCopyARowOffset(float value) {
    copyARowOffset_ = value;
    lbCopyARowOffset_->setText(platform::ui::ToQString(gdi_internal::FormatOffset(value)));
}

void TLaserDlg::SetCopyAColOffset(float value) {
    copyAColOffset_ = value;
    lbCopyAColOffset_->setText(platform::ui::ToQString(gdi_internal::FormatOffset(value)));
}

void TLaserDlg::SetSummaryRowOffset(float value) {
    summaryRowOffset_ = value;
    lbSummaryRowOffset_->setText(platform::ui::ToQString(gdi_internal::FormatOffset(value)));
}

void TLaserDlg::SetSummaryColOffset(float value) {
    summaryColOffset_ = value;
    lbSummaryColOffset_->setText(platform::ui::ToQString(gdi_internal::FormatOffset(value)));
}

// ---- The job loop's operations.

int32_t TLaserDlg::CountCheckedCopies() const {
    // INSTRUCTIONS is not counted because it is no pass of its own: PrepareNextCopy handles it
    // within Copy B. With B, INSTRUCTIONS, 1 and Summary checked the count is 2, and the job loop
    // asks for Summary separately.
    int32_t count = 0;
    for (LaserBox box : {LaserBox::A, LaserBox::B, LaserBox::C, LaserBox::D, LaserBox::One, LaserBox::Two,
                         LaserBox::FourUp})
        if (Checked(box)) ++count;
    return count;
}

// Turns the stored "path|" form back into a path. A hint that is empty or only blanks gives "",
// which the job loop takes as values only.
std::string TLaserDlg::OverlayFromHint(LaserBox box) const {
    const std::string hint = Hint(box);
    return platform::TrimView(hint).empty() ? std::string() : datamodel::DropTrailingBar(hint);
}

// Picks the copy but changes no check box, so a second call gives the same copy until
// UncheckPrintedCopy has run. With A and C checked, the first call makes A current, and the call
// after the uncheck makes C current.
std::string TLaserDlg::PrepareNextCopy() {
    // Both flags are reset first, so that a copy following B or 4-up does not inherit them.
    instructionsAdded_ = false;
    fourUp_ = false;
    if (Checked(LaserBox::A)) {
        copyLabel_ = chIRSCopy_->isChecked() ? "A" : "Preprinted";
        return OverlayFromHint(LaserBox::A);
    }
    if (Checked(LaserBox::B)) {
        copyLabel_ = "B";
        const QCheckBox& instructions = Box(LaserBox::Instructions);
        // The box's own enabled state is asked for because ShowPrinting disables the whole group
        // during a job, and Qt's isEnabled() is then false for every box in it.
        if (platform::ui::EnabledOfItself(instructions) && instructions.isChecked() &&
            !platform::TrimView(Hint(LaserBox::Instructions)).empty()) {
            // The label stays "B", but the INSTRUCTIONS overlay is returned in place of Copy B's
            // own; InstructionsAdded() lets the caller tell the two cases apart.
            instructionsAdded_ = true;
            return OverlayFromHint(LaserBox::Instructions);
        }
        return OverlayFromHint(LaserBox::B);
    }
    for (auto [box, label] : {std::pair{LaserBox::C, "C"}, std::pair{LaserBox::D, "D"},
                              std::pair{LaserBox::One, "1"}, std::pair{LaserBox::Two, "2"}}) {
        if (!Checked(box)) continue;
        copyLabel_ = label;
        return OverlayFromHint(box);
    }
    if (Checked(LaserBox::FourUp)) {
        copyLabel_ = "4UP";
        fourUp_ = true;
        // Preprinted 4-up sheets already carry the form, so no overlay is named even when the box
        // has one.
        return chPrePrinted_->isChecked() ? std::string() : OverlayFromHint(LaserBox::FourUp);
    }
    // Summary comes last and is reached only when no other copy is checked. UncheckPrintedCopy
    // does not clear it.
    if (Checked(LaserBox::Summary)) {
        copyLabel_ = "Summary";
        return OverlayFromHint(LaserBox::Summary);
    }
    // With nothing checked the answer is "" too, the same as for a values-only copy, and CopyLabel
    // keeps its former text. Callers therefore test CountCheckedCopies and SummaryChecked first.
    return {};
}

// Walks the boxes in the order of PrepareNextCopy, so the box cleared is the one just made
// current, as long as no check changed in between. One call clears at most one box, which moves
// the job loop on by one copy.
void TLaserDlg::UncheckPrintedCopy() {
    for (LaserBox box : {LaserBox::A, LaserBox::B, LaserBox::C, LaserBox::D, LaserBox::One, LaserBox::Two}) {
        if (Checked(box)) {
            Box(box).setChecked(false);
            return;
        }
    }
    if (Checked(LaserBox::FourUp)) {
        Box(LaserBox::FourUp).setChecked(false);
        fourUp_ = false;
    }
}

void TLaserDlg::ShowPrinting(bool busy) {
    // Disabling the group keeps the user from changing the copies while the job loop works through
    // them.
    gbForms_->setEnabled(!busy);
    UpdateButtons();
}

void TLaserDlg::SetMeterTotal(int32_t total) {
    // A total of 0 or less becomes 1, which again avoids the busy animation. The value is set
    // after the range because QProgressBar resets itself when its value falls outside a new range.
    meter_->setRange(0, std::max(total, 1));
    meter_->setValue(0);
    meter_->setFormat(QString());
}

void TLaserDlg::StepMeter() {
    const int completed = meter_->value() + 1;
    // QProgressBar ignores a value above its maximum, so the maximum grows first. With a total of
    // 3, the fourth step raises it to 4 and the meter shows 4 instead of sticking at 3.
    if (completed > meter_->maximum()) meter_->setMaximum(completed);
    meter_->setValue(completed);
    meter_->setFormat(QString::number(completed));
}

// Reads the boxes as they are now, so the answer can change within a job. With A, Fed Copy A, B
// and the truncate box checked it is false during Copy A, and true for B once UncheckPrintedCopy
// has cleared A.
bool TLaserDlg::TruncateTINs() const {
    if (Checked(LaserBox::A) && chIRSCopy_->isChecked()) return false;
    return chSuppressTIN_->isChecked();
}

bool TLaserDlg::SummaryChecked() const { return Checked(LaserBox::Summary); }
bool TLaserDlg::MarkPrintedChecked() const { return chMarkPrinted_->isChecked(); }

} // namespace formkit
