// The FIRE (and EFW2) import options (see riride_import_dialog.h): its
// controls over its texts, the file label, the showing and the caller's
// side.
#include "formkit/files/riride_import_dialog.h"

#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace formkit {

using platform::ui::DialogResult;
using platform::ui::FromQString;
using platform::ui::ToQString;

// Asks, before an electronic file is imported, whether payment amounts come along, showing the
// file's name and two record counts. Both constructors end in Build, which makes the controls from
// a set of texts, so a derived dialog differs by its texts alone. AskRirideOptions fills in the
// file and counts, shows the dialog modally and reads the check box afterwards. The setters keep
// the plain values beside the labels, so the getters never parse what is displayed.
TfmRIRIDE::TfmRIRIDE(ImportDialogServices services, QWidget* parent) : TfmRIRIDE(std::move(services), kTexts, parent) {}

// The dialog has no help topic of its own (0).
TfmRIRIDE::TfmRIRIDE(ImportDialogServices services, const ElectronicImportTexts& texts, QWidget* parent)
    : ImportOptionDialog(std::move(services), texts.ObjectName, texts.Caption, 0, parent) {
    // Must run before anything else touches the dialog: the setters, FormShow and the label
    // accessors dereference pointers that are null until Build has set them.
    Build(texts);
}

void TfmRIRIDE::Build(const ElectronicImportTexts& texts) {
    // Every widget below is owned by the dialog.
    Label1_ = MakePlainLabel(*this, "Label1", texts.ARecordsCaption);
    Label4_ = MakePlainLabel(*this, "Label4", "0");
    Label5_ = MakePlainLabel(*this, "Label5", texts.BRecordsCaption);
    Label6_ = MakePlainLabel(*this, "Label6", "0");
    Label2_ = MakePlainLabel(*this, "Label2", texts.FileCaption);
    // The click handler reads fileSpec_ when clicked, not now, so it shows whatever SetFileSpec
    // stored last.
    Label3_ = MakeFileLabel(*this, "Label3", kFileChars, [this] { FileLabelClick(); });
    static constexpr std::array<const char*, 3> kExplanationNames = {"Label7", "Label8", "Label9"};
    for (size_t i = 0; i < explanation_.size(); ++i)
        explanation_[i] = MakePlainLabel(*this, kExplanationNames[i], texts.Explanation[i]);
    chIncludePaymentInfo_ = new QCheckBox(ToQString(texts.IncludeCaption), this);
    chIncludePaymentInfo_->setObjectName(QStringLiteral("chIncludePaymentInfo"));
    chIncludePaymentInfo_->setChecked(true);

    MakeButtons(ImportDialogButtons{.OkCaption = "&Begin", .OkImage = kBeginImage, .Help = false});

    auto* facts = new QGridLayout;
    facts->addWidget(Label1_, 0, 0);
    facts->addWidget(Label4_, 0, 1);
    facts->addWidget(Label5_, 1, 0);
    facts->addWidget(Label6_, 1, 1);
    facts->addWidget(Label2_, 2, 0);
    facts->addWidget(Label3_, 2, 1);
    facts->setColumnStretch(1, 1);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    for (QLabel* line : explanation_) lines->addWidget(line);
    auto* frame = new QVBoxLayout(this);
    frame->addLayout(facts);
    frame->addSpacing(fontMetrics().height() / 2);
    frame->addLayout(lines);
    frame->addSpacing(fontMetrics().height() / 2);
    frame->addWidget(chIncludePaymentInfo_);
    frame->addLayout(ButtonRow());
    // Ties the dialog's size to its layout's size hint: it grows or shrinks with the label texts,
    // and the user cannot resize it.
    frame->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmRIRIDE::SetFileSpec(std::string_view fileName) {
    fileSpec_ = std::string(fileName);
    // Only the label gets the shortened form; fileSpec_ keeps the whole name for the hint and for
    // FileLabelClick.
    ShowElidedPath(*Label3_, fileSpec_, kFileChars);
    shell::SetHint(*Label3_, fileSpec_);
}

void TfmRIRIDE::SetARecordCount(int64_t count) {
    aRecordCount_ = count;
    Label4_->setText(QString::number(count));
}

void TfmRIRIDE::SetBRecordCount(int64_t count) {
    bRecordCount_ = count;
    Label6_->setText(QString::number(count));
}

bool TfmRIRIDE::IncludePaymentInfo() const { return chIncludePaymentInfo_->isChecked(); }

void TfmRIRIDE::FileLabelClick() { ShowInFull(fileSpec_, FromQString(Label2_->text())); }

// The same dialog object serves one import after another, so without this a box unchecked last
// time would silently leave out the next import's amounts.
void TfmRIRIDE::FormShow() {
    chIncludePaymentInfo_->setChecked(true);
    chIncludePaymentInfo_->setFocus(Qt::OtherFocusReason);
}

std::optional<bool> AskRirideOptions(TfmRIRIDE& dialog, std::string_view fileName, int64_t aRecordCount,
                                     int64_t bRecordCount) {
    dialog.SetFileSpec(fileName);
    dialog.SetARecordCount(aRecordCount);
    dialog.SetBRecordCount(bRecordCount);
    // Keeps two answers apart: std::nullopt means do not import at all, while false means import
    // the payees without their amounts.
    if (dialog.ShowModal() != DialogResult::Ok) return std::nullopt;
    return dialog.IncludePaymentInfo();
}

} // namespace formkit
