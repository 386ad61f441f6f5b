// TfmManifesting: the window's controls, its grid over the transmission
// log, the enabling of the commands by row state and Hide "Accepted".
#include "aca/manifesting_window.h"

#include "aca/manifest_detail_dialog.h"
#include "aca/transmission_grid_model.h"
#include "aca/transmission_row.h"
#include "aca/transmission_rules.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QAction>
#include <QFontDatabase>
#include <QLineEdit>
#include <QStyle>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace aca {
namespace {

using platform::ui::ToQString;

// The navigator's pictures of the program's image list.
constexpr int kImageFirst = 131;
constexpr int kImagePrior = 133;
constexpr int kImageNext = 135;
constexpr int kImageLast = 137;

} // namespace

// Order matters here: the model exists before BuildControls hands it to the grid, and the table is
// open before a command can reach it. No rows are loaded yet; the first load happens in showEvent.
// The message timer stays stopped until the destructor starts it again.
TfmManifesting::TfmManifesting(ManifestingServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)),
      model_(std::make_unique<TransmissionGridModel>(std::string(quillory::kTaxYear))) {
    setObjectName(QStringLiteral("fmManifesting"));
    setWindowTitle(QStringLiteral("Manifest Management and Testing"));
    setModal(true);
    services_.MainWindow.StopMessageTimer();
    zod::TZODTable& table = services_.DataModule.Transmissions();
    if (!table.Active()) table.Open();
    BuildControls();
    BuildMenu();
    // Built from services_, because the constructor's parameter was moved from in the initializer
    // list. The one dialog is a child of this window and is reused for each manifest.
    manifestDetail_ = new TfmManifestDetail(
        ManifestDetailServices{services_.DataModule, services_.Dialogs, services_.Clock, services_.AcaFilingMode,
                               services_.CopyToClipboard, services_.OpenAirProgramOverview},
        this);
    resize(752 + 200, 408 + 60);
}

// Closes the table whether or not the constructor was the one that opened it. An exception leaving
// a destructor would end the program, so errors in closing are swallowed, and the timer is started
// again even after such an error.
TfmManifesting::~TfmManifesting() {
    try {
        zod::TZODTable& table = services_.DataModule.Transmissions();
        if (table.Active()) table.Close();
    } catch (...) {
    }
    services_.MainWindow.StartMessageTimer();
    services_.MainWindow.ShowTrayMessage("", "");
}

// The object name is more than a label: BuildControls collects the buttons for the tool row by it,
// and UpdateCommands enables them by it. A renamed button must be renamed in those places too. The
// button is only made here, not placed in a layout or connected.
QToolButton* TfmManifesting::AddButton(const char* name, const char* text, std::string_view hint) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromLatin1(text));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    shell::SetHint(*button, hint);
    return button;
}

// A chosen item goes through Run, so its command gets the same posting, positioning and error box
// as a button's. UpdateCommands finds the action by its object name.
QAction* TfmManifesting::AddAction(QMenu& menu, const char* name, const char* text, std::function<void()> run) {
    QAction* action = menu.addAction(QString::fromLatin1(text));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] { Run(run); });
    return action;
}

// Makes the grid, then the buttons, then the tool row that places them. The grid stays first
// because the navigator's handlers and the menu position use it.
void TfmManifesting::BuildControls() {
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("MGrid"));
    // The view does not take ownership; the window's model_ keeps the model alive. Setting a model
    // also creates the selection model, so this has to come before the connection to
    // currentRowChanged below.
    grid_->setModel(model_.get());
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A column's width in characters, measured on a wide letter.
    const int charWidth = grid_->fontMetrics().horizontalAdvance(QLatin1Char('N'));
    // Eight pixels are added as padding: with a letter 9 pixels wide, a column of 10 characters
    // becomes 10 * 9 + 8 = 98 pixels.
    for (std::size_t i = 0; i < TransmissionGridColumns().size(); ++i)
        grid_->setColumnWidth(static_cast<int>(i), TransmissionGridColumns()[i].Width * charWidth + 8);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { RowChanged(); });
    // A row with a receipt ID but no status has its ID copied; every other row goes to Create
    // Manifest. The row is read inside Run, after the table has been placed on it.
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        Run([this] {
            const TransmissionRow row = CurrentRow();
            if (!row.ReceiptID.empty() && row.TStatus.empty())
                CopyReceiptIdCommand();
            else
                CreateManifestCommand();
        });
    });
    // The commands are brought up to date first, so the menu opens with the states of the current
    // row. The grid reports the position relative to its viewport, hence the mapping from there
    // and not from the grid itself.
    connect(grid_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateCommands();
        popMenu_->popup(grid_->viewport()->mapToGlobal(at));
    });

    // Buttons connected through this helper execute inside Run; those that only open a menu, move
    // the focus or close the window are connected directly.
    const auto wire = [this](QToolButton* button, std::function<void()> run) {
        connect(button, &QToolButton::clicked, this, [this, run = std::move(run)] { Run(run); });
    };
    // The navigator: the grid's first, prior, next and last rows, and
    // Delete.
    const auto navigator = [this](const char* name, const char* hint, int image) {
        QToolButton* button = AddButton(name, "", hint);
        button->setIcon(shell::MenuImage(image));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return button;
    };
    wire(navigator("nbFirst", "First record", kImageFirst), [this] { MoveToRow(0); });
    // On the top row this asks for row -1, which MoveToRow turns back into 0. Without a current
    // row nothing moves.
    wire(navigator("nbPrior", "Prior record", kImagePrior), [this] {
        if (HasRow()) MoveToRow(grid_->currentIndex().row() - 1);
    });
    wire(navigator("nbNext", "Next record", kImageNext), [this] {
        if (HasRow()) MoveToRow(grid_->currentIndex().row() + 1);
    });
    // An empty grid gives -1 here, but MoveToRow returns before using it.
    wire(navigator("nbLast", "Last record", kImageLast), [this] { MoveToRow(model_->rowCount() - 1); });
    QToolButton* btDelete = AddButton("nbDelete", "Delete", "Delete record");
    wire(btDelete, [this] { DeleteCommand(); });
    QToolButton* btUpload = AddButton("btUpload", "Upload Transmittal", "Upload Transmittal|Upload a Transmittal for Manifesting");
    popMenuUpload_ = new QMenu(this);
    popMenuUpload_->setObjectName(QStringLiteral("popMenuUpload"));
    QAction* other = popMenuUpload_->addAction(QStringLiteral("Upload Transmittal"));
    other->setObjectName(QStringLiteral("popMenuUploadOther"));
    // The rows are reloaded because an upload can add one. If the upload throws, Run shows the
    // error and the reload is skipped.
    connect(other, &QAction::triggered, this, [this] {
        Run([this] {
            if (services_.Commands.UploadTransmittal) services_.Commands.UploadTransmittal(*this);
            RefreshRows();
        });
    });
    QMenu* tests = popMenuUpload_->addMenu(QStringLiteral("Upload Test"));
    const char* scenarios[] = {"SCENARIO 1 (1095-B)", "SCENARIO 2 (1095-C)", "SCENARIO 3 (1095-C)"};
    for (int i = 0; i < 3; ++i) {
        QAction* scenario = tests->addAction(QString::fromLatin1(scenarios[i]));
        scenario->setObjectName(QStringLiteral("popMenuUploadSCEN0%1").arg(i + 1));
        // Set once, since the hooks do not change after construction and UpdateCommands leaves the
        // upload items alone.
        scenario->setEnabled(static_cast<bool>(services_.Commands.UploadTestScenario));
        // The index is captured by value, because the loop variable is gone when the item is
        // chosen. Indexes 0 to 2 become scenarios 1 to 3.
        connect(scenario, &QAction::triggered, this, [this, i] {
            Run([this, i] {
                if (services_.Commands.UploadTestScenario) services_.Commands.UploadTestScenario(*this, i + 1);
                RefreshRows();
            });
        });
    }
    other->setEnabled(static_cast<bool>(services_.Commands.UploadTransmittal));
    // Opens the menu under the button's lower left corner. Run is not needed until an item is
    // chosen.
    connect(btUpload, &QToolButton::clicked, this, [this, btUpload] {
        popMenuUpload_->popup(btUpload->mapToGlobal(QPoint(0, btUpload->height())));
    });
    wire(AddButton("btExport", "Export", "Export|Export Transmittals to CSV File"), [this] { ExportCommand(); });
    wire(AddButton("btProperties", "Properties", "Properties|Transmittal's Properties"), [this] { PropertiesCommand(); });
    wire(AddButton("btView", "View XML", "View XML|Display Transmittal's XML"), [this] { ViewXmlCommand(); });
    wire(AddButton("btNotes", "Notes", "Notes|Enter Notes for the selected Transmittal"), [this] { NotesCommand(); });
    wire(AddButton("btManifest", "Create Manifest", "Create Manifest|Manifest the selected Transmittal"),
         [this] { CreateManifestCommand(); });
    wire(AddButton("btViewManifest", "View Manifest", "View Manifest|Display Transmittal's Manifest"),
         [this] { ViewManifestCommand(); });
    wire(AddButton("btReceiptID", "Enter Receipt ID", "Enter Receipt ID"), [this] { EnterReceiptIdCommand(); });
    // Calling an empty std::function throws, so the hook is tested here as well as in
    // UpdateCommands.
    wire(AddButton("btCreateXREF", "Create XREF", "|Create a Receipt ID cross reference file"), [this] {
        if (services_.Commands.CreateXref) services_.Commands.CreateXref(*this);
    });
    wire(AddButton("btCheckStatus", "Check Status", "Check Status|Check Transmission Status"),
         [this] { CheckStatusCommand(); });
    wire(AddButton("btStatus", "Enter Status", "Enter Status|Enter Transmission Status"),
         [this] { EnterStatusCommand(); });
    wire(AddButton("btHelp", "Instructions", "Instructions"), [this] {
        if (services_.OpenEfileInstructions) services_.OpenEfileInstructions();
    });
    wire(AddButton("btIRSAIR", "IRS AIR", "IRS AIR"), [this] { IrsAirCommand(); });
    QToolButton* btClose = AddButton("btClose", "Close", "Close");
    // Closing does not go through Run, so an edit still open in the table is not posted; accept
    // leads to done, which cancels it.
    connect(btClose, &QToolButton::clicked, this, &QDialog::accept);

    // The incremental search for an ID, the picture before it putting the
    // caret into the box.
    auto* searchPicture = new QToolButton(this);
    searchPicture->setObjectName(QStringLiteral("imSearch"));
    searchPicture->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    searchPicture->setAutoRaise(true);
    shell::SetHint(*searchPicture, "Search for ID|Incremental Search Utility");
    edSearch_ = new QLineEdit(this);
    edSearch_->setObjectName(QStringLiteral("edSearch"));
    edSearch_->setMaxLength(8);
    edSearch_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Room for nine wide letters in the fixed font, one more than the eight that can be typed.
    edSearch_->setFixedWidth(edSearch_->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMM")) + 8);
    shell::SetHint(*edSearch_, "|Search for ID");
    connect(searchPicture, &QToolButton::clicked, this, [this] { edSearch_->setFocus(); });
    // textEdited reports only the user's own typing, so the setText below does not start this
    // handler again. The search gets the upper-case text because SearchForId compares it with
    // upper-cased IDs.
    connect(edSearch_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Upper case as typed, the caret kept where it was.
        const QString upper = text.toUpper();
        if (upper != text) {
            // Read before setText, which moves the caret to the end. Without this, typing in the
            // middle of an ID would jump to its end after each lower-case letter.
            const int caret = edSearch_->cursorPosition();
            edSearch_->setText(upper);
            edSearch_->setCursorPosition(caret);
        }
        SearchForId(platform::ui::FromQString(upper));
    });

    // The list fixes the order on screen. Each name must belong to a button made above, or
    // findChild returns null and there is nothing to place.
    auto* tools = new QHBoxLayout;
    for (const char* name : {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbDelete", "btUpload", "btExport", "btProperties", "btView", "btNotes", "btManifest",
                             "btViewManifest", "btReceiptID", "btCreateXREF", "btCheckStatus", "btStatus", "btHelp"})
        tools->addWidget(findChild<QToolButton*>(QString::fromLatin1(name)));
    tools->addStretch(1);
    tools->addWidget(searchPicture);
    tools->addWidget(edSearch_);
    tools->addWidget(findChild<QToolButton*>(QStringLiteral("btIRSAIR")));
    tools->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(tools);
}

// Fills the context menu. The object names tie the items to UpdateCommands, and the shortcuts set
// here are made available to the whole window by the loop at the end.
void TfmManifesting::BuildMenu() {
    popMenu_ = new QMenu(this);
    popMenu_->setObjectName(QStringLiteral("popMenu"));
    QMenu& m = *popMenu_;
    AddAction(m, "popProperties", "Properties...", [this] { PropertiesCommand(); });
    AddAction(m, "popNotes", "Notes...", [this] { NotesCommand(); });
    m.addSeparator();
    AddAction(m, "popViewXML", "View XML (Form File)", [this] { ViewXmlCommand(); });
    AddAction(m, "popViewAck", "View Acknowledgement...", [this] {
        if (services_.Commands.ViewAcknowledgement) services_.Commands.ViewAcknowledgement(*this);
    });
    QAction* explore = AddAction(m, "popMenuExplore", "Explore", [this] { ExploreCommand(); });
    explore->setShortcut(QKeySequence(Qt::Key_F4));
    shell::SetHint(*explore, "|Explore the selected transmittal's folder");
    m.addSeparator();
    AddAction(m, "popManifest", "Create Manifest...", [this] { CreateManifestCommand(); });
    AddAction(m, "popViewManifest", "View Manifest", [this] { ViewManifestCommand(); });
    m.addSeparator();
    AddAction(m, "popReceiptID", "Enter Receipt ID...", [this] { EnterReceiptIdCommand(); });
    AddAction(m, "popCreateXREF", "Create XREF file...", [this] {
        if (services_.Commands.CreateXref) services_.Commands.CreateXref(*this);
    });
    QAction* viewXref = AddAction(m, "popViewXREF", "View XREF File...", [this] {
        if (services_.Commands.ViewXref) services_.Commands.ViewXref(*this);
    });
    viewXref->setShortcut(QKeySequence(Qt::Key_F5));
    m.addSeparator();
    AddAction(m, "popCheckStatus", "Check Status", [this] { CheckStatusCommand(); });
    AddAction(m, "popStatus", "Enter Status...", [this] { EnterStatusCommand(); });
    m.addSeparator();
    // Hide and Show form a pair that mirrors hidingAccepted_. Qt flips an item's check mark when
    // it is chosen, so choosing Hide twice would clear it; the UpdateCommands call at the end of
    // Run sets both marks from the flag again.
    QAction* hide = AddAction(m, "popMenuHide", "Hide \"Accepted\"", [this] { HideAcceptedCommand(true); });
    hide->setShortcut(QKeySequence(Qt::Key_F6));
    hide->setCheckable(true);
    QAction* show = AddAction(m, "popMenuShow", "Show \"Accepted\"", [this] { HideAcceptedCommand(false); });
    show->setShortcut(QKeySequence(Qt::Key_F7));
    show->setCheckable(true);
    AddAction(m, "popMenuRefresh", "Refresh", [this] { RefreshRows(); });
    m.addSeparator();
    AddAction(m, "popMenuDelete", "Delete...", [this] { DeleteCommand(); });
    AddAction(m, "popMenuPurge", "Purge Rejects...", [this] { PurgeRejectsCommand(); });
    m.addSeparator();
    QAction* copyReceipt = AddAction(m, "popMenuCopyReceiptID", "Copy Receipt ID", [this] { CopyReceiptIdCommand(); });
    copyReceipt->setShortcut(QKeySequence(Qt::Key_F8));
    shell::SetHint(*copyReceipt, "|Copy Receipt ID to the clipboard");
    QAction* copyUtid = AddAction(m, "popMenuCopyUTID", "Copy UTID", [this] { CopyUtidCommand(); });
    copyUtid->setShortcut(QKeySequence(Qt::Key_F9));
    shell::SetHint(*copyUtid, "|Copy Unique Transmission ID (UTID) to the clipboard");
    // The keys work while the menu is closed.
    for (QAction* action : m.actions()) {
        // Separators and items without a key have an empty sequence and are passed over. The
        // window gets the same action object as the menu, so an item that UpdateCommands disables
        // loses its key as well.
        if (!action->shortcut().isEmpty()) {
            addAction(action);
            action->setShortcutContext(Qt::WindowShortcut);
        }
    }
}

// Loads the rows on showing, and so turns off a Hide "Accepted" chosen before. Going through Run
// means a failed load ends in an error box and the window still appears.
void TfmManifesting::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Run([this] { HideAcceptedCommand(false); });
    raise();
    grid_->setFocus();
}

// Every way of closing through accept or reject ends here. An edit or insert in progress is
// cancelled, and an error in doing so is swallowed so that the dialog can still close.
void TfmManifesting::done(int result) {
    try {
        zod::TZODTable& table = services_.DataModule.Transmissions();
        if (table.Active() && table.State() != platform::dsBrowse) table.Cancel();
    } catch (...) {
    }
    QDialog::done(result);
}

// The common frame of the window's commands. A pending edit or insert is posted first, while the
// table still stands on its record; then the table is moved to the grid's row, and only then does
// the command run. If posting or moving fails, the command is not started.
void TfmManifesting::Run(const std::function<void()>& command) {
    try {
        zod::TZODTable& table = services_.DataModule.Transmissions();
        if (table.Active() && (table.State() == platform::dsEdit || table.State() == platform::dsInsert))
            table.Post();
        // Commands and hooks work on the table's current record, which an earlier command may have
        // left elsewhere.
        PositionTable();
        command();
    } catch (...) {
        platform::ui::ShowDataSetError(services_.Dialogs);
    }
    // Outside the try block, so the buttons follow the row's state after a failed command too.
    UpdateCommands();
}

// Rows out of range are pulled to the nearest end: with 5 rows, 9 becomes 4 and -1 becomes 0. The
// empty grid must leave first, since std::clamp requires its upper bound, then -1, not to be below
// the lower one.
void TfmManifesting::MoveToRow(int row) {
    if (model_->rowCount() == 0) return;
    row = std::clamp(row, 0, model_->rowCount() - 1);
    // A change of row fires currentRowChanged, and through it RowChanged moves the table along.
    grid_->setCurrentIndex(model_->index(row, 0));
    grid_->scrollTo(model_->index(row, 0));
}

// Goes to the first row, in the model's order, whose ID starts with the text: "AB" finds "ABC1"
// but not "XAB" or "A". The text must already be upper case. When it is empty or matches nothing,
// the current row stays.
void TfmManifesting::SearchForId(std::string_view text) {
    if (text.empty()) return;
    const std::vector<TransmissionRow>& rows = model_->Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string id = platform::AnsiUpperCase(rows[i].Id);
        // substr cuts at the end of a shorter ID, so "A" is compared as "A" with "AB" and simply
        // differs.
        if (std::string_view(id).substr(0, text.size()) == text) {
            MoveToRow(static_cast<int>(i));
            return;
        }
    }
}

// The second test covers an index at or past the end of the model's rows, for which at() in
// CurrentRow would throw.
bool TfmManifesting::HasRow() const {
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() && current.row() < model_->rowCount();
}

// Returns a copy, which stays valid when the model is reloaded. Without a current row it is a
// default row, so callers that must tell the two apart ask HasRow.
TransmissionRow TfmManifesting::CurrentRow() const {
    if (!HasRow()) return {};
    return model_->Rows().at(static_cast<std::size_t>(grid_->currentIndex().row()));
}

// Matches the grid and the table by Counter, not by row position, because hidden rows make the
// positions differ. With no row or a closed table it does nothing.
void TfmManifesting::PositionTable() {
    if (!HasRow()) return;
    zod::TZODTable& table = services_.DataModule.Transmissions();
    if (!table.Active()) return;
    const int counter = CurrentRow().Counter;
    // The empty test comes first, so that no field is read when there is no record. A table
    // already on the right record is left where it is.
    if (!table.IsEmpty() && table.FieldByName("Counter").AsInteger() == counter) return;
    table.Locate("Counter", platform::Variant::FromInteger(counter), {});
}

// A negative row means that the counter was not found. The last row is then taken, and if there
// are no rows the selection is cleared.
void TfmManifesting::SelectCounter(int counter) {
    int row = model_->RowOfCounter(counter);
    if (row < 0 && model_->rowCount() > 0) row = model_->rowCount() - 1;
    if (row < 0) {
        grid_->setCurrentIndex(QModelIndex());
        return;
    }
    grid_->setCurrentIndex(model_->index(row, 0));
    grid_->scrollTo(model_->index(row, 0));
}

void TfmManifesting::RefreshRows() {
    zod::TZODTable& table = services_.DataModule.Transmissions();
    // Remembered before the reload, after which the grid's index no longer tells which record it
    // was. Zero stands for no row.
    const int keep = HasRow() ? CurrentRow().Counter : 0;
    if (table.Active()) table.Refresh();
    model_->Load(table, hidingAccepted_);
    // The newest row when the kept one is gone.
    int newest = 0;
    // The highest Counter counts as newest, wherever it stands: for 3, 7 and 5 with the kept 4
    // gone, row 7 is selected.
    for (const TransmissionRow& row : model_->Rows()) newest = std::max(newest, row.Counter);
    SelectCounter(keep != 0 && model_->RowOfCounter(keep) >= 0 ? keep : newest);
    // Load was given the table itself, so the table is placed on the selected row again.
    // RowChanged is then called directly, because the selection signal comes only when the current
    // row changes, while the reloaded row may have new notes or a new status.
    PositionTable();
    RowChanged();
}

// Works like RefreshRows, but opens a closed table and does not refresh an open one. If row 12 was
// current and is hidden as accepted, leaving 9 and 11, row 11 becomes current.
void TfmManifesting::HideAcceptedCommand(bool hide) {
    zod::TZODTable& table = services_.DataModule.Transmissions();
    const int keep = HasRow() ? CurrentRow().Counter : 0;
    if (!table.Active()) table.Open();
    // Stored before loading, since later refreshes and the menu's check marks follow this flag.
    hidingAccepted_ = hide;
    model_->Load(table, hidingAccepted_);
    // A remembered row that is no longer shown gives way to the newest.
    int newest = 0;
    for (const TransmissionRow& row : model_->Rows()) newest = std::max(newest, row.Counter);
    SelectCounter(keep != 0 && model_->RowOfCounter(keep) >= 0 ? keep : newest);
    PositionTable();
    RowChanged();
}

// Brings the table, the notes picture, the tool tip and the commands in line with the current row.
// It also runs straight from the grid's signal, outside Run, so it handles its own errors: an
// exception must not escape into Qt's event handling.
void TfmManifesting::RowChanged() {
    try {
        PositionTable();
    } catch (...) {
        platform::ui::ShowDataSetError(services_.Dialogs);
    }
    const TransmissionRow row = CurrentRow();
    auto* notes = findChild<QToolButton*>(QStringLiteral("btNotes"));
    // Notes of nothing but blanks count as none: "  " gives picture 14, "call back" gives 86.
    const int glyph = platform::TrimStr(row.Notes).empty() ? 14 : 86;
    notes->setProperty("glyph", glyph);
    notes->setIcon(shell::MenuImage(glyph));
    // AddButton made the button text only, and in that style the picture would not be seen.
    notes->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A row without an original receipt ID gets an empty text, which removes the previous row's
    // tip.
    grid_->setToolTip(row.OReceiptID.empty() ? QString() : ToQString("ORIGINAL RECEIPT ID = " + row.OReceiptID));
    UpdateCommands();
}

// Enables buttons and menu items from the row's state alone, without touching the table, so it can
// also follow a database error. CommandsForRow gets a null pointer when there is no current row.
// Commands carried out by a hook need both the row's permission and a hook that is set.
void TfmManifesting::UpdateCommands() {
    const TransmissionRow row = CurrentRow();
    const RowCommands commands = CommandsForRow(HasRow() ? &row : nullptr);
    const auto set = [this](const char* name, bool enabled) {
        // Looks for a button and for an action of this name, passing over whichever does not
        // exist. The search goes down through all descendants, so it also reaches the actions
        // inside the menu.
        if (auto* button = findChild<QToolButton*>(QString::fromLatin1(name))) button->setEnabled(enabled);
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name))) action->setEnabled(enabled);
    };
    const ManifestingCommands& hooks = services_.Commands;
    set("btView", commands.ViewXml);
    set("btExport", commands.Export);
    set("btNotes", commands.Notes);
    set("btProperties", commands.Properties);
    set("btManifest", commands.CreateManifest);
    set("btViewManifest", commands.ViewManifest);
    set("btReceiptID", commands.EnterReceiptId);
    set("btStatus", commands.EnterStatus);
    set("btCreateXREF", commands.CreateXref && static_cast<bool>(hooks.CreateXref));
    set("btCheckStatus", commands.CheckStatus);
    set("nbDelete", commands.Delete);
    // With 3 rows, position 0 enables only Next and Last, position 1 all four, and position 2 only
    // First and Prior. Without a row, -1 fails every test and disables all four.
    const int at = HasRow() ? grid_->currentIndex().row() : -1;
    set("nbFirst", at > 0);
    set("nbPrior", at > 0);
    set("nbNext", at >= 0 && at + 1 < model_->rowCount());
    set("nbLast", at >= 0 && at + 1 < model_->rowCount());
    set("popProperties", commands.Properties);
    set("popNotes", commands.Notes);
    set("popViewXML", commands.ViewXml);
    set("popViewAck", commands.ViewAcknowledgement && static_cast<bool>(hooks.ViewAcknowledgement));
    set("popMenuExplore", commands.Explore);
    set("popManifest", commands.CreateManifest);
    set("popViewManifest", commands.ViewManifest);
    set("popReceiptID", commands.EnterReceiptId);
    set("popCreateXREF", commands.CreateXref && static_cast<bool>(hooks.CreateXref));
    set("popViewXREF", commands.ViewXref && static_cast<bool>(hooks.ViewXref));
    set("popCheckStatus", commands.CheckStatus);
    set("popStatus", commands.EnterStatus);
    set("popMenuRefresh", commands.Refresh);
    set("popMenuDelete", commands.Delete);
    set("popMenuPurge", commands.PurgeRejects);
    set("popMenuCopyReceiptID", commands.CopyReceiptId);
    set("popMenuCopyUTID", commands.CopyUtid);
    // setChecked does not emit triggered, so updating the marks does not run the Hide or Show
    // command again.
    if (auto* hide = findChild<QAction*>(QStringLiteral("popMenuHide"))) hide->setChecked(hidingAccepted_);
    if (auto* show = findChild<QAction*>(QStringLiteral("popMenuShow"))) show->setChecked(!hidingAccepted_);
}

} // namespace aca
