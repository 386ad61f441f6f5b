// The logged-users window TfmLoggedUsers ("Users Currently Working in
// Quillory"): the rows of the shared table ActiveUsers, one per running
// session on any machine that shares the year database, read again every
// second; this run's own row is painted aqua, and a legend says so when
// there is more than one row. Its Session Verification removes every row
// but this run's: the rows left behind by sessions that ended abnormally,
// which only an exclusive open of the table (no other user working) can
// prove stale. The rows of runs whose process is gone (their presence byte
// free, datamodel/session_presence.h) are cleared whenever the window reads
// the table.
//
// Shown modally by the main window (the Module menu and the current-user
// pane); while it shows, the main window's tool panel is collapsed through
// the callbacks it is given, and restored when the window goes.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/services.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string_view>

class QAbstractItemModel;
class QLabel;
class QPushButton;
class QShowEvent;
class QTableView;
class QTimer;

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace platform::ui {
class TDataSetTableModel;
} // namespace platform::ui

namespace shell {

// What the window asks of the main window's tool panel; an empty callback
// does nothing.
struct LoggedUsersToolPanel {
    std::function<void()> Collapse;
    std::function<void()> Restore;
};

class TfmLoggedUsers : public QDialog {
public:
    static constexpr std::string_view kCaption = "Users Currently Working in Quillory";
    static constexpr std::string_view kLegend = " INDICATES YOUR SESSION ";
    static constexpr std::string_view kVerifyHint = "Verifies the integrity of all logged users and active sessions|";
    static constexpr std::string_view kVerifyQuestion = "Verification requires exclusive access to Quillory!";
    static constexpr std::string_view kExclusiveDenied =
        "Exclusive access denied!\r\n\r\nMake sure all users are logged off and try again";
    static constexpr std::string_view kCompleted = "Completed successfully!";
    static constexpr std::string_view kVerifyCaption = "Session Verification";
    // The statement of the verification, filled with the table, the key
    // column and this run's session GUID.
    static constexpr std::string_view kDeleteOthersFormat = "DELETE FROM %s WHERE %s<>'%s'";
    static constexpr int kRefreshMs = 1000;

    // Over `dm`'s ActiveUsers table; `dm`, `services` and the callbacks'
    // targets must outlive the window.
    TfmLoggedUsers(datamodel::TQLDM& dm, const platform::ui::Services& services, LoggedUsersToolPanel toolPanel,
                   QWidget* parent = nullptr);
    // Restores the tool panel (when showing collapsed it) and stops the
    // timer.
    ~TfmLoggedUsers() override;
    TfmLoggedUsers(const TfmLoggedUsers&) = delete;
    TfmLoggedUsers& operator=(const TfmLoggedUsers&) = delete;

    // One tick of the refresh timer: clears the rows of runs that are gone
    // and reads the table again, unless it is open exclusively (a
    // verification runs) or closed.
    void Timer1Timer();
    // The Session Verification of the Verify button: after the beep and
    // "...Okay to proceed?" (No ends here) the table is reopened
    // exclusively; when that fails "Exclusive access denied!..." is shown
    // and the silent platform::EAbort raised. Otherwise every row whose
    // MyGuid differs from ProgramValues::SessionGuid is deleted in one
    // transaction and "Completed successfully!" shown. In every case the
    // table ends open and shared again; the engine's errors of the delete
    // pass on after that.
    void bVerifyClick();

    QTableView& Grid() const noexcept { return *grid_; }
    // The grid's rows with this run's row coloured (background and
    // foreground roles).
    QAbstractItemModel& GridModel() const noexcept;
    QLabel& Legend() const noexcept { return *legend_; }
    QPushButton& VerifyButton() const noexcept { return *verifyButton_; }
    QPushButton& CloseButton() const noexcept { return *closeButton_; }
    QTimer& Timer() const noexcept { return *timer_; }

protected:
    // Collapses the tool panel, comes to the top and starts the timer.
    void showEvent(QShowEvent* event) override;

private:
    class SessionColors;

    void BuildControls();
    void Reload();
    void UpdateLegend();

    datamodel::TQLDM& dm_;
    platform::ui::Services services_;
    LoggedUsersToolPanel toolPanel_;
    bool panelCollapsed_ = false;
    std::unique_ptr<platform::ui::TDataSetTableModel> model_;
    std::unique_ptr<SessionColors> colors_;
    QTableView* grid_ = nullptr;
    QLabel* legend_ = nullptr;
    QPushButton* verifyButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QTimer* timer_ = nullptr;
};

} // namespace shell
