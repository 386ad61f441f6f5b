// TTaxChild: the one form window that runs every tax form from its
// description (form_description.h). The main window puts it into an MDI
// sub-window; it opens the client's return table (the form's table prefix +
// the client id), shows the form's boxes bound to that table, and while it
// is the active form window it drives the main window's record toolbar.
//
// Life (each step runs the base part first, then the form's hook):
//   made      FormCreate: the main window's tray balloon cleared, Creating
//             set, the warning log made, the PDF writer's settings reset,
//             the locate dialog's index read from the settings; then the
//             return table opened and the boxes made;
//   shown     FormShow (first show only): edit preferences, amount entry,
//             the stored tab stops; Creating cleared;
//   activated FormActivate and BindToolbar each time its sub-window becomes
//             the main window's active one; UnbindToolbar when another does;
//   closed    FormDestroy: the main window's status cleared, client
//             management back after the last form window, the locate index
//             stored. A window destroyed without being closed (the main
//             window going down) only stores its settings.
//
// Files: tax_child.cpp (life, data access), tax_child_toolbar.cpp (the
// record toolbar, navigation, messages 0x590 and 0x591),
// tax_child_record_commands.cpp (the default record commands and their
// keys), tax_child_command_hold.cpp (one command at a time),
// tax_child_settings.cpp (tab stops, locate index), tax_child_boxes.cpp
// (boxes, amount edits, the right-click tab-stop choice),
// tax_child_errors.cpp (DataSetEditError), tax_child_unsaved_return.cpp
// (the typed return kept from a replaced file), tax_child_print_forms.cpp
// (Print Forms and the printer choices), tax_child_efile.cpp (e-file run
// support).
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/description/file_menu_rules.h"
#include "formkit/description/form_description.h"
#include "formkit/window/form_window_context.h"
#include "formkit/window/meter_pace.h"
#include "formkit/window/recipient_address.h"
#include "formkit/window/roll_forward_hint.h"
#include "formkit/window/tab_reading_order.h"
#include "formkit/window/tax_child_services.h"
#include "platform/base/currency.h"
#include "platform/dataset/data_link.h"
#include "platform/dataset/data_set.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QCompleter;
class QPushButton;
class QKeyEvent;
class QMdiSubWindow;

namespace platform::ui {
class FormKeyPreview;
class InputGate;
} // namespace platform::ui

namespace zod {
class TZODTable;
} // namespace zod

namespace shell {
class TfmErrorLog;
class TqlProgress;
} // namespace shell

namespace formkit {

enum class FormMenu : uint8_t;

// The state of the window's parts (tax_child_frame.h, tax_child_entry.h,
// tax_child_menus.h).
struct TaxChildFrame;
struct TaxChildEntry;
struct TaxChildMenus;
struct FormCommandContext;
class FormPrinter;
struct FormItemValues;
class RecordView;
class TDetailGrid;
class TGDIDlg;
enum class RegisterVariant : uint8_t;

// Where `box` of `form` sits in the window, in pixels: its columns, and the
// rows of the form's frame (a form without rows stacks rows of 48 pixels).
QRect BoxRect(const FormDescription& form, const Box& box);

// The window's record commands, in the order of its first toolbar actions
// (the four navigation actions follow them).
enum class ToolbarSlot : uint8_t {
    New = 0,
    Locate = 1,
    Delete = 2,
    Totals = 3,
    ControlReport = 4,
    PrintForms = 5,
    ElectronicReporting = 6,
    Save = 7,
    Cancel = 8,
};
inline constexpr int kToolbarSlotCount = 9;

// The data-source states as the window counts them.
inline constexpr uint8_t kEditStateBrowse = 1;
inline constexpr uint8_t kEditStateEdit = 2;
inline constexpr uint8_t kEditStateInsert = 3;

// The fields of the window that the form's commands read and write and
// that only store what they are given.
struct TaxChildFields {
    std::string RecordNoun;
    std::string ClientId;
    std::string ReturnTypeCode;
    std::string LocateIndex;
    std::string SqlText;
    std::string TinMatchKey;
    std::string FetchIndex;
    std::string SelectedBookmark;
    std::string EfileStateCode;
    bool PasswordProtected = false;
    bool TinMatchingApplies = false;
    bool TotalsForSummary = false;
    bool EditAfterLocate = false;
    bool QuietEdit = false;
    bool TruncateTINs = false;
    bool TruncateReportTINs = false;
    bool FormNotSupported = false;
    bool CombinePdfs = false;
    bool DueDatesShown = false;
    // The prior-year check of the window's table (roll_forward_hint.h).
    RollForwardHintState RollForward;
    int32_t FormCount = 0;
    int32_t SelectedCounter = 0;
    int32_t CorrectedGCount = 0;
    int32_t OriginalCount = 0;
    int32_t CorrectedCCount = 0;
    int32_t Count1094 = 0;
    int32_t CoveredIndividualCount = 0;
    platform::Currency TaxWithheld{};
    platform::Currency TotalReported{};
    // Printer geometry (the form printing sets it).
    int32_t PixelsPerInchY = 0;
    int32_t PixelsPerInchX = 0;
    int32_t PhysicalOffsetX = 0;
    int32_t PhysicalOffsetY = 0;
    float RowNudge = 0;
    float ColNudge = 0;
    float FormSlot = 0;
    double SlotHeight = 0;
};

// The busy flags; while any is set (or the locate dialog is open) the
// toolbar keeps its state.
struct TaxChildBusy {
    bool Importing = false;
    bool Updating = false;
    bool Printing = false;
    bool Totalling = false;
    bool Saving = false;
    bool Creating = false;
    bool Any() const { return Importing || Updating || Printing || Totalling || Saving || Creating; }
};

class TTaxChild : public QWidget {
public:
    // Makes the window of `form` for the client `clientId` and runs
    // FormCreate; opens the return table (registry prefix + client id) and
    // makes the boxes. The table must exist (the main window's form command
    // makes sure of it); the engine's error for a missing one passes on.
    TTaxChild(TaxChildServices services, const FormDescription& form, std::string_view clientId,
              QWidget* parent = nullptr);
    ~TTaxChild() override;
    TTaxChild(const TTaxChild&) = delete;
    TTaxChild& operator=(const TTaxChild&) = delete;

    // ---- Identity.
    const FormDescription& Description() const noexcept { return form_; }
    int32_t FormType() const noexcept { return form_.formType; }
    const std::string& FormName() const noexcept { return formName_; }
    const std::string& ClassName() const noexcept { return className_; }
    TaxChildFields& Fields() noexcept { return fields_; }
    const TaxChildFields& Fields() const noexcept { return fields_; }
    // What the indicator commands and the form password read of the window.
    FormWindowContext& Context() noexcept;
    // The window's own warning log.
    shell::TfmErrorLog& ErrorLog() const noexcept { return *errorLog_; }
    // The services the window was handed.
    const TaxChildServices& Services() const noexcept { return services_; }

    // ---- Life (tax_child.cpp). Public so that tests see each step.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormDestroy();
    // Whether this window is the main window's active form window.
    bool IsActiveFormWindow() const;

    // ---- Data access (tax_child.cpp).
    platform::TDataSet& GetDataSet() const;
    zod::TZODTable& ReturnTable() const noexcept { return *returns_; }
    platform::TDataSource& DataSource() noexcept { return source_; }
    int32_t RecordCount() const;
    // TqlMain::ShowReturnCount(count) when `interval` is not 0 and `count`
    // is a multiple of it.
    void ShowReturnCountEvery(int32_t interval, int32_t count);
    // Shows the main window's meter for a run of `totalParts` parts, none
    // done yet.
    void StartMainMeter(int32_t totalParts);
    // One part more of the run on the main window's meter. The bar is set,
    // and pending events run, at the first part, then at most once every
    // kMeterPaceMilliseconds of the services' clock, and at the last part,
    // so that it ends on the exact count. The mouse pointer stays where it
    // is.
    void StepMainMeter();
    // A new random GUID as 32 upper-case hexadecimal digits.
    static std::string NewRecordGuid();
    void IncFormCount() { ++fields_.FormCount; }
    // Always empty.
    static std::string GetEDeliveryText() { return {}; }
    // The TIN-matching glyph of the main window for the current record.
    void ShowTinMatchStatus();
    // Edit colours and capitalisation after the preferences.
    void ApplyEditPreferences();
    // File > Client: client management's Edit, else client management.
    void EditClient();
    // Tools > Print Window: the screen print of this window on the report
    // printer of the print method ("L" laser, "G" GDI, "D" dot matrix),
    // the message timer stopped meanwhile; the job goes into the PDF
    // output folder.
    void PrintWindow();
    // The report printer of `printMethod` in `program`.
    static std::string ReportPrinterOf(const datamodel::ProgramValues& program, std::string_view printMethod);

    // ---- Edit state and busy flags (tax_child_toolbar.cpp).
    uint8_t EditState() const noexcept { return editState_; }
    int32_t NavRecordCount() const noexcept { return navRecordCount_; }
    // Store, then UpdateToolbar.
    void SetEditState(uint8_t state);
    void SetNavRecordCount(int32_t count);
    TaxChildBusy& Busy() noexcept { return busy_; }
    bool Locating() const noexcept { return locating_; }
    void SetLocating(bool value) { locating_ = value; }

    // ---- The record toolbar (tax_child_toolbar.cpp).
    // Whether the window offers record command `command`: Control Report
    // when its form has a control report, Electronic Reporting when the
    // form files electronically; every other command always.
    bool OffersRecordCommand(ToolbarSlot command) const;
    // Runs the window's own record command `command` (its File item, its
    // key and its action run it); nothing for one it does not offer.
    void RunRecordCommand(ToolbarSlot command);
    // The last step of Control Report, which shows or prints the generated
    // report; empty (as made): the report preview, or the print at once
    // (ControlReportCommand).
    void SetControlReportShow(ControlReportShow show) { controlReportShow_ = std::move(show); }
    // The window's record actions (one per command, each running the
    // command or a navigation step) get their hints and go onto the main
    // window's tool panel.
    void BindToolbar();
    // Takes the actions off the tool panel, disabled.
    void UnbindToolbar();
    // Enables the record actions after the edit state, the record count
    // and whether the table may be changed (a command the window does not
    // offer stays disabled); nothing while busy or locating.
    void UpdateToolbar();
    // First and Prior unless at the beginning, Next and Last unless at the
    // end.
    void UpdateNavButtons();
    // The navigation actions act here.
    void NavigateFirst();
    void NavigatePrior();
    void NavigateNext();
    void NavigateLast();
    // The hints of the New and Delete buttons after the preferences.
    std::string NewButtonHint() const;
    std::string DeleteButtonHint() const;
    std::string LocateButtonHint() const;

    // ---- One command at a time (tax_child_command_hold.cpp).
    // Runs `command` as a command of the window (what its menu items, its
    // tool buttons and keys, and the main window's record buttons run).
    // While it runs (a print, an e-file run, an import, a restore, a backup,
    // Totals, Verify, a report, or any shorter command) the window and the
    // main window take no input: every window shown when it began keeps the
    // user's clicks, keys, typing and shortcuts out, so that only what the
    // command shows itself answers (its dialogs, its progress window with
    // its Cancel, its questions); and a command of the window asked for
    // meanwhile (its item or button triggered) is refused: it does nothing.
    // The record stays where the command leaves it.
    void RunCommand(const std::function<void()>& command);
    // Whether one of the window's commands is under way.
    bool CommandUnderWay() const noexcept { return commandUnderWay_; }
    // What an item or button of the window connects its trigger to: runs
    // `command` by RunCommand, an error ending it in the error box.
    std::function<void(bool)> CommandSlot(std::function<void()> command);
    // What a command shows that stays up on its own once its work is done
    // (a report's preview, over which another report may open): while a
    // CommandAside lives, the command under way lets the input go as the
    // windows shown let it (the preview is modal to the program) and the
    // window's other commands run; when it goes, the command holds them
    // again. Made for no window (nullptr) it does nothing.
    class CommandAside {
    public:
        explicit CommandAside(TTaxChild* window);
        ~CommandAside();
        CommandAside(const CommandAside&) = delete;
        CommandAside& operator=(const CommandAside&) = delete;

    private:
        QPointer<TTaxChild> window_;
        bool held_ = false;
    };

    // ---- Record commands (tax_child_record_commands.cpp).
    // New: appends a record to the return table under the hourglass (the
    // entry's AfterInsert gives it its start values) and focuses the CORR
    // (G) check box when it is enabled, else the TIN edit. Nothing while
    // the table is closed.
    void DefaultNewRecord();
    // Save: posts the record being edited or inserted; nothing in browse
    // state. A new record: the TIN edit takes the focus, or with
    // PrefAutoInsert the next record starts at once (Busy().Saving set
    // meanwhile). A refused post ends with the entry's silent abort; post
    // errors go through DataSetEditError and pass on.
    void DefaultSaveRecord();
    // Cancel: drops the edit or insert; nothing in browse state.
    void DefaultCancelRecord();
    // Delete: in browse state on a record, asks ConfirmDelete ("this " +
    // record noun) when PrefConfirmDeletes is set, and deletes on Yes. The
    // main window's message timer stops meanwhile.
    void DefaultDeleteRecord();
    // Locate: in browse state with records, TLocateReturnDialog over the
    // return table (Locating set while it shows, the message timer
    // stopped); OK moves the data set to the chosen return, Cancel leaves
    // it where it was. Then the toolbar and the navigation buttons follow
    // the position.
    void DefaultLocateRecord();
    // The record keys of the window, seen before its controls: Ins (New),
    // F5 (Locate), Ctrl+Del (Delete), F8 (Save), Esc (Cancel, while editing
    // or inserting). Each clicks the main window's button of its command
    // when this is the active form window and the button is enabled, so it
    // runs the bound handler; answers whether the key was used.
    bool RecordKeyPressed(const QKeyEvent& key);

    // ---- Settings (tax_child_settings.cpp).
    // Reads the locate dialog's index (class name + "Fetch"); any settings
    // error leaves it empty.
    void ReadFetchIndex();
    void WriteFetchIndex();
    // Applies the stored tab stops of the form (copied once from the 2023
    // section when the 2024 one does not exist).
    void ApplyStoredTabStops();
    // Stores the tab stop of the editors of a box.
    void StoreTabStops(const std::vector<QWidget*>& editors, bool tabStop);

    // ---- Boxes and amount edits (tax_child_boxes.cpp).
    // The box widget of the description's box `index`.
    QWidget* BoxWidget(std::size_t index) const;
    // The editor bound to column `field`; nullptr when none.
    QWidget* EditorOf(std::string_view field) const;
    // Ends the command `item` with the form's refusal (FormHooks::
    // CommandRefusal) shown in an error box; returns when it may run.
    void GateCommand(FileItem item);
    // Installs the amount entry on every currency field of the data set.
    void InstallAmountEntry();
    // The change handler of the amount edits: 10 points up to
    // 99999999900, else 9 points.
    void AdjustFontSize(QWidget& sender);
    // The right click on a box or its editor: the tab-stop dialog.
    void SetReleaseTabStop(QWidget& sender);
    // A box of an exclusive group was clicked: once checked while the
    // return is edited, the other columns of its group are cleared.
    void ClearExclusivePartners(std::string_view field, bool checked);

    // ---- Conflicts (tax_child_errors.cpp): the edit, post and delete error
    // handler of the return table.
    void DataSetEditError(platform::TDataSet& dataSet, platform::EDatabaseError& error,
                          platform::TDataAction& action);
    // ---- The typed return kept (tax_child_unsaved_return.cpp).
    // A save refused because the year database file was replaced or
    // removed under the program (`error` is the engine's 30380): shows its
    // message with the offer of the typed return, which Yes puts on the
    // clipboard (TypedReturnText); true once told. False for any other
    // error, which is left to the caller.
    bool OfferTypedReturn(const std::exception& error);
    // The return being typed as text: each box the window shows that holds
    // a value, in the window's order, as "caption: value" on a line of its
    // own (a box's second column on a line with the same caption); a set
    // flag reads "X", an amount or date as its box shows it.
    std::string TypedReturnText() const;

    // ---- The frame around the boxes (tax_child_frame.cpp): the client
    // header, the record line, the indicator check boxes, the state pane,
    // the OMB box, the payer block and the foreign-address switch.
    // Refreshes what depends on the client; whether its row was found.
    bool ShowClientHeader();
    // The record line and the main window's return count.
    void ShowRecordStatus();
    // Lays the address boxes out for a foreign (or domestic) address.
    void ShowForeignAddress(bool foreign);
    TaxChildFrame& Frame() noexcept { return *frame_; }
    // File > client item and the clicks on the payer block and the state ID
    // labels (`stateId`: the client opens on its State ID page): the client
    // edited, the table refreshed, the client header again.
    void ClientCommand(bool stateId = false);
    // A click on the data-set state pane: a quiet edit (insert in an empty
    // table) from browse state; a failure only beeps.
    void StatePaneClick();

    // ---- Entry (tax_child_entry.cpp): the return table's insert, post
    // and calculated-field events and the checks before a post.
    // Shows the correction locator only where it serves.
    void UpdateLocatorVisibility();
    // Cancel: drops a new return without a TIN at once, else asks.
    void CancelIfEmpty();
    // Takes the address defaults for the next new return from the current
    // one.
    void RememberAddressDefaults();
    // The remembered boxes (Box::remembered): the posted return's values
    // kept in the form's settings; a new return's start values taken from
    // there (tax_child_settings.cpp).
    void StoreRememberedValues();
    void StartRememberedValues();
    // A click on the correction locator: refused (557) while neither
    // correction indicator is set.
    void LocatorClick();
    // A double click on the TIN edit: the taxpayer lookup fills the record.
    void TaxpayerLookup();
    TaxChildEntry& Entry() noexcept { return *entry_; }

    // ---- Totals (tax_child_totals.cpp): File > Totals, visible or, with
    // Fields().TotalsForSummary, silent.
    void TotalsCommand();

    // ---- Print Forms (tax_child_print_forms.cpp).
    // File > Print Forms... (Ctrl+F) and the main window's Print forms
    // button: a client of another tax year is refused with a message; for
    // the print methods "G" and "L" the filer address is built, the forms
    // printer chosen (Cancel ends the command silently), and the GDI print
    // dialog set up for the form (single record, copies, Mark as printed,
    // offsets) is shown modally with the job loop behind its Print button
    // (form_print_job.h). The window is back on its return afterwards.
    void PrintFormsCommand();
    // The dot-matrix path of Print Forms (print method "D", forms with a
    // dot-matrix layout; tax_child_dot_matrix.cpp): the filer block in 32
    // characters, the printer of PrefDotFormPrinter opened for raw output
    // (no setup dialog), and "Dot Matrix Print Options" shown modally with
    // the dot-matrix job (dot_matrix_job.h) behind its Print button.
    void PrintFormsDotMatrix();
    // The PCL path of Print Forms (tax_child_laser.cpp): the filer's
    // five-line block, the printer of PrefLaserFormPrinter opened for raw
    // output, the font pack when it is still to be sent, and "PCL Print
    // Options" shown modally with the PCL job (pcl_form_job.h) behind its
    // Print button.
    void PrintFormsLaser();
    // The dot-matrix path of Print Forms of a form placed by items
    // (tax_child_dot_matrix_lines.cpp): the filer's five-line block, the
    // printer of PrefDotFormPrinter opened for raw output with the column
    // offset as its left margin, and "Dot Matrix Print Options" shown
    // modally with the job of dot_matrix_lines_job.h behind its Print
    // button; a width no layout serves is refused.
    void PrintFormsDotMatrixLines();
    // The values the forms placed by items print (form_item.h;
    // tax_child_item_values.cpp): the filer's (its five-line block, which
    // the caller filled, its block of the 4-up sheet, TIN and columns),
    // and with them the current return's columns and street block.
    FormItemValues FilerItemValues();
    FormItemValues ReturnItemValues(bool truncateTins);
    // The filer's values over the form's totals record (its transmittal);
    // a form without one raises.
    FormItemValues TransmittalItemValues();
    // The form's choice of the returns a print session prints
    // (FormHooks::PrintFilter, asked of the user when `ask`) into
    // `filter`; false: the user cancelled the session.
    bool ChoosePrintFilter(bool ask, std::function<bool(const RecordView&)>& filter);
    // The printer choices of form_printer.h over the window's services:
    // the forms printer (its geometry into Fields()) and the report
    // printer; Cancel raises the silent platform::EAbort.
    void SetupFormPrinter();
    void SelectReportPrinter();

    // ---- E-file run support (tax_child_efile.cpp): what an e-file run
    // asks of the window before it writes (counts, options dialog, the
    // check of an existing output file). None of them changes a return.
    // Counts the returns the run reports into Fields() (OriginalCount,
    // CorrectedGCount, CorrectedCCount; the statement in SqlText): `mode`
    // 0 the originals (only those marked neither CORR(G) nor CORR(C) when
    // `notCorrectionClient`), 1 a correction client's run, any other the
    // corrected returns. No return: the explaining error box and the
    // silent platform::EAbort. Missing TINs (mode 0 of a client that is no
    // correction client): the caution question; answers whether to go on.
    bool CheckReturnsToReport(bool notCorrectionClient, int mode);
    // The IRS options dialog of the run (the program's "fmSelectDrive",
    // through Services().Dialogs) set up for this window (caption, form
    // name, `taxYear` as the default year, the three counts) and shown
    // modally; answers datamodel::mrOk or mrCancel. The SSA forms ("W-2",
    // "W-2C") answer mrCancel for now. Raises std::logic_error when the
    // program has no options dialog.
    int32_t ShowEfileOptions(std::string_view taxYear);
    // The e-filed, not voided returns of the table (the 1095 windows).
    int32_t CountReportableReturns();
    // Fields().Count1094 := the not voided returns marked e-file (`efile`)
    // or summary.
    void Count1094Returns(bool efile);
    // Checks the output file `fileName` that a run of e-file kind `kind`
    // (FIRE, EFW2, EFW2C) appends to, and makes its side copy
    // (".DO_NOT_FILE") when it is intact. Nothing for a missing file, for a
    // FIRE run while the options dialog names a state-only file, or for an
    // EFW2 run while EfileStateCode is set. A corrupt file (or one that
    // cannot be read) is left as it is: the error box, then the silent
    // platform::EAbort that stops the run. std::invalid_argument for AIR,
    // whose files are not appended to.
    void VerifyExistingTransmittal(std::string_view fileName, EfileKind kind);
    void SetEfileStateCode(std::string_view code) { fields_.EfileStateCode = std::string(code); }
    void SetFormNotSupported(bool value) { fields_.FormNotSupported = value; }

    // ---- Verify (tax_child_verify.cpp): Tools > Verify...
    void VerifyCommand();
    // The progress window of a running Verify; nullptr outside Verify.
    shell::TqlProgress* VerifyProgress() const noexcept { return verifyProgress_; }
    void SetVerifyProgress(shell::TqlProgress* progress) noexcept { verifyProgress_ = progress; }

    // ---- The window's menus and keys (tax_child_menus.cpp).
    TaxChildMenus& Menus() noexcept { return *menus_; }
    // File menu opening (and before a shortcut of the window's menus is
    // looked up): the File items after FileMenuRules for the window as it
    // stands; Order By, Security and Tools enable their items likewise.
    void FileMenuOpened();
    void OrderByMenuOpened();
    void SecurityMenuOpened();
    void ToolsMenuOpened();
    // The form's own File and Tools items enabled as their hooks say.
    void OwnMenuItemsOpened();
    // What the form's own items run on: this window's table, description,
    // services, caption and quiet edit.
    FormCommandContext OwnCommandContext();
    // File > Exit this Form (F10), Esc in browse state: closes the main
    // window's active form window.
    void ExitForm();
    // Whether the window may close: refused silently while importing,
    // updating or printing; while editing or inserting, after
    // ConfirmCancelChanges (Yes cancels the record, No keeps the window).
    bool FormCloseQuery();
    // The window's own keys by the table's state: Esc in browse state
    // closes the window; Page Up/Down move (posting an edit first; nothing
    // while inserting); Home/End without Shift go to the first/last return
    // in browse state. Answers whether the key was used up (Home and End
    // go on to the focused control, whose caret moves as well).
    bool FormKeyDown(const QKeyEvent& key);


    // ---- Report choices, the 1096, the second B-notice, the address
    // blocks and the print-selected guard (report_choices.cpp,
    // transmittal_1096.cpp, second_b_notice.cpp, recipient_address.cpp,
    // print_selected.cpp).
    // The control-report dialog (the program's "fmControlReportDlg",
    // through Services().Dialogs) under the report's caption; true for
    // "Print now (no preview)". Anything but OK raises the silent
    // platform::EAbort. Only AskControlReport stores the truncate box in
    // Fields().TruncateReportTINs. Raises std::logic_error when the
    // program has no such dialog.
    bool AskControlReport();
    bool AskRegisterListing();
    bool AskMissingTINRegister();
    bool AskCFSPExceptionRegister();
    bool AskTINMatchingErrorRegister();
    // The 1096 on the job's current page: with the dialog's "Info Copy"
    // checked from the image ("1096IRS" in the substitute mode, else
    // "1096"), else onto a preprinted 1096 (transmittal_1096.h). The forms
    // printer is chosen and the filer block built.
    void Print1096(FormPrinter& printer, const TGDIDlg& dialog, int32_t formCount, platform::Currency taxWithheld,
                   platform::Currency totalReported, float typeBoxColumn);
    // The second B-notice of the current return as its own job
    // (second_b_notice.h) from the filer block and RecipientAddress();
    // answers the job's file. SetupFormPrinter has run.
    std::string PrintSecondBNotice();
    // RecipientAddress() from the current return (recipient_address.h).
    void BuildRecipientAddress(bool noApartment, bool aptOnStreet);
    void BuildStreetAddress(std::string_view foreignLine1, std::string_view foreignLine2);
    void BuildACAAddress(std::string_view name);
    const TRecipientAddressRecord& RecipientAddress() const noexcept { return recipientAddress_; }
    // ---- Register listings and the state report (tax_child_reports.cpp).
    // File > Register Listing and its Missing TIN, TIN Matching Error and
    // CFSP Exception variants: the report choice (Ask...), then the
    // register previewed or printed at once on the selected printer.
    void RegisterCommand(RegisterVariant variant);
    // File > State Income/Withholding Report.
    void StateIncomeReportCommand();

    // The guard of print_selected.h on the current return, its answer in
    // Fields().SelectedCounter.
    bool ConfirmPrintSelected();
    void SetSelectedCounter(int32_t counter) noexcept { fields_.SelectedCounter = counter; }
    void SetSelectedBookmark(std::string_view bookmark) { fields_.SelectedBookmark = std::string(bookmark); }

    // ---- Detail rows (detail_grid.h): the grid of a form whose
    // description has a detail block; nullptr for every other form.
    TDetailGrid* DetailGrid() const noexcept { return detailGrid_.get(); }

private:
    TRecipientAddressRecord recipientAddress_;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenReturnTable();
    void BuildBoxes();
    void WatchActivation();
    void SubWindowActivated(QWidget* window);
    void DataSourceStateChanged();
    void DataSourceDataChanged(const platform::TField* field);
    // The window's record commands, one action each, made on first use
    // (tax_child_toolbar.cpp); named as the panel's buttons that show them.
    const std::vector<QAction*>& ToolbarActions();
    QAction* ToolbarAction(std::string_view name);
    void SetButtonHint(std::string_view name, std::string_view hint);
    void SetButtonEnabled(std::string_view name, bool enabled);
    void UpdateToolbarGlyphs();
    void ClearTabStopOf(QWidget& control);
    // Makes the window see its record keys before its controls do, and
    // Enter move on as Tab while PrefEnterIsTab is set.
    void WatchRecordKeys();
    // Each part makes its own widgets and state (constructor order: the
    // table's events before it opens, the frame and the menus after the
    // boxes).
    void BuildFrame();
    // The frame's steps in the window's life (tax_child_frame.cpp).
    void TxFormBeforeOpen();
    void TxFormAfterOpen();
    void FrameStateChanged();
    void FrameActivated();
    void FrameDestroying();
    // The boxes' editors and their events (tax_child_boxes.cpp).
    QWidget* MakeBoxEditor(const Box& box, std::string_view field, QWidget& panel);
    // Makes the state lines' boxes; their editors join `tabEditors`, with
    // their places in `tabPlaces`.
    void BuildStateLines(std::vector<QWidget*>& tabEditors, std::vector<TabPlace>& tabPlaces);
    // The form's hooks told of the user's change of `field`; a state line's
    // income they copy turns yellow (StateLines::incomeCopiedFrom), and
    // back to its colour once the return is no longer typed.
    void RunFieldChanged(std::string_view field);
    void UnmarkCopiedIncome();
    // Whether `widget` is the locality box of a state line of a form with
    // locality hints, and the hint of its line's state (nullptr: none).
    bool IsLocalityBox(const QWidget& widget) const;
    const LocalityHint* LocalityHintOf(const QWidget& widget) const;
    // Fills the drop-down of a box's choices (Box::choices) and shows it.
    void ShowBoxChoices(QCompleter& choices);
    bool BoxEvent(QWidget& widget, QEvent& event);
    void InstallEntryEvents();
    // The entry's handlers of the boxes (after they are made) and its part
    // of every state change of the data source.
    void InstallEntryControls();
    void EntryStateChanged();
    void BuildMenus();

    TaxChildServices services_;
    const FormDescription& form_;
    std::string formName_;
    std::string className_;
    TaxChildFields fields_;
    TaxChildBusy busy_;
    std::unique_ptr<FormWindowContext> context_;
    bool locating_ = false;
    uint8_t editState_ = kEditStateBrowse;
    int32_t navRecordCount_ = 0;
    ControlReportShow controlReportShow_;
    std::vector<QAction*> toolbarActions_;
    bool toolbarBound_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
    bool commandUnderWay_ = false;
    // The input held while a command runs (RunCommand).
    std::unique_ptr<platform::ui::InputGate> heldInput_;
    bool activeWindow_ = false;
    bool refreshing_ = false;
    std::unique_ptr<zod::TZODTable> returns_;
    platform::TDataSource source_;
    std::vector<QWidget*> boxes_;
    std::unique_ptr<shell::TfmErrorLog> errorLog_;
    std::unique_ptr<TaxChildFrame> frame_;
    std::unique_ptr<TaxChildEntry> entry_;
    std::unique_ptr<TaxChildMenus> menus_;
    std::unique_ptr<platform::ui::FormKeyPreview> keyPreview_;
    shell::TqlProgress* verifyProgress_ = nullptr;
    // The run on the main window's meter: the parts done and the pace of
    // drawing them.
    int32_t meterParts_ = 0;
    std::optional<MeterPace> meterPace_;
    // Made after the boxes; goes before the return table.
    void BuildDetailGrid();
    // Deletes the current return, with its detail rows in one transaction
    // when the form has them.
    void DeleteCurrentReturn();
    std::unique_ptr<TDetailGrid> detailGrid_;

    // ---- Containers of boxes (tax_child_containers.cpp).
public:
    // The container in front, 1 for the first; 0: the form has none.
    uint8_t FrontContainer() const noexcept { return frontContainer_; }
    // Brings `container` (1-based) to the front: its boxes shown, the
    // other containers' hidden, the button and File > Swap Containers
    // naming the next one; with `focus`, its first box takes the focus.
    void ShowContainer(uint8_t container, bool focus);
    // F6: the next container to the front, focused.
    void SwapContainers();

private:
    // The container button and the File item, the first container in front.
    void BuildContainers();
    // Whether the user types into the return (edited or inserted, no run
    // busy), when the form's step on leaving a box runs.
    bool EntryEditingReturn() const;
    uint8_t frontContainer_ = 0;
    QPushButton* containerButton_ = nullptr;
};

} // namespace formkit
