// The text file's client filter (see asc_import_dialog.h): its controls
// inside the bevel with OK and Cancel on the right, the filter box and
// its panel, the blinking of "Filtered:", the folder label, the showing
// and the caller's side.
#include "formkit/asc_import_dialog.h"

#include "datamodel/message_routines.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace formkit {
namespace asc_import_dialog {
namespace {

using platform::ui::ToQString;

// The label becomes a child of `owner`, which deletes it. Plain text format keeps Qt from
// detecting markup, so a form or file name holding something like "<b>" shows its characters as
// they are.
QLabel* MakeLabel(QWidget& owner, const char* name, std::string_view caption) {
    auto* label = new QLabel(ToQString(caption), &owner);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace
} // namespace asc_import_dialog

using platform::ui::DialogResult;
using platform::ui::FromQString;
using platform::ui::ToQString;

// BuildControls must run before LayOut, which hands the widget pointers made there to the layouts.
TfmASCImportDialog::TfmASCImportDialog(ImportDialogServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setObjectName(ToQString(kObjectName));
    setWindowTitle(ToQString(kCaption));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    SetHelpContext(*this, kHelpContext);
    BuildControls();
    LayOut();
}

TfmASCImportDialog::~TfmASCImportDialog() = default;

void TfmASCImportDialog::BuildControls() {
    using asc_import_dialog::MakeLabel;
    // Every widget below is owned by the dialog.
    Bevel1_ = new QFrame(this);
    Bevel1_->setObjectName(QStringLiteral("Bevel1"));
    Bevel1_->setFrameShape(QFrame::Box);
    Bevel1_->setFrameShadow(QFrame::Sunken);
    taxFormCaption_ = MakeLabel(*Bevel1_, "Label1", "Tax Form:");
    lbTaxForm_ = MakeLabel(*Bevel1_, "lbTaxForm", "");
    importPathCaption_ = MakeLabel(*Bevel1_, "Label2", "Folder:");
    lbImportPath_ = new LinkLabel(Bevel1_);
    lbImportPath_->setObjectName(QStringLiteral("lbImportPath"));
    // The same width, kPathChars average characters, that SetImportPath shortens a folder to, so
    // the path's length doesn't drive the width of the dialog.
    lbImportPath_->setMinimumWidth(kPathChars * lbImportPath_->fontMetrics().averageCharWidth());
    lbImportPath_->OnClick = [this] { platform::ui::RunGuarded(services_.Dialogs, [this] { ImportPathClick(); }); };
    importFileCaption_ = MakeLabel(*Bevel1_, "Label3", "Filespec:");
    lbImportFile_ = MakeLabel(*Bevel1_, "lbImportFile", "");
    totalRecordsCaption_ = MakeLabel(*Bevel1_, "Label4", "Records:");
    lbTotalRecords_ = MakeLabel(*Bevel1_, "lbTotalRecords", "0");
    lbFiltered_ = MakeLabel(*Bevel1_, "lbFiltered", kFilteredCaption);
    filteredBlinker_ = new LabelBlinker(*lbFiltered_, kBlinkMs);
    lbFilteredRecords_ = MakeLabel(*Bevel1_, "lbFilteredRecords", "0");
    cbFiltered_ = new QCheckBox(ToQString(kFilterBoxPrefix), Bevel1_);
    cbFiltered_->setObjectName(QStringLiteral("cbFiltered"));
    SetHelpContext(*cbFiltered_, kFilteredHelp);
    pnAllRecords_ = MakeLabel(*Bevel1_, "pnAllRecords", kAllRecordsCaption);
    pnAllRecords_->setFrameShape(QFrame::Panel);
    pnAllRecords_->setFrameShadow(QFrame::Sunken);
    pnAllRecords_->setAlignment(Qt::AlignCenter);
    // The panel comes and goes without the dialog changing its size.
    QSizePolicy keepPlace = pnAllRecords_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    pnAllRecords_->setSizePolicy(keepPlace);
    // Starts hidden although the box starts unticked; the two agree once SetFilteredCount has run.
    pnAllRecords_->setVisible(false);

    OKBtn_ = new QPushButton(QStringLiteral("OK"), this);
    OKBtn_->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn_ = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
    bHelp_ = new QPushButton(QStringLiteral("&Help"), this);
    bHelp_->setObjectName(QStringLiteral("bHelp"));
    // Push buttons in a QDialog are auto-default, so a focused one would take over Enter. With
    // that off, OK stays the default button wherever the focus is.
    for (QPushButton* button : {OKBtn_, CancelBtn_, bHelp_}) button->setAutoDefault(false);
    OKBtn_->setDefault(true);
    // `toggled` fires for setChecked as well as for the user's click, but only when the state
    // really changes; SetFilteredCount allows for that.
    connect(cbFiltered_, &QCheckBox::toggled, this, [this] { FilteredClick(); });
    // The buttons end the dialog with DialogResult codes instead of QDialog's accept and reject,
    // because ShowModal compares the result with DialogResult::Ok.
    connect(OKBtn_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Ok)); });
    connect(CancelBtn_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Cancel)); });
    connect(bHelp_, &QPushButton::clicked, this,
            [this] { platform::ui::RunGuarded(services_.Dialogs, [this] { HelpClick(); }); });
}

// Captions go in column 0 and values in column 1 of the grid inside the bevel; the box and its
// panel span both columns. The buttons stack to the right of the bevel.
void TfmASCImportDialog::LayOut() {
    auto* facts = new QGridLayout(Bevel1_);
    facts->addWidget(taxFormCaption_, 0, 0);
    facts->addWidget(lbTaxForm_, 0, 1);
    facts->addWidget(importPathCaption_, 1, 0);
    facts->addWidget(lbImportPath_, 1, 1);
    facts->addWidget(importFileCaption_, 2, 0);
    facts->addWidget(lbImportFile_, 2, 1);
    facts->addWidget(totalRecordsCaption_, 3, 0);
    facts->addWidget(lbTotalRecords_, 3, 1);
    facts->addWidget(lbFiltered_, 4, 0);
    facts->addWidget(lbFilteredRecords_, 4, 1);
    facts->addWidget(cbFiltered_, 5, 0, 1, 2);
    facts->addWidget(pnAllRecords_, 6, 0, 1, 2);
    facts->setColumnStretch(1, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKBtn_);
    buttons->addWidget(CancelBtn_);
    buttons->addWidget(bHelp_);
    buttons->addStretch(1);

    auto* frame = new QHBoxLayout(this);
    frame->addWidget(Bevel1_, 1);
    frame->addLayout(buttons);
    // The layout holds the dialog at its size hint, so it follows changes in the label texts and
    // the user can't resize it.
    frame->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmASCImportDialog::SetTaxForm(std::string_view formName) {
    taxForm_ = std::string(formName);
    lbTaxForm_->setText(ToQString(formName));
}

// The member and the hint keep the whole path, and ImportPathClick shows the member. Only the
// label text is shortened, in the middle, so the start and the last folder tend to stay readable.
void TfmASCImportDialog::SetImportPath(std::string_view folder) {
    importPath_ = std::string(folder);
    const int width = kPathChars * lbImportPath_->fontMetrics().averageCharWidth();
    lbImportPath_->setText(
        lbImportPath_->fontMetrics().elidedText(platform::ui::PathToQString(importPath_), Qt::ElideMiddle, width));
    shell::SetHint(*lbImportPath_, importPath_);
}

void TfmASCImportDialog::SetImportFile(std::string_view fileName) {
    importFile_ = std::string(fileName);
    lbImportFile_->setText(platform::ui::PathToQString(importFile_));
    shell::SetHint(*lbImportFile_, std::string(kImportFileHintPrefix) + importFile_ + "|");
}

// clientName_ keeps the id as given and only the caption is escaped: an id A&B is stored with one
// ampersand, set as "A&&B" and drawn as "A&B". The replacement runs over the whole caption, the
// prefix included.
void TfmASCImportDialog::SetClientName(std::string_view clientId) {
    clientName_ = std::string(clientId);
    // An ampersand of the id shows as itself, not as a mnemonic.
    cbFiltered_->setText(ToQString(std::string(kFilterBoxPrefix) + "\"" + clientName_ + "\"").replace(
        QLatin1Char('&'), QStringLiteral("&&")));
}

void TfmASCImportDialog::SetTotalRecords(int64_t count) {
    totalRecords_ = count;
    lbTotalRecords_->setText(QString::number(count));
}

// Sets box, panel and blinking from one number. With 5 matches the box is ticked and enabled, the
// panel hidden and the blinking stopped; with 0 the box is unticked and disabled, the panel shown
// and "Filtered:" blinks.
void TfmASCImportDialog::SetFilteredCount(int64_t count) {
    filteredCount_ = count;
    lbFilteredRecords_->setText(QString::number(count));
    const bool any = count > 0;
    cbFiltered_->setChecked(any);
    cbFiltered_->setEnabled(any);
    // Called directly because setChecked sends no signal when the state stays the same. On a new
    // dialog a count of 0 leaves the box unticked as it was, and the panel would otherwise stay
    // hidden.
    FilteredClick();
    if (any) {
        filteredBlinker_->Stop();
    } else {
        filteredBlinker_->Start();
    }
}

// Any result code other than Ok reads as Cancel, which covers Escape and the window's close
// button.
DialogResult TfmASCImportDialog::ShowModal() {
    return exec() == static_cast<int>(DialogResult::Ok) ? DialogResult::Ok : DialogResult::Cancel;
}

bool TfmASCImportDialog::Filtered() const { return cbFiltered_->isChecked(); }

void TfmASCImportDialog::FilteredClick() { pnAllRecords_->setVisible(!cbFiltered_->isChecked()); }

void TfmASCImportDialog::ImportPathClick() {
    // OK (buttons 1), the first button the default (0), information (2).
    datamodel::ShowMessageBox(services_.Dialogs, importPath_, kFolderInfoCaption, 1, 0, 2);
}

void TfmASCImportDialog::HelpClick() {
    // Asks for the context of the focused control, or of the dialog when no control has the focus.
    // An empty ShowHelp makes this do nothing.
    if (services_.ShowHelp) services_.ShowHelp(HelpContextOf(focusWidget() != nullptr ? focusWidget() : this));
}

// QDialog's own ways of closing also end here, so the blinking stops on each of them. Showing the
// same dialog again needs another SetFilteredCount to restart it.
void TfmASCImportDialog::done(int result) {
    filteredBlinker_->Stop();
    QDialog::done(result);
}

bool TfmASCImportDialog::FilteredBlinking() const { return filteredBlinker_->Running(); }

void TfmASCImportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; they must not beep, centre the dialog again or move the focus.
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    CentreOnScreen(*this, services_.Screen);
    services_.Dialogs.Beep(platform::ui::DialogBeep::Default);
    OKBtn_->setFocus(Qt::OtherFocusReason);
    // With no matches the box is disabled and the focus stays on OK.
    if (cbFiltered_->isEnabled()) cbFiltered_->setFocus(Qt::OtherFocusReason);
}

void TfmASCImportDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::RunGuarded(services_.Dialogs, [this] { HelpClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

// Empty means the user cancelled; otherwise the value is the box's state on OK. With a
// FilteredCount of 0 the box can't be ticked, so OK answers false. SetFilteredCount must come
// before ShowModal, as it gives the box its starting state.
std::optional<bool> AskAscImportFilter(TfmASCImportDialog& dialog, const AscImportRequest& request) {
    dialog.SetTaxForm(request.TaxForm);
    dialog.SetImportPath(request.ImportPath);
    dialog.SetImportFile(request.ImportFile);
    dialog.SetClientName(request.ClientName);
    dialog.SetTotalRecords(request.TotalRecords);
    dialog.SetFilteredCount(request.FilteredCount);
    if (dialog.ShowModal() != DialogResult::Ok) return std::nullopt;
    return dialog.Filtered();
}

} // namespace formkit
