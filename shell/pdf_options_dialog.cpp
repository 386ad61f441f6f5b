// The PDF output options dialog: its controls, the naming choices each form
// offers, and what a click on a choice or a check box changes.
#include "shell/pdf_options_dialog.h"

#include "platform/ui/help_viewer.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/installation_advice.h"
#include "shell/menu_images.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

namespace shell {
namespace {

using platform::ui::DialogResult;

// One naming choice: its control, caption and the field it names files by.
struct PdfNamingRow {
    std::string_view ObjectName;
    std::string_view Caption;
    std::string_view FieldName;
};

constexpr std::array<PdfNamingRow, kPdfNamingCount> kPdfNamingRows{{
    {"rbTIN", "Taxpayer identification number", {}}, // the form's TIN column
    {"rbAccount", "Recipient's Account number", {}}, // the form's account column
    {"rbControl", "Recipient's Control number", "Control"},
    {"rbEncrypted", "Encrypted PDF", "RGuid"},
    {"rbKIOSK", "PDFS for KIOSK", "Kiosk"},
    {"rbDRAV", "PDFS for DRAV/DRAH", "DRAV"},
}};

// Sets `checked` on every button without the group's exclusiveness
// refusing to clear the last checked one.
void PdfSetUnchecked(QRadioButton& button) {
    button.setAutoExclusive(false);
    button.setChecked(false);
    button.setAutoExclusive(true);
}

} // namespace

bool PdfNamingOffered(std::string_view accountColumn, const PdfNamingChoices& choices, PdfNaming naming) {
    switch (naming) {
    case PdfNaming::TIN:
    case PdfNaming::Encrypted:
        return true;
    case PdfNaming::Account:
        return !accountColumn.empty();
    case PdfNaming::Control:
        return choices.control;
    case PdfNaming::Kiosk:
        return choices.kiosk;
    case PdfNaming::DRAV:
        return choices.drav;
    }
    return false;
}

TfmPDFOptions::TfmPDFOptions(platform::ui::Dialogs& dialogs, platform::ui::HelpViewer& help,
                             PdfOptionsHelp helpSource, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), help_(help), helpSource_(std::move(helpSource)) {
    setObjectName(QStringLiteral("fmPDFOptions"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowContextHelpButtonHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    BuildControls();
}

TfmPDFOptions::~TfmPDFOptions() = default;

void TfmPDFOptions::BuildControls() {
    // Every widget below is owned by the dialog.
    chSingleFile_ = new QCheckBox(platform::ui::ToQString(kSingleFileCaption), this);
    chSingleFile_->setObjectName(QStringLiteral("chSingleFile"));
    chCombine_ = new QCheckBox(platform::ui::ToQString(kCombineCaption), this);
    chCombine_->setObjectName(QStringLiteral("chCombine"));
    chCombine_->setChecked(true);

    group_ = new QGroupBox(platform::ui::ToQString(kGroupCaption), this);
    group_->setObjectName(QStringLiteral("GroupBox1"));
    auto* choices = new QVBoxLayout(group_);
    for (size_t i = 0; i < kPdfNamingCount; ++i) {
        auto* button = new QRadioButton(platform::ui::ToQString(kPdfNamingRows[i].Caption), group_);
        button->setObjectName(platform::ui::ToQString(kPdfNamingRows[i].ObjectName));
        choices->addWidget(button);
        choices_[i] = button;
        connect(button, &QRadioButton::clicked, this, [this] { NamingClick(); });
    }

    bOK_ = new QPushButton(QStringLiteral("OK"), this);
    bOK_->setObjectName(QStringLiteral("bOK"));
    bOK_->setDefault(true);
    bOK_->setEnabled(false);
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bHelp_ = new QPushButton(QStringLiteral("&Help"), this);
    bHelp_->setObjectName(QStringLiteral("bHelp"));
    connect(bOK_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Ok)); });
    connect(bCancel_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Cancel)); });
    // A failure of the help viewer is shown and ends at the button.
    connect(bHelp_, &QPushButton::clicked, this,
            [this] { platform::ui::RunGuarded(dialogs_, [this] { HelpClick(); }); });
    connect(chSingleFile_, &QCheckBox::clicked, this, [this] { SingleFileClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bOK_);
    buttons->addWidget(bCancel_);
    buttons->addWidget(bHelp_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chSingleFile_);
    layout->addWidget(chCombine_);
    layout->addWidget(group_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmPDFOptions::SetFormName(std::string_view formName, std::string_view accountColumn,
                                const PdfNamingChoices& choices) {
    formName_ = std::string(formName);
    accountColumn_ = std::string(accountColumn);
    namings_ = choices;
    setWindowTitle(platform::ui::ToQString(formName_ + " - " + std::string(kCaption)));
    chCombine_->setChecked(true);
    chSingleFile_->setChecked(false);
    for (size_t i = 0; i < kPdfNamingCount; ++i) {
        PdfSetUnchecked(*choices_[i]);
        choices_[i]->setEnabled(PdfNamingOffered(accountColumn_, namings_, static_cast<PdfNaming>(i)));
    }
    // Every form offers the taxpayer identification number: OK can be
    // pressed as the dialog opens.
    Choice(PdfNaming::TIN).setChecked(true);
    bOK_->setEnabled(true);
}

DialogResult TfmPDFOptions::ShowModal() {
    return exec() == static_cast<int>(DialogResult::Ok) ? DialogResult::Ok : DialogResult::Cancel;
}

void TfmPDFOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    bHelp_->setIcon(MenuImage(kHelpImage));
    Choice(PdfNaming::TIN).setFocus();
    dialogs_.Beep(platform::ui::DialogBeep::Default);
}

const QRadioButton* TfmPDFOptions::CheckedChoice() const {
    const auto checked = std::find_if(choices_.begin(), choices_.end(),
                                      [](const QRadioButton* button) { return button->isChecked(); });
    return checked == choices_.end() ? nullptr : *checked;
}

void TfmPDFOptions::GetFileNameField(std::string& fieldName) const {
    for (size_t i = 0; i < kPdfNamingCount; ++i) {
        if (!choices_[i]->isChecked()) continue;
        if (static_cast<PdfNaming>(i) == PdfNaming::TIN)
            fieldName = namings_.tinField;
        else if (static_cast<PdfNaming>(i) == PdfNaming::Account)
            fieldName = accountColumn_;
        else
            fieldName = kPdfNamingRows[i].FieldName;
        return;
    }
}

bool TfmPDFOptions::CombineChecked() const { return chCombine_->isChecked(); }
bool TfmPDFOptions::SingleFileChecked() const { return chSingleFile_->isChecked(); }
bool TfmPDFOptions::EncryptedChecked() const { return Choice(PdfNaming::Encrypted).isChecked(); }

void TfmPDFOptions::NamingClick() {
    bOK_->setEnabled(CheckedChoice() != nullptr);
    if (EncryptedChecked()) {
        chSingleFile_->setChecked(false);
        chCombine_->setChecked(false);
        chSingleFile_->setEnabled(false);
        chCombine_->setEnabled(false);
    } else {
        chSingleFile_->setEnabled(true);
        chCombine_->setEnabled(true);
        chCombine_->setChecked(true);
    }
}

void TfmPDFOptions::SingleFileClick() {
    const bool single = chSingleFile_->isChecked();
    for (QRadioButton* button : choices_) button->setEnabled(!single);
    chCombine_->setEnabled(!single);
    if (!single) SetFormName(formName_, accountColumn_, namings_);
}

void TfmPDFOptions::HelpClick() {
    if (!PrepareHelpFile(dialogs_, help_, helpSource_.HelpFile, helpSource_.InstalledProgram, kHelpUnavailableCaption,
                         helpSource_.InstallationHint))
        return;
    help_.ShowContext(helpSource_.HelpFile, kHelpContext);
}

} // namespace shell
