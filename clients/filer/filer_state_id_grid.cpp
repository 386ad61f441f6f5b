// The grid of the State ID page (see filer_state_id_grid.h).
#include "clients/filer/filer_state_id_grid.h"

#include "platform/dataset/data_link.h"
#include "platform/dataset/data_set.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/qt_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace clients {

namespace {

// The columns; "Name" reads the State column, the proxy shows the name.
constexpr int kStateIdGridNameColumn = 2;

// A column's position in this list is its number in the model, so a column put in before "Name"
// also needs a new kStateIdGridNameColumn. Columns 1 and 2 both read State; they differ only in
// what the proxy makes of the value.
std::vector<platform::ui::TDataSetColumn> StateIdGridColumns() {
    return {
        {.FieldName = "StateIndicator", .Width = 3, .Title = "Tax", .CheckBox = true},
        {.FieldName = "State", .Width = 3, .Title = "ST"},
        {.FieldName = "State", .Width = 20, .Title = "Name"},
        {.FieldName = "StateID", .Width = 15, .Title = "State ID"},
    };
}

} // namespace

// Hears the data set for the grid: changed rows are read again later,
// moves select the row.
class FilerStateIdGrid::Link final : public platform::TDataLink {
public:
    explicit Link(FilerStateIdGrid& grid) : grid_(grid) {}

protected:
    void ActiveChanged() override { grid_.ScheduleRefresh(); }
    void DataSetChanged() override { grid_.ScheduleRefresh(); }
    void DataSetScrolled(int distance) override {
        (void)distance;
        // Moving to another record leaves the rows as they are, so the selection follows at once
        // and nothing is read again.
        grid_.SelectCurrentRow();
    }

private:
    FilerStateIdGrid& grid_;
};

// Shows the state's name in the "Name" column.
class FilerStateIdGrid::NameColumn final : public QIdentityProxyModel {
public:
    NameColumn(StateNames names, QObject* parent) : QIdentityProxyModel(parent), names_(std::move(names)) {}

    QVariant data(const QModelIndex& index, int role) const override {
        // Display and edit roles both give the name; other roles, such as the check state, pass
        // through unchanged. For a row with the state "IA", column 1 shows "IA" and column 2 shows
        // what names_("IA") returns.
        if (index.column() == kStateIdGridNameColumn && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            const std::string state = platform::ui::FromQString(QIdentityProxyModel::data(index, role).toString());
            return platform::ui::ToQString(names_ ? names_(state) : std::string());
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    StateNames names_;
};

FilerStateIdGrid::FilerStateIdGrid(platform::TDataSource& csid, StateNames names, platform::ui::Dialogs& dialogs,
                                   QWidget* parent)
    : QTableView(parent), csid_(csid), dialogs_(dialogs) {
    model_ = new platform::ui::TDataSetTableModel(*csid.DataSet(), StateIdGridColumns(), dialogs, this);
    names_ = new NameColumn(std::move(names), this);
    names_->setSourceModel(model_);
    // The view works on the proxy, while model_ is used directly for reading and positioning. An
    // identity proxy keeps row numbers, so a row taken from the view can be handed to model_
    // without mapping.
    setModel(names_);
    platform::ui::SetUpRecordGrid(*this);
    const QFontMetrics metrics = fontMetrics();
    // Takes the mean of the average character and the digit width, rounded up: 6 and 7 pixels give
    // (6 + 7 + 1) / 2 = 7. A column of Width 15 then gets 15 * 7 + 8 = 113 pixels.
    const int charWidth = (metrics.averageCharWidth() + metrics.horizontalAdvance(QLatin1Char('0')) + 1) / 2;
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    const std::vector<platform::ui::TDataSetColumn>& columns = model_->Columns();
    for (size_t column = 0; column < columns.size(); ++column) {
        // The title is measured in bold, and the wider of title and content wins, so a narrow
        // column such as "Tax" can still show its heading.
        const int titleWidth = QFontMetrics(bold).horizontalAdvance(platform::ui::ToQString(columns[column].Title)) + 16;
        setColumnWidth(static_cast<int>(column), std::max(columns[column].Width * charWidth + 8, titleWidth));
    }
    horizontalHeader()->setStretchLastSection(true);

    // Must come after setModel, which gives the view a new selection model; a connection made to
    // an earlier one would hear nothing.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) RowSelected(current.row());
            });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        // A double click on the row that is already current raises no currentRowChanged, so the
        // data set is positioned here too before the hook runs.
        RowSelected(index.row());
        if (OnRowDoubleClicked) OnRowDoubleClicked();
    });

    // The link comes last because its events use model_, names_ and the selection model.
    link_ = std::make_unique<Link>(*this);
    link_->SetDataSource(&csid_);
}

// Dropping the link first ends the data set's notifications while the members they use still
// exist.
FilerStateIdGrid::~FilerStateIdGrid() { link_.reset(); }

void FilerStateIdGrid::Refresh() {
    platform::TDataSet* dataSet = csid_.DataSet();
    if (refreshing_ || dataSet == nullptr) return;
    // During an edit or insert the request is dropped, not put off; a later event or call has to
    // bring the rows up to date. A closed data set goes on, so the model can take note of it.
    if (dataSet->Active() && dataSet->State() != platform::dsBrowse) return;
    // Reading moves the data set, which calls back through the link. The flag makes
    // ScheduleRefresh, SelectCurrentRow and RowSelected ignore those calls; it must be cleared on
    // an error too, or the grid would stop following for good.
    refreshing_ = true;
    try {
        model_->Refresh();
    } catch (...) {
        refreshing_ = false;
        throw;
    }
    refreshing_ = false;
    // Only after the flag is cleared, since SelectCurrentRow returns at once while it is set.
    SelectCurrentRow();
}

void FilerStateIdGrid::ScheduleRefresh() {
    // Reading the rows moves the data set: never inside its own event.
    if (refreshing_ || refreshScheduled_) return;
    // Several changes within one event share one refresh: the first sets the flag and starts the
    // timer, the rest return above.
    refreshScheduled_ = true;
    // With the grid as its context object the timer does not fire once the grid is gone. Errors
    // are shown inside the callback, because an exception must not pass into Qt's event loop.
    QTimer::singleShot(0, this, [this] {
        refreshScheduled_ = false;
        try {
            Refresh();
        } catch (...) {
            platform::ui::ShowDataSetError(dialogs_);
        }
    });
}

void FilerStateIdGrid::SelectCurrentRow() {
    if (refreshing_ || selecting_) return;
    // setCurrentIndex raises currentRowChanged, which calls RowSelected; the flag stops that echo
    // from moving the data set again.
    selecting_ = true;
    const int row = model_->CurrentRow();
    if (row >= 0)
        selectionModel()->setCurrentIndex(names_->index(row, 1),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel()->clearSelection();
    selecting_ = false;
}

void FilerStateIdGrid::RowSelected(int row) {
    if (selecting_ || refreshing_) return;
    // The same flag works the other way round: the scroll event caused by PositionDataSet does not
    // set the selection again. A failed move is shown and the flag is still cleared.
    selecting_ = true;
    try {
        model_->PositionDataSet(row);
    } catch (...) {
        platform::ui::ShowDataSetError(dialogs_);
    }
    selecting_ = false;
}

void FilerStateIdGrid::keyPressEvent(QKeyEvent* event) {
    // Only a plain Delete counts. With Shift or Ctrl held, or from the numeric keypad, which adds
    // its own modifier, the key goes to the table view.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        if (OnDeleteKey) OnDeleteKey();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace clients
