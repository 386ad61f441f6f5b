// The 1099-LTC addressee question: its controls, where it shows, and the
// reset of every showing.
#include "shell/ltc_option_dialog.h"

#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace shell {

using platform::ui::DialogResult;

TfmLTCOption::TfmLTCOption(platform::ui::Dialogs& dialogs, platform::ui::ScreenProbe& screen, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), screen_(screen) {
    setObjectName(QStringLiteral("fmLTCOption"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setModal(true);

    // Every widget below is owned by the dialog.
    rgAddressee_ = new QGroupBox(platform::ui::ToQString(kGroupCaption), this);
    rgAddressee_->setObjectName(QStringLiteral("rgAddressee"));
    policyholder_ = new QRadioButton(QStringLiteral("&Policyholder"), rgAddressee_);
    insured_ = new QRadioButton(QStringLiteral("&Insured"), rgAddressee_);
    items_ = new QButtonGroup(this);
    items_->addButton(policyholder_, kPolicyholder);
    items_->addButton(insured_, kInsured);
    auto* itemLayout = new QVBoxLayout(rgAddressee_);
    itemLayout->addWidget(policyholder_);
    itemLayout->addWidget(insured_);
    // Choosing an item enables OK.
    connect(items_, &QButtonGroup::idClicked, this, [this] { btnOK_->setEnabled(AddresseeItemIndex() != kNoItem); });

    btnOK_ = new QPushButton(QStringLiteral("OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Ok)); });
    connect(btnCancel_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Cancel)); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgAddressee_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfmLTCOption::~TfmLTCOption() = default;

DialogResult TfmLTCOption::ShowModal() {
    return exec() == static_cast<int>(DialogResult::Ok) ? DialogResult::Ok : DialogResult::Cancel;
}

int TfmLTCOption::AddresseeItemIndex() const { return items_->checkedId(); }

void TfmLTCOption::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    const int screenHeight = screen_.Primary().Height;
    move(kLeft, screenHeight / 2 - frameGeometry().height() / 2);
    raise();
    activateWindow();
    // No item chosen: the group's exclusiveness would keep the last one.
    items_->setExclusive(false);
    policyholder_->setChecked(false);
    insured_->setChecked(false);
    items_->setExclusive(true);
    btnOK_->setEnabled(false);
    dialogs_.Beep(platform::ui::DialogBeep::Default);
}

} // namespace shell
