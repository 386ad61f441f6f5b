// The ALE Group page of the filer edit window: the other members of the
// filer's aggregated ALE group (ALEGroup rows) in a read-only grid, a
// status line with the member count (count + " of 30") and the ALEGroup
// data set's state, and "&Manage", which opens the record dialog "ALE
// Group Management" (TfmALEGroup, ale_group_dialog.h) that adds, changes
// and deletes members. A double click on the grid opens the dialog on the
// member clicked, with the fields editing as soon as a key is typed; opened
// by "&Manage" they do so only for an empty group, else a member changes
// only after the dialog's edit button. While the dialog is open the main
// window's message window says how to use its buttons; it is hidden
// afterwards.
//
// The member whose TIN is the filer's own is drawn bold, white on red
// (AleGroupGridModel, filer_ale_group_grid_model.h).
//
// Qt's user-interface thread only.
#pragma once

#include "clients/filer/filer_page_part.h"

#include <memory>
#include <string_view>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace clients {

class AleGroupGridModel;
class TqlClient;

class FilerAleGroupPage final : public FilerPagePart {
public:
    // The message window's text while the record dialog is open.
    static constexpr std::string_view kDialogMessage =
        "Use the +, -, and ^ buttons on the button bar to Add, Delete, or Edit records";
    // The most members a group has (the data module's limit), as the
    // status line shows it.
    static constexpr std::string_view kMaxMembersText = "30";

    // Builds the page's controls into `page`; `window` outlives the part.
    FilerAleGroupPage(TqlClient& window, QWidget& page);
    ~FilerAleGroupPage() override;

    // Shows the filer's members: ALEGroup filtered to the filer's Id, the
    // grid read again with the filer's TIN marked.
    void Entered() override;
    // "&Manage".
    QWidget* FocusTarget() override;

    // Runs the record dialog modally (see above); `byDoubleClick` makes the
    // fields edit on the first key. Afterwards the grid is read again.
    // Errors are shown; nothing happens while ALEGroup is closed.
    void ManageMembers(bool byDoubleClick);
    // Reads the grid again and updates the status line.
    void RefreshGrid();

    QTableView& Grid() const { return *grid_; }
    AleGroupGridModel& Model() const { return *model_; }
    QLabel& CountPane() const { return *lbCount_; }
    QLabel& StatePane() const { return *lbState_; }
    QPushButton& ManageButton() const { return *bManage_; }

private:
    class StateLink;

    void BuildControls();
    void UpdateStatus();
    void ShowDataSetState();

    TqlClient& window_;
    QWidget& page_;
    std::unique_ptr<AleGroupGridModel> model_;
    std::unique_ptr<StateLink> stateLink_;
    QTableView* grid_ = nullptr;
    QLabel* lbCount_ = nullptr;
    QLabel* lbState_ = nullptr;
    QPushButton* bManage_ = nullptr;
};

} // namespace clients
