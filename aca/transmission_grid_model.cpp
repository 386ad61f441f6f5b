// TransmissionGridModel: the transmission log's rows with their cell looks.
#include "aca/transmission_grid_model.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/widgets/qt_text.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>
#include <string>
#include <utility>

namespace aca {
namespace {

// Copies the transmission log into memory and serves it to a Qt view as a flat, read-only table.
// Load fills the rows and derives from them the sorted list of distinct IDs; data then answers
// each role from these copies without touching the table again. Text supplies the words of a cell,
// while Look finds the row's place in the ID list and leaves colours and font to
// TransmissionCellLook. Changes in the log therefore show only after another Load.
QColor ToColor(const Rgb& rgb) { return QColor(rgb.Red, rgb.Green, rgb.Blue); }

} // namespace

const std::vector<GridColumnInfo>& TransmissionGridColumns() {
    // The position in this list is the model's column number: data, Look and headerData all index
    // it, so moving an entry moves its title, text and look together.
    static const std::vector<GridColumnInfo> columns{
        {GridColumn::Id, "ID", 10},          {GridColumn::Year, "Year", 6},
        {GridColumn::Form, "Form", 12},      {GridColumn::Transmittal, "Transmittal", 46},
        {GridColumn::Payees, "Payees", 6},   {GridColumn::Mode, "M", 3},
        {GridColumn::Type, "T", 3},          {GridColumn::ReceiptId, "Receipt ID", 24},
        {GridColumn::Status, "S", 3},
    };
    return columns;
}

TransmissionGridModel::TransmissionGridModel(std::string programYear, QObject* parent)
    : QAbstractTableModel(parent), programYear_(std::move(programYear)) {}

// Replaces everything held so far; a closed or empty table leaves the model empty. Row numbers may
// change, so callers should find a row again by its counter through RowOfCounter.
void TransmissionGridModel::Load(platform::TDataSet& table, bool hideAccepted) {
    // The reset must enclose every change to rows_ and idBands_, so that attached views drop their
    // old indexes and do not read half-filled data.
    beginResetModel();
    rows_.clear();
    idBands_.clear();
    if (table.Active() && !table.IsEmpty()) {
        // Taken before First moves the cursor, so the walk can end on the record the table stood
        // on.
        const platform::TBookmark here = table.GetBookmark();
        for (table.First(); !table.Eof(); table.Next()) {
            TransmissionRow row = ReadTransmissionRow(table);
            if (!hideAccepted || !HiddenByHideAccepted(row)) rows_.push_back(std::move(row));
        }
        if (table.BookmarkValid(here)) table.GotoBookmark(here);
    }
    for (const TransmissionRow& row : rows_) idBands_.push_back(row.Id);
    // Sorting is needed twice: unique drops only neighbouring duplicates, and Look searches the
    // list by halves. Rows with IDs "B", "A", "B" give the bands "A", "B".
    std::sort(idBands_.begin(), idBands_.end());
    idBands_.erase(std::unique(idBands_.begin(), idBands_.end()), idBands_.end());
    endResetModel();
}

int TransmissionGridModel::RowOfCounter(int counter) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Counter == counter) return static_cast<int>(i);
    return -1;
}

CellLook TransmissionGridModel::Look(int row, int column) const {
    const TransmissionRow& data = rows_.at(static_cast<std::size_t>(row));
    const auto band = std::lower_bound(idBands_.begin(), idBands_.end(), data.Id);
    // The band number is the ID's position among the distinct IDs, so all rows of one ID share it:
    // with bands "A", "B" a row of "B" gets 1. It is -1 for an ID not in the list.
    const int bandIndex = band != idBands_.end() && *band == data.Id ? static_cast<int>(band - idBands_.begin()) : -1;
    return TransmissionCellLook(data, TransmissionGridColumns().at(static_cast<std::size_t>(column)).Column,
                                bandIndex, programYear_);
}

std::string TransmissionGridModel::Text(const TransmissionRow& row, GridColumn column) const {
    switch (column) {
    case GridColumn::Id: return row.Id;
    case GridColumn::Year: return row.TaxYear;
    case GridColumn::Form: return row.FormType;
    case GridColumn::Transmittal: return row.FileSpec;
    case GridColumn::Payees: return std::to_string(row.TotalPayees);
    case GridColumn::Mode: return row.FType;
    case GridColumn::Type: return row.TType;
    case GridColumn::ReceiptId: return row.ReceiptID;
    case GridColumn::Status: return row.TStatus;
    }
    return {};
}

int TransmissionGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, and cells of a flat table have no children, so the count is 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TransmissionGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(TransmissionGridColumns().size());
}

QVariant TransmissionGridModel::data(const QModelIndex& index, int role) const {
    // Guards the unchecked row access on the next line, for instance against an index kept from
    // before a reload that left fewer rows.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TransmissionRow& row = rows_[static_cast<std::size_t>(index.row())];
    const GridColumn column = TransmissionGridColumns().at(static_cast<std::size_t>(index.column())).Column;
    switch (role) {
    case Qt::DisplayRole: return platform::ui::ToQString(Text(row, column));
    case Qt::BackgroundRole: {
        const CellLook look = Look(index.row(), index.column());
        if (look.Background) return QBrush(ToColor(*look.Background));
        return {};
    }
    case Qt::ForegroundRole: {
        const CellLook look = Look(index.row(), index.column());
        if (look.Text) return QBrush(ToColor(*look.Text));
        return {};
    }
    case Qt::FontRole: {
        const CellLook look = Look(index.row(), index.column());
        // An empty answer lets the view use its own font; a font is built only for cells that
        // differ from it.
        if (!look.StruckOut && !look.Bold) return {};
        QFont font;
        font.setStrikeOut(look.StruckOut);
        font.setBold(look.Bold);
        return font;
    }
    default: return {};
    }
}

QVariant TransmissionGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= columnCount()) return {};
    return QString::fromLatin1(TransmissionGridColumns()[static_cast<std::size_t>(section)].Title);
}

} // namespace aca
