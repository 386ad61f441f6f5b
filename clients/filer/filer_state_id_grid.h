// FilerStateIdGrid: the read-only grid of the filer edit window's State ID
// page: the filer's Csid rows with the columns "Tax" (a check box on
// StateIndicator), "ST" (State), "Name" (the state's name from the state
// list) and "State ID" (StateID).
//
// The grid follows the data set: when its rows change (a filter, a post, a
// delete, a refresh) it reads them again once the event has passed and
// the data set browses; the data set's current record is the selected
// row, and a row the user selects moves the data set to its record.
//
// The data source and the dialog service must outlive the grid. Qt's
// user-interface thread only.
#pragma once

#include <QTableView>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QKeyEvent;

namespace platform {
class TDataSource;
} // namespace platform

namespace platform::ui {
class Dialogs;
class TDataSetTableModel;
} // namespace platform::ui

namespace clients {

class FilerStateIdGrid final : public QTableView {
public:
    // The name of a state code; "" when unknown.
    using StateNames = std::function<std::string(std::string_view state)>;

    // Over the data set of `csid` (it must have one); errors of moving the
    // data set are shown through `dialogs`.
    FilerStateIdGrid(platform::TDataSource& csid, StateNames names, platform::ui::Dialogs& dialogs,
                     QWidget* parent = nullptr);
    ~FilerStateIdGrid() override;

    // Reads the rows again now and selects the current record's row;
    // nothing while the data set is editing or inserting. The data set's
    // errors pass on.
    void Refresh();

    // A row was double-clicked; the data set is on its record.
    std::function<void()> OnRowDoubleClicked;
    // The Delete key was pressed in the grid.
    std::function<void()> OnDeleteKey;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Link;
    class NameColumn;

    // Asks for a Refresh once the current event has passed.
    void ScheduleRefresh();
    // Selects the row of the data set's current record.
    void SelectCurrentRow();
    // The user selected `row`: the data set moves to its record.
    void RowSelected(int row);

    platform::TDataSource& csid_;
    platform::ui::Dialogs& dialogs_;
    platform::ui::TDataSetTableModel* model_ = nullptr;
    NameColumn* names_ = nullptr;
    std::unique_ptr<Link> link_;
    bool refreshing_ = false;
    bool selecting_ = false;
    bool refreshScheduled_ = false;
};

} // namespace clients
