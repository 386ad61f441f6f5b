// TqlRollClientDlg: the options dialog of the client roll-forward
// (client_roll_forward.h). It names the prior-year table, database and
// number of filers, offers seven check boxes (which filers stay behind,
// whether notes and passwords come along) and a combo of the prior-year
// clients not yet in the current year, from which one client may be
// chosen; blank rolls them all. "&Begin" accepts, "Cancel" rejects,
// "&Help" (and F1) opens help topic 1320. The run makes one per use,
// fills it (SetPriorYear, SetChoices) and shows it modally.
//
// The combo (upper case, sorted, a blank first item):
//   - opening its list hides the main window's tray message; with no
//     client to offer the focus goes to Cancel and the error box says "All
//     prior year Client IDs have been assigned." (the list stays shut);
//   - a double click opens the list;
//   - leaving it hides the tray message; text typed that is no item (nor
//     the Id of one) beeps, shows the tray message "Client " + text / "Not
//     found in list.", puts the blank item back and keeps the focus in the
//     combo. Begin checks the same way first and stays open on a refusal,
//     so a mistyped Id never starts a run of every client.
//   - the database label underlines and takes its hint (the prior year +
//     " Database Location:", CR LF, the path, "|") while the mouse is over
//     it; a click shows the path in an information box captioned the prior
//     year + " Database Location".
//
// Qt's user-interface thread only; the services must outlive the dialog.
#pragma once

#include "clients/roll_forward/client_roll_forward_options.h"

#include <QComboBox>
#include <QDialog>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class QCheckBox;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace clients {

// What the dialog works with, all borrowed: each must outlive the dialog.
struct RollClientDialogServices {
    // The error and information boxes, the beep.
    platform::ui::Dialogs& Dialogs;
    // The tray messages of the combo.
    datamodel::MainWindowServices& MainWindow;
    // Shows a help topic; empty: Help is disabled.
    std::function<void(int32_t helpContext)> ShowHelp = {};
};

// The combo of the dialog: it asks its owner before its list opens, and
// tells it when the focus leaves (not for its own list) and on a double
// click.
class RollClientCombo : public QComboBox {
public:
    explicit RollClientCombo(QWidget* parent = nullptr);
    // Answers whether the list may open; empty: always.
    std::function<bool()> OnDropDown;
    // The focus left the combo for `next` (nullptr: outside the program).
    std::function<void(QWidget* next, Qt::FocusReason reason)> OnExit;

    void showPopup() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TqlRollClientDlg : public QDialog {
public:
    static constexpr int32_t kHelpContext = 1320;
    static constexpr std::string_view kAllAssigned = "All prior year Client IDs have been assigned";
    static constexpr std::string_view kNotFoundTitlePrefix = "Client ";
    static constexpr std::string_view kNotFoundText = "Not found in list.";
    static constexpr std::string_view kSelectPrompt =
        "Select a specific client from the list below or leave blank for all clients:";
    static constexpr std::string_view kLocationSuffix = " Database Location";
    // The characters of the path the database label shows at most.
    static constexpr int kPathChars = 56;

    // Makes the dialog with the defaults of ClientRollForwardOptions, the
    // captions naming quillory::kPriorTaxYear, and a combo holding only
    // the blank item.
    explicit TqlRollClientDlg(RollClientDialogServices services, QWidget* parent = nullptr);
    ~TqlRollClientDlg() override;
    TqlRollClientDlg(const TqlRollClientDlg&) = delete;
    TqlRollClientDlg& operator=(const TqlRollClientDlg&) = delete;

    // The labels: the prior-year table name, the database file (shortened
    // in the middle to fit) and the number of its filers.
    void SetPriorYear(std::string_view tableName, std::string_view databaseFile, int32_t recordCount);
    // The combo's items: the blank one, then `items` upper-cased and
    // sorted; the blank one selected.
    void SetChoices(std::span<const std::string> items);

    // Empty when the blank item (or none) is chosen; else the first eight
    // characters of the chosen item, trimmed.
    std::string SelectedClientId() const;
    // The check boxes and SelectedClientId.
    ClientRollForwardOptions Options() const;

    // Shows the dialog modally; QDialog::Accepted after Begin.
    int ShowModal() { return exec(); }

    // The combo's events (see the top of the file).
    bool ComboDropDown();
    void ComboExit(QWidget* next, Qt::FocusReason reason);
    // Resolves the typed text to its item; answers false after the
    // refusal when none fits.
    bool CheckTypedClient();
    void BeginClick();
    void HelpClick();
    void DatabaseLabelClick();

    // The controls, for the tests.
    QLabel& FileNameValue() const noexcept { return *fileNameValue_; }
    QLabel& DatabaseValue() const noexcept { return *databaseValue_; }
    QLabel& RecordsValue() const noexcept { return *recordsValue_; }
    QCheckBox& ExcludeInactive() const noexcept { return *chExcludeInactive_; }
    QCheckBox& ExcludeTerminated() const noexcept { return *chExcludeTerminated_; }
    QCheckBox& ExcludeFinalReturn() const noexcept { return *chExcludeFinalReturn_; }
    QCheckBox& ExcludeTaxReportPrior() const noexcept { return *chExcludeTaxReportPrior_; }
    QCheckBox& ExcludeCorrectedReturns() const noexcept { return *chExcludeCorrectedReturns_; }
    QCheckBox& DoNotCopyNotes() const noexcept { return *chDoNotCopyNotes_; }
    QCheckBox& MaintainSecurity() const noexcept { return *chMaintainSecurity_; }
    RollClientCombo& SpecificClient() const noexcept { return *cbSpecificClient_; }
    QPushButton& BeginButton() const noexcept { return *okBtn_; }
    QPushButton& CancelButton() const noexcept { return *cancelBtn_; }
    QPushButton& HelpButton() const noexcept { return *helpBtn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void LayOut();
    // The item whose text, or whose Id, is `typed` (regardless of case and
    // surrounding blanks); -1 when none.
    int FindTypedItem(const QString& typed) const;
    void HideTrayMessage();

    RollClientDialogServices services_;
    std::string databaseFile_;

    QLabel* fileNameLabel_ = nullptr;
    QLabel* fileNameValue_ = nullptr;
    QLabel* databaseLabel_ = nullptr;
    QLabel* databaseValue_ = nullptr;
    QLabel* recordsLabel_ = nullptr;
    QLabel* recordsValue_ = nullptr;
    QCheckBox* chExcludeInactive_ = nullptr;
    QCheckBox* chExcludeTerminated_ = nullptr;
    QCheckBox* chExcludeFinalReturn_ = nullptr;
    QCheckBox* chExcludeTaxReportPrior_ = nullptr;
    QCheckBox* chExcludeCorrectedReturns_ = nullptr;
    QCheckBox* chDoNotCopyNotes_ = nullptr;
    QCheckBox* chMaintainSecurity_ = nullptr;
    QLabel* selectLabel_ = nullptr;
    RollClientCombo* cbSpecificClient_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* helpBtn_ = nullptr;
};

} // namespace clients
