// The roll-forward options (see roll_forward_dialog.h): its controls, the
// per-form rules and the rules of no returns at each showing, the database
// label and the caller's side.
#include "formkit/files/roll_forward_dialog.h"

#include "datamodel/text_routines.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace formkit {
namespace roll_forward_dialog {
namespace {

using platform::ui::ToQString;

// The average characters of the database label; a longer name shows
// shortened in the middle (a click shows it in full).
constexpr int kPathChars = 48;

// `format` with its first "%s" replaced by `value`.
std::string FillIn(std::string_view format, std::string_view value) {
    // Only the first mark is filled, and a text without one comes back unchanged. "There are no
    // returns on file for %s" with "2023" ends in "for 2023".
    std::string text(format);
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

QCheckBox* MakeBox(QWidget& owner, const char* name, std::string_view caption, bool checked, int32_t topic) {
    auto* box = platform::ui::Named(new QCheckBox(ToQString(caption), &owner), name);
    box->setChecked(checked);
    SetHelpContext(*box, topic);
    return box;
}

// Sets three palette roles so that one routine serves both labels and check boxes. With `red`
// false the text becomes black and not bold, whatever it was before.
void Emphasize(QWidget& widget, bool red) {
    QFont font = widget.font();
    font.setBold(red);
    widget.setFont(font);
    QPalette palette = widget.palette();
    const QColor colour = red ? QColor(Qt::red) : QColor(Qt::black);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

} // namespace
} // namespace roll_forward_dialog

using platform::ui::DialogResult;
using platform::ui::FromQString;
using platform::ui::ToQString;

// The controls must exist before LayOut, which only places them. The per-form rules wait for
// FormShow, because the caller's setters run after construction.
TqlRollForwardDlg::TqlRollForwardDlg(ImportDialogServices services, QWidget* parent)
    : ImportOptionDialog(std::move(services), kObjectName, kCaption, kHelpContext, parent) {
    BuildControls();
    LayOut();
}

// The boxes start with the same values as a default RollForwardChoices: voids excluded, amounts
// initialized, notes kept, Other off.
void TqlRollForwardDlg::BuildControls() {
    using namespace roll_forward_dialog;
    // Every widget below is owned by the dialog.
    formCaption_ = MakePlainLabel(*this, "Label1", "Tax Form:");
    Label2_ = MakePlainLabel(*this, "Label2", "");
    databaseCaption_ = MakePlainLabel(*this, "Label3", "Database:");
    // The click handler holds `this`, which is sound because the label is owned by the dialog and
    // goes with it.
    Label4_ = MakeFileLabel(*this, "Label4", 0, [this] { DatabaseLabelClick(); });
    countCaption_ = MakePlainLabel(*this, "Label5", "Returns on File:");
    // Starts at "0", so a dialog shown without SetReturnCount behaves as one with no returns.
    Label6_ = MakePlainLabel(*this, "Label6", "0");
    // Only made here; FormShow starts it when there are no returns. StopOnClose ties its end to
    // the dialog's closing.
    countBlinker_ = new LabelBlinker(*Label6_, kBlinkMs);
    StopOnClose(*countBlinker_);
    // The year of the prior-year database is the last four characters of
    // its alias.
    const std::string_view alias = quillory::kPriorYearTag;
    // The alias must have at least four characters, or the subtraction wraps and substr throws. An
    // alias ending in 2023 gives "There are no returns on file for 2023".
    Label7_ = MakePlainLabel(*this, "Label7", FillIn(kNoReturnsFormat, alias.substr(alias.size() - 4)));
    Emphasize(*Label7_, true);
    Label7_->setVisible(false);

    chExcludeVoids_ = MakeBox(*this, "chExcludeVoids", kExcludeVoidsCaption, true, kExcludeVoidsHelp);
    chZeroNumerics_ = MakeBox(*this, "chZeroNumerics", kZeroNumericsCaption, true, kZeroNumericsHelp);
    Emphasize(*chZeroNumerics_, true);
    chOther_ = MakeBox(*this, "chOther", kOtherCaption, false, kOtherHelp);
    // Stays disabled, and so answers false, unless EnableOther or UseTransmittalOption is called.
    chOther_->setEnabled(false);
    chEraseNotes_ = MakeBox(*this, "chEraseNotes", kEraseNotesCaption, false, kEraseNotesHelp);

    MakeButtons(ImportDialogButtons{.OkCaption = "&Begin", .OkImage = kBeginImage, .HelpImage = kHelpImage});
}

void TqlRollForwardDlg::LayOut() {
    auto* facts = new QGridLayout;
    facts->addWidget(formCaption_, 0, 0);
    facts->addWidget(Label2_, 0, 1);
    facts->addWidget(databaseCaption_, 1, 0);
    facts->addWidget(Label4_, 1, 1);
    facts->addWidget(countCaption_, 2, 0);
    facts->addWidget(Label6_, 2, 1);
    facts->setColumnStretch(1, 1);

    auto* boxes = new QVBoxLayout;
    for (QCheckBox* box : {chExcludeVoids_, chZeroNumerics_, chOther_, chEraseNotes_}) boxes->addWidget(box);

    auto* frame = new QVBoxLayout(this);
    frame->addLayout(facts);
    frame->addWidget(Label7_);
    frame->addSpacing(fontMetrics().height() / 2);
    frame->addLayout(boxes);
    frame->addSpacing(fontMetrics().height() / 2);
    frame->addLayout(ButtonRow());
    // Keeps the dialog at the size its contents ask for. The hidden notice takes no room, and the
    // dialog grows when FormShow makes it visible.
    frame->setSizeConstraint(QLayout::SetFixedSize);
}

void TqlRollForwardDlg::SetFormName(std::string_view formName) { Label2_->setText(ToQString(formName)); }

// The full name is kept beside the label, whose text may be shortened; DatabaseLabelClick shows
// the kept one.
void TqlRollForwardDlg::SetDatabaseFile(std::string_view fileName) {
    databaseFile_ = std::string(fileName);
    ShowElidedPath(*Label4_, databaseFile_, roll_forward_dialog::kPathChars);
}

// The label is the only place the count is stored, and FormShow reads it back from there. It must
// therefore be set before the dialog is shown, and as plain digits: 1200 is written "1200",
// without a separator.
void TqlRollForwardDlg::SetReturnCount(int64_t count) { Label6_->setText(QString::number(count)); }

void TqlRollForwardDlg::SetCaption(std::string_view caption) { setWindowTitle(ToQString(caption)); }

void TqlRollForwardDlg::EnableOther() { chOther_->setEnabled(true); }

// Unlike EnableOther this also checks the box, so Choices answers Other as true unless the user
// clears it.
void TqlRollForwardDlg::UseTransmittalOption() {
    chOther_->setEnabled(true);
    chOther_->setText(ToQString(kTransmittalCaption));
    SetHelpContext(*chOther_, 0);
    chOther_->setChecked(true);
}

std::string TqlRollForwardDlg::GetFormName() const { return datamodel::TrimStr(FromQString(Label2_->text())); }

// Reads the boxes as they stand, disabled ones too. For a form without voids ExcludeVoids turns
// false only at the showing, so an answer taken before ShowModal still has it true.
RollForwardChoices TqlRollForwardDlg::Choices() const {
    return RollForwardChoices{
        .ExcludeVoids = chExcludeVoids_->isChecked(),
        .ZeroNumerics = chZeroNumerics_->isChecked(),
        .EraseNotes = chEraseNotes_->isChecked(),
        .Other = chOther_->isChecked(),
    };
}

// Applies the rules that depend on what the setters left. A count of 0 disables Begin, shows the
// notice and starts the blinking; a count of 12 enables Begin and hides the notice. The form's
// rules then set the boxes, replacing any earlier state of those they touch.
void TqlRollForwardDlg::FormShow() {
    using namespace roll_forward_dialog;
    const bool anyReturns = LabelNumber(*Label6_, 0) > 0;
    OKBtn_->setEnabled(anyReturns);
    Label7_->setVisible(!anyReturns);
    if (!anyReturns) {
        countBlinker_->Start();
        // The red emphasis is taken off because there is nothing to initialize.
        Emphasize(*chZeroNumerics_, false);
    }
    // Takes precedence over keepNumerics, which loses nothing by it: both clear chZeroNumerics.
    if (withoutVoids_) {
        chZeroNumerics_->setChecked(false);
        SetHelpContext(*chZeroNumerics_, kZeroNumerics1095Help);
        chExcludeVoids_->setChecked(false);
        chExcludeVoids_->setEnabled(false);
    } else if (keepNumerics_) {
        chZeroNumerics_->setChecked(false);
    }
}

bool TqlRollForwardDlg::CountBlinking() const { return countBlinker_->Running(); }

void TqlRollForwardDlg::DatabaseLabelClick() { ShowInFull(databaseFile_, kDatabaseInfoCaption); }

// The second search starts behind the inserted form name, so a "%s" inside that name is not taken
// for the client's place. For "1099-MISC" the first mark is at 13 and the search goes on from 22.
// The format must hold both marks, since a failed search would make replace throw.
std::string RollForwardCaption(std::string_view formName, std::string_view clientId) {
    std::string text(TqlRollForwardDlg::kCaptionFormat);
    const size_t first = text.find("%s");
    text.replace(first, 2, formName);
    const size_t second = text.find("%s", first + formName.size());
    text.replace(second, 2, clientId);
    return text;
}

// Every setter comes before ShowModal, because FormShow works from the count and the form flags.
std::optional<RollForwardChoices> AskRollForward(const ImportDialogServices& services,
                                                 const RollForwardRequest& request, QWidget* parent) {
    TqlRollForwardDlg dialog(services, parent);
    dialog.SetFormName(request.FormName);
    dialog.SetDatabaseFile(request.DatabaseFile);
    dialog.SetReturnCount(request.ReturnCount);
    dialog.SetCaption(RollForwardCaption(request.FormName, request.ClientId));
    if (request.Form.withoutVoids) dialog.UseFormWithoutVoids();
    if (request.Form.keepNumerics) dialog.KeepNumerics();
    // The transmittal choice is tested first: it enables the same box and gives it another
    // meaning, so a form with both flags gets the transmittal.
    if (request.Form.transmittalOption) {
        dialog.UseTransmittalOption();
    } else if (request.Form.otherBox) {
        dialog.EnableOther();
    }
    if (dialog.ShowModal() != DialogResult::Ok) return std::nullopt;
    // The boxes keep their state after closing, so the answer can still be read here.
    return dialog.Choices();
}

} // namespace formkit
