// TqlBackup's Backup page: the file list of the source folder, the
// selection totals, the default title and archive name, Select All and
// Reset All, and the backup itself.
#include "shell/backup/backup_window.h"

#include "datamodel/program_values.h"
#include "datamodel/session_presence.h"
#include "platform/clock/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/backup/backup_database_hold.h"
#include "engine/foundation/core/ezod_exception.h"

#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace shell {

namespace {

// Today as "mm/dd/yy" (`separator` "/") or "mmddyy" (`separator` "").
std::string BackupDateText(platform::Clock& clock, const char* separator) {
    const platform::SystemTime now = clock.LocalTime();
    char text[16];
    std::snprintf(text, sizeof text, "%02u%s%02u%s%02u", static_cast<unsigned>(now.Month), separator,
                  static_cast<unsigned>(now.Day), separator, static_cast<unsigned>(now.Year % 100));
    return text;
}

bool BackupTitleBlank(const QString& title) { return title.trimmed().isEmpty(); }

bool BackupFolderIsThere(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

} // namespace

void TqlBackup::LoadFileList() {
    {
        CursorScope hourglass(false);
        updatingList_ = true;
        fileListBox_->clear();
        std::error_code error;
        if (!sourcePath_.empty()) {
            for (std::filesystem::recursive_directory_iterator entry(
                     sourcePath_, std::filesystem::directory_options::skip_permission_denied, error),
                 end;
                 !error && entry != end; entry.increment(error)) {
                std::error_code kindError;
                if (!entry->is_regular_file(kindError)) continue;
                // The running sessions' presence files are not data.
                if (datamodel::IsSessionPresenceFileName(entry->path().filename().string())) continue;
                // A file of a sub-folder is listed by its path below the source
                // folder, so that the backup finds it there.
                auto* item = new QListWidgetItem(
                    platform::ui::PathToQString(entry->path().lexically_relative(sourcePath_).string()));
                item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setCheckState(Qt::Checked);
                fileListBox_->addItem(item);
            }
        }
        updatingList_ = false;
    }
    SetDefaultTitle(true);
}

void TqlBackup::UpdateSelectionTotals() {
    int selected = 0;
    int unselected = 0;
    int64_t bytes = 0;
    for (int i = 0; i < fileListBox_->count(); ++i) {
        const QListWidgetItem* item = fileListBox_->item(i);
        if (item->checkState() != Qt::Checked) {
            ++unselected;
            continue;
        }
        ++selected;
        std::error_code error;
        const std::filesystem::path file =
            std::filesystem::path(sourcePath_) / platform::ui::PathFromQString(item->text());
        if (std::filesystem::is_regular_file(file, error)) {
            const auto size = std::filesystem::file_size(file, error);
            if (!error) bytes += static_cast<int64_t>(size);
        }
    }
    gsSelected_->setText(QString::number(selected));
    gsUnselected_->setText(QString::number(unselected));
    tsBytesSelected_->setText(QString::number(bytes / 1024) + QStringLiteral(" kb"));
    UpdateBackupButton();
    SetDefaultTitle(false);
}

void TqlBackup::SetDefaultTitle(bool clear) {
    if (clear) edBackupTitle_->clear();
    for (int i = 0; i < fileListBox_->count(); ++i)
        if (fileListBox_->item(i)->checkState() != Qt::Checked) return;
    if (!BackupTitleBlank(edBackupTitle_->text())) return;
    const std::string title = "(" + BackupDateText(context_.Clock, "/") + ") " + " - " + description_ + " FULLSAVE";
    edBackupTitle_->setText(platform::ui::ToQString(title));
}

void TqlBackup::UpdateBackupButton() {
    if (bBackup_ == nullptr) return;
    bool anySelected = false;
    for (int i = 0; i < fileListBox_->count() && !anySelected; ++i)
        anySelected = fileListBox_->item(i)->checkState() == Qt::Checked;
    bBackup_->setEnabled(mode_ == Mode::Idle && BackupFolderIsThere(destinationFolder_) &&
                         !BackupTitleBlank(edBackupTitle_->text()) && fileListBox_->count() > 0 && anySelected);
}

void TqlBackup::SelectAll() {
    updatingList_ = true;
    for (int i = 0; i < fileListBox_->count(); ++i) {
        QListWidgetItem* item = fileListBox_->item(i);
        const QString name = item->text();
        if (name.contains(QStringLiteral(".lck")) || name.contains(QStringLiteral(".net"))) {
            item->setCheckState(Qt::Unchecked);
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        } else {
            item->setCheckState(Qt::Checked);
        }
    }
    updatingList_ = false;
    UpdateSelectionTotals();
}

void TqlBackup::ResetAll() {
    updatingList_ = true;
    for (int i = 0; i < fileListBox_->count(); ++i) fileListBox_->item(i)->setCheckState(Qt::Unchecked);
    updatingList_ = false;
    UpdateSelectionTotals();
}

std::string TqlBackup::DefaultArchiveName() const {
    for (int i = 0; i < fileListBox_->count(); ++i)
        if (fileListBox_->item(i)->checkState() != Qt::Checked) return "QL" + description_ + "PARTIALSAVE";
    return "QL" + description_ + "FULLSAVE_" + BackupDateText(context_.Clock, "");
}

void TqlBackup::EnableBackupControls(bool enable) {
    edBackupTitle_->setEnabled(enable);
    bHelpBackup_->setEnabled(enable);
    destinationFolderEdit_->setEnabled(enable);
    bDestinationBrowse_->setEnabled(enable);
    if (enable) UpdateBackupButton();
    else bBackup_->setEnabled(false);
    bCloseBackup_->setText(enable ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    backupProgressBar_->setValue(0);
    backupProgressBar_->setVisible(!enable);
    SetPagesLocked(!enable);
}

void TqlBackup::bBackupClick() {
    if (mode_ != Mode::Idle) return;
    // Others may have come in since the window opened.
    if (context_.RequireDatabaseAlone) context_.RequireDatabaseAlone("Backup or Restore");
    platform::ui::Dialogs& dialogs = context_.Dialogs;
    mode_ = Mode::BackingUp;
    ClearErrors();
    // A refusal before the run: back to idle, the button as it was.
    auto abandon = [this] {
        mode_ = Mode::Idle;
        UpdateBackupButton();
    };

    // 2. The checked, enabled items.
    std::vector<std::string> files;
    {
        CursorScope hourglass(false);
        for (int i = 0; i < fileListBox_->count(); ++i) {
            const QListWidgetItem* item = fileListBox_->item(i);
            if (item->checkState() == Qt::Checked && (item->flags() & Qt::ItemIsEnabled))
                files.push_back(sourcePath_ + "/" + platform::ui::PathFromQString(item->text()));
        }
        UpdateSelectionTotals();
    }
    if (files.empty()) {
        abandon();
        return;
    }

    // 3-4. The archive's name; only the name chosen is kept, the folder is
    //      always the destination.
    const std::string offered = DefaultArchiveName();
    const auto chosen = dialogs.AskSaveFile(platform::ui::FileRequest{
        .Title = std::string(kSaveTitle),
        .Folder = destinationFolder_,
        .FileName = destinationFolder_ + "/" + offered,
        .Filter = std::string(kSaveFilter),
        .FilterIndex = 1,
        .DefaultExtension = std::string(kSaveExtension),
        .OverwritePrompt = true,
        .FileMustExist = false,
    });
    if (!chosen) {
        abandon();
        return;
    }
    std::string archiveName = std::filesystem::path(*chosen).filename().string();
    if (!std::filesystem::path(archiveName).has_extension()) archiveName += "." + std::string(kSaveExtension);

    // 5. Confirmation; OK keeps the folder as the preferred one.
    const std::string confirm = "This backup will be saved in\r\n\r\nArchive Specification = " + archiveName +
                                "\r\n\r\nin folder\r\n\r\n" + destinationFolder_;
    if (dialogs.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Confirmation, confirm,
                                                           platform::ui::DialogButtons::OkCancel)) !=
        platform::ui::DialogResult::Ok) {
        abandon();
        return;
    }
    context_.Program.PrefBackupFolder = destinationFolder_;
    archiveFile_ = destinationFolder_ + "/" + archiveName;

    // 8. What runs in every case: the window shows the run has ended (the
    //    progress bar gone, "Close" with the focus) before any message
    //    tells the result.
    auto endRun = [this] {
        EnableBackupControls(true);
        mode_ = Mode::Idle;
        UpdateBackupButton();
        bCloseBackup_->setFocus();
    };

    // 6.
    bool succeeded = false;
    try {
        CursorScope busy(true);
        backupFile_->SetMaxSize(0);
        backupFile_->SetBackupTitle(platform::ui::FromQString(edBackupTitle_->text()));
        EnableBackupControls(false);
        backupFile_->SetSaveFileID(true);
        // The year database is read as its last finished commit left it:
        // other desktops' commits wait until the archive is written.
        std::unique_ptr<zod::TZODCommitHold> hold;
        bool readable = true;
        try {
            hold = HoldDatabaseForBackup(databaseFile_, files);
        } catch (const zod::EZODException& e) {
            AddError(databaseFile_ + ": " + e.what());
            readable = false;
        }
        if (readable) succeeded = backupFile_->Backup(files, archiveFile_);
    } catch (...) {
        endRun();
        ShowErrorsIfAny();
        throw;
    }
    endRun();

    // 7. The result names the archive.
    dialogs.Beep(platform::ui::DialogBeep::Default);
    context_.Program.SkipBackupReminder = succeeded;
    try {
        if (succeeded)
            dialogs.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Information,
                                                               BackupResultText(kBackupSuccess, archiveFile_),
                                                               platform::ui::DialogButtons::Ok));
        else
            dialogs.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Error,
                                                               BackupResultText(kBackupFailure, archiveFile_),
                                                               platform::ui::DialogButtons::Ok));
    } catch (...) {
        ShowErrorsIfAny();
        throw;
    }
    ShowErrorsIfAny();
}

} // namespace shell
