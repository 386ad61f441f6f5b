// TfmManifesting ("Manifest Management and Testing"): the modal window in
// which the user follows every ACA AIR transmission from the form-data
// file to the IRS verdict. A grid over the transmission log (table
// Transmissions, ordered by ID, receipt ID and file name) with its colours
// by row state, and the commands of the current row: create the manifest
// (through TfmManifestDetail), view the files, notes and properties, enter
// the receipt ID and the status (TfmEnterStatus), copy the receipt ID or
// the unique transmission ID, hide accepted rows, delete, purge rejected
// rows and export the log to ACA_TRANSMITTALS.csv. The acknowledgement,
// XREF and upload commands are carried out by ManifestingCommands.
// Qt's user-interface thread only.
#pragma once

#include "aca/manifesting_commands.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QAction;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;

namespace datamodel {
class MainWindowServices;
class TQLDM;
struct ProgramValues;
} // namespace datamodel
namespace platform {
class Clock;
} // namespace platform
namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace aca {

class TfmManifestDetail;
class TransmissionGridModel;
struct TransmissionRow;

struct ManifestingServices {
    datamodel::TQLDM& DataModule;
    datamodel::ProgramValues& Program;
    platform::ui::Dialogs& Dialogs;
    platform::Clock& Clock;
    datamodel::MainWindowServices& MainWindow;
    // The build's AIR filing mode ("P" or "T").
    std::string AcaFilingMode;
    // Each left empty does nothing.
    std::function<void(std::string_view text)> CopyToClipboard;
    // Opens a file with the program associated with it; false when none
    // started.
    std::function<bool(const std::string& path)> OpenFile;
    // The IRS AIR page of mode "T" (test) or "P" (production), or the AIR
    // program page for an empty mode; the AIR folder goes to the clipboard
    // first unless `keepClipboard`.
    std::function<void(std::string_view mode, bool keepClipboard)> OpenAirPage;
    std::function<void()> OpenAirProgramOverview;
    std::function<void()> OpenEfileInstructions;
    std::function<void()> OpenCorrectionInstructions;
    // The file manager on a folder.
    std::function<void(std::string_view folder)> ExploreFolder;
    ManifestingCommands Commands;
    // Keeps the folder of a manifested transmittal as the AIR folder (the
    // one IRS AIR copies to the clipboard); empty does nothing.
    std::function<void(std::string_view folder)> RememberAirFolder;
};

class TfmManifesting : public QDialog {
public:
    explicit TfmManifesting(ManifestingServices services, QWidget* parent = nullptr);
    ~TfmManifesting() override;

    // Re-reads the rows (after rows were added or removed), keeping the
    // current row when it is still shown.
    void RefreshRows();
    // The grid's model and the manifest options dialog (tests and the
    // commands of other parts read them).
    TransmissionGridModel& Grid() const { return *model_; }
    TfmManifestDetail& ManifestDetail() const { return *manifestDetail_; }
    // Whether Hide "Accepted" is on.
    bool HidingAccepted() const { return hidingAccepted_; }

    // The commands, as the buttons, menu items and keys run them.
    void CreateManifestCommand();
    void EnterReceiptIdCommand();
    void EnterStatusCommand();
    void CheckStatusCommand();
    void CopyReceiptIdCommand();
    void CopyUtidCommand();
    void PropertiesCommand();
    void ViewXmlCommand();
    void ViewManifestCommand();
    void NotesCommand();
    void HideAcceptedCommand(bool hide);
    void DeleteCommand();
    void PurgeRejectsCommand();
    void ExportCommand();
    void IrsAirCommand();
    void ExploreCommand();
    // The navigator: First, Prior, Next and Last move through the rows in
    // the grid's order.
    void MoveToRow(int row);
    // The incremental search: the first row whose ID starts with `text`
    // (upper case) becomes current; nothing moves when none does.
    void SearchForId(std::string_view text);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildControls();
    void BuildMenu();
    QToolButton* AddButton(const char* name, const char* text, std::string_view hint);
    QAction* AddAction(QMenu& menu, const char* name, const char* text, std::function<void()> run);
    // Runs a command: a pending edit is posted first; EAbort is silent,
    // another error is shown; the commands' states are updated after it.
    void Run(const std::function<void()>& command);
    void RowChanged();
    void UpdateCommands();
    bool HasRow() const;
    TransmissionRow CurrentRow() const;
    // Puts the table on the grid's current row.
    void PositionTable();
    void SelectCounter(int counter);
    void OpenDocument(const std::string& path);
    std::string ManifestPath(const TransmissionRow& row) const;
    int32_t Box(std::string_view text, std::string_view caption, int32_t buttons, int32_t icon);

    ManifestingServices services_;
    std::unique_ptr<TransmissionGridModel> model_;
    TfmManifestDetail* manifestDetail_ = nullptr;
    bool hidingAccepted_ = false;
    bool skipFolderCopy_ = false;
    QTableView* grid_ = nullptr;
    QMenu* popMenu_ = nullptr;
    QMenu* popMenuUpload_ = nullptr;
    QLineEdit* edSearch_ = nullptr;
};

} // namespace aca
