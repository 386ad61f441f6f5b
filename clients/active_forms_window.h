// TfmActiveForms: the "Active Forms List" of client management. For one
// client it lists the tax forms that have returns in the current-year
// database and in the prior-year database (each form of the registry with a
// table, its two record counts, "N/A" for none), and it chooses the form
// window to open for the active client. For another client than the active
// one it explains instead how to select or release a client.
//
// The client management window drives it through ShowActiveForms (or by
// hand: make it, SetClientName, SetActiveClientId, LoadActivity, exec, then
// ChosenFormType) and opens the chosen form itself (OpenFormByType).
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QLabel;
class QPushButton;
class QShowEvent;
class QTableWidget;
class QToolButton;

namespace datamodel {
class MainWindowServices;
class TQLDM;
struct ProgramValues;
} // namespace datamodel

namespace platform::ui {
class Dialogs;
class ScreenProbe;
} // namespace platform::ui

namespace zod {
class TZODTable;
} // namespace zod

namespace clients {

// What the window works with, all borrowed: each must outlive the window.
struct ActiveFormsServices {
    // The current-year database and the prior-year database component,
    // which the window points at PriorYearDatabaseFile and disconnects when
    // it goes.
    datamodel::TQLDM& DataModule;
    // PriorYearDatabaseFile.
    const datamodel::ProgramValues& Program;
    // The tray messages and the hourglass.
    datamodel::MainWindowServices& MainWindow;
    // The refusal and the information box.
    platform::ui::Dialogs& Dialogs;
    // The number of open form windows; empty: none are open.
    std::function<int()> FormWindowCount = {};
    // The screen the window is centred on; null: the window system's
    // primary screen.
    platform::ui::ScreenProbe* Screen = nullptr;
};

class TfmActiveForms final : public QDialog {
public:
    static constexpr std::string_view kCaption = "Active Forms List";
    // The glyph pane's caption until a client is loaded.
    static constexpr std::string_view kGlyphCaption = "CLIENT";
    static constexpr std::string_view kFormColumnCaption = "TAX FORM";
    static constexpr std::string_view kNoActivity = "No activity";
    static constexpr std::string_view kNotAvailable = "N/A";
    static constexpr std::string_view kNotSelected = " (NOT SELECTED)";
    // Images of the main window's image list: the client, a client that is
    // not the active one.
    static constexpr int kClientImage = 19;
    static constexpr int kNotSelectedImage = 47;
    // No form chosen or selected.
    static constexpr int kNoFormType = -1;

    // Makes the window (not shown) with both form types -1 and the year
    // columns titled with the program year and the prior year.
    explicit TfmActiveForms(ActiveFormsServices services, QWidget* parent = nullptr);
    // Disconnects the prior-year database (errors are dropped).
    ~TfmActiveForms() override;
    TfmActiveForms(const TfmActiveForms&) = delete;
    TfmActiveForms& operator=(const TfmActiveForms&) = delete;

    // The name pane shows `name`, with the hint name + "|" unless the name
    // is blank.
    void SetClientName(std::string_view name);
    // The active client of the run; empty when none.
    void SetActiveClientId(std::string_view id);
    // Fills the list for client `id`: connects the prior-year database
    // (a failure leaves every prior count 0), announces the work in the
    // tray, marks the glyph pane " (NOT SELECTED)" for another client than
    // the active one, and counts the records of each form's table in both
    // years (a table that cannot be counted counts 0; void returns count).
    // Without any returns the list holds the single row "No activity".
    void LoadActivity(std::string_view id);

    // The form type to open after the window closed with Open; -1 (none)
    // otherwise.
    int ChosenFormType() const noexcept { return chosenFormType_; }
    // The list holds only "No activity".
    bool NoActivity() const noexcept { return noActivity_; }
    // The form type of the selected row; -1 when no form is selected or the
    // shown client is not the active one.
    int SelectedFormType() const noexcept { return selectedFormType_; }
    // Why Open refuses the selected form ("" when it opens it).
    const std::string& RefusalText() const noexcept { return refusalText_; }

    // ---- Handlers (the controls call them).
    // A row clicked or the selection changed: the selected form, the Open
    // button's state and hint, and the refusal for another client.
    void RowSelected();
    // Open: the refusal in the error box (the window stays), else closes
    // with OK and the selected form type as ChosenFormType.
    void OpenClick();
    // The glyph pane clicked: for another client than the active one, the
    // box that says which client is on line.
    void ClientGlyphClick();

    // ---- Controls.
    QToolButton& ClientGlyph() const noexcept { return *sbClient_; }
    QLabel& ClientNamePane() const noexcept { return *pnClientName_; }
    QTableWidget& FormList() const noexcept { return *lvForms_; }
    QPushButton& CloseButton() const noexcept { return *bClose_; }
    QPushButton& OpenButton() const noexcept { return *bOpen_; }

    // Every way out hides the tray message.
    void done(int result) override;

protected:
    // Brings the window to the top, centred, and says in the tray what the
    // list found.
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ConnectPriorYear();
    void AddFormRow(std::string_view formName, int32_t current, int32_t prior);
    std::string RefusalFor(std::string_view formName) const;
    int FormWindowCount() const;

    ActiveFormsServices services_;
    std::unique_ptr<zod::TZODTable> currentYearTable_;
    std::unique_ptr<zod::TZODTable> priorYearTable_;
    std::string clientName_;
    std::string clientId_;
    std::string activeClientId_;
    std::string selectedFormName_;
    int selectedFormType_ = kNoFormType;
    int chosenFormType_ = kNoFormType;
    bool noActivity_ = false;
    std::string refusalText_;

    QToolButton* sbClient_ = nullptr;
    QLabel* pnClientName_ = nullptr;
    QTableWidget* lvForms_ = nullptr;
    QPushButton* bClose_ = nullptr;
    QPushButton* bOpen_ = nullptr;
};

// The client management window's "Active Forms...": the list for client
// `clientId` named `clientName`, `activeClientId` being the run's active
// client (empty: none), shown modally. Answers the form type to open
// (TqlLocateClient::OpenFormByType), -1 when the window was closed without
// one.
int ShowActiveForms(const ActiveFormsServices& services, std::string_view clientId, std::string_view clientName,
                    std::string_view activeClientId, QWidget* parent = nullptr);

} // namespace clients
