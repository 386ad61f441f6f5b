// TqlBackup ("Quillory Backup/Restore Utility"): the modal window in which
// the user backs up the year database folder into a backup archive,
// restores an archive to the paths it holds, or verifies one. It drives
// one TBackupFile (backup_file.h) and is opened from the main window's
// module menu and from the backup reminder at exit, after the databases
// were closed, so no database file is in use while it runs.
//
// Three pages: Backup (the checked file list of the source folder and its
// sub-folders, the title, the destination folder), Restore (the archives
// of a source folder, the selected archive's title, counts and contents)
// and Errors (hidden until an operation reports errors). Folders are
// chosen through the dialog service's folder prompt.
//
// The caller makes it with its context and owner, then calls
// SetDescription, SetSourceFile and optionally ShowBackupOnly, and exec().
// Showing hides the owner; the caller shows it again. A successful backup
// sets ProgramValues::SkipBackupReminder, a failed one clears it;
// confirming a backup stores the destination in PrefBackupFolder (saving
// the preference is the caller's task).
//
// A restore checks every target before it replaces any: a target another
// process has open (the year database of a desktop that runs) refuses the
// whole restore, said first and plainly with whom it is in use by, and
// nothing is replaced; a target that cannot be written is left as it was
// and the others are restored, and the result then says "Restore
// incomplete!", never "complete". The Errors page lists each target left
// alone, its name in view.
//
// While an operation runs the component's progress event lets the message
// loop run once per block, so "Cancel" (the Close button) stays usable;
// page changes are refused meanwhile. The page's progress bar shows only
// while its operation runs: when it ends, the bar goes and the controls
// come back before the result message (which names the archive) shows.
//
// Files: backup_window.cpp (layout, hints, pages, close and cancel, the
// Errors page), backup_window_backup.cpp (file list, totals, title, the
// backup) and backup_window_restore.cpp (archive list, archive details,
// restore, verify, delete).
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "shell/backup/backup_file.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QAction;
class QCloseEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTabWidget;
class QToolButton;

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace platform {
class Clock;
} // namespace platform

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace shell {

class ControlHints;

// What the window works with; every reference must outlive the window.
struct BackupWindowContext {
    // Every prompt, the folder and save dialogs.
    platform::ui::Dialogs& Dialogs;
    // Today's date for the default title and archive name.
    platform::Clock& Clock;
    // PrefBackupFolder, BackupFolder, SkipBackupReminder and the hint
    // preferences.
    datamodel::ProgramValues& Program;
    // Runs the installation check and shows help topic `helpTopic`. Empty:
    // the help buttons do nothing.
    std::function<void(int32_t helpTopic)> ShowHelp;
    // The access test of an existing restore target (a path of this
    // system). Empty: BackupTargetWritable.
    std::function<bool(const std::string& target)> TargetWritable;
    // Made again when Backup or Restore is pressed: raises the error that
    // other users are in (RaiseOthersLoggedIn with `action`) when the
    // database is not this window's alone any more. Empty: no check.
    std::function<void(std::string_view action)> RequireDatabaseAlone;
};

// The message that ends a backup or a restore: `result`, a blank line,
// "Archive:" and on the next line the archive's full path `archive`.
std::string BackupResultText(std::string_view result, std::string_view archive);

// Whether the existing file `target` can be opened for writing. The file
// is opened without being cut, so a target the restore then declines
// keeps its bytes; a folder answers false. Never raises.
bool BackupTargetWritable(const std::string& target);

// Whether the existing file `target` is open in another process (or
// another handle of this one) that opened it through the platform's files,
// as every run of the program opens its database: a restore does not
// replace such a file. Never raises; a file that cannot be looked at
// answers false (the write then reports it).
bool BackupTargetInUse(const std::string& target);

// The pages, in order.
enum class BackupPage : int32_t { Backup = 0, Restore = 1, Errors = 2 };

// Help topics of the Backup and Restore pages (the help buttons); F1 shows
// the topic of the control with the focus.
inline constexpr int32_t kBackupHelpTopic = 1340;
inline constexpr int32_t kRestoreHelpTopic = 1350;

class TqlBackup : public QDialog {
public:
    static constexpr std::string_view kCaption = "Quillory Backup/Restore Utility";
    static constexpr std::string_view kSaveTitle = "Enter a name for this archive below...";
    static constexpr std::string_view kSaveFilter = "Backup Archives (*.BCK)|*.BCK";
    static constexpr std::string_view kSaveExtension = "BCK";
    static constexpr std::string_view kArchiveSuffix = ".bck";
    static constexpr std::string_view kBackupSuccess = "Backup successful.";
    static constexpr std::string_view kBackupFailure = "Backup failed or aborted!";
    static constexpr std::string_view kRestoreFailure = "Restore failed or aborted!";
    static constexpr std::string_view kVerifyFailure = "Verification failed or aborted!";
    static constexpr std::string_view kErrorsAnnounced = "There were errors during this operation!";
    static constexpr std::string_view kContentsUnavailable = "Contents unavailable";
    static constexpr std::string_view kAccessDenied = " not restored.  Access denied.";

    // Builds the three pages (Errors hidden), selects the Backup page and
    // sets the default folders. `owner` (may be null) is the Qt parent and
    // is hidden when the window shows.
    explicit TqlBackup(BackupWindowContext context, QWidget* owner = nullptr);
    ~TqlBackup() override;
    TqlBackup(const TqlBackup&) = delete;
    TqlBackup& operator=(const TqlBackup&) = delete;

    // The text of the default title and archive name ("2024").
    void SetDescription(std::string_view text);
    // The source path becomes the folder of `fileName`; the file list is
    // loaded.
    void SetSourceFile(std::string_view fileName);
    // Selects the Backup page and hides the Restore page (the exit
    // reminder).
    void ShowBackupOnly();

    // --- Backup page ---
    // Lists every file of the source folder and its sub-folders, checked,
    // by its path below the source folder (the name alone for the folder's
    // own files), and resets the title ("Refresh").
    void LoadFileList();
    // Counts, size, Backup button and the default title.
    void UpdateSelectionTotals();
    // The title becomes "(mm/dd/yy)  - " + description + " FULLSAVE" when
    // every file is selected and the title is blank; `clear` empties it
    // first.
    void SetDefaultTitle(bool clear);
    void UpdateBackupButton();
    // "Select All" (names with ".lck" or ".net" unchecked and disabled)
    // and "Reset All".
    void SelectAll();
    void ResetAll();
    // The archive name offered in the save dialog: "QL" + description +
    // "FULLSAVE_MMDDYY", or "QL" + description + "PARTIALSAVE" when some
    // file is unchecked.
    std::string DefaultArchiveName() const;
    // The "&Backup" button's work; refusals end silently (platform::EAbort
    // is not raised: the function returns).
    void bBackupClick();

    // --- Restore page ---
    // Reads the archives of the source folder again, none selected, and
    // clears the archive information ("&Refresh").
    void RefreshArchives();
    // Shows the title, counts and contents of the selected archive.
    void ArchiveListBoxClick();
    void bRestoreClick();
    void bVerifyClick();
    // "Delete...": the selected archive after ConfirmDelete.
    void DeleteArchive();
    // "Default Folder": the destination and source folders from the
    // preferences.
    void SetDefaultFolders();

    // Both Close buttons: while an operation runs, asks to cancel it
    // ("Cancel this backup and exit?", No the default) and on Yes stops it
    // and closes; otherwise closes.
    void bCancelClick();

    // The folders and the archive in use.
    const std::string& SourcePath() const noexcept { return sourcePath_; }
    const std::string& DestinationPath() const noexcept { return destinationFolder_; }
    const std::string& ArchiveSourcePath() const noexcept { return archiveFolder_; }
    // The archive of the last backup (full path).
    const std::string& ArchiveFile() const noexcept { return archiveFile_; }
    TBackupFile& Component() noexcept { return *backupFile_; }

    QTabWidget& Pages() const noexcept { return *pages_; }
    QListWidget& FileListBox() const noexcept { return *fileListBox_; }
    QListWidget& ArchiveListBox() const noexcept { return *archiveListBox_; }
    QPlainTextEdit& ErrorsMemo() const noexcept { return *meErrors_; }
    QMenu& FileListMenu() const noexcept { return *fileListMenu_; }
    QMenu& FolderMenu() const noexcept { return *folderMenu_; }

protected:
    // Hides the owner, drops disabled and unchecked items, updates the
    // totals.
    void showEvent(QShowEvent* event) override;
    // Escape and the window's close box go through bCancelClick.
    void reject() override;
    // While an operation runs, a close that is not the user's (the
    // program's own, such as Qt closing every window to end the program) is
    // refused.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode : uint8_t { Idle, BackingUp, Restoring, Verifying };

    // The hourglass (or the busy cursor) for its lifetime.
    class CursorScope {
    public:
        explicit CursorScope(bool busy);
        ~CursorScope();
        CursorScope(const CursorScope&) = delete;
        CursorScope& operator=(const CursorScope&) = delete;
    };

    QWidget* BuildBackupPage();
    QWidget* BuildRestorePage();
    QWidget* BuildErrorsPage();
    void BuildMenus();
    void ConnectComponent();
    void OnClick(QAbstractButton* button, std::function<void()> handler);
    void Guarded(const std::function<void()>& handler);

    void ChooseDestinationFolder();
    void ChooseSourceFolder();
    void SetDestinationFolder(const std::string& folder);
    void SetArchiveFolder(const std::string& folder);
    void PageChanged(int index);
    void ShowFolderMenu(QWidget& control, const QPoint& position, bool overArchives);
    void UpdateRestoreButtons();
    void ClearArchiveInfo();
    void SetArchiveCounters(int32_t files, int64_t bytes);
    std::string SelectedArchive() const;

    // The controls' state while an operation runs (false: the progress bar
    // shown, "Cancel") and after it (the bar hidden at 0, "Close").
    void EnableBackupControls(bool enable);
    void EnableRestoreControls(bool enable);
    void SetPagesLocked(bool locked);
    // Runs Restore or Verify (the mode says which) after its box.
    void RunRestore(Mode mode);

    void ClearErrors();
    void AddError(std::string_view line);
    void ShowErrorsIfAny();

    void OnProgress(TPercentage percent);
    void OnRestoreFile(std::string& fileName, bool& doRestore);
    // Before the restored files replace their targets: any of them in use
    // refuses them all.
    void OnReplaceFiles(const std::vector<std::string>& targets, bool& doReplace);
    // When the existing `target` is in use: the restore is refused (the
    // refusal and its Errors line recorded, the component stopped) and the
    // answer is true.
    bool RefuseTargetInUse(const std::string& target);
    // After a restore that wrote the year database: its record counters
    // mended (restore_counter_check.h), the user warned once of the tables
    // mended; a failure to check is a line of the Errors page.
    void MendRestoredCounters();

    BackupWindowContext context_;
    QWidget* owner_ = nullptr;
    std::unique_ptr<TBackupFile> backupFile_;
    std::string description_;
    std::string sourcePath_;
    // The year database file (SetSourceFile): a backup that takes it reads
    // it with its commits held out.
    std::string databaseFile_;
    std::string destinationFolder_;
    std::string archiveFolder_;
    std::string archiveFile_;
    std::string lastRestoredFolder_;
    // Whether the restore that runs wrote the year database file.
    bool restoredDatabase_ = false;
    // The restore that runs was refused: the target in use and whom by.
    std::string refusedTarget_;
    std::string refusedHolders_;
    // Targets the restore that runs left as they were (not writable).
    int32_t unreplaced_ = 0;
    Mode mode_ = Mode::Idle;
    int32_t verifyCount_ = 0;
    bool mouseOverArchives_ = false;
    bool updatingList_ = false;

    ControlHints* hints_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* backupPage_ = nullptr;
    QWidget* restorePage_ = nullptr;
    QWidget* errorsPage_ = nullptr;

    QListWidget* fileListBox_ = nullptr;
    QLineEdit* edBackupTitle_ = nullptr;
    QLineEdit* edSourcePath_ = nullptr;
    QLineEdit* destinationFolderEdit_ = nullptr;
    QToolButton* bDestinationBrowse_ = nullptr;
    QLabel* gsSelected_ = nullptr;
    QLabel* gsUnselected_ = nullptr;
    QLabel* tsBytesSelected_ = nullptr;
    QProgressBar* backupProgressBar_ = nullptr;
    QPushButton* bBackup_ = nullptr;
    QPushButton* bCloseBackup_ = nullptr;
    QPushButton* bHelpBackup_ = nullptr;

    QLineEdit* sourceDirListBox_ = nullptr;
    QToolButton* bSourceBrowse_ = nullptr;
    QPushButton* bRefresh_ = nullptr;
    QListWidget* archiveListBox_ = nullptr;
    QLineEdit* edSourceArchiveTitle_ = nullptr;
    QLabel* gsFiles_ = nullptr;
    QLabel* gsSize_ = nullptr;
    QPlainTextEdit* meFiles_ = nullptr;
    QGroupBox* gbDestinationDrive_ = nullptr;
    QRadioButton* rbOriginal_ = nullptr;
    QProgressBar* restoreProgressBar_ = nullptr;
    QPushButton* bVerify_ = nullptr;
    QPushButton* bRestore_ = nullptr;
    QPushButton* bCloseRestore_ = nullptr;
    QPushButton* bHelpRestore_ = nullptr;

    QPlainTextEdit* meErrors_ = nullptr;

    QMenu* fileListMenu_ = nullptr;
    QAction* selectAllAction_ = nullptr;
    QAction* resetAllAction_ = nullptr;
    QMenu* folderMenu_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QAction* defaultFolderAction_ = nullptr;
};

} // namespace shell
