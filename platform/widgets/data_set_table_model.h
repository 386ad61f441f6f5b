// TDataSetTableModel: a Qt table model over a data set, for the grids of
// the program's windows. Its columns are a list of fields (name, width in
// characters, title, check-box flag); its rows are the data set's records
// in the data set's current order, read by Refresh and kept as bookmarks
// with their display values, so that painting never moves the data set.
// PositionDataSet moves the data set to a row's record.
//
// With editing allowed, setData writes a field of a row's record: the data
// set is positioned, put into edit mode and the field set; the record is
// posted at once (TPostMode::Immediately) or left in edit mode until the
// data set moves to another record or its owner posts it
// (TPostMode::OnRowChange), as a grid does. A record the data set is
// inserting can be shown as a last row (ShowNewRecord) and typed into
// before it is stored; the next Refresh reads the stored rows again.
// Errors of the data set go
// through its OnEditError and OnPostError handlers as it raises them; the
// silent platform::EAbort is dropped, any other error is shown through the
// dialog service.
//
// A model made to read on demand (TRead::OnDemand) walks the records once
// for their bookmarks and reads a row's values only when the row is first
// asked for (a grid asks for the rows it paints): the data set is moved
// to the record and back, with its controls disabled, and only while it
// is browsing (a row asked for while it edits shows blank until then).
// The walk is what a grid over tens of thousands of records costs; the
// values of every record would cost several times it.
//
// The data set must outlive the model. Qt's user-interface thread only.
#pragma once

#include "platform/dataset/data_set.h"
#include "platform/ui/dialogs.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace platform::ui {

struct TDataSetColumn {
    std::string FieldName;
    int Width = 10;           // in characters
    std::string Title;
    bool CheckBox = false;    // a Boolean field shown as a check box
};

class TDataSetTableModel : public QAbstractTableModel {
public:
    enum class TPostMode { Immediately, OnRowChange };
    // When the rows' values are read: all by Refresh, or each row when it
    // is first asked for.
    enum class TRead { Everything, OnDemand };

    // Errors of writing a cell are shown through `dialogs`, which must
    // outlive the model. Reads the rows (Refresh).
    TDataSetTableModel(TDataSet& dataSet, std::vector<TDataSetColumn> columns, Dialogs& dialogs,
                       QObject* parent = nullptr, TRead read = TRead::Everything);

    TDataSet& DataSet() const noexcept { return dataSet_; }
    const std::vector<TDataSetColumn>& Columns() const noexcept { return columns_; }

    bool EditingAllowed() const noexcept { return editingAllowed_; }
    void SetEditingAllowed(bool value) noexcept { editingAllowed_ = value; }
    TPostMode PostMode() const noexcept { return postMode_; }
    void SetPostMode(TPostMode mode) noexcept { postMode_ = mode; }

    // Re-reads every record of the data set (none when it is closed) and
    // leaves it on the record it was on. Controls are disabled meanwhile.
    void Refresh();
    // Moves the data set to the record of `row`; nothing for a row out of
    // range. A pending edit of another record is posted by the move, and
    // the move's errors pass on.
    void PositionDataSet(int row);
    // The data set is inserting a record: that record is shown as a new
    // last row, not yet stored, whose cells are written into it as they
    // are typed. Answers the row; -1 (nothing shown) when the data set is
    // not in insert mode. The next Refresh drops the row.
    int ShowNewRecord();
    // The row of the data set's current record (the new row while it is
    // inserting one); -1 when it has none or the record was not read by
    // the last Refresh.
    int CurrentRow();
    // Re-reads the values of `row` from the data set's current record (the
    // data set must be on it).
    void RefreshRowFromDataSet(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    struct Cell {
        QString Text;
        bool Checked = false;
    };
    struct Row {
        TBookmark Bookmark;  // empty for the new record shown by ShowNewRecord
        std::vector<Cell> Cells;  // empty while not read (TRead::OnDemand)
    };

    std::vector<Cell> ReadCells() const;
    // The cells of `row`, read now when they were not (TRead::OnDemand);
    // nullptr when they cannot be read yet.
    const std::vector<Cell>* CellsOf(int row) const;
    int NewRow() const;
    bool WriteField(int row, int column, const QVariant& value, int role);

    TDataSet& dataSet_;
    std::vector<TDataSetColumn> columns_;
    Dialogs& dialogs_;
    // Mutable: a row read on demand keeps its cells from data() on.
    mutable std::vector<Row> rows_;
    TRead read_ = TRead::Everything;
    bool editingAllowed_ = false;
    TPostMode postMode_ = TPostMode::Immediately;
};

// Shows an error of a data-aware window: nothing for platform::EAbort,
// the message in the error dialog for any other exception. Call it inside
// a catch block.
void ShowDataSetError(Dialogs& dialogs) noexcept;

} // namespace platform::ui
