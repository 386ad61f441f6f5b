// The rollup option (see two_pass_dialog.h): its controls, the VIN texts
// and the lock of one showing, what each showing resets, and the caller's
// side.
#include "formkit/two_pass_dialog.h"

#include "datamodel/main_window_services.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace formkit {
namespace two_pass_dialog {
namespace {

constexpr std::string_view kVinForm = "1098-C";
constexpr std::array<std::string_view, 4> kLockedForms = {"3921", "3922", "1095-B", "1095-C"};

} // namespace
} // namespace two_pass_dialog

using platform::ui::DialogResult;
using platform::ui::FromQString;
using platform::ui::ToQString;

TfmTwoPass::TfmTwoPass(ImportDialogServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setObjectName(ToQString(kObjectName));
    setWindowTitle(ToQString(kCaption));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    SetHelpContext(*this, kHelpContext);

    // Every widget below is owned by the dialog.
    RadioGroup1_ = new QGroupBox(ToQString(kGroupCaption), this);
    RadioGroup1_->setObjectName(QStringLiteral("RadioGroup1"));
    append_ = new QRadioButton(ToQString(kAppendCaption), RadioGroup1_);
    rollup_ = new QRadioButton(ToQString(kRollupCaption), RadioGroup1_);
    items_ = new QButtonGroup(this);
    items_->addButton(append_, kAppend);
    items_->addButton(rollup_, kRollup);
    auto* itemLayout = new QVBoxLayout(RadioGroup1_);
    itemLayout->addWidget(append_);
    itemLayout->addWidget(rollup_);
    // The designed texts, restored after a VIN showing.
    appendCaption_ = FromQString(append_->text());
    rollupCaption_ = FromQString(rollup_->text());

    chEraseExisting_ = new QCheckBox(ToQString(kEraseCaption), this);
    chEraseExisting_->setObjectName(QStringLiteral("chEraseExisting"));

    OKBtn_ = new QPushButton(QStringLiteral("OK"), this);
    OKBtn_->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn_ = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
    bHelp_ = new QPushButton(QStringLiteral("&Help"), this);
    bHelp_->setObjectName(QStringLiteral("bHelp"));
    for (QPushButton* button : {OKBtn_, CancelBtn_, bHelp_}) button->setAutoDefault(false);
    OKBtn_->setDefault(true);

    connect(items_, &QButtonGroup::idClicked, this, [this](int) { OptionGroupClick(); });
    connect(chEraseExisting_, &QCheckBox::clicked, this, [this] { EraseExistingClick(); });
    connect(OKBtn_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Ok)); });
    connect(CancelBtn_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Cancel)); });
    connect(bHelp_, &QPushButton::clicked, this,
            [this] { platform::ui::RunGuarded(services_.Dialogs, [this] { HelpClick(); }); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn_);
    buttons->addWidget(CancelBtn_);
    buttons->addWidget(bHelp_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1_);
    layout->addWidget(chEraseExisting_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetItemIndex(kAppend);
}

TfmTwoPass::~TfmTwoPass() = default;

void TfmTwoPass::UseVinOptions() {
    append_->setText(ToQString(kAppendAllVinsCaption));
    rollup_->setText(ToQString(kAppendUniqueVinsCaption));
    vinMode_ = true;
}

void TfmTwoPass::LockRollupOption() { RadioGroup1_->setEnabled(false); }

DialogResult TfmTwoPass::ShowModal() {
    return exec() == static_cast<int>(DialogResult::Ok) ? DialogResult::Ok : DialogResult::Cancel;
}

int TfmTwoPass::ItemIndex() const { return items_->checkedId(); }

void TfmTwoPass::SetItemIndex(int index) {
    Item(index).setChecked(true);
    OptionGroupClick();
}

bool TfmTwoPass::EraseExisting() const { return chEraseExisting_->isChecked(); }

void TfmTwoPass::EraseExistingClick() {
    shell::SetHint(*chEraseExisting_, chEraseExisting_->isChecked() ? kErasedHint : kNotErasedHint);
}

void TfmTwoPass::OptionGroupClick() { OKBtn_->setEnabled(items_->checkedId() >= 0); }

void TfmTwoPass::HelpClick() {
    if (services_.ShowHelp) services_.ShowHelp(kHelpContext);
}

void TfmTwoPass::FormShow() {
    raise();
    activateWindow();
    SetItemIndex(vinMode_ ? kRollup : kAppend);
    chEraseExisting_->setChecked(false);
    EraseExistingClick();
    CentreOnScreen(*this, services_.Screen);
    services_.Dialogs.Beep(platform::ui::DialogBeep::Default);
    // A locked group takes no focus; the focus then stays where Qt put it.
    if (QRadioButton& item = Item(ItemIndex()); item.isEnabled()) item.setFocus(Qt::OtherFocusReason);
}

void TfmTwoPass::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    FormShow();
}

void TfmTwoPass::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::ui::RunGuarded(services_.Dialogs, [this] { HelpClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfmTwoPass::done(int result) {
    RadioGroup1_->setEnabled(true);
    append_->setText(ToQString(appendCaption_));
    rollup_->setText(ToQString(rollupCaption_));
    vinMode_ = false;
    platform::ui::RunGuarded(services_.Dialogs, [this] { services_.MainWindow.SaveSettings(kImportSection); });
    QDialog::done(result);
}

RollupRequest RollupRequestFor(std::string_view formName) {
    using namespace two_pass_dialog;
    return RollupRequest{
        .VinOptions = formName == kVinForm,
        .LockRollup = std::find(kLockedForms.begin(), kLockedForms.end(), formName) != kLockedForms.end(),
    };
}

std::optional<RollupChoice> AskRollupOption(TfmTwoPass& dialog, RollupRequest request) {
    if (request.VinOptions) dialog.UseVinOptions();
    if (request.LockRollup) dialog.LockRollupOption();
    if (dialog.ShowModal() != DialogResult::Ok) return std::nullopt;
    return RollupChoice{.ItemIndex = dialog.ItemIndex(), .EraseExisting = dialog.EraseExisting()};
}

} // namespace formkit
