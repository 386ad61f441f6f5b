// TBackupFile: the component's properties, the state of one running
// operation (busy and continue flags, counters, progress and disk prompts)
// and the reporting of error codes. Backup, Restore and ReadFileList live
// in backup_file_writer.cpp and backup_file_reader.cpp.
#include "shell/backup/backup_file.h"

#include "shell/backup/backup_file_internal.h"

#include "platform/ui/dialogs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace shell {

TBackupFile::TBackupFile(platform::ui::Dialogs& dialogs) : dialogs_(dialogs) {}

TBackupFile::~TBackupFile() = default;

void TBackupFile::SetBackupMode(TBackupMode mode) {
    backupMode_ = mode;
    if (mode == TBackupMode::bmIncremental) setArchiveFlag_ = true;
}

std::string_view TBackupFile::ErrorText(int32_t code) {
    static constexpr std::array<std::string_view, 8> kTexts = {
        "",
        "Cannot read file",
        "Overwriting file failed",
        "Cannot read archive",
        "Cannot write to archive",
        "Invalid archive type",
        "Compression error",
        "Cannot create temporary file to save the file IDs",
    };
    if (code < 0 || code >= static_cast<int32_t>(kTexts.size())) return {};
    return kTexts[static_cast<size_t>(code)];
}

void TBackupFile::ErrorMessage(int32_t code) {
    const std::string text(ErrorText(code));
    if (OnError) {
        OnError(*this, code, text);
        return;
    }
    dialogs_.ShowMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Error, text, platform::ui::DialogButtons::Ok));
}

TBackupFile::Operation::Operation(TBackupFile& owner) : owner(owner) {
    owner.busy_ = true;
    owner.continue_ = true;
    owner.errorCode_ = kBackupErrorNone;
    owner.filesProcessed_ = 0;
    owner.bytesDone_ = 0;
    owner.bytesWritten_ = 0;
    owner.currentFile_.clear();
}

TBackupFile::Operation::~Operation() { owner.busy_ = false; }

void TBackupFile::Operation::Fail(int32_t code) noexcept {
    if (owner.errorCode_ == kBackupErrorNone) owner.errorCode_ = code;
    owner.continue_ = false;
}

void TBackupFile::Operation::SetTotals(int64_t totalSize, int32_t fileCount) noexcept {
    owner.totalSize_ = totalSize;
    owner.fileCount_ = fileCount;
}

void TBackupFile::Operation::Progress(const std::string& fileName) {
    ProgressPercent(fileName, BackupPercent(owner.bytesDone_, owner.totalSize_));
}

void TBackupFile::Operation::ProgressPercent(const std::string& fileName, TPercentage percent) {
    if (!owner.OnProgress) return;
    bool goOn = true;
    owner.OnProgress(owner, fileName, percent, goOn);
    if (!goOn) Cancel();
}

bool TBackupFile::Operation::AskForDisk(int32_t disk) {
    bool goOn = true;
    if (owner.OnNeedDisk) {
        owner.OnNeedDisk(owner, static_cast<uint16_t>(disk), goOn);
    } else {
        std::string text(kBackupDiskPrompt);
        text.replace(text.find("%s"), 2, std::to_string(disk));
        const auto answer = owner.dialogs_.ShowMessageBox(platform::ui::MessageDialog(
            platform::ui::DialogType::Information, std::move(text), platform::ui::DialogButtons::OkCancel));
        goOn = answer == platform::ui::DialogResult::Ok;
    }
    if (!goOn) Cancel();
    return goOn;
}

void TBackupFile::Operation::End() {
    owner.busy_ = false;
    if (owner.errorCode_ != kBackupErrorNone) owner.ErrorMessage(owner.errorCode_);
}

TPercentage BackupPercent(int64_t done, int64_t total) noexcept {
    if (total <= 0 || done <= 0) return 0;
    if (done >= total) return 100;
    return static_cast<TPercentage>(done * 100 / total);
}

std::string BackupVolumeName(std::string_view archiveName, int32_t volume) {
    const size_t slash = archiveName.rfind('/');
    const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = archiveName.rfind('.');
    if (dot == std::string_view::npos || dot < start) dot = archiveName.size();
    char digits[16];
    std::snprintf(digits, sizeof digits, ".%03d", static_cast<int>(volume % 1000));
    return std::string(archiveName.substr(0, dot)) + digits;
}

std::string BackupLowerName(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

int BackupZlibLevel(TCompressionLevel level) noexcept {
    switch (level) {
    case TCompressionLevel::clFastest: return 1;
    case TCompressionLevel::clNone: return 0;
    case TCompressionLevel::clDefault: return -1;
    case TCompressionLevel::clMax: return 9;
    }
    return 1;
}

} // namespace shell
