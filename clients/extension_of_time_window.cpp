// TfmExtensionOfTime: the window's controls, its showing (the transmitter
// and the filers offered), the counts, the selection, the search, the
// folder kept in the settings, Help and closing. OK is in
// extension_of_time_window_run.cpp.
#include "clients/extension_of_time_window.h"

#include "clients/extension_request_record.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/program_values.h"
#include "datamodel/system_routines.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/base/format.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "platform/widgets/window_placement.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"
#include "shell/preferences/preferences_storage.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

namespace clients {
namespace extension_of_time_window {
namespace {

using platform::ui::FromQString;
using platform::ui::ToQString;

// The search picture: image "Locate a record".
constexpr int kSearchImage = 2;
// The filers offered, one line of SQL a line.
constexpr std::string_view kFilerQuery[] = {
    "SELECT * FROM CLIENT C", "WHERE", "C.INACTIVE=FALSE", "AND", "(C.TIN<>\"\" OR C.FOREIGN=TRUE)", "ORDER BY C.ID",
};

QLabel* ValueLabel(QWidget* parent, const char* name) {
    auto* label = platform::ui::Named(new QLabel(parent), name);
    // The text can be neither selected nor copied with the mouse or keyboard.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QPushButton* Button(QWidget* parent, std::string_view caption, const char* name) {
    auto* button = platform::ui::Named(new QPushButton(ToQString(caption), parent), name);
    // Push buttons in a QDialog are auto-default, so Enter in the search field would otherwise
    // press one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace
} // namespace extension_of_time_window

using platform::ui::FromQString;
using platform::ui::ToQString;

// Sets up the start folder and the controls without touching the database. The transmitter and the
// filers are read at the first showing, in ShowData.
TfmExtensionOfTime::TfmExtensionOfTime(ExtensionOfTimeServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setObjectName(ToQString(kObjectName));
    setWindowTitle(ToQString(kCaption));
    // setWindowFlags replaces the whole set, so Qt::Dialog has to be named again for the window to
    // stay a dialog.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint);
    LoadDestinationFolder();
    BuildControls();
}

// Nothing to free by hand: the controls have this window or one of its children as their parent,
// and Qt deletes them with it.
TfmExtensionOfTime::~TfmExtensionOfTime() = default;

// ---- Controls ---------------------------------------------------------------------

void TfmExtensionOfTime::BuildControls() {
    // Made without a parent; the main layout takes it over in addLayout below. The controls belong
    // to the window, not to the layouts.
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(BuildTypeGroup(), 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(BuildTransmitterGroup());
    auto* note = new QLabel(ToQString(kNote), this);
    note->setObjectName(QStringLiteral("lbNote"));
    note->setWordWrap(true);
    right->addWidget(note);
    right->addStretch(1);
    top->addLayout(right, 1);

    // Has to come before the layout code at the end, which needs filerList_.
    BuildFilerList();

    filersPane_ = new QLabel(this);
    filersPane_->setObjectName(QStringLiteral("StatusFilers"));
    recordsPane_ = new QLabel(this);
    recordsPane_->setObjectName(QStringLiteral("StatusRecords"));
    for (QLabel* pane : {filersPane_, recordsPane_}) {
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setMargin(2);
    }
    // The design captions are the templates, until the window shows.
    filersPane_->setText(ToQString(kFilersTemplate));
    recordsPane_->setText(ToQString(kRecordsTemplate));
    shell::SetHint(*filersPane_, kFilersHint);
    shell::SetHint(*recordsPane_, kRecordsHint);
    auto* panes = new QHBoxLayout;
    panes->setSpacing(2);
    panes->addWidget(filersPane_, 1);
    panes->addWidget(recordsPane_, 1);

    // Makes the search controls and the buttons that the following lines put in a row.
    BuildBottomBar();
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    bottom->addWidget(searchPicture_);
    bottom->addWidget(searchLabel_);
    bottom->addWidget(searchEdit_, 1);
    bottom->addSpacing(6);
    bottom->addWidget(selectAllButton_);
    bottom->addWidget(deselectAllButton_);
    bottom->addWidget(printButton_);
    bottom->addSpacing(6);
    bottom->addWidget(okButton_);
    bottom->addWidget(cancelButton_);
    bottom->addWidget(helpButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(top);
    // The only stretch in the column, so extra height goes to the filer list.
    layout->addWidget(filerList_, 1);
    layout->addLayout(bottom);
    layout->addLayout(panes);
    resize(720, 560);
    // Comes after resize, so that it works on the size just asked for.
    platform::widgets::FitToScreen(*this);
}

QWidget* TfmExtensionOfTime::BuildTypeGroup() {
    auto* group = new QGroupBox(ToQString(kTypesCaption), this);
    group->setObjectName(QStringLiteral("gbTypes"));
    typeList_ = new QListWidget(group);
    typeList_->setObjectName(QStringLiteral("TypeList"));
    typeList_->setProperty("HelpContext", kTypesHelpContext);
    // Rows are added in the order of kExtensionReturnTypes, so a row number is also the index of
    // its type. TypeChecked and kExtensionPaperOnlyType depend on this.
    for (size_t i = 0; i < kExtensionReturnTypes.size(); ++i) {
        auto* item = new QListWidgetItem(ToQString(kExtensionReturnTypes[i]), typeList_);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    // The paper-only type is shown but never written.
    QListWidgetItem* paper = typeList_->item(kExtensionPaperOnlyType);
    // Without the enabled flag the user cannot tick the row, and TypeChecked would not count it
    // even if it were ticked.
    paper->setFlags(paper->flags() & ~Qt::ItemIsEnabled);
    const int rows = static_cast<int>(kExtensionReturnTypes.size());
    // High enough to show the types without scrolling. With ten types, rows of 18 pixels and a
    // frame of 1, that is 180 + 2 + 2 = 184.
    typeList_->setMinimumHeight(typeList_->sizeHintForRow(0) * rows + 2 * typeList_->frameWidth() + 2);
    typeList_->setMinimumWidth(typeList_->sizeHintForColumn(0) + 2 * typeList_->frameWidth() + 4);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(typeList_);
    // Connected only after the rows are filled. Setting flags and check states raises itemChanged
    // too, and UpdateCounts would then use the filer list and buttons before they exist.
    connect(typeList_, &QListWidget::itemChanged, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this](QListWidgetItem*) { UpdateCounts(); }));
    return group;
}

QWidget* TfmExtensionOfTime::BuildTransmitterGroup() {
    auto* group = new QGroupBox(ToQString(kTransmitterCaption), this);
    group->setObjectName(QStringLiteral("gbTransmitter"));
    auto* tccCaption = new QLabel(ToQString(kTccCaption), group);
    tccCaption->setObjectName(QStringLiteral("lbTCC"));
    // These labels stay blank until ReadTransmitter fills them at the first showing.
    tccValue_ = extension_of_time_window::ValueLabel(group, "TCC");
    QFont bold = tccValue_->font();
    bold.setBold(true);
    tccValue_->setFont(bold);
    transmitterName_ = extension_of_time_window::ValueLabel(group, "Name1");
    transmitterAddress_ = extension_of_time_window::ValueLabel(group, "Address");
    transmitterCity_ = extension_of_time_window::ValueLabel(group, "City");
    transmitterState_ = extension_of_time_window::ValueLabel(group, "State");
    transmitterZip_ = extension_of_time_window::ValueLabel(group, "Zip");

    auto* layout = new QGridLayout(group);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(2);
    layout->addWidget(tccCaption, 0, 0);
    layout->addWidget(tccValue_, 0, 1);
    layout->addWidget(transmitterName_, 1, 0, 1, 2);
    layout->addWidget(transmitterAddress_, 2, 0, 1, 2);
    auto* place = new QHBoxLayout;
    place->setSpacing(6);
    place->addWidget(transmitterCity_);
    place->addWidget(transmitterState_);
    place->addWidget(transmitterZip_);
    place->addStretch(1);
    // City, state and ZIP share one row in a layout of their own, so their widths do not disturb
    // the grid's two columns.
    layout->addLayout(place, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    return group;
}

void TfmExtensionOfTime::BuildFilerList() {
    filerList_ = new QTableWidget(0, 3, this);
    filerList_->setObjectName(QStringLiteral("LView"));
    filerList_->setShowGrid(true);
    filerList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The highlighted row serves the search and the keyboard. Which filers take part is decided by
    // the check boxes in the Id column, so one highlighted row is enough.
    filerList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Blocks typing into the cells; a check box can still be ticked, as that depends on the item's
    // flags.
    filerList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    filerList_->setWordWrap(false);
    filerList_->verticalHeader()->hide();
    filerList_->verticalHeader()->setDefaultSectionSize(filerList_->fontMetrics().height() + 6);
    filerList_->horizontalHeader()->setHighlightSections(false);
    filerList_->horizontalHeader()->setStretchLastSection(false);
    const std::string_view captions[] = {kIdColumnCaption, kNameColumnCaption, kTinColumnCaption};
    // The captions are placed by position, so their order has to match the column constants.
    for (int column = 0; column < 3; ++column) {
        auto* header = new QTableWidgetItem(ToQString(captions[column]));
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        filerList_->setHorizontalHeaderItem(column, header);
    }
    filerList_->setColumnWidth(kIdColumn, kIdColumnMaxWidth);
    // The name takes the width that the Id and TIN columns leave. This is why the last section is
    // not stretched above.
    filerList_->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    filerList_->setColumnWidth(kTinColumn, 110);
    filerList_->setMinimumHeight(140);
    filerList_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the list's focus changes.
    filerList_->installEventFilter(this);

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("LViewPopup"));
    QAction* all = popup_->addAction(ToQString(kSelectAllItem));
    all->setObjectName(QStringLiteral("SelectAll1"));
    QAction* none = popup_->addAction(ToQString(kSelectNoneItem));
    none->setObjectName(QStringLiteral("SelectNone1"));
    connect(all, &QAction::triggered, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this](bool) { SelectAllFilers(true); }));
    connect(none, &QAction::triggered, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this](bool) { SelectAllFilers(false); }));
    // A scroll area reports this point in the coordinates of its viewport, so the viewport has to
    // translate it; using the list would shift the menu by the header's height.
    connect(filerList_, &QTableWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(filerList_->viewport()->mapToGlobal(at)); });
    // A check box ticked or cleared, and every click in the list.
    connect(filerList_, &QTableWidget::itemChanged, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this](QTableWidgetItem* item) {
                // The name and TIN cells have no check box, so a change in them cannot alter the
                // counts.
                if (item->column() == kIdColumn) UpdateCounts();
            }));
    // Ticking a box can reach UpdateCounts twice, once from each signal. It counts from scratch,
    // so the second run gives the same result. A click that ticks nothing still resets the tray
    // message and the Cancel caption.
    connect(filerList_, &QTableWidget::cellClicked, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this](int, int) { UpdateCounts(); }));
}

void TfmExtensionOfTime::BuildBottomBar() {
    searchPicture_ = new QLabel(this);
    searchPicture_->setObjectName(QStringLiteral("SearchPicture"));
    // Drawn for the screen's pixel ratio, so that the picture stays sharp on a scaled display.
    searchPicture_->setPixmap(shell::MenuImagePixmap(extension_of_time_window::kSearchImage, shell::kMenuImageSize,
                                                     devicePixelRatioF()));
    shell::SetHint(*searchPicture_, kSearchPictureHint);
    // A label does not take the focus when clicked; eventFilter passes a click on the picture or
    // the caption to the search field.
    searchPicture_->installEventFilter(this);
    searchLabel_ = new QLabel(ToQString(kSearchLabel), this);
    searchLabel_->setObjectName(QStringLiteral("lbSearch"));
    searchLabel_->installEventFilter(this);
    searchEdit_ = new QLineEdit(this);
    searchEdit_->setObjectName(QStringLiteral("SearchEdit"));
    searchEdit_->setProperty("HelpContext", kSearchHelpContext);
    searchEdit_->setMaxLength(8);
    searchLabel_->setBuddy(searchEdit_);
    // textEdited is raised by the user's typing and not by setText, so the upper-casing in
    // SearchEdited does not call itself again.
    connect(searchEdit_, &QLineEdit::textEdited, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this](const QString& text) { SearchEdited(text); }));

    selectAllButton_ = extension_of_time_window::Button(this, "Select All", "bSelectAll");
    shell::SetHint(*selectAllButton_, kSelectAllHint);
    deselectAllButton_ = extension_of_time_window::Button(this, "Deselect All", "bDeselectAll");
    shell::SetHint(*deselectAllButton_, kDeselectAllHint);
    printButton_ = extension_of_time_window::Button(this, "Print", "bPrint");
    shell::SetHint(*printButton_, kPrintHint);
    printButton_->hide();
    okButton_ = extension_of_time_window::Button(this, "OK", "bOK");
    // Enabled by UpdateCounts once at least one type and one filer are ticked.
    okButton_->setEnabled(false);
    cancelButton_ = extension_of_time_window::Button(this, kCancelCaption, "bCancel");
    helpButton_ = extension_of_time_window::Button(this, "&Help", "bHelp");
    // An empty function means there is no help to show. HelpClick tests it again before the call.
    helpButton_->setEnabled(static_cast<bool>(services_.ShowHelp));

    connect(selectAllButton_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this](bool) { SelectAllFilers(true); }));
    connect(deselectAllButton_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this](bool) { SelectAllFilers(false); }));
    connect(okButton_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this](bool) { OkClick(); }));
    // reject ends in done, where the query is closed, so nothing has to be cleaned up here.
    connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
    connect(helpButton_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this](bool) { HelpClick(); }));
}

// ---- Showing ----------------------------------------------------------------------

void TfmExtensionOfTime::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event again when a minimized window is restored. Reading the filers once
    // more would clear the user's ticks.
    if (shownOnce_) return;
    // Set before the data is read, so a failed reading is not repeated at the next show event.
    shownOnce_ = true;
    // Centred on the screen (a window with a parent is centred over it).
    if (parentWidget() == nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
            // The frame with its title bar is centred, and move also places the frame's corner, so
            // the two agree. The available area leaves out the taskbar.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // Guarded because an exception must not pass out through Qt's event handling.
    platform::ui::RunGuarded(services_.Dialogs, [this] { ShowData(); });
    raise();
    activateWindow();
}

void TfmExtensionOfTime::ShowData() {
    // 1. The control code; the panes keep their templates and are emptied.
    ReadTransmitter();
    // The templates are formatted from their constants in ShowCounts, so clearing the labels loses
    // nothing. Should reading the filers fail, the panes stay blank and show no raw template.
    filersPane_->clear();
    recordsPane_->clear();
    // 2. The filers offered.
    ReadFilers();
    // 3. The counts.
    UpdateCounts();
}

// Answers the control code, or an empty string without a transmitter row. As a side effect the
// table is left open and on its first row, which ReadTransmitter needs.
std::string TfmExtensionOfTime::GetTCC() {
    zod::TZODTable& transmitter = services_.DataModule.Transmitter();
    if (!transmitter.Active()) transmitter.Open();
    if (transmitter.IsEmpty()) return {};
    transmitter.First();
    return ExtensionTcc(transmitter.FieldByName("TCC").AsString(), transmitter.FieldByName("TCC42").AsString());
}

void TfmExtensionOfTime::ReadTransmitter() {
    // Has to come first: GetTCC opens the table and goes to the row that the following lines read.
    tccValue_->setText(ToQString(GetTCC()));
    zod::TZODTable& transmitter = services_.DataModule.Transmitter();
    // Gives blank text for a missing row and also for a missing column, so one absent address
    // field does not stop the window from showing.
    const auto text = [&transmitter](std::string_view column) {
        if (transmitter.IsEmpty()) return QString();
        const platform::TField* field = transmitter.FindField(column);
        return field != nullptr ? ToQString(platform::TrimStr(field->AsString())) : QString();
    };
    transmitterName_->setText(text("Name1"));
    transmitterAddress_->setText(text("Address"));
    transmitterCity_->setText(text("City"));
    transmitterState_->setText(text("State"));
    transmitterZip_->setText(text("Zip"));
}

void TfmExtensionOfTime::ReadFilers() {
    zod::TZODQuery& query = services_.DataModule.ZODWorkQuery();
    // The work query is shared, so an earlier result and its SQL are cleared before the new lines
    // are added.
    query.Close();
    query.ClearSQL();
    for (const std::string_view line : extension_of_time_window::kFilerQuery) query.AddSQL(line);
    query.Open();
    // Keeps itemChanged quiet while the rows are built. A new row has no items at first, and
    // CheckedFilerCount would reach through a null pointer if it ran then.
    const QSignalBlocker blocker(filerList_);
    filerList_->setRowCount(0);
    for (query.First(); !query.Eof(); query.Next()) {
        const int row = filerList_->rowCount();
        filerList_->insertRow(row);
        // Trimmed because the search compares from the first character; a leading blank would keep
        // the filer from being found.
        auto* id = new QTableWidgetItem(ToQString(platform::TrimStr(query.FieldByName("Id").AsString())));
        // These flags give the cell its check box. Setting the state to unchecked is also needed,
        // as an item without a check state shows no box.
        id->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        id->setCheckState(Qt::Unchecked);
        filerList_->setItem(row, kIdColumn, id);
        filerList_->setItem(row, kNameColumn, new QTableWidgetItem(ToQString(query.FieldByName("Name1").AsString())));
        filerList_->setItem(row, kTinColumn, new QTableWidgetItem(ToQString(query.FieldByName("TIN").AsString())));
    }
}

// ---- Counts and selection ---------------------------------------------------------

bool TfmExtensionOfTime::TypeChecked(int index) const {
    // An index outside the list gives a null item and counts as not ticked.
    const QListWidgetItem* item = typeList_->item(index);
    return item != nullptr && item->checkState() == Qt::Checked && (item->flags() & Qt::ItemIsEnabled);
}

int32_t TfmExtensionOfTime::CheckedTypeCount() const {
    int32_t count = 0;
    for (int i = 0; i < typeList_->count(); ++i) count += TypeChecked(i) ? 1 : 0;
    return count;
}

int32_t TfmExtensionOfTime::CheckedFilerCount() const {
    int32_t count = 0;
    // ReadFilers gives each row an Id item before signals are let through again, so item() is not
    // null here.
    for (int row = 0; row < filerList_->rowCount(); ++row)
        count += filerList_->item(row, kIdColumn)->checkState() == Qt::Checked ? 1 : 0;
    return count;
}

void TfmExtensionOfTime::ShowCounts(int32_t filers, int32_t records) {
    filersPane_->setText(ToQString(platform::Format(kFilersTemplate, std::to_string(filers))));
    recordsPane_->setText(ToQString(platform::Format(kRecordsTemplate, std::to_string(records))));
    // Kept as a number beside the label, so that the count need not be read back from the text.
    recordCount_ = records;
}

// The one place where the window's state follows from the ticks. Code that changes them with
// signals blocked has to call it afterwards, as SelectAllFilers and ShowData do.
void TfmExtensionOfTime::UpdateCounts() {
    const int32_t types = CheckedTypeCount();
    const int32_t filers = CheckedFilerCount();
    // Each ticked filer makes one request for each ticked type: 3 types and 40 filers give 120
    // records. When either count is 0 the product is 0 and OK stays disabled.
    okButton_->setEnabled(types * filers > 0);
    // A changed selection hides Print again and, at the end, gives Cancel its first caption back.
    printButton_->hide();
    ShowCounts(filers, types * filers);
    // With no filers listed there is nothing to select, so both selection buttons are disabled.
    const bool listed = filerList_->rowCount() > 0;
    selectAllButton_->setEnabled(listed);
    deselectAllButton_->setEnabled(listed);
    services_.MainWindow.ShowTrayMessage({}, {});
    cancelButton_->setText(ToQString(kCancelCaption));
}

void TfmExtensionOfTime::SelectAllFilers(bool checked) {
    {
        // Without the blocker each changed box would start a full recount: 500 filers would mean
        // 500 passes over 500 rows. The inner block ends it before the repaint and the single
        // count below.
        const QSignalBlocker blocker(filerList_);
        for (int row = 0; row < filerList_->rowCount(); ++row)
            filerList_->item(row, kIdColumn)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    // The blocked signals left the view to be repainted.
    filerList_->viewport()->update();
    UpdateCounts();
}

// ---- Search -----------------------------------------------------------------------

void TfmExtensionOfTime::SearchEdited(const QString& text) {
    const QString upper = text.toUpper();
    if (upper != text) {
        // setText puts the cursor at the end. Restoring it lets the user go on typing in the
        // middle of the text.
        const int cursor = searchEdit_->cursorPosition();
        searchEdit_->setText(upper);
        searchEdit_->setCursorPosition(cursor);
    }
    // An emptied field leaves the list where it is; an empty prefix would match the first row and
    // jump there.
    if (upper.isEmpty()) return;
    // Both sides go through the same conversion, so an Id stored in small letters is found too.
    const std::string wanted = platform::AnsiUpperCase(FromQString(upper));
    for (int row = 0; row < filerList_->rowCount(); ++row) {
        const std::string id = platform::AnsiUpperCase(FromQString(filerList_->item(row, kIdColumn)->text()));
        // Compares the start of the Id only: "SM" finds "SMITH" but not "ASM". An Id shorter than
        // the typed text does not match.
        if (id.compare(0, wanted.size(), wanted) != 0) continue;
        // The first match in list order wins, and the list is ordered by Id. The row becomes
        // current but is not ticked. Without a match the current row stays.
        filerList_->setCurrentCell(row, kIdColumn);
        filerList_->scrollToItem(filerList_->item(row, kIdColumn));
        return;
    }
}

bool TfmExtensionOfTime::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == searchPicture_ || watched == searchLabel_) && event->type() == QEvent::MouseButtonPress) {
        searchEdit_->setFocus(Qt::MouseFocusReason);
        // The click is used up here, so the label does not handle it as well.
        return true;
    }
    // The list's frame is drawn stronger while the list has the focus.
    if (watched == filerList_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        filerList_->setLineWidth(event->type() == QEvent::FocusIn ? 2 : 1);
    }
    // Focus events go on to the list after the frame is changed, so it still handles them itself.
    return QDialog::eventFilter(watched, event);
}

// ---- The folder -------------------------------------------------------------------

void TfmExtensionOfTime::LoadDestinationFolder() {
    const platform::settings::RegIniFile ini(services_.Settings, shell::kPreferencesRootKey);
    const std::string& irsFolder = services_.Program.IrsFolder;
    // A value never stored reads as IrsFolder, so a first use goes through the same test as a
    // stored folder.
    const std::string stored = ini.ReadString(kEfileSection, kFolderValue, irsFolder);
    std::error_code error;
    // The form with an error code does not raise when the folder cannot be reached, as on a
    // removed drive; it answers false and the fallback below is taken.
    if (!stored.empty() && std::filesystem::is_directory(stored, error)) {
        startFolder_ = stored;
        return;
    }
    // An empty IrsFolder is not passed to ForceFolder and leaves the start folder empty. The
    // stored value is not changed here, so a folder that comes back is used again next time.
    if (!irsFolder.empty()) datamodel::ForceFolder(irsFolder);
    startFolder_ = irsFolder;
}

void TfmExtensionOfTime::SaveDestinationFolder() {
    platform::settings::RegIniFile ini(services_.Settings, shell::kPreferencesRootKey);
    ini.WriteString(kEfileSection, kFolderValue, chosenFolder_);
    ini.UpdateFile();
    // Reached only when the write raised no error; otherwise the start folder keeps its former
    // value.
    startFolder_ = chosenFolder_;
}

// ---- Help and closing -------------------------------------------------------------

void TfmExtensionOfTime::HelpClick() {
    if (services_.ShowHelp) services_.ShowHelp(kHelpContext);
}

// Accepting, rejecting and closing by the title bar all end here, which makes it the place to
// release what the window used.
void TfmExtensionOfTime::done(int result) {
    // The clean-up is guarded apart from the base call, as the dialog's exec returns only after
    // QDialog::done has run.
    platform::ui::RunGuarded(services_.Dialogs, [this] {
        lines_.clear();
        zod::TZODQuery& query = services_.DataModule.ZODWorkQuery();
        // ReadFilers leaves the shared query open; it is closed so that the next user does not
        // find this window's rows in it.
        if (query.Active()) query.Close();
        services_.MainWindow.ShowTrayMessage({}, {});
    });
    QDialog::done(result);
}

} // namespace clients
