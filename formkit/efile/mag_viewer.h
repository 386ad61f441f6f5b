// TMagViewer: the viewer of a finished electronic file (IRS FIRE "RIRIDE",
// SSA EFW2 or EFW2C "W2REPORT.TXT"), from which the user prints the file's
// paper transmittal. It checks the chosen file (efile/transmittal_file_
// check.h), loads it (efile/transmittal_file_load.h), and shows on the left
// the tree of filers by form with their payees or employees, on the right
// the raw records one per line in pages of 2,048 lines under a column
// ruler, and in the status bar the record number and the node's caption.
// Selecting a record node shows its page and line; clicking a line selects
// the first node of that record. The file is never changed.
//
// At most one viewer exists; ShowTransmittalViewer makes it, runs its Open
// and answers it, and the window frees itself when it closes (a file that
// cannot be read or fails its kind's checks closes it too).
//
// Qt's user-interface thread only. The services must outlive the window.
#pragma once

#include "datamodel/transmittal_folders.h"
#include "efile/transmittal_file_load.h"
#include "efile/transmittal_options.h"
#include "platform/ui/dialogs.h"

#include <QMainWindow>
#include <QPixmap>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QAction;
class QCloseEvent;
class QLabel;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel
namespace platform::print {
class Printer;
} // namespace platform::print
namespace platform::settings {
class SettingsStore;
} // namespace platform::settings
namespace shell {
class TfrmQLWait;
} // namespace shell

namespace formkit {

class TNewListBox;
class MagViewerRuler;

// Prints the transmittal of the file `fileName` on the printer the user
// chose in the viewer's print dialog; the viewer's window is the parent of
// what it shows.
using TransmittalPrinter =
    std::function<void(QWidget* parent, const std::string& fileName, const platform::ui::PrintChoice& printer)>;

struct MagViewerServices {
    platform::ui::Dialogs& Dialogs;
    // The program's settings ("Efile\RA2024" of "QUILLORY": the folders
    // the writers last used).
    platform::settings::SettingsStore& Settings;
    // The printers the print dialog offers.
    platform::print::Printer& Printer;
    // The transmittal record the loader fills (in the program, one made
    // for each viewer it opens); its Options.Kind names the kind of file
    // the viewer serves.
    efile::TransmittalData& Transmittal;
    // Its message timer stops while the viewer exists; may be null.
    datamodel::MainWindowServices* MainWindow = nullptr;
    // The writers' default folders, used when the settings name none, and
    // the folder the PDF of a printed transmittal goes to.
    std::string IrsFolder{};
    std::string SsaW2Folder{};
    std::string SsaW2cFolder{};
    std::string PdfFolder{};
    // The folder the open dialog starts in when the writer's folder is
    // missing.
    std::string FallbackFolder{};
    // The transmittal's print options dialog and its printing; empty: the
    // print command ends after the print dialog.
    TransmittalPrinter PrintTransmittal{};
};

class TMagViewer final : public QMainWindow {
public:
    static constexpr std::string_view kObjectName = "MagViewer";
    static constexpr std::string_view kCaption = "Prepare Transmittal";
    static constexpr std::string_view kOpenTitle = "Open Transmittal File";
    static constexpr std::string_view kEfileSection = datamodel::kTransmittalSettingsSection;
    static constexpr std::string_view kRecordsPane = "Records";
    // The blank lines the list starts with.
    static constexpr int kInitialBlankLines = 51;

    // The viewer of the kind named by services.Transmittal.Options.Kind,
    // hidden, with no file; Qt frees it when it closes.
    static TMagViewer* Create(MagViewerServices services, QWidget* parent = nullptr);
    ~TMagViewer() override;
    TMagViewer(const TMagViewer&) = delete;
    TMagViewer& operator=(const TMagViewer&) = delete;

    // Selects the printer named `name` for the print dialog (the default
    // printer when none has that name).
    void SelectPrinter(std::string_view name);

    // File > Open: asks for a file ("Open Transmittal File", the filter of
    // the kind, starting in the writer's folder) with the viewer hidden;
    // answers whether one was chosen (FileOpened). A chosen file is opened
    // with OpenFile.
    bool OpenClick();
    // Opens `name`: a missing file gives the system's error text and
    // nothing else; a file that cannot be read or fails its kind's checks
    // gives its box and closes the viewer; otherwise the file is loaded and
    // shown.
    void OpenFile(const std::string& name);
    // File > Print: the print dialog (the viewer hidden meanwhile), then the
    // transmittal's own printing with the printer chosen.
    void PrintClick();
    // View > Properties: the file's name, size and creation date.
    void Properties1Click();

    // ---- What the window shows, for its owner and tests.
    efile::TransmittalKind Kind() const noexcept { return kind_; }
    // The transmittal record of the file loaded.
    const efile::TransmittalData& Transmittal() const noexcept { return services_.Transmittal; }
    const std::string& FileName() const noexcept { return fileName_; }
    std::int64_t FileSize() const noexcept { return fileSize_; }
    int RecordLength() const noexcept { return recordLength_; }
    int RecordCount() const noexcept { return recordCount_; }
    int Page() const noexcept { return page_; }
    int LoadedPage() const noexcept { return loadedPage_; }
    int LastPage() const noexcept { return lastPage_; }
    bool FileOpened() const noexcept { return fileOpened_; }
    // Whether the window was closed (it is freed soon after).
    bool Closed() const noexcept { return closed_; }
    const std::vector<std::string>& Records() const noexcept { return records_; }
    const std::string& OpenFilter() const noexcept { return openFilter_; }
    const std::string& InitialFolder() const noexcept { return initialFolder_; }
    int PrinterIndex() const noexcept { return printerIndex_; }
    QTreeWidget* Tree() const noexcept { return tree_; }
    TNewListBox* ListBox() const noexcept { return listBox_; }
    QWidget* RulerPaintBox() const noexcept;
    const QPixmap& RulerBitmap() const noexcept { return rulerBitmap_; }
    int RulerOffset() const noexcept { return rulerOffset_; }
    QAction* OpenAction() const noexcept { return open1_; }
    QAction* PrintAction() const noexcept { return mnuPrint_; }
    QAction* CloseAction() const noexcept { return close1_; }
    QAction* PropertiesAction() const noexcept { return properties1_; }
    // The text of status pane 0 or 1.
    std::string StatusText(int pane) const;
    // The record number a tree node carries: -1 the root, -2 a category.
    static int NodeNumber(const QTreeWidgetItem& item);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit TMagViewer(MagViewerServices services, QWidget* parent);

    void BuildWindow();
    void BuildCategoryTree();
    // The loader of every kind: check, wait window, lines, tree, first page.
    void LoadFile();
    void FillTree();
    void ShowPage();
    void DrawRuler();
    void SyncRuler();
    // The tree's click and change, and the list's click.
    void TreeSelect(QTreeWidgetItem* item);
    void ListBoxOldClick(int row);
    void ReportBadFile();
    void CloseViewer();

    MagViewerServices services_;
    efile::TransmittalKind kind_;
    std::string fileName_;
    std::int64_t fileSize_ = 0;
    int recordLength_ = 750;
    int pageSize_ = efile::kTransmittalPageSize;
    std::vector<std::string> records_;
    efile::TransmittalTree treeData_;
    int recordCount_ = 0;
    int page_ = 0;
    int loadedPage_ = -1;
    int lastPage_ = 0;
    int rulerOffset_ = 0;
    bool fileOpened_ = false;
    bool closed_ = false;
    bool timerStopped_ = false;
    std::string openFilter_;
    std::string initialFolder_;
    int printerIndex_ = 0;
    QPixmap rulerBitmap_;
    // The first node of each record number, in tree order.
    std::unordered_map<int, QTreeWidgetItem*> nodeOfRecord_;
    QTreeWidgetItem* root_ = nullptr;

    QAction* open1_ = nullptr;
    QAction* mnuPrint_ = nullptr;
    QAction* close1_ = nullptr;
    QAction* properties1_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QSplitter* splitter1_ = nullptr;
    QWidget* panel1_ = nullptr;
    QWidget* rulerPanel_ = nullptr;
    MagViewerRuler* paintBox1_ = nullptr;
    TNewListBox* listBox_ = nullptr;
    QLabel* statusPane0_ = nullptr;
    QLabel* statusPane1_ = nullptr;
};

// ShowTransmittalViewer: stores `kind` in the transmittal record, makes the
// viewer over `parent`, selects the printer `printerName`, and runs its
// Open; answers the viewer, or nullptr when no file was chosen or the file
// was refused (the viewer is then closed). `startFolder` is taken but not
// used: the open dialog starts in the writer's folder.
TMagViewer* ShowTransmittalViewer(MagViewerServices services, std::string_view printerName,
                                  std::string_view startFolder, efile::TransmittalKind kind,
                                  QWidget* parent = nullptr);

} // namespace formkit
