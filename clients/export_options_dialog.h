// TfmExportOptions: the export options dialog of the client export, the
// recipient export and every form window's return export. The user picks
// which fields the export writes and in which order (two lists: available
// and selected), whether a header record is written, whether void returns
// and zero amounts go in, and the output file; Begin then runs the caller's
// export handler with those choices. The dialog writes nothing itself and
// keeps nothing between uses: callers load the field lists into it before
// showing it and store them afterwards (export_options_dialog_lists.h).
//
// Each use makes a new dialog, which the caller owns (a local or a
// std::unique_ptr; the dialog never deletes itself), in this order (the
// form window's export is the model):
//   1. make it with the services, give it the caller's icon;
//   2. SetTitle (caption = name + " Export Options"), SetFileName (the
//      default output name, e.g. "RA2024 Client Master");
//   3. set up the check boxes (IncludeVoids enabled or not, IncludeHeader
//      checked) and SetOnExport;
//   4. fill both lists with the default fields (SetAvailableItems,
//      SetSelectedItems), then SaveDefaultLists (what Reset defaults puts
//      back);
//   5. LoadExportFieldLists (the lists of the last use, from the settings
//      store);
//   6. ShowModal.
// The handler (or the caller, after ShowModal) reads GetSelectedFields and
// GetAvailableFields to store them, and GetHideZeroAmounts and
// GetIncludeVoids for the file's content.
//
// The available list is kept sorted by name (case ignored); the selected
// list keeps the user's order. Moving fields:
//   - Include (">", or a double click in the available list) moves every
//     selected available field, from the last to the first, to the end of
//     the selected list, then selects the available field now at the place
//     of the first one moved (the last one when that place is past the
//     end); Exclude ("<", or a double click in the selected list) does the
//     same the other way;
//   - Include all appends every available field in order and selects the
//     first selected field; Exclude all moves every selected field back,
//     selecting nothing;
//   - Up and Down exchange the current selected field with its neighbour,
//     the moved field staying current;
//   - dragging a selected field onto another one of the selected list puts
//     it before that one and selects it; a drop on itself or outside the
//     fields changes nothing;
//   - Reset defaults puts both default lists back and checks
//     IncludeHeader.
// Begin, Exclude and Exclude all are enabled when fields are selected,
// Include and Include all when fields are available, Up when the current
// selected field is not the first, Down when it is not the last.
//
// Begin: the "Save Output As" dialog of the dialog service starts in the
// program's export folder with the default name; a chosen name without an
// extension gets ".csv" with the first filter and ".txt" with the other.
// With a handler set, Begin and Cancel are disabled, the busy cursor shows,
// and the handler runs with (dialog, file name, IncludeHeader checked, the
// selected fields in order); then the cursor is reset, the dialog comes to
// the front and the box "Export complete" says "Output has been written to
// file specification:" + CR CR + the file name. The dialog closes at the
// end in every case, also when the handler fails (its error passes on to
// the button's guard, which shows it unless it is the silent abort). A
// cancelled Save dialog leaves the dialog open.
//
// While the dialog exists the main window's message timer is stopped.
// Help ("Help" and F1) opens the help topic of the dialog or of the control
// with the focus.
//
// Qt's user-interface thread only; the services must outlive the dialog.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QEvent;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;
class QToolButton;

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
} // namespace datamodel

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace clients {

class TfmExportOptions;

// What the dialog works with, all borrowed: each must outlive the dialog.
struct ExportOptionsServices {
    // The Save dialog, the "Export complete" box, the handler's errors.
    platform::ui::Dialogs& Dialogs;
    // The message timer and the busy cursor.
    datamodel::MainWindowServices& MainWindow;
    // ExportFolder; the hint preferences.
    datamodel::ProgramValues& Program;
    // Shows a help topic after the installation check; empty: Help is
    // disabled.
    std::function<void(int32_t helpContext)> ShowHelp = {};
};

// The caller's export: receives the dialog, the output file (full path),
// whether a header record is wanted and the selected fields in order.
// Raises what the export raises (platform::EAbort after an error box the
// user has seen).
using ExportHandler = std::function<void(TfmExportOptions& dialog, const std::string& fileName,
                                         bool includeHeader, const std::vector<std::string>& fields)>;

class TfmExportOptions : public QDialog {
public:
    static constexpr std::string_view kCaptionSuffix = " Export Options";
    static constexpr std::string_view kSaveTitle = "Save Output As";
    static constexpr std::string_view kSaveFilter = "Comma separated text (*.csv)|*.csv|Text file (*.txt)|*.txt";
    static constexpr std::string_view kDoneCaption = "Export complete";
    static constexpr std::string_view kDoneText = "Output has been written to file specification:";
    // The text of a field list that was never stored.
    static constexpr std::string_view kNoStoredList = "?";
    // Help topics: the dialog's and its controls'.
    static constexpr int32_t kHelpContext = 1810;
    static constexpr int32_t kSrcListHelp = 776;
    static constexpr int32_t kDstListHelp = 777;
    static constexpr int32_t kIncludeHeaderHelp = 779;
    static constexpr int32_t kIncludeVoidsHelp = 781;
    static constexpr int32_t kBeginHelp = 782;
    static constexpr int32_t kSuppressZeroHelp = 4270;
    // The main window's pictures of Begin and Help.
    static constexpr int kBeginImage = 32;
    static constexpr int kHelpImage = 37;

    // Makes the dialog with empty lists and stops the main window's
    // message timer.
    explicit TfmExportOptions(ExportOptionsServices services, QWidget* parent = nullptr);
    // Starts the main window's message timer again.
    ~TfmExportOptions() override;
    TfmExportOptions(const TfmExportOptions&) = delete;
    TfmExportOptions& operator=(const TfmExportOptions&) = delete;

    // Caption := `name` + " Export Options".
    void SetTitle(std::string_view name);
    // The output name the Save dialog proposes.
    void SetFileName(std::string_view fileName);
    const std::string& FileName() const noexcept { return fileName_; }
    // The file chosen at Begin (with its extension); empty before.
    const std::string& OutputFile() const noexcept { return outputFile_; }
    // The handler Begin runs; an empty one runs nothing (Begin then only
    // asks for the file and closes).
    void SetOnExport(ExportHandler handler);

    // Replace the fields of a list (the available list sorts them).
    void SetAvailableItems(std::span<const std::string> fields);
    void SetSelectedItems(std::span<const std::string> fields);
    // The fields of a list, in the order shown.
    std::vector<std::string> AvailableItems() const;
    std::vector<std::string> SelectedItems() const;
    // Keeps both lists as they are now for Reset defaults.
    void SaveDefaultLists();

    // Replace a list by the fields of a comma text stored by an earlier
    // use. "?" (nothing stored) leaves the list as it is, and so does a
    // text that cannot be read (a quote left open); "" empties it.
    void SetSelectedFields(std::string_view commaText);
    void SetAvailableFields(std::string_view commaText);
    // The fields of a list as comma text.
    std::string GetSelectedFields() const;
    std::string GetAvailableFields() const;
    // "Hide &zero amounts" and "Include &Voids" checked.
    bool GetHideZeroAmounts() const;
    bool GetIncludeVoids() const;
    bool GetIncludeHeader() const;

    // Shows the dialog modally; Accepted when Begin ran the handler to its
    // end, Rejected otherwise.
    int ShowModal();

    // The controls' steps, as the clicks and keys run them (see the top of
    // the file).
    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void RefreshClick();
    // Begin; raises what the Save dialog or the handler raises (the dialog
    // is closed first when the handler fails).
    void OKBtnClick();
    void HelpClick();
    // Enables the buttons by the lists (see the top of the file).
    void SetButtons();
    // A drag of the selected list's field at `dragIndex` dropped on its
    // field at `dropIndex` (-1: not on a field).
    void DstListDragDrop(int dragIndex, int dropIndex);

    // The controls, for the callers' set-up and the tests.
    QListWidget& SrcList() const noexcept { return *srcList_; }
    QListWidget& DstList() const noexcept { return *dstList_; }
    QLabel& SrcLabel() const noexcept { return *srcLabel_; }
    QLabel& DstLabel() const noexcept { return *dstLabel_; }
    QToolButton& IncludeBtn() const noexcept { return *includeBtn_; }
    QToolButton& IncAllBtn() const noexcept { return *incAllBtn_; }
    QToolButton& ExcludeBtn() const noexcept { return *excludeBtn_; }
    QToolButton& ExcAllBtn() const noexcept { return *excAllBtn_; }
    QToolButton& UpBtn() const noexcept { return *upBtn_; }
    QToolButton& DownBtn() const noexcept { return *downBtn_; }
    QToolButton& RefreshBtn() const noexcept { return *refreshBtn_; }
    QCheckBox& IncludeVoids() const noexcept { return *includeVoids_; }
    QCheckBox& IncludeHeader() const noexcept { return *includeHeader_; }
    QCheckBox& SuppressZero() const noexcept { return *suppressZero_; }
    QPushButton& OKBtn() const noexcept { return *okBtn_; }
    QPushButton& CancelBtn() const noexcept { return *cancelBtn_; }
    QPushButton& HelpBtn() const noexcept { return *helpBtn_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void BuildControls();
    void BuildListControls();
    void BuildButtons();
    void LayOut();
    // The drag of a selected field with the mouse (DstList's viewport).
    bool DstListMouse(QEvent* event);
    // The "SetItem" step: focus `list`, select its field at `index` (-1
    // becomes 0, past the end the last), SetButtons.
    void SetItem(QListWidget& list, int index);
    // Moves the selected fields of `from`, last first, to `to`.
    void MoveSelected(QListWidget& from, QListWidget& to);
    // Adds `field` to `list`: at its sorted place in the available list,
    // at the end of the selected one.
    void AddField(QListWidget& list, const std::string& field);
    void ReplaceFields(QListWidget& list, std::span<const std::string> fields);
    void SetFieldsFromText(QListWidget& list, std::string_view commaText);
    static std::vector<std::string> Fields(const QListWidget& list);
    // The list's label in the highlight colour while the list has the
    // focus.
    void MarkFocus(QListWidget& list, bool focused);

    ExportOptionsServices services_;
    std::string fileName_;
    std::string outputFile_;
    ExportHandler onExport_;
    std::vector<std::string> defaultAvailable_;
    std::vector<std::string> defaultSelected_;
    // The drag in the selected list: the field it started on (-1: none),
    // where the mouse went down, and whether it moved far enough to be a
    // drag.
    int dragIndex_ = -1;
    QPoint dragStart_;
    bool dragging_ = false;
    bool busyCursor_ = false;

    QListWidget* srcList_ = nullptr; // the controls are owned by the dialog
    QListWidget* dstList_ = nullptr;
    QLabel* srcLabel_ = nullptr;
    QLabel* dstLabel_ = nullptr;
    QToolButton* includeBtn_ = nullptr;
    QToolButton* incAllBtn_ = nullptr;
    QToolButton* excludeBtn_ = nullptr;
    QToolButton* excAllBtn_ = nullptr;
    QToolButton* upBtn_ = nullptr;
    QToolButton* downBtn_ = nullptr;
    QToolButton* refreshBtn_ = nullptr;
    QCheckBox* includeVoids_ = nullptr;
    QCheckBox* includeHeader_ = nullptr;
    QCheckBox* suppressZero_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* helpBtn_ = nullptr;
};

} // namespace clients
