// Tfm1094COptions: the "1094-C Options" dialog of the 1095-C window. It
// edits the active client's 1094-C data (its row of table T94C, made the
// first time the dialog shows for the client) on four pages: Part I
// (corrected, DGE, authoritative transmittal), Part II (the total of Forms
// 1095-C, the aggregated ALE group, the certifications), Part III (the
// monthly MEC offer, counts and group indicator, with the "12 Months"
// rules) and Part IV (the other ALE group members, listed and imported).
// Apply refuses a corrected transmittal that is not the authoritative one
// and an authoritative total below the computed count; Import reads the
// client's line of a 1094-C text file, Part IV's Import the client's ALE
// group members (replacing the old ones in one transaction).
// Entering a group, a month's row or the authoritative box paints its
// caption red, and a control of Part III its column's caption (the MEC
// boxes also make their "Y" or "N" bold and underlined); Enter moves on as
// Tab while the preference says so; Instructions opens the form's IRS
// instructions.
//
// Made by the 1095-C window the first time it is needed and kept, hidden,
// as the window's child until the window closes. Qt's user-interface
// thread only; the data module, the program values, the main window and
// the dialogs must outlive it.
#pragma once

#include "platform/dataset/dataset_types.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QLabel;
class QTreeWidget;
class QPushButton;
class QTabWidget;

namespace datamodel {
class TQLDM;
struct ProgramValues;
} // namespace datamodel
namespace platform {
class TDataSet;
class TDataSource;
} // namespace platform
namespace platform::ui {
class Dialogs;
class FormKeyPreview;
} // namespace platform::ui
namespace zod {
class TZODTable;
} // namespace zod
namespace formkit {
class TTaxChild;
struct FormCommandContext;
} // namespace formkit

namespace forms::aca {

class Tfm1094COptions : public QDialog {
public:
    static constexpr std::string_view kObjectName = "fm1094COptions";
    static constexpr std::string_view kCaption = "1094-C Options";
    static constexpr std::string_view kImportFilter =
        "Text files (*.TXT)|*.TXT|Comma separated files (*.CSV)|*.CSV|All files (*.*)|*.*";

    // `window` is the 1095-C window: its client, the manage buttons' client
    // edits and the ALE members it loads.
    explicit Tfm1094COptions(formkit::TTaxChild& window);
    ~Tfm1094COptions() override;

    // The count of forms the window computed, shown on Part I and named
    // by the Part II explanation (a corrected transmittal shows 0).
    void SetComputedFormCount(int count);
    int ComputedFormCount() const noexcept { return computed_; }
    // The client's members in Part IV: their count and all 30 slots.
    void ShowALEMembers();
    // Import is enabled while the row is browsed and Part IV not shown.
    void UpdateImportButton();

    // The client's T94C row.
    zod::TZODTable& Table() noexcept { return *table_; }

    // ---- The buttons.
    void btApplyClick();
    void btOKClick();
    void btCancelClick();
    void bPrevTabClick();
    void bNextTabClick();
    void btImportClick();
    void btImportALEClick();
    void bManageDGEClick();
    void bManageALEClick();
    void bHelpClick();

    // The focus cues for `focused` (nullptr: none): the captions of the
    // group, the month's row and the column it is in red, the others in
    // the window-text colour.
    void UpdateFocusCues(const QWidget* focused);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // An engine error on the row: a lock offers Retry, a deleted row opens
    // the table again, a changed one refreshes it (T94CConflictFor).
    void EditError(platform::TDataSet& dataSet, platform::TDataAction& action, int32_t code,
                   const std::string& message);
    void StateChanged();
    bool MayClose();
    void TabChanged(int page);

    formkit::TTaxChild& window_;
    datamodel::TQLDM& module_;
    datamodel::ProgramValues& program_;
    platform::ui::Dialogs& dialogs_;
    std::string clientId_;
    int computed_ = 0;
    std::unique_ptr<zod::TZODTable> table_;
    std::unique_ptr<platform::TDataSource> source_;

    QTabWidget* pages_ = nullptr;
    QLabel* lbFormsComputed_ = nullptr;
    QLabel* rzLabel2_ = nullptr;
    QLabel* lbEmployer_ = nullptr;
    QLabel* totalALEMembers_ = nullptr;
    QTreeWidget* lvALE_ = nullptr;
    QPushButton* bManageDGE_ = nullptr;
    QPushButton* bManageALE_ = nullptr;
    QPushButton* bManageALE2_ = nullptr;
    QPushButton* btApply_ = nullptr;
    QPushButton* btCancel_ = nullptr;
    QPushButton* btImport_ = nullptr;
    // The captions the focus cues paint: the group boxes and the
    // authoritative box (each red while the focus is inside it), the rows
    // of Part III by their prefix, the column captions (a) to (d) and the
    // "Y" and "N" of column (a).
    std::vector<QWidget*> cueGroups_;
    QWidget* cbATran_ = nullptr;
    std::vector<std::pair<std::string, QLabel*>> cueRows_;
    std::vector<std::pair<std::string, QLabel*>> cueColumns_;
    QLabel* lbYes_ = nullptr;
    QLabel* lbNo_ = nullptr;
    std::unique_ptr<platform::ui::FormKeyPreview> keyPreview_;
    // The application's focus changes, watched while the dialog lives.
    QMetaObject::Connection focusWatch_;
};

// The dialog of the 1095-C window `window`, made on first use.
Tfm1094COptions& Form1094COptionsOf(formkit::TTaxChild& window);

// The window's Edit1094COptions: the count of the returns filed with the
// 1094-C (e-filed ones when `efile`, else those marked for the 1094),
// the ALE members loaded, the dialog shown modally; true when it closed
// with OK.
bool Edit1094COptions(formkit::TTaxChild& window, bool efile);

// File > "Transmittal 1094-C Options": Edit1094COptions for printing.
void RunEdit1094COptions(const formkit::FormCommandContext& context);

} // namespace forms::aca
