// TransmissionGridModel: the grid of the transmission management window as
// a view over the ACA transmission log. Load walks the table in its
// current order and keeps each row (without those Hide "Accepted" hides,
// when asked; the notes it reads cannot be read inside a table filter), the ID
// bands (the sorted distinct Ids shown) follow from the rows, and every
// cell's colours and font come from TransmissionCellLook. The table is
// left on the record it stood on. Qt's user-interface thread only.
#pragma once

#include "aca/transmission_row.h"
#include "aca/transmission_rules.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace platform {
class TDataSet;
} // namespace platform

namespace aca {

struct GridColumnInfo {
    GridColumn Column;
    const char* Title;
    int Width; // in characters
};

// The grid's columns in order: ID, Year, Form, Transmittal, Payees, M, T,
// Receipt ID, S.
const std::vector<GridColumnInfo>& TransmissionGridColumns();

class TransmissionGridModel : public QAbstractTableModel {
public:
    explicit TransmissionGridModel(std::string programYear, QObject* parent = nullptr);

    // Re-reads the rows of `table` (none when it is closed), leaving out the
    // rows HiddenByHideAccepted names when `hideAccepted`.
    void Load(platform::TDataSet& table, bool hideAccepted);
    const std::vector<TransmissionRow>& Rows() const noexcept { return rows_; }
    const std::vector<std::string>& IdBands() const noexcept { return idBands_; }
    // The row holding `counter`; -1 when none.
    int RowOfCounter(int counter) const;
    // The look of a cell, as painted.
    CellLook Look(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::string Text(const TransmissionRow& row, GridColumn column) const;

    std::string programYear_;
    std::vector<TransmissionRow> rows_;
    std::vector<std::string> idBands_;
};

} // namespace aca
