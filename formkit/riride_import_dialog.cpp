// The FIRE (and EFW2) import options (see riride_import_dialog.h): its
// controls over its texts, the file label, the showing and the caller's
// side.
#include "formkit/riride_import_dialog.h"

#include "datamodel/message_routines.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace formkit {
namespace riride_import_dialog {
namespace {

using platform::ui::ToQString;

QLabel* MakeLabel(QWidget& owner, const char* name, std::string_view caption) {
    auto* label = new QLabel(ToQString(caption), &owner);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace
} // namespace riride_import_dialog

using platform::ui::DialogResult;
using platform::ui::FromQString;
using platform::ui::ToQString;

TfmRIRIDE::TfmRIRIDE(ImportDialogServices services, QWidget* parent) : TfmRIRIDE(std::move(services), kTexts, parent) {}

TfmRIRIDE::TfmRIRIDE(ImportDialogServices services, const ElectronicImportTexts& texts, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setObjectName(ToQString(texts.ObjectName));
    setWindowTitle(ToQString(texts.Caption));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    Build(texts);
}

TfmRIRIDE::~TfmRIRIDE() = default;

void TfmRIRIDE::Build(const ElectronicImportTexts& texts) {
    using riride_import_dialog::MakeLabel;
    // Every widget below is owned by the dialog.
    Label1_ = MakeLabel(*this, "Label1", texts.ARecordsCaption);
    Label4_ = MakeLabel(*this, "Label4", "0");
    Label5_ = MakeLabel(*this, "Label5", texts.BRecordsCaption);
    Label6_ = MakeLabel(*this, "Label6", "0");
    Label2_ = MakeLabel(*this, "Label2", texts.FileCaption);
    Label3_ = new LinkLabel(this);
    Label3_->setObjectName(QStringLiteral("Label3"));
    Label3_->setMinimumWidth(kFileChars * Label3_->fontMetrics().averageCharWidth());
    Label3_->OnClick = [this] { platform::ui::RunGuarded(services_.Dialogs, [this] { FileLabelClick(); }); };
    static constexpr std::array<const char*, 3> kExplanationNames = {"Label7", "Label8", "Label9"};
    for (size_t i = 0; i < explanation_.size(); ++i)
        explanation_[i] = MakeLabel(*this, kExplanationNames[i], texts.Explanation[i]);
    chIncludePaymentInfo_ = new QCheckBox(ToQString(texts.IncludeCaption), this);
    chIncludePaymentInfo_->setObjectName(QStringLiteral("chIncludePaymentInfo"));
    chIncludePaymentInfo_->setChecked(true);

    OKBtn_ = new QPushButton(shell::MenuImage(kBeginImage), QStringLiteral("&Begin"), this);
    OKBtn_->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn_ = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton* button : {OKBtn_, CancelBtn_}) button->setAutoDefault(false);
    OKBtn_->setDefault(true);
    connect(OKBtn_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Ok)); });
    connect(CancelBtn_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Cancel)); });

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
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn_);
    buttons->addWidget(CancelBtn_);
    auto* frame = new QVBoxLayout(this);
    frame->addLayout(facts);
    frame->addSpacing(fontMetrics().height() / 2);
    frame->addLayout(lines);
    frame->addSpacing(fontMetrics().height() / 2);
    frame->addWidget(chIncludePaymentInfo_);
    frame->addLayout(buttons);
    frame->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmRIRIDE::SetFileSpec(std::string_view fileName) {
    fileSpec_ = std::string(fileName);
    const int width = kFileChars * Label3_->fontMetrics().averageCharWidth();
    Label3_->setText(
        Label3_->fontMetrics().elidedText(platform::ui::PathToQString(fileSpec_), Qt::ElideMiddle, width));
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

DialogResult TfmRIRIDE::ShowModal() {
    return exec() == static_cast<int>(DialogResult::Ok) ? DialogResult::Ok : DialogResult::Cancel;
}

bool TfmRIRIDE::IncludePaymentInfo() const { return chIncludePaymentInfo_->isChecked(); }

void TfmRIRIDE::FileLabelClick() {
    // OK (buttons 1), the first button the default (0), information (2).
    datamodel::ShowMessageBox(services_.Dialogs, fileSpec_, FromQString(Label2_->text()), 1, 0, 2);
}

void TfmRIRIDE::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    chIncludePaymentInfo_->setChecked(true);
    chIncludePaymentInfo_->setFocus(Qt::OtherFocusReason);
}

std::optional<bool> AskRirideOptions(TfmRIRIDE& dialog, std::string_view fileName, int64_t aRecordCount,
                                     int64_t bRecordCount) {
    dialog.SetFileSpec(fileName);
    dialog.SetARecordCount(aRecordCount);
    dialog.SetBRecordCount(bRecordCount);
    if (dialog.ShowModal() != DialogResult::Ok) return std::nullopt;
    return dialog.IncludePaymentInfo();
}

} // namespace formkit
