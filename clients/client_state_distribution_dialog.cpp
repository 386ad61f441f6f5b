// The form-choice dialog of the client/state distribution (see
// client_state_distribution_dialog.h).
#include "clients/client_state_distribution_dialog.h"

#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/hint_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace clients {

using platform::ui::FromQString;
using platform::ui::ToQString;

// Builds a fixed-size modal dialog whose radio buttons are supplied later, through SetForms, which
// must run before the dialog is shown for there to be a choice. Picking a button enables OK, and
// OK copies the button's text into chosenForm_ before accepting. The caller reads ChosenForm and
// YearFilter after the dialog closes, while the object still exists.
TfmClientStateDistribution::TfmClientStateDistribution(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmClientStateDistribution"));
    setWindowTitle(ToQString(kCaption));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    group_ = new QGroupBox(ToQString(kGroupCaption), this);
    group_->setObjectName(QStringLiteral("rgForms"));
    grid_ = new QGridLayout(group_);

    std::string year(kYearFormat);
    // Replaces the two characters "%s" with the tax year. The caption constant must keep that
    // marker, since replace throws when find reports no match.
    year.replace(year.find("%s"), 2, quillory::kTaxYear);
    yearBox_ = new QCheckBox(ToQString(year), this);
    yearBox_->setObjectName(QStringLiteral("cbYear"));
    yearBox_->setChecked(true);
    shell::SetHint(*yearBox_, kYearHint);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("btnOK"));
    okButton_->setEnabled(false);
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("btnCancel"));
    connect(okButton_, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group_);
    layout->addWidget(yearBox_);
    layout->addLayout(buttons);
    // Ties the dialog's size to its contents, so it grows by itself when SetForms adds the buttons
    // after construction.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfmClientStateDistribution::~TfmClientStateDistribution() = default;

void TfmClientStateDistribution::SetForms(std::span<const std::string_view> forms, std::span<const bool> enabled) {
    // Deleting a button also takes it out of the group box and the grid, so the new items start on
    // an empty grid.
    for (QRadioButton* item : items_) delete item;
    items_.clear();
    chosenForm_.clear();
    okButton_->setEnabled(false);
    for (size_t i = 0; i < forms.size(); ++i) {
        auto* item = new QRadioButton(ToQString(forms[i]), group_);
        item->setObjectName(QStringLiteral("rbForm%1").arg(i));
        item->setEnabled(i >= enabled.size() || enabled[i]);
        // The signal also fires for the button that loses its mark, hence the test for checked.
        connect(item, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked) ItemChosen();
        });
        const int index = static_cast<int>(i);
        // Integer division gives the row and the remainder the column: index 7 lands in row 2,
        // column 1, both counted from 0.
        grid_->addWidget(item, index / kColumns, index % kColumns);
        items_.push_back(item);
    }
}

std::string TfmClientStateDistribution::YearFilter() const {
    return yearBox_->isChecked() ? std::string(quillory::kTaxYear) : std::string();
}

void TfmClientStateDistribution::ItemChosen() { okButton_->setEnabled(true); }

void TfmClientStateDistribution::OkClick() {
    // Buttons sharing a parent exclude each other, so at most one is checked. With none checked
    // the dialog stays open.
    for (QRadioButton* item : items_) {
        if (item->isChecked()) {
            chosenForm_ = FromQString(item->text());
            accept();
            return;
        }
    }
}

} // namespace clients
