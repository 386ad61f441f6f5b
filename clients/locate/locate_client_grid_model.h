// LocateClientGridModel: the client management window's grid model, a
// TDataSetTableModel over the window's Client table that shows the four
// visible columns (Id, name, taxpayer id, year) and paints them after the
// hidden flag columns that follow: an Id in bold when the client has
// notes, on green when it has corrected returns, struck out in the
// inactive-caption colours when the client is inactive; a year other than
// the program's on yellow; the taxpayer id of a combined federal/state
// filer on sky blue. The title of the column of the table's active index
// is bold.
//
// Qt's user-interface thread only.
#pragma once

#include "platform/widgets/data_set_table_model.h"

#include <string>
#include <string_view>

namespace clients {

class LocateClientGridModel : public platform::ui::TDataSetTableModel {
public:
    // The visible columns, then the hidden flag columns.
    enum Column { IdColumn, NameColumn, TinColumn, YearColumn, InActiveColumn, CorrectedColumn, CfspColumn,
                  NotesColumn, ColumnCount };
    static constexpr int kVisibleColumns = InActiveColumn;

    LocateClientGridModel(platform::TDataSet& dataSet, platform::ui::Dialogs& dialogs);

    // The index whose column title is drawn bold ("CLIENT", "IX_NAME",
    // "IX_TIN"; another name makes none bold).
    void SetIndexName(std::string_view indexName);
    // The column that index "CLIENT", "IX_NAME" or "IX_TIN" orders; -1 for
    // another name.
    static int IndexColumn(std::string_view indexName);

    // Flags of a row, read from its hidden columns.
    bool RowInactive(int row) const { return Flag(row, InActiveColumn); }
    bool RowCorrected(int row) const { return Flag(row, CorrectedColumn); }
    bool RowCfsp(int row) const { return Flag(row, CfspColumn); }
    bool RowHasNotes(int row) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool Flag(int row, int column) const;

    int boldColumn_ = IdColumn;
};

} // namespace clients
