// TfrmAppend: the window that lists the filers (payers or employers) an
// existing electronic file already holds, shown modally by the file writers
// while they scan the file (efile::ExistingFilersDialog): before a run
// appends another filer, or in view mode to remove one. A report-style list
// of eight columns, the total, the blinking red "already on file" notice
// that must be read before Append, "Print this list", the remove button of
// view mode, Append and Cancel (Close).
//
// Results of ShowModal: efile::kExistingFilersAppend (1) for Append;
// efile::kExistingFilersCancel (2) for Cancel, Close, Escape, the window's
// close box, Cancel in the notice's question, and a confirmed remove (then
// SelectedIndex is the 1-based row removed, else 0).
//
// The writer makes one window per showing and frees it afterwards. Qt's
// user-interface thread only; a QApplication must exist.
#pragma once

#include "efile/existing_filers_dialog.h"
#include "platform/ui/services.h"

#include <QDialog>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QCloseEvent;
class QEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class QTableWidget;
class QTimer;
class QToolButton;

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
} // namespace datamodel

namespace formkit {

class TfrmAppend final : public QDialog, public efile::ExistingFilersDialog {
public:
    static constexpr int kWidth = 705;
    static constexpr int kHeight = 289;
    // The window's top stands this far above the screen's bottom less its
    // height.
    static constexpr int kBottomMargin = 100;
    // One blink: the notice is lit this long, then dark as long.
    static constexpr int kBlinkMilliseconds = 1000;
    // The remove button stands this far left of the cancel button.
    static constexpr int kDeleteButtonGap = 8;

    static constexpr std::string_view kNoticeText = "Filer already exists < Click before proceeding >";
    static constexpr std::string_view kNoticeQuestionCaption = "Read Before Appending...";
    // Why Append is disabled while the notice waits to be read.
    static constexpr std::string_view kAppendWaitsHint =
        "This filer is already in the file: click \"Filer already exists\" above and read it before "
        "appending.|";
    static constexpr std::string_view kRemoveHintCaption = "Delete from Transmittal";
    static constexpr std::string_view kSelectedMark = "==> ";
    // The sound of the notice, in the resources folder.
    static constexpr std::string_view kNoticeSound = "ding.wav";

    // `desktop` (dialogs, launcher for the sound, screen, printer),
    // `program` (the resources folder, the print method and its report
    // printer, the PDF folders) and `mainWindow` (the tray message) must
    // outlive the window.
    TfrmAppend(const platform::ui::Services& desktop, const datamodel::ProgramValues& program,
               datamodel::MainWindowServices& mainWindow, QWidget* parent = nullptr);
    ~TfrmAppend() override;
    TfrmAppend(const TfrmAppend&) = delete;
    TfrmAppend& operator=(const TfrmAppend&) = delete;

    // ---- efile::ExistingFilersDialog.
    void SetCaption(std::string_view caption) override;
    void SetTotalText(std::string_view text) override;
    void AddRow(const efile::ExistingFilerRow& row) override;
    void SetColumns(std::span<const efile::ExistingFilersColumn> columns) override;
    void AddCells(std::span<const std::string> cells) override;
    // An index outside the list does nothing.
    void SelectRow(int32_t index) override;
    void ShowFilerOnFile() override;
    // The remove button is hidden; with efile::kExistingFilersViewMode the
    // cancel button reads "&Close" and the remove button shows 8 pixels
    // left of it.
    void SetMode(int32_t mode) override;
    // Placed centred across the screen, its top kBottomMargin above the
    // screen's bottom less its height, and shown modally.
    int32_t ShowModal() override;
    int32_t SelectedIndex() const override { return selectedIndex_; }

    void SetSelectedIndex(int32_t value) { selectedIndex_ = value; }
    int32_t Mode() const noexcept { return mode_; }

    // ---- Handlers (public so that tests drive the timer; the controls are
    // clicked).
    // One tick of the blink timer: the notice turns dark when lit, lit
    // when dark.
    void BlinkTimerTimer();
    // The notice clicked: hidden, and the question whether to append; OK
    // enables Append, Cancel presses the cancel button.
    void statusOnFileClick();
    // Remove: the hint without a selected row; else the row's confirmation
    // (its name marked with "==> " meanwhile); Yes sets SelectedIndex and
    // closes with efile::kExistingFilersCancel.
    void sbDeleteClick();
    // Print this list: the report printer of the print method chosen in the
    // printer setup (Cancel ends silently), then the list printed under the
    // caption and the total; the tray names the printer.
    void PrintListClick();

    // ---- Controls, by the names the program uses.
    QTableWidget& ListView1() const noexcept { return *listView1_; }
    QLabel& TotalLabel() const noexcept { return *lbARecords_; }
    QLabel& StatusOnFile() const noexcept { return *statusOnFile_; }
    QToolButton& PrintButton() const noexcept { return *tbPrint_; }
    QToolButton& DeleteButton() const noexcept { return *sbDelete_; }
    QPushButton& AppendButton() const noexcept { return *bAppend_; }
    QPushButton& CancelButton() const noexcept { return *bCancel_; }
    QTimer& BlinkTimer() const noexcept { return *blinkTimer_; }
    // Whether the notice shows its text now (the lit half of a blink).
    bool NoticeLit() const noexcept { return noticeLit_; }

    // Every way out ends here: the blinking stops and the tray message is
    // cleared.
    void done(int result) override;
    // Escape and the close box: efile::kExistingFilersCancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // The list's columns := `columns`, captions, widths and centring.
    void ApplyColumns(std::span<const efile::ExistingFilersColumn> columns);
    void PlaceButtons();
    void LightNotice(bool lit);
    void HoverNotice(bool hovered);

    platform::ui::Services desktop_;
    const datamodel::ProgramValues& program_;
    datamodel::MainWindowServices& mainWindow_;
    int32_t mode_ = 0;
    int32_t selectedIndex_ = 0;
    bool noticeLit_ = false;
    // Per column: its cells are centred.
    std::vector<bool> centred_;

    QTableWidget* listView1_ = nullptr;
    QLabel* lbARecords_ = nullptr;
    QLabel* statusOnFile_ = nullptr;
    QToolButton* tbPrint_ = nullptr;
    QToolButton* sbDelete_ = nullptr;
    QPushButton* bAppend_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QTimer* blinkTimer_ = nullptr;
};

} // namespace formkit
