// The controls of the range selection dialog (see select_range_dialog.h),
// made once with the dialog: the field list and Retrieve on top, the value
// grid with its navigator and incremental search on the left, the range
// buttons on the right, Begin and Cancel, and the "Select Filter" pane at
// the foot. Each control carries its published name as its object name.
#include "formkit/window/range_value_model.h"
#include "formkit/window/select_range_dialog.h"

#include "platform/ui/dialogs.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <string_view>

namespace formkit {

using platform::ui::Named;

namespace {

// Images of the main window's image list that the navigator shows.
constexpr int kSrFirstImage = 131;
constexpr int kSrPriorImage = 133;
constexpr int kSrNextImage = 135;
constexpr int kSrLastImage = 137;
constexpr int kSrSearchImage = 2;

// The parent owns the button, so the members keep plain pointers and nothing here deletes them. An
// ampersand in the caption makes the next letter the Alt shortcut: "Retrie&ve" answers to Alt+V.
QPushButton* SrButton(QWidget* parent, std::string_view name, std::string_view caption) {
    return Named(new QPushButton(platform::ui::ToQString(caption), parent), name);
}

// Without a focus policy of its own, a click leaves the keyboard focus where it was, so the user
// can mix navigator clicks with keys in the grid.
QToolButton* SrNavigatorButton(QWidget* parent, std::string_view name, const QIcon& icon, std::string_view hint) {
    auto* button = Named(new QToolButton(parent), name);
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    shell::SetHint(*button, hint);
    return button;
}

} // namespace

// The order of the steps matters. The grid gets its model before its selection model is connected,
// and the event filter loop runs after the last control is made, because it reaches just the
// children that exist by then. Must run once per dialog, since a widget accepts one top layout.
void TfmSelectRangeDlg::BuildControls() {
    auto* outer = new QVBoxLayout(this);

    // The field list and Retrieve.
    auto* top = new QHBoxLayout;
    cbFilters_ = Named(new QComboBox(this), "cbFilters");
    cbFilters_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list is refilled for each form and its width follows the entries; this keeps room for at
    // least 28 characters when only short ones are present.
    cbFilters_->setMinimumContentsLength(28);
    shell::SetHint(*cbFilters_, "List of available filters|");
    bRetrieve_ = SrButton(this, "bRetrieve", "Retrie&ve");
    top->addWidget(cbFilters_, 1);
    top->addWidget(bRetrieve_);
    outer->addLayout(top);

    // The value grid, its navigator and search, and the range buttons.
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    grid_ = Named(new QTableView(this), "Grid");
    model_ = new RangeValueModel(palette().color(QPalette::Highlight), grid_->font(), grid_);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One whole row at a time: the grid's current row is the record that From, To and the popup
    // act on.
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // With both scroll bars off, the user moves through the values with the navigator, the keys or
    // the search field.
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->horizontalHeader()->hide();
    // The last column takes the leftover width, so the values fill the grid without a horizontal
    // scroll bar.
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->hide();
    // This policy makes the grid emit customContextMenuRequested, which opens the popup below;
    // with the default policy the signal would not come.
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->setMinimumSize(300, 260);
    left->addWidget(grid_, 1);

    auto* navigatorRow = new QHBoxLayout;
    auto* navigator = Named(new QFrame(this), "Navigator");
    auto* navigatorLayout = new QHBoxLayout(navigator);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    navigatorLayout->setSpacing(0);
    QStyle* look = style();
    navFirst_ = SrNavigatorButton(navigator, "NavigatorFirst", shell::MenuImage(kSrFirstImage), "|First record");
    // The two page buttons take their icons from the widget style, the other four from the main
    // window's images. The 20 in their hints is written out and has to change together with
    // kPageRecords.
    navPriorPage_ = SrNavigatorButton(navigator, "NavigatorPriorPage", look->standardIcon(QStyle::SP_MediaSeekBackward),
                                      "|Move back 20 records");
    navPrior_ = SrNavigatorButton(navigator, "NavigatorPrior", shell::MenuImage(kSrPriorImage), "|Prior record");
    navNext_ = SrNavigatorButton(navigator, "NavigatorNext", shell::MenuImage(kSrNextImage), "|Next record");
    navNextPage_ = SrNavigatorButton(navigator, "NavigatorNextPage", look->standardIcon(QStyle::SP_MediaSeekForward),
                                     "|Move forward 20 records");
    navLast_ = SrNavigatorButton(navigator, "NavigatorLast", shell::MenuImage(kSrLastImage), "|Last record");
    for (QToolButton* button : {navFirst_, navPriorPage_, navPrior_, navNext_, navNextPage_, navLast_})
        navigatorLayout->addWidget(button);
    navigatorRow->addWidget(navigator);
    navigatorRow->addStretch(1);
    imSearch_ = SrNavigatorButton(this, "imIncrementalSearch", shell::MenuImage(kSrSearchImage),
                                  "Incremental Search Utility|");
    search_ = Named(new QLineEdit(this), "wwIncrementalSearch1");
    // Starts disabled; until it is enabled, a click on imSearch_ does nothing.
    search_->setEnabled(false);
    search_->setMinimumWidth(120);
    navigatorRow->addWidget(imSearch_);
    navigatorRow->addWidget(search_);
    left->addLayout(navigatorRow);
    middle->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    bStartRange_ = SrButton(this, "bStartRange", "&From");
    bEndRange_ = SrButton(this, "bEndRange", "&To");
    bReset_ = SrButton(this, "bReset", "&Reset");
    bDisplayRange_ = SrButton(this, "bDisplayRange", "&Display");
    bTinCodes_ = SrButton(this, "bTINStatusCodes", "Show Codes");
    // A hidden button takes no room in the layout, so the column shows no gap until it is made
    // visible.
    bTinCodes_->hide();
    for (QPushButton* button : {bStartRange_, bEndRange_, bReset_, bDisplayRange_, bTinCodes_})
        right->addWidget(button);
    // The stretch takes the spare height and pushes Begin and Cancel to the bottom of the column.
    right->addStretch(1);
    bOkay_ = SrButton(this, "bOkay", "Begin");
    bCancel_ = SrButton(this, "bCancel", "Cancel");
    right->addWidget(bOkay_);
    right->addWidget(bCancel_);
    middle->addLayout(right);
    outer->addLayout(middle, 1);

    // The status pane.
    auto* status = new QFrame(this);
    status->setFrameShape(QFrame::StyledPanel);
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(2, 2, 2, 2);
    paneSelectFilter_ = Named(new QLabel(QStringLiteral("Select Filter"), status), "paneSelectFilter");
    paneSelectFilter_->setAutoFillBackground(true);
    paneSelectFilter_->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so its mouse events have to be caught in eventFilter. The
    // loop below installs the same filter on it again; Qt then merely moves the filter to the
    // front, and each event still arrives once.
    paneSelectFilter_->installEventFilter(this);
    statusLayout->addWidget(paneSelectFilter_);
    statusLayout->addStretch(1);
    outer->addWidget(status);

    // The grid's popup.
    popup_ = Named(new QMenu(this), "PopupMenu1");
    popupStart_ = Named(popup_->addAction(QStringLiteral("Start ")), "popupStart");
    popupEnd_ = Named(popup_->addAction(QStringLiteral("End ")), "popupEnd");
    // A click flips the check mark of a checkable entry by itself, before triggered is emitted, so
    // the marks can't be relied on between openings; UpdatePopup runs before each one.
    popupStart_->setCheckable(true);
    popupEnd_->setCheckable(true);

    // The key preview watches every control but the grid.
    for (QWidget* child : findChildren<QWidget*>())
        if (child != grid_ && child != grid_->viewport() && !grid_->isAncestorOf(child)) child->installEventFilter(this);

    // The commands.
    platform::ui::Dialogs& dialogs = dialogs_;
    // The signals' arguments (checked, index) are not needed.
    const auto guarded = [&dialogs](auto handler) {
        // The handler is captured by copy because the connection outlives this function. The open
        // parameter list lets one wrapper fit clicked(bool), triggered(bool) and activated(int).
        // RetrieveClick lets the engine's error pass on, and Qt does not support an exception
        // leaving a slot, hence the detour through GuardedHandler.
        return platform::ui::GuardedHandler(dialogs, [handler](auto&&...) { handler(); });
    };
    connect(bRetrieve_, &QPushButton::clicked, this, guarded([this] { RetrieveClick(); }));
    connect(bStartRange_, &QPushButton::clicked, this, guarded([this] { StartRangeClick(); }));
    connect(bEndRange_, &QPushButton::clicked, this, guarded([this] { EndRangeClick(); }));
    connect(bReset_, &QPushButton::clicked, this, guarded([this] { ResetClick(); }));
    connect(bDisplayRange_, &QPushButton::clicked, this, guarded([this] { DisplayClick(); }));
    connect(bOkay_, &QPushButton::clicked, this, guarded([this] { OkayClick(); }));
    // reject ends in done, so Cancel goes through the same closing work as Begin.
    connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(bTinCodes_, &QPushButton::clicked, this, guarded([this] { ShowCodesClick(); }));
    // The popup entries run the same handlers as From and To, so choosing one on the record
    // already marked clears the mark there too.
    connect(popupStart_, &QAction::triggered, this, guarded([this] { StartRangeClick(); }));
    connect(popupEnd_, &QAction::triggered, this, guarded([this] { EndRangeClick(); }));
    // activated comes from the user's choice alone. currentIndexChanged would also fire while
    // SetFormType refills the list or SetFilterField selects an entry.
    connect(cbFilters_, &QComboBox::activated, this, guarded([this] { FilterChange(); }));
    connect(navFirst_, &QToolButton::clicked, this, [this] { MoveTo(0); });
    connect(navPriorPage_, &QToolButton::clicked, this, [this] { MoveBy(-kPageRecords); });
    connect(navPrior_, &QToolButton::clicked, this, [this] { MoveBy(-1); });
    connect(navNext_, &QToolButton::clicked, this, [this] { MoveBy(1); });
    connect(navNextPage_, &QToolButton::clicked, this, [this] { MoveBy(kPageRecords); });
    // Rows count from 0, while the range's record numbers count from 1: with 45 values this moves
    // to row 44, which is record 45. An empty list passes -1.
    connect(navLast_, &QToolButton::clicked, this, [this] { MoveTo(model_->rowCount() - 1); });
    connect(imSearch_, &QToolButton::clicked, this, [this] {
        if (search_->isEnabled()) search_->setFocus();
    });
    // textEdited is not emitted when the program sets the text, so only typing starts a search.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& typed) { IncrementalSearch(typed); });
    // setModel gives the grid a new selection model, so this connection belongs to the one made
    // above; setting another model later would need it made again.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateRangeButtons(); });
    connect(grid_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdatePopup();
        // The position arrives in the viewport's coordinates, so the viewport converts it. popup
        // returns at once, and the choice comes later through the triggered connections.
        popup_->popup(grid_->viewport()->mapToGlobal(at));
    });
}

} // namespace formkit
