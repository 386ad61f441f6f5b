// TfmBulkTINReport: the window of one bulk TIN matching response (or a
// missing-TIN file). It loads the checked lines into the in-memory response
// table and shows them in a read-only grid (client, form, recipient, type,
// TIN, result) with the result's colours; a click on a title sorts by that
// column's index or back to the natural order; "&Suppress IRS Matches"
// hides the rows of code 0; "P&ost" writes the result codes into the
// returns in one transaction and reports the rows that could not be
// posted; "&Print" and "Print &W-9" hand the table to the print hooks its
// maker binds; "E&xport" writes the visible rows as comma-delimited text
// beside the response file. In missing-TIN mode nothing is posted.
//
// While it exists the main window's message timer is off and its tool
// panel collapsed. Made by the main window's "Open a ... Response File..."
// commands, shown modally and freed after. Qt's user-interface thread; the
// data module must outlive the window.
#pragma once

#include "formkit/files/bulk_tin_printing.h"
#include "platform/widgets/data_set_table_model.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QShowEvent;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace datamodel {
class BulkTinResponseTable;
class TQLDM;
} // namespace datamodel

namespace formkit {

// What the window reaches of the main window beyond the data module's
// services; an empty member does nothing.
struct BulkTinReportServices {
    datamodel::TQLDM& DataModule;
    std::function<void()> CollapseToolPanel = {};
    std::function<void()> RestoreToolPanel = {};
    std::function<void()> HideBalloon = {};
    // A topic of the program's help file.
    std::function<void(int32_t topic)> ShowHelp = {};
    // Tells the active form window that result codes were written.
    std::function<void()> NotifyFormWindows = {};
    BulkTinPrintHooks Print = {};
};

class BulkTinReportGrid;

class TfmBulkTINReport final : public QDialog {
public:
    static constexpr std::string_view kCaption = "Bulk TIN Response Processing";
    static constexpr std::string_view kMissingTinCaption = "Missing TIN Response Processing";
    static constexpr int32_t kHelpContext = 2970;
    // Rows the navigator moves per page.
    static constexpr int32_t kPageRows = 15;

    explicit TfmBulkTINReport(BulkTinReportServices services, QWidget* parent = nullptr);
    ~TfmBulkTINReport() override;
    TfmBulkTINReport(const TfmBulkTINReport&) = delete;
    TfmBulkTINReport& operator=(const TfmBulkTINReport&) = delete;

    // The file the user chose (a response file or its ZIP).
    void SetSourceFile(std::string fileName);
    // Loads the checked `lines` of the text file `fileName` into a new
    // response table (the engine's errors pass on).
    void LoadResponseFile(const std::string& fileName, std::span<const std::string> lines);
    void SetMissingTinMode(bool value);

    // ---- Commands (public so that tests drive them as the buttons do).
    void bPostClick();
    void bPrintClick();
    void bPrintW9Click();
    void ExportToCSVClick();
    void bCloseClick();
    void bHelpClick();
    void cbSuppressIRSMatchesClick();
    // A click on the title of grid column `column`.
    void BulkTinGridTitleButtonClick(int column);
    void popupPropertiesClick();
    void imIncrementalSearchClick();

    // ---- State for the program and tests.
    datamodel::BulkTinResponseTable* Responses() const noexcept { return responses_.get(); }
    const std::string& SourceFile() const noexcept { return sourceFile_; }
    const std::string& LoadedFile() const noexcept { return loadedFile_; }
    const std::string& ExportFile() const noexcept { return exportFile_; }
    const std::string& TrackingDigits() const noexcept { return trackingDigits_; }
    bool MissingTinMode() const noexcept { return missingTinMode_; }
    bool Printing() const noexcept { return printing_; }
    // The index the table is ordered by.
    std::string ActiveIndexName() const;
    // The grid column whose title is bold (the active index's); -1: none.
    int BoldTitleColumn() const;
    // The grid's columns, in order.
    static std::span<const platform::ui::TDataSetColumn> GridColumns();
    // The text of the Properties box for the current row.
    std::string PropertiesText() const;

    QTableView& Grid() const noexcept { return *grid_; }
    QLabel& FileSpecLabel() const noexcept { return *lbFileSpec_; }
    QLabel& PathLabel() const noexcept { return *lbPath_; }
    QLabel& RecordCountPane() const noexcept { return *pnRecords_; }
    QLabel& TableNamePane() const noexcept { return *pnTableName_; }
    QLabel& NaturalOrderPane() const noexcept { return *pnNaturalOrder_; }
    QLineEdit& SearchBox() const noexcept { return *edSearch_; }
    QCheckBox& SuppressMatchesBox() const noexcept { return *cbSuppressIRSMatches_; }
    QPushButton& PostButton() const noexcept { return *bPost_; }
    QPushButton& PrintButton() const noexcept { return *bPrint_; }
    QPushButton& PrintW9Button() const noexcept { return *bPrintW9_; }
    QPushButton& ExportButton() const noexcept { return *bExport_; }
    QPushButton& CloseButton() const noexcept { return *bClose_; }
    QMenu& PopupMenu() const noexcept { return *popup_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    void ReloadGrid();
    void SelectCurrentRow();
    void GridRowChanged(int row);
    void ShowRecordCount();
    void ShowNaturalOrder();
    void PaintNaturalOrderPane();
    void EnableCommands();
    void SearchTextEdited(const QString& text);
    void MoveRows(int delta);
    void SetPrinting(bool printing);
    BulkTinPrintContext PrintContext();
    bool HasRows() const;

    BulkTinReportServices services_;
    std::string sourceFile_;
    std::string loadedFile_;
    std::string exportFile_;
    std::string trackingDigits_;
    bool missingTinMode_ = false;
    bool printing_ = false;
    bool cancelRequested_ = false;
    bool posting_ = false;

    std::unique_ptr<datamodel::BulkTinResponseTable> responses_;
    std::unique_ptr<BulkTinReportGrid> reportGrid_;

    QVBoxLayout* gridSlot_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* lbFileSpec_ = nullptr;
    QLabel* lbPath_ = nullptr;
    QLabel* pnRecords_ = nullptr;
    QLabel* pnTableName_ = nullptr;
    QLabel* pnNaturalOrder_ = nullptr;
    QLineEdit* edSearch_ = nullptr;
    QToolButton* imIncrementalSearch_ = nullptr;
    QCheckBox* cbSuppressIRSMatches_ = nullptr;
    QPushButton* bPost_ = nullptr;
    QPushButton* bPrint_ = nullptr;
    QPushButton* bPrintW9_ = nullptr;
    QPushButton* bExport_ = nullptr;
    QPushButton* bClose_ = nullptr;
    QPushButton* bHelp_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* popupProperties_ = nullptr;
};

} // namespace formkit
