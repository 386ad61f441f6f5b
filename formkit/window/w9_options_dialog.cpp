// The W-9 options dialog: its controls, the rules of its items and the
// envelope question (see w9_options_dialog.h).
#include "formkit/window/w9_options_dialog.h"

#include "datamodel/bulk_tin_response_file.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace formkit {

using platform::ui::ToQString;

// Lets the user pick which W-9s to print and turns the check marks into a W9NoticeChoice.
// SetSelectedResponse keeps the recipient's code in code_ and decides whether that recipient can
// be picked alone; ItemClicked, run by clicks and by SetChecked, keeps the boxes consistent and
// reports code_ through the message hook. Choice reads check marks only, not whether a box is
// enabled, so the code that disables a box the user may have checked also clears it. AskW9Options
// shows the dialog and reads Choice after OK.
TfmW9Options::TfmW9Options(platform::ui::Dialogs& dialogs, W9OptionsHooks hooks, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("fmW9Options"));
    setWindowTitle(ToQString(kCaption));
    // This set replaces the flags QDialog would choose, so the title bar gets just the parts named
    // here.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // Every widget below is owned by the dialog.
    auto* recipientCaption = new QLabel(QStringLiteral("Selected Recipient:"), this);
    pnRecipient_ = new QLabel(this);
    pnRecipient_->setObjectName(QStringLiteral("pnRecipient"));
    pnRecipient_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnRecipient_->setMinimumWidth(260);

    gbItems_ = new QGroupBox(QStringLiteral(" Select W-9s to Print "), this);
    gbItems_->setObjectName(QStringLiteral("gbItems"));
    auto* itemLayout = new QVBoxLayout(gbItems_);
    for (int k = 0; k < kItemCount; ++k) {
        items_[k] = new QCheckBox(ToQString(kItemCaptions[k]), gbItems_);
        items_[k]->setObjectName(QStringLiteral("cbItem%1").arg(k));
        itemLayout->addWidget(items_[k]);
        // Connected to clicked, which setChecked does not emit. ItemClicked can therefore change
        // other boxes without calling itself again.
        connect(items_[k], &QCheckBox::clicked, this, [this, k] { ItemClicked(k); });
    }
    items_[kCodes1To3]->setChecked(true);
    items_[kCode5]->setEnabled(false);

    gbLegend_ = new QGroupBox(QStringLiteral(" Response Codes "), this);
    gbLegend_->setObjectName(QStringLiteral("gbLegend"));
    auto* legendLayout = new QVBoxLayout(gbLegend_);
    // The legend explains all eight codes, including 5, whose item is disabled above.
    for (char code = '1'; code <= '8'; ++code) {
        auto* line = new QLabel(ToQString(datamodel::BulkTinResultDescription(std::string(1, code))), gbLegend_);
        legendLayout->addWidget(line);
    }
    legendLayout->addStretch(1);

    cbFirstBNotice_ = new QCheckBox(ToQString(kFirstBNotice), this);
    cbFirstBNotice_->setObjectName(QStringLiteral("cbFirstBNotice"));
    shell::SetHint(*cbFirstBNotice_,
                   "If checked, a First B-Notice is printed for response code 3 recipients, if applicable.|");
    connect(cbFirstBNotice_, &QCheckBox::clicked, this, [this] {
        if (hooks_.ShowMessageWindow) hooks_.ShowMessageWindow({});
    });

    bEnvelopes_ = new QPushButton(QStringLiteral("Envelopes"), this);
    bEnvelopes_->setObjectName(QStringLiteral("bEnvelopes"));
    bOk_ = new QPushButton(QStringLiteral("OK"), this);
    bOk_->setObjectName(QStringLiteral("bOk"));
    bOk_->setDefault(true);
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    connect(bEnvelopes_, &QPushButton::clicked, this, [this] { EnvelopesClick(); });
    connect(bOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* recipientRow = new QHBoxLayout;
    recipientRow->addWidget(recipientCaption);
    recipientRow->addWidget(pnRecipient_, 1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(gbItems_);
    groups->addWidget(gbLegend_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bEnvelopes_);
    buttons->addStretch(1);
    buttons->addWidget(bOk_);
    buttons->addWidget(bCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(recipientRow);
    layout->addLayout(groups);
    layout->addWidget(cbFirstBNotice_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfmW9Options::~TfmW9Options() = default;

void TfmW9Options::SetSelectedRecipient(std::string_view name) { pnRecipient_->setText(ToQString(name)); }

// Splits the text after its first character: "3482913706" gives code "3" and TIN "482913706". An
// empty text leaves code_ empty, which counts as neither matched nor duplicate, so the recipient
// stays available.
void TfmW9Options::SetSelectedResponse(std::string_view codeAndTin) {
    code_ = std::string(codeAndTin.substr(0, 1));
    // The size test is needed because substr(1) throws on an empty view.
    const std::string_view tin = codeAndTin.size() > 1 ? codeAndTin.substr(1) : std::string_view();
    const bool matched = code_ == "0";
    const bool duplicate = code_ == "5" && tin != "000000000";
    items_[kCode5]->setEnabled(false);
    items_[kSelectedOnly]->setEnabled(!matched && !duplicate);
    // A disabled box keeps its check mark, and Choice would still report SelectedOnly, so the mark
    // is removed as well.
    if (matched || duplicate) items_[kSelectedOnly]->setChecked(false);
    QFont font = pnRecipient_->font();
    font.setStrikeOut(matched || duplicate);
    pnRecipient_->setFont(font);
    // The last branch sets an empty hint, so that the reason given for an earlier recipient does
    // not stay on the pane.
    if (matched)
        shell::SetHint(*pnRecipient_, kMatchesHint);
    else if (duplicate)
        shell::SetHint(*pnRecipient_, kDuplicateHint);
    else
        shell::SetHint(*pnRecipient_, {});
}

bool TfmW9Options::Checked(Item item) const { return items_[item]->isChecked(); }

// setChecked emits no clicked signal, so the item rules are run by hand; a change from code then
// has the same effect as one by the user.
void TfmW9Options::SetChecked(Item item, bool checked) {
    items_[item]->setChecked(checked);
    ItemClicked(item);
}

bool TfmW9Options::ItemEnabled(Item item) const { return items_[item]->isEnabled(); }

bool TfmW9Options::FirstBNotice() const { return cbFirstBNotice_->isChecked(); }

void TfmW9Options::SetFirstBNotice(bool checked) { cbFirstBNotice_->setChecked(checked); }

bool TfmW9Options::FirstBNoticeEnabled() const { return cbFirstBNotice_->isEnabled(); }

bool TfmW9Options::RecipientStruckOut() const { return pnRecipient_->font().strikeOut(); }

std::string TfmW9Options::RecipientHint() const { return platform::ui::FromQString(pnRecipient_->toolTip()); }

// Runs after the box has changed, for checking and unchecking alike. Checking "Selected Recipient
// Only" with code_ "4" clears the code items, shows the code, and clears and disables the notice;
// with code_ "3" the notice keeps its mark and stays enabled.
void TfmW9Options::ItemClicked(int item) {
    // Every change starts over: the notice offered, the message hidden.
    cbFirstBNotice_->setEnabled(true);
    if (hooks_.ShowMessageWindow) hooks_.ShowMessageWindow({});
    // Unchecking needs no more than the reset above. It may leave no item checked, a case Choice
    // deals with.
    if (!items_[item]->isChecked()) return;
    if (item == kSelectedOnly) {
        // Starts at kCodes1To3, the item after kSelectedOnly, so the box just checked keeps its
        // mark.
        for (int k = kCodes1To3; k < kItemCount; ++k) items_[k]->setChecked(false);
        if (hooks_.ShowMessageWindow) hooks_.ShowMessageWindow("Selected recipient's response code = " + code_);
        if (code_ != "3") {
            // The mark goes as well as the enabled state because FirstBNotice reads the mark
            // alone.
            cbFirstBNotice_->setChecked(false);
            cbFirstBNotice_->setEnabled(false);
        }
    } else {
        // The code items do not exclude one another, so several of them can be checked together.
        items_[kSelectedOnly]->setChecked(false);
    }
}

// Collects the codes in ascending order: "Response Codes 1-3" with "Response Code 6" gives "1",
// "2", "3", "6". The item kCode6 has the value 4, and 4 + 2 is its code.
std::optional<W9NoticeChoice> TfmW9Options::Choice() const {
    W9NoticeChoice choice;
    choice.SelectedOnly = Checked(kSelectedOnly);
    if (Checked(kCodes1To3)) choice.Codes.insert(choice.Codes.end(), {"1", "2", "3"});
    for (int k = kCode4; k < kItemCount; ++k)
        if (Checked(static_cast<Item>(k))) choice.Codes.push_back(std::to_string(k + 2)); // kCode4 is code 4
    choice.FirstBNotice = FirstBNotice();
    // The notice alone is enough for a choice; SelectedOnly is then false and Codes empty.
    if (!choice.SelectedOnly && choice.Codes.empty() && !choice.FirstBNotice) return std::nullopt;
    return choice;
}

void TfmW9Options::EnvelopesClick() {
    platform::ui::MessageBoxRequest request;
    request.Text = "Do you need to order W-9 envelopes?";
    request.Caption = "Order Envelopes";
    request.Buttons = platform::ui::DialogButtons::YesNo;
    request.Icon = platform::ui::DialogIcon::Question;
    // Without an OrderForms hook the question is still asked, but Yes does nothing.
    if (dialogs_.ShowMessageBox(request) == platform::ui::DialogResult::Yes && hooks_.OrderForms)
        hooks_.OrderForms(kEnvelopesSearchText);
}

// OK, Cancel, Esc and the close box all end here, so the message about the recipient's code does
// not outlast the dialog.
void TfmW9Options::done(int result) {
    if (hooks_.ShowMessageWindow) hooks_.ShowMessageWindow({});
    QDialog::done(result);
}

std::optional<W9NoticeChoice> AskW9Options(TfmW9Options& dialog, int x, int y) {
    // Both coordinates must be zero or more; one negative value is enough to leave the placing to
    // Qt.
    if (x >= 0 && y >= 0) dialog.move(x, y);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // An OK with nothing checked gives the same empty answer as Cancel, so the caller cannot tell
    // them apart.
    return dialog.Choice();
}

} // namespace formkit
