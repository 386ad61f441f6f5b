// The text file's client filter (see asc_import_dialog.h): its controls
// inside the bevel with OK and Cancel on the right, the filter box and
// its panel, the blinking of "Filtered:", the folder label, the showing
// and the caller's side.
#include "formkit/files/asc_import_dialog.h"

#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace formkit {

using platform::ui::DialogResult;
using platform::ui::ToQString;

TfmASCImportDialog::TfmASCImportDialog(ImportDialogServices services, QWidget* parent)
    : ImportOptionDialog(std::move(services), kObjectName, kCaption, kHelpContext, parent) {
    BuildControls();
    LayOut();
}

void TfmASCImportDialog::BuildControls() {
    // Every widget below is owned by the dialog.
    Bevel1_ = new QFrame(this);
    Bevel1_->setObjectName(QStringLiteral("Bevel1"));
    Bevel1_->setFrameShape(QFrame::Box);
    Bevel1_->setFrameShadow(QFrame::Sunken);
    taxFormCaption_ = MakePlainLabel(*Bevel1_, "Label1", "Tax Form:");
    lbTaxForm_ = MakePlainLabel(*Bevel1_, "lbTaxForm", "");
    importPathCaption_ = MakePlainLabel(*Bevel1_, "Label2", "Folder:");
    lbImportPath_ = MakeFileLabel(*Bevel1_, "lbImportPath", kPathChars, [this] { ImportPathClick(); });
    importFileCaption_ = MakePlainLabel(*Bevel1_, "Label3", "Filespec:");
    lbImportFile_ = MakePlainLabel(*Bevel1_, "lbImportFile", "");
    totalRecordsCaption_ = MakePlainLabel(*Bevel1_, "Label4", "Records:");
    lbTotalRecords_ = MakePlainLabel(*Bevel1_, "lbTotalRecords", "0");
    lbFiltered_ = MakePlainLabel(*Bevel1_, "lbFiltered", kFilteredCaption);
    filteredBlinker_ = new LabelBlinker(*lbFiltered_, kBlinkMs);
    StopOnClose(*filteredBlinker_);
    lbFilteredRecords_ = MakePlainLabel(*Bevel1_, "lbFilteredRecords", "0");
    cbFiltered_ = new QCheckBox(ToQString(kFilterBoxPrefix), Bevel1_);
    cbFiltered_->setObjectName(QStringLiteral("cbFiltered"));
    SetHelpContext(*cbFiltered_, kFilteredHelp);
    pnAllRecords_ = MakePlainLabel(*Bevel1_, "pnAllRecords", kAllRecordsCaption);
    pnAllRecords_->setFrameShape(QFrame::Panel);
    pnAllRecords_->setFrameShadow(QFrame::Sunken);
    pnAllRecords_->setAlignment(Qt::AlignCenter);
    // The panel comes and goes without the dialog changing its size.
    QSizePolicy keepPlace = pnAllRecords_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    pnAllRecords_->setSizePolicy(keepPlace);
    pnAllRecords_->setVisible(false);

    MakeButtons(ImportDialogButtons{});
    connect(cbFiltered_, &QCheckBox::toggled, this, [this] { FilteredClick(); });
}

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

    auto* frame = new QHBoxLayout(this);
    frame->addWidget(Bevel1_, 1);
    frame->addLayout(ButtonColumn());
    frame->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmASCImportDialog::SetTaxForm(std::string_view formName) {
    taxForm_ = std::string(formName);
    lbTaxForm_->setText(ToQString(formName));
}

void TfmASCImportDialog::SetImportPath(std::string_view folder) {
    importPath_ = std::string(folder);
    ShowElidedPath(*lbImportPath_, importPath_, kPathChars);
    shell::SetHint(*lbImportPath_, importPath_);
}

void TfmASCImportDialog::SetImportFile(std::string_view fileName) {
    importFile_ = std::string(fileName);
    lbImportFile_->setText(platform::ui::PathToQString(importFile_));
    shell::SetHint(*lbImportFile_, std::string(kImportFileHintPrefix) + importFile_ + "|");
}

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

void TfmASCImportDialog::SetFilteredCount(int64_t count) {
    filteredCount_ = count;
    lbFilteredRecords_->setText(QString::number(count));
    const bool any = count > 0;
    cbFiltered_->setChecked(any);
    cbFiltered_->setEnabled(any);
    FilteredClick();
    if (any) {
        filteredBlinker_->Stop();
    } else {
        filteredBlinker_->Start();
    }
}

bool TfmASCImportDialog::Filtered() const { return cbFiltered_->isChecked(); }

void TfmASCImportDialog::FilteredClick() { pnAllRecords_->setVisible(!cbFiltered_->isChecked()); }

void TfmASCImportDialog::ImportPathClick() { ShowInFull(importPath_, kFolderInfoCaption); }

bool TfmASCImportDialog::FilteredBlinking() const { return filteredBlinker_->Running(); }

void TfmASCImportDialog::FormShow() {
    CentreAndBeep();
    OKBtn_->setFocus(Qt::OtherFocusReason);
    if (cbFiltered_->isEnabled()) cbFiltered_->setFocus(Qt::OtherFocusReason);
}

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
