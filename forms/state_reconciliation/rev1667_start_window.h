// TfmRev1667Start: the client picker of the Pennsylvania REV-1667
// reconciliation. On showing it lists every client with a Pennsylvania
// state id (client id, name, PA state id) from the shared work query; with
// none the label reads "There are no clients with a reporting state of
// PA?" and blinks. "&Select" (enabled once a client is selected) or a
// double click makes sure the client has a PA1667 row (PostPA1667Totals
// with no kind) and shows the reconciliation window TfmRev1667 for it
// modally; the list then has the focus again. "&Cancel" closes the picker.
//
// Made by each use of the main window's "PA Annual Reconciliation
// REV-1667..." command, shown modally and freed after. Qt's user-interface
// thread only; the services must outlive the window.
#pragma once

#include "forms/state_reconciliation/rev1667_window.h"

#include <QDialog>

#include <string>
#include <string_view>

class QLabel;
class QPushButton;
class QShowEvent;
class QTableWidget;
class QTimer;

namespace formkit {

class TfmRev1667Start final : public QDialog {
public:
    static constexpr std::string_view kCaption = "Pennsylvania REV-1667 ";
    static constexpr std::string_view kPrompt = "Select the client to be used from the list below:";
    static constexpr std::string_view kNoClients = "There are no clients with a reporting state of PA?";
    // Both tables have a STATE column: the listed one is the state id's.
    static constexpr std::string_view kClientQuery =
        "SELECT CLIENTID, NAME1, CSID.STATE, STATEID FROM CSID, CLIENT WHERE "
        "CSID.STATE = \"PA\" AND CLIENTID = "
        "CLIENT.ID";

    explicit TfmRev1667Start(Rev1667Services services, QWidget* parent = nullptr);
    ~TfmRev1667Start() override;
    TfmRev1667Start(const TfmRev1667Start&) = delete;
    TfmRev1667Start& operator=(const TfmRev1667Start&) = delete;

    // Fills the list from the work query (see the top).
    void LoadClientList();

    QTableWidget& ListView() const noexcept { return *listView_; }
    QLabel& Prompt() const noexcept { return *label_; }
    QPushButton& SelectButton() const noexcept { return *bSelect_; }
    QPushButton& CancelButton() const noexcept { return *bCancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ListViewClick();
    void bSelectClick();
    // The hint of an enabled "&Select": "Select client " + the selected id
    // (set whenever the selection changes).
    void bSelectMouseMove();
    // The selected row's id and state id; false without a selection.
    bool Selected(std::string& id, std::string& stateId) const;

    Rev1667Services services_;
    QTableWidget* listView_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* bSelect_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QTimer* blink_ = nullptr;
};

} // namespace formkit
