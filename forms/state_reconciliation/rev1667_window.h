// TfmRev1667: the Pennsylvania REV-1667 reconciliation window of one
// client, bound to the client's PA1667 row through its own data source
// dsPA1667. The entity group shows the client's legal name, TIN type and
// TIN, PA account id, id and year; four groups hold the forms' counts
// (through myPATH, other methods), compensation and PA tax (W-2, 1099-R,
// 1099-MISC, 1099-NEC); the annual group holds the four quarters and the
// totals, which turn red (and the TOTAL glyph shows image 6 of the menu
// images, else 5) while the forms and the quarters differ by more than
// half a cent.
//
// Buttons by the data set's state: while the row is edited "Save" is
// enabled and the right button reads "Cancel" (it cancels the edit);
// otherwise "Save" is disabled and it reads "Close". Print and CSV work
// only while browsing. Closing while editing asks ConfirmCancelChanges: No
// keeps the window, Yes discards the changes. Closing hides the tray
// message.
//
// Print: the forms printer of the print method (printer-setup dialog;
// Cancel ends silently) prints the "REV1667" image filled with the
// window's values (rev1667_form_tokens.h) as the job "Form PA Rev-1667 - "
// + client id; the tray then says "Printing complete".
// CSV: refused while the totals do not balance (the focus goes to the
// first red group's Quarter 1 edit) and for a client whose TIN type is
// neither EIN nor SSN; otherwise the upload line (efile/
// rev1667_upload_line.h) replaces "REV-1667_<id>.csv" in the IRS output
// folder (settings "Efile\RA2024" "RIRIDEDIR") and an information box
// names the file. A refused or failed file leaves the earlier one as it
// was.
//
// Made per chosen client by the client picker (rev1667_start_window.h),
// shown modally and freed after. It opens PA1667 when made and closes it
// when destroyed. Qt's user-interface thread only; the services must
// outlive the window.
#pragma once

#include "efile/rev1667_upload_line.h"
#include "platform/ui/services.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>
#include <string_view>

class QEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QShowEvent;
class QToolButton;

namespace datamodel {
class MainWindowServices;
class TQLDM;
struct ProgramValues;
} // namespace datamodel
namespace platform {
class TDataSource;
} // namespace platform
namespace platform::ui {
class FormKeyPreview;
class TDBCheckBox;
} // namespace platform::ui

namespace formkit {

class Rev1667FigureEdit;

// What the REV-1667 windows work with; every reference must outlive them.
struct Rev1667Services {
    platform::ui::Services Desktop;
    datamodel::TQLDM& DataModule;
    datamodel::MainWindowServices& MainWindow;
    datamodel::ProgramValues& Program;
};

class TfmRev1667 final : public QDialog {
public:
    static constexpr std::string_view kCaption = "Pennsylvania REV-1667 (SU) 03-22";
    static constexpr std::string_view kPrintTitlePrefix = "Form PA Rev-1667 - ";
    static constexpr std::string_view kPrintComplete = "Printing complete";
    static constexpr std::string_view kOutputWritten = "Output has been written to file specification:\r\r";
    static constexpr std::string_view kFormImage = "REV1667";
    // The menu images of the TOTAL glyph.
    static constexpr int kBalancedImage = 5;
    static constexpr int kUnbalancedImage = 6;

    explicit TfmRev1667(Rev1667Services services, QWidget* parent = nullptr);
    ~TfmRev1667() override;
    TfmRev1667(const TfmRev1667&) = delete;
    TfmRev1667& operator=(const TfmRev1667&) = delete;

    // Shows client `id` (trimmed, upper-cased): PA1667 and the Client table
    // are positioned on it (the Client table's index and record are put
    // back afterwards).
    void SetClient(std::string_view id);
    // The client's PA account id, shown in the entity group.
    void SetAccountId(std::string_view value);
    const std::string& ClientId() const noexcept { return clientId_; }
    const std::string& AccountId() const noexcept { return accountId_; }

    // The client's values as SetClient read them, and the current row.
    const efile::Rev1667Client& Client() const noexcept { return client_; }
    efile::Rev1667Figures Figures() const;
    // The balance as the window shows it, and the glyph's menu image.
    efile::Rev1667Balance Balance() const noexcept { return balance_; }
    int TotalGlyphImage() const noexcept { return glyphImage_; }

    QPushButton& SaveButton() const noexcept { return *bApply_; }
    QPushButton& CloseButton() const noexcept { return *bCancel_; }
    QPushButton& PrintButton() const noexcept { return *sbPrint_; }
    QPushButton& CsvButton() const noexcept { return *sbCSV_; }
    QPushButton& MyPathButton() const noexcept { return *sbMYPATH_; }

    // Closing asks before unsaved changes are dropped (see the top).
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    QGroupBox* BuildEntityGroup();
    QGroupBox* BuildFormGroup(std::string_view caption, std::string_view prefix);
    QGroupBox* BuildQuarterGroup();
    Rev1667FigureEdit* AddEdit(QWidget* parent, std::string_view column, bool counts, bool yellow);

    // dsPA1667's events.
    void StateChanged();
    void DataChanged();
    // Totals in red or black, and the glyph.
    void CheckBalance();

    void bApplyClick();
    void bCancelClick();
    void sbPrintClick();
    void sbCSVClick();
    void sbMYPATHClick();
    bool Editing() const;

    Rev1667Services services_;
    std::unique_ptr<platform::TDataSource> dsPA1667_;
    std::unique_ptr<platform::ui::FormKeyPreview> keyPreview_;
    std::string clientId_;
    std::string accountId_;
    efile::Rev1667Client client_;
    efile::Rev1667Balance balance_;
    int glyphImage_ = kBalancedImage;

    QLabel* name1_ = nullptr;
    QLabel* lbTIN_ = nullptr;
    QLabel* tin_ = nullptr;
    QLabel* lbPAAccountID_ = nullptr;
    QLabel* id_ = nullptr;
    QLabel* taxYear_ = nullptr;
    QPushButton* sbMYPATH_ = nullptr;
    QGroupBox* gbReconciliation_ = nullptr;
    std::array<Rev1667FigureEdit*, 4> quarterWages_{};
    std::array<Rev1667FigureEdit*, 4> quarterTax_{};
    QLabel* totalC_ = nullptr;
    QLabel* totalT_ = nullptr;
    QToolButton* gsTotal_ = nullptr;
    QPushButton* sbPrint_ = nullptr;
    QPushButton* sbCSV_ = nullptr;
    QPushButton* bApply_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    platform::ui::TDBCheckBox* cbAmended_ = nullptr;
};

} // namespace formkit
