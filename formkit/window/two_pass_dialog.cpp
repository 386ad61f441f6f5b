// The rollup option (see two_pass_dialog.h): its controls, the VIN texts
// and the lock of one showing, what each showing resets, and the caller's
// side.
#include "formkit/window/two_pass_dialog.h"

#include "datamodel/main_window_services.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace formkit {

using platform::ui::DialogResult;
using platform::ui::FromQString;
using platform::ui::ToQString;

TfmTwoPass::TfmTwoPass(ImportDialogServices services, QWidget* parent)
    : ImportOptionDialog(std::move(services), kObjectName, kCaption, kHelpContext, parent) {
    // Every widget below is owned by the dialog.
    RadioGroup1_ = new QGroupBox(ToQString(kGroupCaption), this);
    RadioGroup1_->setObjectName(QStringLiteral("RadioGroup1"));
    append_ = new QRadioButton(ToQString(kAppendCaption), RadioGroup1_);
    rollup_ = new QRadioButton(ToQString(kRollupCaption), RadioGroup1_);
    // The ids given here are the item indexes, so checkedId() serves as ItemIndex() without any
    // mapping; it is -1 while neither button is checked.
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

    MakeButtons(ImportDialogButtons{});

    // Qt emits idClicked and clicked for a user's click but not for setChecked, so code that sets
    // a state itself has to call the handler too, as SetItemIndex and FormShow do.
    connect(items_, &QButtonGroup::idClicked, this, [this](int) { OptionGroupClick(); });
    connect(chEraseExisting_, &QCheckBox::clicked, this, [this] { EraseExistingClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1_);
    layout->addWidget(chEraseExisting_);
    layout->addLayout(ButtonRow());
    // The dialog keeps to its layout's size hint, so it resizes itself when the VIN texts replace
    // the designed ones and when they are put back.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Comes after MakeButtons because OptionGroupClick uses OKBtn_.
    SetItemIndex(kAppend);
}

// Holds for one showing: done() puts the designed texts back and clears vinMode_, so this is
// called again before each showing that needs it. The item indexes keep their values; only the
// texts and the item FormShow selects differ.
void TfmTwoPass::UseVinOptions() {
    append_->setText(ToQString(kAppendAllVinsCaption));
    rollup_->setText(ToQString(kAppendUniqueVinsCaption));
    vinMode_ = true;
}

// Disables both radio buttons, not just the rollup one, which leaves the user with the item
// FormShow selects: kRollup with the VIN options, else kAppend. The erase box lies outside the
// group and stays usable.
void TfmTwoPass::LockRollupOption() { RadioGroup1_->setEnabled(false); }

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

void TfmTwoPass::FormShow() {
    SetItemIndex(vinMode_ ? kRollup : kAppend);
    chEraseExisting_->setChecked(false);
    EraseExistingClick();
    CentreAndBeep();
    // A locked group takes no focus; the focus then stays where Qt put it.
    if (QRadioButton& item = Item(ItemIndex()); item.isEnabled()) item.setFocus(Qt::OtherFocusReason);
}

// Undoes the texts and the lock whatever the result, so a cancelled showing leaves nothing behind
// for the next. The checked item and the erase box are left alone because AskRollupOption reads
// them after ShowModal returns; FormShow resets them instead.
void TfmTwoPass::done(int result) {
    RadioGroup1_->setEnabled(true);
    append_->setText(ToQString(appendCaption_));
    rollup_->setText(ToQString(rollupCaption_));
    vinMode_ = false;
    platform::ui::RunGuarded(Services().Dialogs, [this] { Services().MainWindow.SaveSettings(kImportSection); });
    ImportOptionDialog::done(result);
}

RollupRequest RollupRequestFor(const FormDescription& form) {
    return RollupRequest{.VinOptions = form.files.importRollup.vinOptions,
                         .LockRollup = form.files.importRollup.rollupLocked};
}

// Both requests are applied before ShowModal, since FormShow reads vinMode_ to choose the first
// item. With VinOptions, an ItemIndex of kAppend in the answer means all VINs and kRollup means
// unique ones.
std::optional<RollupChoice> AskRollupOption(TfmTwoPass& dialog, RollupRequest request) {
    if (request.VinOptions) dialog.UseVinOptions();
    if (request.LockRollup) dialog.LockRollupOption();
    if (dialog.ShowModal() != DialogResult::Ok) return std::nullopt;
    return RollupChoice{.ItemIndex = dialog.ItemIndex(), .EraseExisting = dialog.EraseExisting()};
}

} // namespace formkit
