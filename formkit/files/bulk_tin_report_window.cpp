// The bulk TIN response window (see bulk_tin_report_window.h): its
// controls, loading, sorting, the grid's colours, the filter of IRS
// matches, posting, the print commands' hand-over and the export.
#include "formkit/files/bulk_tin_report_window.h"

#include "datamodel/bulk_tin_posting.h"
#include "datamodel/bulk_tin_response_file.h"
#include "datamodel/bulk_tin_response_table.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/files/bulk_tin_csv_export.h"
#include "formkit/window/data_set_position_keeper.h"
#include "formkit/window/data_set_search_grid.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/input_gate.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

namespace formkit {

namespace bulk_tin_report_window {
namespace {

using platform::ui::TDataSetColumn;

// The position of each entry matters: kBulkTinReportColumnIndexes and the column numbers below
// count by it, so a column added or moved here must be added or moved there too. The same list
// also goes to WriteBulkTinCsv, so a change here reaches the export.
const std::array<TDataSetColumn, 6> kBulkTinGridColumns = {{
    {"CLIENTID", 11, "Client ID"},
    {"FormDesc", 11, "Tax Form"},
    {"RECIPIENT", 37, "Recipient"},
    {"TypeOfTIN", 5, "Type"},
    {"TIN", 10, "TIN"},
    {"Description", 38, "Bulk TIN Test Results"},
}};

// The index a title click switches to (and back from), by column; empty
// for a column without one.
constexpr std::array<std::string_view, 6> kBulkTinReportColumnIndexes = {
    datamodel::kBulkTinIndexClientId,  {}, datamodel::kBulkTinIndexRecipient, {}, datamodel::kBulkTinIndexTin,
    datamodel::kBulkTinIndexResultCode};

// Zero-based positions in kBulkTinGridColumns: 5 is Description, 1 is FormDesc and 3 is TypeOfTIN.
// BulkTinCellDelegate compares the cell's column with them.
constexpr int kBulkTinReportDescriptionColumn = 5;
constexpr int kBulkTinReportFormColumn = 1;
constexpr int kBulkTinReportTypeColumn = 3;
// A move past either end: the navigator's first and last buttons.
constexpr int kBulkTinAllRows = 1 << 28;

const QColor kBulkTinLime(0, 255, 0);
const QColor kBulkTinRed(255, 0, 0);
const QColor kBulkTinYellow(255, 255, 0);

struct BulkTinCellColours {
    QColor Background;
    QColor Text;
    bool Bold = false;
};

// The colours of a "Bulk TIN Test Results" cell by its result code (the
// first character of its text); none for any other text.
std::optional<BulkTinCellColours> BulkTinResultColours(QChar code) {
    // For example "3: TIN does not match IRS records" starts with '3' and comes out bold white on
    // red. A text that starts with '9' or a letter falls to the default, and the cell keeps its
    // ordinary look.
    switch (code.unicode()) {
    case '0':
        return BulkTinCellColours{kBulkTinLime, Qt::black, true};
    case '1':
    case '2':
    case '3':
        return BulkTinCellColours{kBulkTinRed, Qt::white, true};
    case '4':
    case '5':
        return BulkTinCellColours{kBulkTinRed, kBulkTinYellow, true};
    case '6':
    case '7':
    case '8':
        return BulkTinCellColours{kBulkTinYellow, Qt::black, true};
    default:
        return std::nullopt;
    }
}

} // namespace

// Paints the result column in its code's colours, and an empty "Tax Form"
// or an "N/A" type on yellow.
class BulkTinCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option from the model first; the colours have to be set after it,
    // or its own values could replace them.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        // The test for empty text comes first because front() may not be called on an empty
        // string.
        if (index.column() == kBulkTinReportDescriptionColumn && !text.isEmpty()) {
            if (const auto colours = BulkTinResultColours(text.front())) {
                // The colours stay on the selected row too.
                option->backgroundBrush = colours->Background;
                option->palette.setColor(QPalette::Highlight, colours->Background);
                // Qt draws a cell's text with Text normally and with HighlightedText while it is
                // selected, so both get the code's colour.
                option->palette.setColor(QPalette::Text, colours->Text);
                option->palette.setColor(QPalette::HighlightedText, colours->Text);
                option->font.setBold(colours->Bold);
            }
        } else if ((index.column() == kBulkTinReportFormColumn && text.trimmed().isEmpty()) ||
                   (index.column() == kBulkTinReportTypeColumn && text == QStringLiteral("N/A"))) {
            // A form name made of blanks counts as empty, while the type has to be exactly "N/A".
            // The unselected text keeps the palette's own colour here; black is set for the
            // selected row, where the usual highlighted text could be unreadable on yellow.
            option->backgroundBrush = kBulkTinYellow;
            option->palette.setColor(QPalette::Highlight, kBulkTinYellow);
            option->palette.setColor(QPalette::HighlightedText, Qt::black);
        }
    }
};

// The grid's titles: the one of the active index's column in bold.
class BulkTinTitleHeader final : public QHeaderView {
public:
    explicit BulkTinTitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        // A header view made by hand does not take clicks by default, unlike the one a table view
        // makes for itself. Without this line sectionClicked would not be sent and a title click
        // would not sort.
        setSectionsClickable(true);
        setDefaultAlignment(Qt::AlignCenter);
    }
    void SetBoldSection(int section) {
        boldSection_ = section;
        // The header is a scroll area that paints its sections on the viewport, so it is the
        // viewport that must be told to repaint.
        viewport()->update();
    }
    int BoldSection() const noexcept { return boldSection_; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QFont font = painter->font();
        // Bold is switched both on and off here, so a title's weight does not depend on the font
        // the painter arrives with.
        font.setBold(logicalIndex == boldSection_);
        painter->setFont(font);
        QHeaderView::paintSection(painter, rect, logicalIndex);
    }

private:
    // Logical index of the bold title; -1 matches no section, so no title is bold.
    int boldSection_ = -1;
};

namespace {

std::string BulkTinFileNameOnly(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// A path such as "in/reply.txt" gives "in"; a bare file name has no folder part and gives an empty
// text, which leaves lbPath_ blank.
std::string BulkTinFolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

} // namespace
} // namespace bulk_tin_report_window

using namespace bulk_tin_report_window;

// The grid over the response table (a TDataSetSearchGrid with the window's
// painting), made when a file is loaded.
class BulkTinReportGrid {
public:
    BulkTinReportGrid(zod::TZODTable& table, platform::ui::Dialogs& dialogs, QWidget& parent)
        : grid_(table, {kBulkTinGridColumns.begin(), kBulkTinGridColumns.end()}, dialogs, parent) {
        QTableView& view = grid_.Grid();
        view.setObjectName(QStringLiteral("BulkTinGrid"));
        // QWIDGETSIZE_MAX is Qt's value for no limit, which lets the grid grow with the stretch
        // that gridSlot_ has in the window's layout.
        view.setMaximumHeight(QWIDGETSIZE_MAX);
        // A view does not take ownership of its delegate, so the view is made its parent and
        // deletes it. The header is parented the same way, which makes header_ a borrowed pointer
        // that is good as long as grid_ exists.
        view.setItemDelegate(new BulkTinCellDelegate(&view));
        header_ = new BulkTinTitleHeader(&view);
        // This replaces the view's earlier header. Header settings and connections must therefore
        // come after it, as those below and the one in LoadResponseFile do.
        view.setHorizontalHeader(header_);
        header_->setStretchLastSection(true);
        view.setShowGrid(true);
        // With this policy the view sends customContextMenuRequested, which LoadResponseFile
        // connects to the Properties menu.
        view.setContextMenuPolicy(Qt::CustomContextMenu);
    }
    TDataSetSearchGrid& Grid() noexcept { return grid_; }
    BulkTinTitleHeader& Header() noexcept { return *header_; }

private:
    TDataSetSearchGrid grid_;
    BulkTinTitleHeader* header_ = nullptr;
};

TfmBulkTINReport::TfmBulkTINReport(BulkTinReportServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("fmBulkTINReport"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    // Closing hides the window without deleting it. The clean-up in the destructor therefore runs
    // when the owner destroys the window, not when the user closes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The message timer rests for the whole life of the window; the destructor starts it again.
    services_.DataModule.MainWindow().StopMessageTimer();
    BuildControls();
}

TfmBulkTINReport::~TfmBulkTINReport() {
    // The grid shows nothing before the table goes.
    if (grid_ != nullptr) grid_->setModel(nullptr);
    // The grid holds a reference to the table inside responses_, so it has to be destroyed before
    // the table is.
    reportGrid_.reset();
    responses_.reset();
    services_.DataModule.MainWindow().StartMessageTimer();
    if (services_.HideBalloon) services_.HideBalloon();
    if (services_.RestoreToolPanel) services_.RestoreToolPanel();
}

std::span<const platform::ui::TDataSetColumn> TfmBulkTINReport::GridColumns() { return kBulkTinGridColumns; }

// Makes the fixed controls and leaves an empty gridSlot_ for the grid, which LoadResponseFile
// adds. EnableCommands at the end uses the button pointers without testing them, so it must stay
// behind the lines that set them.
void TfmBulkTINReport::BuildControls() {
    platform::ui::Dialogs& dialogs = services_.DataModule.Dialogs();
    // Wraps a handler together with the dialogs of the data module. The handlers below take a bool
    // because clicked and triggered pass the checked state, which they do not use.
    const auto guarded = [&dialogs](auto handler) { return platform::ui::GuardedHandler(dialogs, handler); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    // The file and its folder.
    auto* fileRow = new QGridLayout();
    auto* fileCaption = new QLabel(QStringLiteral("Response File:"), this);
    auto* pathCaption = new QLabel(QStringLiteral("Path (Folder):"), this);
    lbFileSpec_ = new QLabel(this);
    lbFileSpec_->setObjectName(QStringLiteral("lbFileSpec"));
    lbPath_ = new QLabel(this);
    lbPath_->setObjectName(QStringLiteral("lbPath"));
    fileRow->addWidget(fileCaption, 0, 0);
    fileRow->addWidget(lbFileSpec_, 0, 1);
    fileRow->addWidget(pathCaption, 1, 0);
    fileRow->addWidget(lbPath_, 1, 1);
    fileRow->setColumnStretch(1, 1);
    layout->addLayout(fileRow);

    // The search box, the navigator and the filter.
    auto* searchRow = new QHBoxLayout();
    imIncrementalSearch_ = new QToolButton(this);
    imIncrementalSearch_->setObjectName(QStringLiteral("imIncrementalSearch"));
    imIncrementalSearch_->setText(QStringLiteral("Search"));
    shell::SetHint(*imIncrementalSearch_, "Incremental search|");
    edSearch_ = new QLineEdit(this);
    edSearch_->setObjectName(QStringLiteral("edIncrementalSearch"));
    searchRow->addWidget(imIncrementalSearch_);
    searchRow->addWidget(edSearch_, 1);
    const auto addNavigator = [this, searchRow](const char* name, const char* caption, const char* hint,
                                                std::function<void()> move) {
        auto* button = platform::ui::Named(new QToolButton(this), name);
        button->setText(QLatin1String(caption));
        shell::SetHint(*button, hint);
        connect(button, &QToolButton::clicked, this, [move = std::move(move)] { move(); });
        searchRow->addWidget(button);
    };
    addNavigator("nbFirst", "|<", "First record|", [this] { MoveRows(-kBulkTinAllRows); });
    addNavigator("nbPriorPage", "<<", "Prior page|", [this] { MoveRows(-kPageRows); });
    addNavigator("nbNextPage", ">>", "Next page|", [this] { MoveRows(kPageRows); });
    addNavigator("nbLast", ">|", "Last record|", [this] { MoveRows(kBulkTinAllRows); });
    cbSuppressIRSMatches_ = new QCheckBox(QStringLiteral("&Suppress IRS Matches"), this);
    cbSuppressIRSMatches_->setObjectName(QStringLiteral("cbSuppressIRSMatches"));
    searchRow->addSpacing(12);
    searchRow->addWidget(cbSuppressIRSMatches_);
    layout->addLayout(searchRow);

    gridSlot_ = new QVBoxLayout();
    layout->addLayout(gridSlot_, 1);

    // The panes under the grid.
    auto* paneRow = new QHBoxLayout();
    pnRecords_ = new QLabel(QStringLiteral("Records: 0"), this);
    pnRecords_->setObjectName(QStringLiteral("pnRecords"));
    pnRecords_->setFrameShape(QFrame::Panel);
    pnRecords_->setFrameShadow(QFrame::Sunken);
    pnTableName_ = new QLabel(this);
    pnTableName_->setObjectName(QStringLiteral("pnTableName"));
    pnTableName_->setFrameShape(QFrame::Panel);
    pnTableName_->setFrameShadow(QFrame::Sunken);
    shell::SetHint(*pnTableName_, "Internal response file~(used by Quillory)|");
    auto* idCaption = new QLabel(QStringLiteral("ID #"), this);
    pnNaturalOrder_ = new QLabel(this);
    pnNaturalOrder_->setObjectName(QStringLiteral("pnNaturalOrder"));
    pnNaturalOrder_->setFrameShape(QFrame::Panel);
    pnNaturalOrder_->setFrameShadow(QFrame::Sunken);
    // A label does not fill its background by default, so without this the colour chosen in
    // PaintNaturalOrderPane would not show.
    pnNaturalOrder_->setAutoFillBackground(true);
    pnNaturalOrder_->setMinimumWidth(70);
    shell::SetHint(*pnNaturalOrder_, "Natural Order ID~(as submitted to IRS)|");
    paneRow->addWidget(pnRecords_);
    paneRow->addWidget(pnTableName_);
    paneRow->addStretch(1);
    paneRow->addWidget(idCaption);
    paneRow->addWidget(pnNaturalOrder_);
    layout->addLayout(paneRow);

    // The buttons.
    auto* buttonRow = new QHBoxLayout();
    const auto addButton = [this, buttonRow](const char* name, const char* caption) {
        auto* button = platform::ui::Named(new QPushButton(QString::fromLatin1(caption), this), name);
        // Push buttons in a QDialog are auto-default unless told otherwise. Enter typed in the
        // search box could then press one of them, such as Post.
        button->setAutoDefault(false);
        buttonRow->addWidget(button);
        return button;
    };
    bPost_ = addButton("bPost", "P&ost");
    bPrint_ = addButton("bPrint", "&Print");
    bPrintW9_ = addButton("bPrintW9", "Print &W-9");
    bExport_ = addButton("bExport", "E&xport");
    buttonRow->addStretch(1);
    bClose_ = addButton("bClose", "&Close");
    bHelp_ = addButton("bHelp", "&Help");
    layout->addLayout(buttonRow);

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("popupMenu"));
    popupProperties_ = popup_->addAction(QStringLiteral("Properties"));
    popupProperties_->setObjectName(QStringLiteral("popupProperties"));

    connect(bPost_, &QPushButton::clicked, this, guarded([this](bool) { bPostClick(); }));
    connect(bPrint_, &QPushButton::clicked, this, guarded([this](bool) { bPrintClick(); }));
    connect(bPrintW9_, &QPushButton::clicked, this, guarded([this](bool) { bPrintW9Click(); }));
    connect(bExport_, &QPushButton::clicked, this, guarded([this](bool) { ExportToCSVClick(); }));
    connect(bClose_, &QPushButton::clicked, this, guarded([this](bool) { bCloseClick(); }));
    connect(bHelp_, &QPushButton::clicked, this, guarded([this](bool) { bHelpClick(); }));
    // The signal is clicked and not toggled, so the setChecked(false) in LoadResponseFile does not
    // run this handler in the middle of a load.
    connect(cbSuppressIRSMatches_, &QCheckBox::clicked, this, guarded([this](bool) { cbSuppressIRSMatchesClick(); }));
    connect(popupProperties_, &QAction::triggered, this, guarded([this](bool) { popupPropertiesClick(); }));
    connect(imIncrementalSearch_, &QToolButton::clicked, this, [this] { imIncrementalSearchClick(); });
    // textEdited reports the user's typing but not changes made by code, so the clear() calls
    // after a sort or a filter change do not start a search.
    connect(edSearch_, &QLineEdit::textEdited, this, [this](const QString& text) { SearchTextEdited(text); });
    EnableCommands();
    resize(900, 520);
}

// Has to be called before LoadResponseFile, which compares the two names to decide which one the
// file-name label shows.
void TfmBulkTINReport::SetSourceFile(std::string fileName) { sourceFile_ = std::move(fileName); }

// May be called again for another file: the earlier grid and table are dropped, new ones are built
// and connected, and the filter and the panes start afresh.
void TfmBulkTINReport::LoadResponseFile(const std::string& fileName, std::span<const std::string> lines) {
    loadedFile_ = fileName;
    // The export name comes from the loaded response file even if that file was taken out of an
    // archive, because sourceFile_ plays no part in it.
    exportFile_ = datamodel::BulkTinFileWithExtension(fileName, ".CSV");
    shell::SetHint(*bExport_, "Export results to ~" + exportFile_ + "|");
    lbFileSpec_->setText(platform::ui::PathToQString(BulkTinFileNameOnly(fileName)));
    lbPath_->setText(platform::ui::PathToQString(BulkTinFolderOf(fileName)));
    trackingDigits_ = datamodel::BulkTinTrackingDigits(fileName);

    // A new table for the file; the grid of an earlier one goes first.
    if (grid_ != nullptr) grid_->setModel(nullptr);
    reportGrid_.reset();
    // grid_ points into the BulkTinReportGrid just destroyed, so it is cleared until the new one
    // exists; the tests for null elsewhere rely on that.
    grid_ = nullptr;
    responses_.reset();
    responses_ = std::make_unique<datamodel::BulkTinResponseTable>();
    responses_->Load(lines);

    reportGrid_ = std::make_unique<BulkTinReportGrid>(responses_->Table(), services_.DataModule.Dialogs(), *this);
    grid_ = &reportGrid_->Grid().Grid();
    gridSlot_->addWidget(grid_);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            platform::ui::GuardedHandler(services_.DataModule.Dialogs(),
                                         [this](int section) { BulkTinGridTitleButtonClick(section); }));
    connect(grid_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        // Whether there are rows is asked each time the menu opens, since the filter may have
        // emptied the grid since the last time.
        popupProperties_->setEnabled(HasRows());
        popup_->popup(grid_->viewport()->mapToGlobal(at));
    });
    // The selection model goes with the model set on the view, and a later setModel would put a
    // new one in its place without this connection. It is therefore connected after the grid is
    // built, once for each load.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { GridRowChanged(current.row()); });

    responses_->Table().First();
    pnTableName_->setText(platform::ui::ToQString(responses_->Name()));
    // Changing the box from code does not send clicked, so the table's own filter has to be
    // switched off separately on the next line.
    cbSuppressIRSMatches_->setChecked(false);
    responses_->SetSuppressMatches(false);
    ReloadGrid();
    ShowRecordCount();
    // When reply.txt came out of reply.zip, the label changes from "reply.txt" to a bold
    // "reply.zip", while lbPath_ keeps the folder of reply.txt. bPostClick and PrintContext read
    // the name back from this label, so the posting messages and the print context carry the
    // archive's name as well.
    if (!sourceFile_.empty() && sourceFile_ != fileName) {
        // The response came out of an archive: the archive is named, in bold.
        lbFileSpec_->setText(platform::ui::PathToQString(BulkTinFileNameOnly(sourceFile_)));
        QFont font = lbFileSpec_->font();
        font.setBold(true);
        lbFileSpec_->setFont(font);
    }
    EnableCommands();
}

// The buttons follow at once, but the caption is changed in showEvent, so the mode should be set
// before the window is shown.
void TfmBulkTINReport::SetMissingTinMode(bool value) {
    missingTinMode_ = value;
    EnableCommands();
}

void TfmBulkTINReport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    raise();
    activateWindow();
    if (missingTinMode_) setWindowTitle(platform::ui::ToQString(kMissingTinCaption));
    EnableCommands();
    // Runs at each showing, while its counterpart RestoreToolPanel waits for the destructor.
    if (services_.CollapseToolPanel) services_.CollapseToolPanel();
}

// No file loaded counts the same as an empty table, so a caller that gets true may use responses_
// without a further test.
bool TfmBulkTINReport::HasRows() const { return responses_ != nullptr && !responses_->Table().IsEmpty(); }

std::string TfmBulkTINReport::ActiveIndexName() const {
    return responses_ == nullptr ? std::string() : responses_->Table().GetIndexName();
}

// Derives the state of the commands from responses_, missingTinMode_, printing_ and posting_. It
// has to be called after one of these changes, because nothing else brings the buttons up to date.
void TfmBulkTINReport::EnableCommands() {
    const bool rows = HasRows();
    bPost_->setEnabled(!missingTinMode_ && rows && !printing_ && !posting_);
    // Asks for a loaded table and not for rows: if every row is an IRS match the filter empties
    // the grid, and the box must still work to bring the rows back.
    cbSuppressIRSMatches_->setEnabled(!missingTinMode_ && responses_ != nullptr);
    // The two print buttons stay enabled during a print run; their click handlers test printing_
    // and return instead.
    bPrint_->setEnabled(rows && !posting_);
    bPrintW9_->setEnabled(rows && !posting_);
    bExport_->setEnabled(responses_ != nullptr && !posting_);
    popupProperties_->setEnabled(rows);
}

// The common last step after the order, the filter or the posted data changed: rows, bold title,
// pane colour and ID are brought in line with the table together.
void TfmBulkTINReport::ReloadGrid() {
    if (reportGrid_ == nullptr) return;
    reportGrid_->Grid().Reload();
    // The title of the active index's column in bold.
    const std::string active = ActiveIndexName();
    // Stays -1 when no column's index is the active one, which leaves the titles plain. Columns
    // without an index are skipped so that their empty entry cannot match an empty index name.
    int bold = -1;
    for (size_t column = 0; column < kBulkTinReportColumnIndexes.size(); ++column)
        if (!kBulkTinReportColumnIndexes[column].empty() && kBulkTinReportColumnIndexes[column] == active)
            bold = static_cast<int>(column);
    reportGrid_->Header().SetBoldSection(bold);
    PaintNaturalOrderPane();
    ShowNaturalOrder();
}

int TfmBulkTINReport::BoldTitleColumn() const {
    return reportGrid_ == nullptr ? -1 : reportGrid_->Header().BoldSection();
}

void TfmBulkTINReport::PaintNaturalOrderPane() {
    QPalette palette = pnNaturalOrder_->palette();
    const bool natural = ActiveIndexName() == datamodel::kBulkTinIndexPrimary;
    // The pane takes the Base colour while the rows stand in primary order and the Button colour
    // under another index. this-> is needed because the local variable hides the palette() method.
    palette.setColor(QPalette::Window, natural ? this->palette().color(QPalette::Base)
                                               : this->palette().color(QPalette::Button));
    pnNaturalOrder_->setPalette(palette);
}

void TfmBulkTINReport::ShowNaturalOrder() {
    if (!HasRows()) {
        pnNaturalOrder_->clear();
        return;
    }
    // COUNTER is read from the table's current row, so callers have to move the table before they
    // call this.
    pnNaturalOrder_->setText(QString::number(responses_->Table().FieldByName("COUNTER").AsInteger()));
}

void TfmBulkTINReport::ShowRecordCount() {
    const int32_t count = responses_ == nullptr ? 0 : responses_->VisibleRowCount();
    pnRecords_->setText(QStringLiteral("Records: ") + QString::number(count));
}

void TfmBulkTINReport::GridRowChanged(int row) {
    // Qt passes an invalid index, whose row is -1, when no row is current, for instance while the
    // model is reset; the table then stays where it is.
    if (reportGrid_ == nullptr || row < 0) return;
    platform::ui::RunGuarded(services_.DataModule.Dialogs(), [&] {
        // Keeps the table's current row on the grid's. The properties box and the notice for a
        // selected recipient read that row from the table and not from the grid.
        reportGrid_->Grid().Model().PositionDataSet(row);
        ShowNaturalOrder();
    });
}

void TfmBulkTINReport::MoveRows(int delta) {
    if (reportGrid_ == nullptr || !HasRows()) return;
    platform::ui::TDataSetTableModel& model = reportGrid_->Grid().Model();
    const int last = model.rowCount() - 1;
    // A current row of -1, meaning none, is treated as the first row.
    const int current = std::max(model.CurrentRow(), 0);
    // With 40 rows and the table on row 12, the last-record button adds 1 << 28, giving 268435468,
    // which is cut to 39; the first-record button falls far below zero and is cut to 0. The sum
    // fits an int. clamp needs an upper bound not below the lower one, hence the test for rows
    // above.
    const int target = std::clamp(current + delta, 0, last);
    model.PositionDataSet(target);
    // The table has already moved, and the grid's selection now follows it. The ID is shown
    // explicitly afterwards, since the selection signals nothing if its row stays the same.
    reportGrid_->Grid().SelectCurrentRow();
    ShowNaturalOrder();
}

void TfmBulkTINReport::BulkTinGridTitleButtonClick(int column) {
    if (responses_ == nullptr || column < 0 || column >= static_cast<int>(kBulkTinReportColumnIndexes.size()))
        return;
    const std::string_view index = kBulkTinReportColumnIndexes[static_cast<size_t>(column)];
    if (index.empty()) return;
    zod::TZODTable& table = responses_->Table();
    // The first click on "TIN" sorts by the TIN index and a second one goes back to the primary
    // order. "Tax Form" and "Type" have no index, so a click on them has returned above.
    table.SetIndexName(ActiveIndexName() == index ? datamodel::kBulkTinIndexPrimary : index);
    // The typed text belonged to a search in the former order, so the box starts empty under the
    // new one.
    edSearch_->clear();
    ReloadGrid();
}

void TfmBulkTINReport::cbSuppressIRSMatchesClick() {
    if (services_.HideBalloon) services_.HideBalloon();
    if (responses_ == nullptr) return;
    responses_->SetSuppressMatches(cbSuppressIRSMatches_->isChecked());
    // The row the table stood on may be one the filter now hides, so the table goes to the first
    // row before the grid is read again.
    responses_->Table().First();
    ReloadGrid();
    ShowRecordCount();
    QPalette palette = cbSuppressIRSMatches_->palette();
    // Takes back the red that bPostClick gives the box when it turns down a filtered table.
    palette.setColor(QPalette::WindowText, Qt::black);
    cbSuppressIRSMatches_->setPalette(palette);
    edSearch_->clear();
    EnableCommands();
}

void TfmBulkTINReport::imIncrementalSearchClick() { edSearch_->setFocus(); }

void TfmBulkTINReport::SearchTextEdited(const QString& text) {
    if (reportGrid_ == nullptr) return;
    reportGrid_->Grid().Search(TypedSearchText(*edSearch_, text, true));
    // The search may have moved the table, so the ID pane is written again.
    ShowNaturalOrder();
}

// Describes the table's current row, and gives an empty text if there is none. The TIN is
// formatted by its type, unlike the plain field value in the grid.
std::string TfmBulkTINReport::PropertiesText() const {
    if (!HasRows()) return {};
    zod::TZODTable& table = responses_->Table();
    const auto field = [&table](const char* name) { return table.FieldByName(name).AsString(); };
    const std::string typeOfTin = field("TypeOfTIN");
    return "Record ID: " + field("COUNTER") + "\r\nRecipient: " + field("RECIPIENT") +
           "\r\nTIN: " + datamodel::FormatTIN(typeOfTin, field("TIN")) + "\r\nInternal Key: " + field("BULKTINID") +
           "\r\nClient: " + field("CLIENTID") + "\r\nForm: " + field("FormDesc") +
           "\r\nResponse = " + field("Description");
}

void TfmBulkTINReport::popupPropertiesClick() {
    if (!HasRows()) return;
    platform::ui::MessageBoxRequest box;
    box.Text = PropertiesText();
    box.Caption = "Recipient Properties";
    box.Buttons = platform::ui::DialogButtons::Ok;
    box.Icon = platform::ui::DialogIcon::Information;
    services_.DataModule.Dialogs().ShowMessageBox(box);
}

void TfmBulkTINReport::bPostClick() {
    if (responses_ == nullptr || missingTinMode_) return;
    datamodel::TQLDM& module = services_.DataModule;
    platform::ui::Dialogs& dialogs = module.Dialogs();
    if (responses_->SuppressMatches()) {
        // The focus and the red caption come before the call because the call is expected to leave
        // by an exception, and lines after it would then not run.
        cbSuppressIRSMatches_->setFocus();
        QPalette palette = cbSuppressIRSMatches_->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        cbSuppressIRSMatches_->setPalette(palette);
        // Refused by the posting itself, with its error.
        datamodel::PostBulkTinResponse(module, *responses_);
        return;
    }
    const std::string caption = platform::ui::FromQString(windowTitle());
    platform::ui::MessageBoxRequest question;
    question.Text = "Response codes will be posted to each recipient's account.\r\n\r\nOkay to proceed?";
    question.Caption = caption;
    question.Buttons = platform::ui::DialogButtons::YesNo;
    question.Icon = platform::ui::DialogIcon::Question;
    // An answer other than Yes, such as closing the box, ends here before anything was posted.
    if (dialogs.ShowMessageBox(question) != platform::ui::DialogResult::Yes) return;

    datamodel::MainWindowServices& main = module.MainWindow();
    const std::string fileSpec = platform::ui::FromQString(lbFileSpec_->text());
    const int32_t rows = responses_->VisibleRowCount();
    main.AnnounceLongOperation(caption, "Posting " + fileSpec, 100, rows);
    main.SetBusyCursor(true);
    // Set before EnableCommands, which reads it to disable the commands. While it is true,
    // bCloseClick and closeEvent also keep the window open.
    posting_ = true;
    EnableCommands();
    main.StartMeter(rows);
    // Declared outside the block so that it outlives the clean-up. The block's end restores
    // cursor, meter and row before the grid is reloaded and a message box can appear.
    datamodel::BulkTinPostingResult result;
    {
        // Whatever ends the run: cursor, meter, row and buttons come back.
        struct PostingCleanUp {
            TfmBulkTINReport& window;
            datamodel::MainWindowServices& main;
            // As a member it is destroyed after the destructor's body has run, so the table's row
            // comes back last, yet still before ReloadGrid reads it.
            DataSetPositionKeeper row;
            ~PostingCleanUp() {
                main.SetBusyCursor(false);
                main.HideMeter();
                window.posting_ = false;
            }
        } cleanUp{*this, main, DataSetPositionKeeper(responses_->Table())};
        result = datamodel::PostBulkTinResponse(module, *responses_, [&main](int32_t done) {
            main.SetMeterProgress(done);
            // Lets the meter and the windows repaint between rows. Clicks and keys are held back
            // until later, so the user cannot start another command in the middle of the posting.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    ReloadGrid();
    // The clean-up has cleared posting_ but does not touch the buttons, so they are enabled again
    // here.
    EnableCommands();
    main.ShowTrayMessage(fileSpec, "Posting complete");
    // Told even if some rows failed, because the others may have changed returns that are open on
    // screen.
    if (services_.NotifyFormWindows) services_.NotifyFormWindows();
    if (!result.Failures.empty()) {
        platform::ui::MessageBoxRequest box;
        box.Text = datamodel::BulkTinPostingMessage(result);
        box.Caption = caption;
        box.Buttons = platform::ui::DialogButtons::Ok;
        box.Icon = platform::ui::DialogIcon::Warning;
        dialogs.ShowMessageBox(box);
    }
}

// Uses responses_ without testing it, so callers check HasRows first. The context holds references
// to this window's table and lambdas that capture the window, so it must not outlive the window or
// be kept across another LoadResponseFile; its strings are copies.
BulkTinPrintContext TfmBulkTINReport::PrintContext() {
    datamodel::TQLDM& module = services_.DataModule;
    return BulkTinPrintContext{module.Dialogs(),
                               module.MainWindow(),
                               module,
                               *responses_,
                               sourceFile_.empty() ? loadedFile_ : sourceFile_,
                               platform::ui::FromQString(lbFileSpec_->text()),
                               trackingDigits_,
                               responses_->SuppressMatches(),
                               this,
                               [this] {
                                   // The window's Cancel alone gets through.
                                   const platform::ui::InputGate gate(*this);
                                   // A click on "&Cancel" is delivered inside this call:
                                   // bCloseClick asks the user and sets cancelRequested_, which
                                   // the next line returns. Without it the click would wait until
                                   // the run was over.
                                   QCoreApplication::processEvents();
                                   return cancelRequested_;
                               },
                               [this](bool printing) { SetPrinting(printing); }};
}

void TfmBulkTINReport::SetPrinting(bool printing) {
    printing_ = printing;
    // Cleared at the start and not at the end, so a cancel left from an earlier run cannot stop a
    // new one.
    if (printing) cancelRequested_ = false;
    bClose_->setText(printing ? QStringLiteral("&Cancel") : QStringLiteral("&Close"));
    EnableCommands();
}

void TfmBulkTINReport::bPrintClick() {
    if (services_.HideBalloon) services_.HideBalloon();
    if (!HasRows() || printing_ || !services_.Print.PreviewResults) return;
    services_.Print.PreviewResults(PrintContext());
}

void TfmBulkTINReport::bPrintW9Click() {
    if (services_.HideBalloon) services_.HideBalloon();
    if (!HasRows() || printing_ || !services_.Print.PrintNotices) return;
    cancelRequested_ = false;
    const BulkTinPrintContext context = PrintContext();
    // Puts the window back to its idle state however the call ends, by an exception too. It also
    // covers a user who cancels the options: SetPrinting(false) does no harm when no run was
    // started.
    struct PrintingEnd {
        TfmBulkTINReport& window;
        ~PrintingEnd() { window.SetPrinting(false); }
    } end{*this};
    services_.Print.PrintNotices(context);
}

void TfmBulkTINReport::ExportToCSVClick() {
    if (responses_ == nullptr) return;
    // If the writing throws, the lines below are skipped, so the success message appears only
    // after WriteBulkTinCsv has returned.
    WriteBulkTinCsv(responses_->Table(), kBulkTinGridColumns, exportFile_);
    platform::ui::MessageBoxRequest box;
    box.Text = exportFile_;
    box.Caption = "Results successfully exported to:";
    box.Buttons = platform::ui::DialogButtons::Ok;
    box.Icon = platform::ui::DialogIcon::Information;
    services_.DataModule.Dialogs().ShowMessageBox(box);
}

void TfmBulkTINReport::bCloseClick() {
    if (printing_) {
        // Sets the flag and leaves the window open. The print run sees the flag the next time it
        // asks CancelRequested, and a later click can then close the window.
        if (datamodel::ConfirmOperatorAbort(services_.DataModule.Dialogs())) cancelRequested_ = true;
        return;
    }
    if (posting_) return;
    // Calls done() directly, because reject() is overridden to come back to this method and would
    // recurse without end.
    done(QDialog::Rejected);
}

// QDialog calls this for the Escape key, so Escape obeys the same rules as the Close button and
// cannot hide the window during a run.
void TfmBulkTINReport::reject() { bCloseClick(); }

void TfmBulkTINReport::closeEvent(QCloseEvent* event) {
    if (printing_ || posting_) {
        // The window's own close button arrives here. The event is refused first, so the window
        // stays, and then bCloseClick offers to cancel a print run or does nothing during a
        // posting.
        event->ignore();
        platform::ui::RunGuarded(services_.DataModule.Dialogs(), [this] { bCloseClick(); });
        return;
    }
    // When idle, the base class calls reject(), which goes through bCloseClick and ends in done().
    QDialog::closeEvent(event);
}

void TfmBulkTINReport::bHelpClick() {
    if (services_.ShowHelp) services_.ShowHelp(kHelpContext);
}

} // namespace formkit
