// The aggregate statements' options dialog (see aggregate_options_dialog.h).
#include "forms/stockoption/aggregate_options_dialog.h"

#include "datamodel/message_routines.h"
#include "datamodel/tin_routines.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace forms::stockoption {
namespace aggregate_options_dialog {
namespace {

using platform::ui::ToQString;

// "employee" as "Employee".
std::string Capitalized(std::string_view noun) {
    std::string text(noun);
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace
} // namespace aggregate_options_dialog

TfmAggregateOptions::TfmAggregateOptions(platform::ui::Dialogs& dialogs, std::string_view formName,
                                         std::string_view noun, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    using aggregate_options_dialog::Capitalized;
    using platform::ui::ToQString;
    setObjectName(ToQString(kObjectName));
    setWindowTitle(ToQString(std::string(formName) + " " + std::string(kCaption)));
    auto* layout = new QVBoxLayout(this);

    gbRecordType_ = new QGroupBox(
        ToQString(" Check to Print the Selected " + Capitalized(noun) + " Only "), this);
    gbRecordType_->setObjectName(QStringLiteral("gbRecordType"));
    auto* recordLayout = new QVBoxLayout(gbRecordType_);
    cbRecipientName_ = new QCheckBox(gbRecordType_);
    cbRecipientName_->setObjectName(QStringLiteral("cbRecipientName"));
    recordLayout->addWidget(cbRecipientName_);
    layout->addWidget(gbRecordType_);

    auto* tinGroup = new QGroupBox(QStringLiteral(" Taxpayer ID "), this);
    auto* tinLayout = new QVBoxLayout(tinGroup);
    lbTIN_ = new QLabel(tinGroup);
    lbTIN_->setObjectName(QStringLiteral("lbTIN"));
    tinLayout->addWidget(lbTIN_);
    layout->addWidget(tinGroup);

    auto* options = new QGroupBox(QStringLiteral(" Options "), this);
    options->setObjectName(QStringLiteral("gbOptions"));
    auto* optionsLayout = new QVBoxLayout(options);
    cbSuppressTIN_ = new QCheckBox(ToQString(kTruncate), options);
    cbSuppressTIN_->setObjectName(QStringLiteral("cbSuppressTIN"));
    cbMark_ = new QCheckBox(ToQString(kMark), options);
    cbMark_->setObjectName(QStringLiteral("cbMark"));
    optionsLayout->addWidget(cbSuppressTIN_);
    optionsLayout->addWidget(cbMark_);
    layout->addWidget(options);

    rgSortingPreference_ = new QGroupBox(QStringLiteral(" Sorting Preference "), this);
    rgSortingPreference_->setObjectName(QStringLiteral("rgSortingPreference"));
    auto* sortLayout = new QVBoxLayout(rgSortingPreference_);
    sorting_ = new QButtonGroup(this);
    for (std::size_t i = 0; i < std::size(kAggregateSortItems); ++i) {
        auto* item = new QRadioButton(ToQString(kAggregateSortItems[i]), rgSortingPreference_);
        sorting_->addButton(item, static_cast<int>(i));
        sortLayout->addWidget(item);
    }
    sorting_->button(0)->setChecked(true);
    layout->addWidget(rgSortingPreference_);

    pnPrinting_ = new QLabel(QStringLiteral("Printing..."), this);
    pnPrinting_->setObjectName(QStringLiteral("pnPrinting"));
    pnPrinting_->hide();
    layout->addWidget(pnPrinting_);

    auto* buttons = new QHBoxLayout;
    bPrint_ = new QPushButton(QStringLiteral("&Print"), this);
    bPrint_->setObjectName(QStringLiteral("bPrint"));
    bClose_ = new QPushButton(QStringLiteral("&Close"), this);
    bClose_->setObjectName(QStringLiteral("bClose"));
    buttons->addStretch();
    buttons->addWidget(bPrint_);
    buttons->addWidget(bClose_);
    layout->addLayout(buttons);

    QObject::connect(cbRecipientName_, &QCheckBox::toggled,
                     [this](bool checked) { rgSortingPreference_->setEnabled(!checked); });
    QObject::connect(cbSuppressTIN_, &QCheckBox::clicked, [this] { ShowTin(); });
    QObject::connect(bPrint_, &QPushButton::clicked, [this] {
        if (!OnPrint) return;
        SetBusy(true);
        bClose_->setFocus();
        try {
            OnPrint(*this);
        } catch (...) {
            SetBusy(false);
            throw;
        }
        SetBusy(false);
    });
    QObject::connect(bClose_, &QPushButton::clicked, [this] { CloseClicked(); });
}

TfmAggregateOptions::~TfmAggregateOptions() = default;

void TfmAggregateOptions::SetCurrent(std::string_view name1, std::string_view tin, std::string_view tinType) {
    cbRecipientName_->setText(platform::ui::ToQString(name1));
    tin_ = platform::TrimStr(tin);
    tinType_ = std::string(tinType);
}

void TfmAggregateOptions::SetIndexName(std::string_view indexName) {
    if (const std::optional<AggregateSort> sort = AggregateSortOfIndex(indexName))
        sorting_->button(static_cast<int>(*sort))->setChecked(true);
}

void TfmAggregateOptions::SetMarkAllowed(bool allowed) { markAllowed_ = allowed; }
void TfmAggregateOptions::SetTruncatePreference(bool truncate) { truncatePreference_ = truncate; }

QRadioButton& TfmAggregateOptions::SortButton(AggregateSort sort) const {
    return *static_cast<QRadioButton*>(sorting_->button(static_cast<int>(sort)));
}

bool TfmAggregateOptions::SelectedOnly() const { return cbRecipientName_->isChecked() && gbRecordType_->isEnabled(); }

AggregateChoices TfmAggregateOptions::Choices() const {
    AggregateChoices choices;
    choices.sort = static_cast<AggregateSort>(std::max(0, sorting_->checkedId()));
    if (SelectedOnly()) choices.onlyTin = tin_;
    choices.truncateTins = cbSuppressTIN_->isChecked();
    choices.markPrinted = cbMark_->isEnabled() && cbMark_->isChecked();
    return choices;
}

void TfmAggregateOptions::ShowTin() {
    const std::string text = cbSuppressTIN_->isChecked() ? datamodel::TruncateTIN(tinType_, tin_)
                                                         : datamodel::FormatTIN(tinType_, tin_);
    const bool none = platform::TrimStr(text).empty();
    lbTIN_->setText(none ? QStringLiteral("N/A") : platform::ui::ToQString(text));
    shell::SetHint(*lbTIN_, none ? kNoTinHint : std::string_view());
    gbRecordType_->setEnabled(!none);
    QFont font = cbRecipientName_->font();
    font.setStrikeOut(none);
    cbRecipientName_->setFont(font);
}

void TfmAggregateOptions::SetBusy(bool busy) {
    busy_ = busy;
    cancelled_ = false;
    bPrint_->setEnabled(!busy);
    bClose_->setText(busy ? QStringLiteral("&Cancel") : QStringLiteral("&Close"));
    pnPrinting_->setVisible(busy);
}

void TfmAggregateOptions::showEvent(QShowEvent* event) {
    cbRecipientName_->setChecked(false);
    cbMark_->setEnabled(markAllowed_);
    if (!markAllowed_) cbMark_->setChecked(false);
    cbSuppressTIN_->setChecked(truncatePreference_);
    ShowTin();
    SetBusy(false);
    bPrint_->setFocus();
    QDialog::showEvent(event);
}

void TfmAggregateOptions::CloseClicked() {
    if (!busy_) {
        close();
        return;
    }
    cancelled_ = datamodel::ConfirmOperatorAbort(dialogs_);
}

void TfmAggregateOptions::reject() {
    if (busy_) {
        CloseClicked();
        return;
    }
    QDialog::reject();
}

void TfmAggregateOptions::closeEvent(QCloseEvent* event) {
    if (busy_) {
        event->ignore();
        CloseClicked();
        return;
    }
    if (cbSuppressTIN_->isChecked() != truncatePreference_) {
        truncatePreference_ = cbSuppressTIN_->isChecked();
        if (StoreTruncate) StoreTruncate(truncatePreference_);
    }
    QDialog::closeEvent(event);
}

} // namespace forms::stockoption
