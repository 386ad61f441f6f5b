// Designate Tab Stop: the caption, the choice, where the dialog goes and
// what happens when it shows.
#include "formkit/window/customize_tab_stops_dialog.h"

#include "platform/text/trim.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace formkit {

namespace {

// The width of the caption line; longer captions wrap.
constexpr int kTabStopsCaptionWidth = 300;

} // namespace

TfmCustomizeTabStops::TfmCustomizeTabStops(platform::ui::ScreenProbe& screen, platform::ui::HelpViewer& help,
                                           std::string helpFile, QWidget* parent)
    : QDialog(parent), screen_(screen), help_(help), helpFile_(std::move(helpFile)) {
    // Every widget is made once here and later calls only change its state, so a chosen item
    // survives from one showing to the next. At this point neither item is checked and checkedId()
    // answers -1, the value of kNoItem.
    setObjectName(QStringLiteral("fmCustomizeTabStops"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    setModal(true);

    // Every widget below is owned by the dialog.
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setWordWrap(true);
    label2_->setFixedWidth(kTabStopsCaptionWidth);
    label2_->setTextFormat(Qt::PlainText);
    QFont bold = label2_->font();
    bold.setBold(true);
    label2_->setFont(bold);

    rgFieldName_ = new QGroupBox(platform::ui::ToQString(kGroupCaption), this);
    rgFieldName_->setObjectName(QStringLiteral("rgFieldName"));
    tabStop_ = new QRadioButton(QStringLiteral("Should be a tab stop"), rgFieldName_);
    noTabStop_ = new QRadioButton(QStringLiteral("Should NOT be a tab stop"), rgFieldName_);
    items_ = new QButtonGroup(this);
    // The ids given here are what checkedId() answers later, so they must be the constants that
    // IsTabStop and the callers of ItemIndex compare with. Buttons added without an id would get
    // negative numbers from Qt.
    items_->addButton(tabStop_, kTabStop);
    items_->addButton(noTabStop_, kNoTabStop);
    auto* itemLayout = new QVBoxLayout(rgFieldName_);
    itemLayout->addWidget(tabStop_);
    itemLayout->addWidget(noTabStop_);
    // A click on an item is the answer.
    connect(items_, &QButtonGroup::idClicked, this, [this] { accept(); });

    button1_ = new QPushButton(QStringLiteral("OK"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setDefault(true);
    button2_ = new QPushButton(QStringLiteral("Cancel"), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    bHelp_ = new QPushButton(shell::MenuImage(kHelpImage), QStringLiteral("&Help"), this);
    bHelp_->setObjectName(QStringLiteral("bHelp"));
    // A push button in a dialog otherwise becomes the default while it has the focus, and Enter
    // would then open Help instead of answering OK.
    bHelp_->setAutoDefault(false);
    connect(button1_, &QPushButton::clicked, this, &QDialog::accept);
    connect(button2_, &QPushButton::clicked, this, &QDialog::reject);
    connect(bHelp_, &QPushButton::clicked, this, [this] { help_.ShowContext(helpFile_, kHelpContext); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button1_);
    buttons->addWidget(button2_);
    buttons->addWidget(bHelp_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label2_);
    layout->addWidget(rgFieldName_);
    layout->addLayout(buttons);
    // The dialog follows its size hint, so it grows when a longer caption wraps, and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfmCustomizeTabStops::~TfmCustomizeTabStops() = default;

void TfmCustomizeTabStops::SetBoxCaption(std::string_view caption) {
    boxCaption_ = platform::TrimStr(caption);
    // "  Box 1 " is kept as "Box 1" and shown as "Box 1...". An empty caption would show as bare
    // dots, which showEvent replaces.
    const std::string shown = boxCaption_ + "...";
    label2_->setText(platform::ui::ToQString(shown));
    shell::SetHint(*label2_, shown);
}

void TfmCustomizeTabStops::PlaceAt(QPoint point) {
    placedAt_ = point;
    // The size must fit the caption now in the label, so SetBoxCaption has to come before this
    // call.
    adjustSize();
    const QSize size = frameGeometry().size();
    const platform::ui::ScreenProfile screen = screen_.Primary();
    int left = point.x();
    int top = point.y();
    // Touching the edge counts as reaching it: with a screen 1920 wide and a dialog 320 wide, a
    // left of 1600 already moves to 1280.
    if (left + size.width() >= screen.Width) left -= size.width();
    if (top + size.height() >= screen.Height) top -= size.height();
    // This comes last because the moves above can give a negative corner: 300 on a screen 600 wide
    // becomes -20 and then 10.
    if (left <= 0) left = kScreenMargin;
    if (top <= 0) top = kScreenMargin;
    move(left, top);
}

void TfmCustomizeTabStops::SetCurrentTabStop(bool tabStop) {
    currentTabStop_ = tabStop;
    // When called for several edits of a box, the first one decides the preset and the later ones
    // only change currentTabStop_. Checking an item from code does not emit idClicked, so the
    // dialog is not accepted by it.
    if (items_->checkedId() == kNoItem) (tabStop ? tabStop_ : noTabStop_)->setChecked(true);
}

int TfmCustomizeTabStops::ItemIndex() const { return items_->checkedId(); }

// False also while no item is chosen; ItemIndex tells the two cases apart.
bool TfmCustomizeTabStops::IsTabStop() const { return items_->checkedId() == kTabStop; }

void TfmCustomizeTabStops::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when the window is restored;
    // focus and mouse are then left alone.
    if (event->spontaneous()) return;
    if (boxCaption_.empty()) {
        label2_->setText(platform::ui::ToQString(kNoCaption));
        shell::SetHint(*label2_, {});
    }
    raise();
    activateWindow();
    button1_->setFocus();
    platform::ui::MoveMouseToControl(button1_);
}

} // namespace formkit
