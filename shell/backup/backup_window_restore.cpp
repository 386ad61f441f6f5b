// TqlBackup's Restore page: the archives of the source folder, the
// selected archive's title, counts and contents, restoring (every target
// checked before any is replaced) and verifying it, and deleting an
// archive.
#include "shell/backup/backup_window.h"

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "platform/base/exception.h"
#include "platform/files/case_insensitive_path.h"
#include "platform/files/file_errors.h"
#include "platform/files/os_file_system.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/backup/restore_counter_check.h"
#include "shell/backup/restore_result_texts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace shell {

namespace {

// Whether `name` ends in ".bck", without regard to case.
bool RestoreIsArchiveName(const std::string& name) {
    const std::string_view suffix = TqlBackup::kArchiveSuffix;
    if (name.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b))); });
}

// A line of the contents memo from a line of the file-ID list ("path",
// tab, date, "=", size): "path, size bytes".
QString RestoreContentsLine(const std::string& line) {
    const size_t tab = line.find('\t');
    const size_t equals = line.rfind('=');
    const std::string path = line.substr(0, tab);
    const std::string size = equals == std::string::npos ? std::string() : line.substr(equals + 1);
    return platform::ui::PathToQString(path) + QStringLiteral(", ") + platform::ui::ToQString(size) +
           QStringLiteral(" bytes");
}

} // namespace

bool BackupTargetWritable(const std::string& target) {
    // Read and write, never cut: the target stays as it is.
    std::fstream probe(target, std::ios::in | std::ios::out | std::ios::binary);
    return probe.is_open();
}

bool BackupTargetInUse(const std::string& target) {
    platform::OsFileSystem files;
    try {
        // An exclusive open fails with a sharing violation while any other
        // handle has the file open.
        files.Open(target, platform::FileAccess::Read, platform::FileShare::Exclusive)->Close();
        return false;
    } catch (const platform::EInOutError& error) {
        return error.ErrorCode() == EACCES;
    }
}

std::string TqlBackup::SelectedArchive() const {
    const QListWidgetItem* item = archiveListBox_->currentItem();
    if (item == nullptr || archiveListBox_->currentRow() < 0) return {};
    return archiveFolder_ + "/" + platform::ui::PathFromQString(item->text());
}

void TqlBackup::RefreshArchives() {
    std::vector<std::string> names;
    std::error_code error;
    if (!archiveFolder_.empty()) {
        for (std::filesystem::directory_iterator entry(archiveFolder_, error), end; !error && entry != end;
             entry.increment(error)) {
            std::error_code kindError;
            const std::string name = entry->path().filename().string();
            if (entry->is_regular_file(kindError) && RestoreIsArchiveName(name)) names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    updatingList_ = true;
    archiveListBox_->clear();
    for (const std::string& name : names) archiveListBox_->addItem(platform::ui::PathToQString(name));
    archiveListBox_->setCurrentRow(-1);
    updatingList_ = false;
    SetHint(*archiveListBox_, names.empty() ? std::string() : "Archives found in folder~" + archiveFolder_ + "|");
    ClearArchiveInfo();
}

void TqlBackup::ClearArchiveInfo() {
    edSourceArchiveTitle_->clear();
    meFiles_->clear();
    SetArchiveCounters(0, 0);
    UpdateRestoreButtons();
}

void TqlBackup::SetArchiveCounters(int32_t files, int64_t bytes) {
    gsFiles_->setText(QString::number(files));
    gsSize_->setText(QString::number(bytes / 1024) + QStringLiteral(" kb"));
    SetHint(*gsFiles_, files != 0 ? "Total files contained within this archive|" : "");
    SetHint(*gsSize_, files != 0 ? "Total uncompressed bytes contained within this archive|" : "");
}

void TqlBackup::UpdateRestoreButtons() {
    const bool enabled = mode_ == Mode::Idle && !edSourceArchiveTitle_->text().isEmpty();
    bRestore_->setEnabled(enabled);
    bVerify_->setEnabled(enabled);
}

void TqlBackup::ArchiveListBoxClick() {
    const std::string archive = SelectedArchive();
    if (archive.empty()) return;
    CursorScope hourglass(false);
    meFiles_->clear();
    std::vector<std::string> lines;
    const std::string title = backupFile_->ReadFileList(archive, &lines);
    if (title.empty()) {
        ClearArchiveInfo();
        return;
    }
    edSourceArchiveTitle_->setText(platform::ui::ToQString(title));
    SetArchiveCounters(backupFile_->FileCount(), backupFile_->TotalSize());
    QStringList contents;
    for (const std::string& line : lines) contents.push_back(RestoreContentsLine(line));
    if (contents.isEmpty()) contents.push_back(platform::ui::ToQString(kContentsUnavailable));
    meFiles_->setPlainText(contents.join(QLatin1Char('\n')));
    UpdateRestoreButtons();
}

void TqlBackup::EnableRestoreControls(bool enable) {
    bHelpRestore_->setEnabled(enable);
    gbDestinationDrive_->setEnabled(enable);
    sourceDirListBox_->setEnabled(enable);
    bSourceBrowse_->setEnabled(enable);
    bRefresh_->setEnabled(enable);
    archiveListBox_->setEnabled(enable);
    UpdateRestoreButtons();
    bCloseRestore_->setText(enable ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    restoreProgressBar_->setValue(0);
    restoreProgressBar_->setVisible(!enable);
    SetPagesLocked(!enable);
}

void TqlBackup::bRestoreClick() { RunRestore(Mode::Restoring); }

void TqlBackup::bVerifyClick() { RunRestore(Mode::Verifying); }

void TqlBackup::RunRestore(Mode mode) {
    if (mode_ != Mode::Idle) return;
    const std::string archive = SelectedArchive();
    if (archive.empty()) return;
    platform::ui::Dialogs& dialogs = context_.Dialogs;
    const bool verifying = mode == Mode::Verifying;

    // 1.
    dialogs.Beep(platform::ui::DialogBeep::Default);
    platform::ui::MessageBoxRequest ask;
    ask.Text = verifying ? "Click OK to verify the selected archive." : "Click OK to restore the selected archive.";
    ask.Caption = verifying ? "Verify" : "Restore";
    ask.Buttons = platform::ui::DialogButtons::OkCancel;
    ask.Icon = platform::ui::DialogIcon::Question;
    if (dialogs.ShowMessageBox(ask) != platform::ui::DialogResult::Ok) return;
    // Others may have come in since the window opened.
    if (!verifying && context_.RequireDatabaseAlone) context_.RequireDatabaseAlone("Backup or Restore");

    // 2.
    mode_ = mode;
    ClearErrors();
    verifyCount_ = 0;
    lastRestoredFolder_.clear();
    restoredDatabase_ = false;
    refusedTarget_.clear();
    refusedHolders_.clear();
    unreplaced_ = 0;
    // 5. What runs in every case: the window shows the run has ended (the
    //    progress bar gone, "Close" with the focus) before any message
    //    tells the result.
    auto endRun = [this] {
        mode_ = Mode::Idle;
        EnableRestoreControls(true);
        bCloseRestore_->setFocus();
    };

    // 3. Every file to its stored path.
    bool succeeded = false;
    try {
        CursorScope busy(true);
        EnableRestoreControls(false);
        backupFile_->SetRestoreMode(TRestoreMode::rmAll);
        succeeded = backupFile_->Restore(archive, "");
    } catch (...) {
        endRun();
        ShowErrorsIfAny();
        throw;
    }
    endRun();

    // 4. A restore's result names the archive it came from; it says
    //    "complete" only when every file took its target's place.
    std::string message;
    platform::ui::DialogType type = platform::ui::DialogType::Error;
    if (verifying) {
        message = succeeded ? "Verification complete. " + std::to_string(backupFile_->FileCount()) + " files verified."
                            : std::string(kVerifyFailure);
        if (succeeded) type = platform::ui::DialogType::Information;
    } else if (!refusedTarget_.empty()) {
        message = BackupResultText(RestoreRefusedText(refusedTarget_, refusedHolders_), archive);
    } else if (succeeded && unreplaced_ == 0) {
        message = BackupResultText(RestoreCompleteText(backupFile_->FilesProcessed(), lastRestoredFolder_), archive);
        type = platform::ui::DialogType::Information;
    } else if (succeeded) {
        message = BackupResultText(
            RestoreIncompleteText(backupFile_->FilesProcessed(), unreplaced_, lastRestoredFolder_), archive);
        type = platform::ui::DialogType::Warning;
    } else {
        message = BackupResultText(kRestoreFailure, archive);
    }
    dialogs.Beep(platform::ui::DialogBeep::Default);
    try {
        dialogs.ShowMessageBox(platform::ui::MessageDialog(type, message, platform::ui::DialogButtons::Ok));
    } catch (...) {
        ShowErrorsIfAny();
        throw;
    }
    // Nothing was replaced unless the run succeeded.
    if (succeeded && restoredDatabase_) MendRestoredCounters();
    ShowErrorsIfAny();
}

void TqlBackup::MendRestoredCounters() {
    std::vector<std::string> mended;
    try {
        CursorScope busy(true);
        mended = MendRestoredDatabase(databaseFile_);
    } catch (const platform::Exception& error) {
        AddError(databaseFile_ + ": the record counters could not be checked. " + error.Message());
        return;
    }
    if (mended.empty()) return;
    context_.Dialogs.ShowMessageBox(platform::ui::MessageDialog(
        platform::ui::DialogType::Warning, RecordCountersMendedText(mended), platform::ui::DialogButtons::Ok));
}

void TqlBackup::OnRestoreFile(std::string& fileName, bool& doRestore) {
    if (mode_ == Mode::Verifying) {
        // Counted and declined: the component reads past every block.
        ++verifyCount_;
        const int32_t count = backupFile_->FileCount();
        if (count > 0) restoreProgressBar_->setValue(std::min(100, static_cast<int>(int64_t{verifyCount_} * 100 / count)));
        doRestore = false;
        return;
    }
    // Stored names are lower case; the disk's spelling is what exists.
    const std::string target = platform::ResolvePathIgnoringCase(fileName);
    lastRestoredFolder_ = std::filesystem::path(target).parent_path().string();
    doRestore = true;
    std::error_code error;
    if (std::filesystem::exists(target, error)) {
        const bool writable = context_.TargetWritable ? context_.TargetWritable(target) : BackupTargetWritable(target);
        if (!writable) {
            doRestore = false;
            ++unreplaced_;
            AddError(target + std::string(kAccessDenied));
        } else if (RefuseTargetInUse(target)) {
            doRestore = false;
            return;
        }
    }
    // The year database written: its record counters are checked at the
    // end of the run.
    if (doRestore && !databaseFile_.empty() &&
        std::filesystem::path(platform::ResolvePathIgnoringCase(databaseFile_)).lexically_normal() ==
            std::filesystem::path(target).lexically_normal())
        restoredDatabase_ = true;
}

bool TqlBackup::RefuseTargetInUse(const std::string& target) {
    // Replaced under it, that process would go on writing to a file nobody
    // opens again; and a restore of the other files alone would leave a
    // year whose files do not belong together. Nothing is replaced.
    if (!BackupTargetInUse(target)) return false;
    refusedTarget_ = target;
    refusedHolders_ = RestoreTargetHolders(target, databaseFile_, context_.Program.SessionGuid);
    AddError(RestoreTargetInUseLine(refusedTarget_, refusedHolders_));
    backupFile_->Stop();
    return true;
}

void TqlBackup::OnReplaceFiles(const std::vector<std::string>& targets, bool& doReplace) {
    // A process may have opened a target since its file was read.
    for (const std::string& target : targets) {
        std::error_code error;
        if (std::filesystem::exists(target, error) && RefuseTargetInUse(target)) {
            doReplace = false;
            return;
        }
    }
}

void TqlBackup::DeleteArchive() {
    if (mode_ != Mode::Idle) return;
    const std::string archive = SelectedArchive();
    if (archive.empty()) return;
    if (!datamodel::ConfirmDelete(context_.Dialogs, archive)) return;
    std::error_code error;
    if (!std::filesystem::remove(archive, error)) datamodel::ErrorAbort(context_.Dialogs, "Unable to delete " + archive);
    RefreshArchives();
}

} // namespace shell
