// TfmSponsors: the "Sponsor Management" window of the 1095-B, over the
// data module's shared table Sponsor: the sponsors in a grid, the current
// one in its boxes (ID, name lines, EIN, telephone, street lines, city,
// state, ZIP, foreign address), a navigator to add, edit, post, cancel and
// delete, and the import and export of the sponsor file (sponsor_file.h):
// the import checks every line before anything changes and stores its
// sponsors (after the erase the user asked for) in one transaction, the
// sponsors already on file skipped and named in its warning log; the
// export writes SPONSORS.csv in the export folder. Closing while a sponsor
// is being edited is refused.
//
// Shown modally by the 1095-B window's File > "Sponsor Management...".
// The data module, the run's values and the dialogs must outlive it. Qt's
// user-interface thread only.
#pragma once

#include <QDialog>

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace datamodel {
class TQLDM;
struct ProgramValues;
} // namespace datamodel
namespace platform {
class TDataSource;
} // namespace platform
namespace shell {
class TfmErrorLog;
} // namespace shell
namespace formkit {
class FormHost;
class TStateCombo;
} // namespace formkit
namespace platform::ui {
class FormKeyPreview;
class TDBCheckBox;
class TDBEdit;
struct Services;
class Dialogs;
class TDataSetTableModel;
class TDBNavigator;
} // namespace platform::ui

namespace forms::aca {

class TfmSponsors : public QDialog {
public:
    // `desktop`'s dialogs ask and inform; the import's warning log is a
    // window of its own over `desktop`. `host` (nullptr: none) shows the
    // message window and the help topic.
    TfmSponsors(datamodel::TQLDM& module, datamodel::ProgramValues& program, const platform::ui::Services& desktop,
                formkit::FormHost* host = nullptr, QWidget* parent = nullptr);
    ~TfmSponsors() override;

    // The Import button: asks whether to erase, asks for the file, checks
    // it, confirms and imports (see the top of this file).
    void Import();
    // The export button: SPONSORS.csv in the export folder, after a
    // confirmation.
    void Export();
    // Shows the count and enables the buttons after the table's state.
    void UpdateState();
    // The foreign address's boxes enabled when `foreign`, the state and ZIP
    // boxes otherwise.
    void ShowForeignAddress(bool foreign);
    // The warning log's lines of the last import.
    const std::vector<std::string>& ImportLog() const noexcept { return importLog_; }
    // The import's warning log window ("Warning Log" of the file), shown
    // after an import that logged a line.
    shell::TfmErrorLog& WarningLog() const noexcept { return *warningLog_; }

    // The help topic of the window.
    static constexpr int32_t kHelpContext = 3970;
    // What the main window's message window says while the window shows.
    static constexpr const char* kNavigatorMessage =
        "Use the +, -, and ^ buttons on the button bar to Add, Delete, or Edit records";

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool MayClose();
    void Reload();
    void BuildBoxes(QWidget& boxes);

    datamodel::TQLDM& module_;
    datamodel::ProgramValues& program_;
    platform::ui::Dialogs& dialogs_;
    formkit::FormHost* host_ = nullptr;
    std::unique_ptr<platform::ui::TDataSetTableModel> model_;
    QTableView* grid_ = nullptr;
    platform::ui::TDBNavigator* navigator_ = nullptr;
    QLabel* total_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* close_ = nullptr;
    platform::ui::TDBEdit* id_ = nullptr;
    platform::ui::TDBEdit* name1_ = nullptr;
    platform::ui::TDBCheckBox* foreign_ = nullptr;
    // The boxes of the domestic and of the foreign address, with their
    // labels.
    std::vector<QWidget*> domestic_;
    std::vector<QWidget*> abroad_;
    std::unique_ptr<platform::ui::FormKeyPreview> keyPreview_;
    std::vector<std::string> importLog_;
    std::unique_ptr<shell::TfmErrorLog> warningLog_;
};

} // namespace forms::aca

namespace formkit {
struct FormCommandContext;
} // namespace formkit

namespace forms::aca {

// File > "Sponsor Management..." of the 1095-B: the window shown modally,
// then the window's returns read again so that Part II shows the sponsors
// as they are now.
void RunSponsorManagement(const formkit::FormCommandContext& context);

} // namespace forms::aca
