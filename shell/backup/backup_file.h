// TBackupFile: writes and reads the program's backup archives, one archive
// file (optionally spread over numbered volumes) holding any number of
// files, each cut into 16,384-byte blocks compressed one by one with zlib.
// It also reads the older archive generation whose blocks are LZRW1/KH
// compressed. The backup window drives one instance; the component itself
// has no window and reaches the user only through its events and, without
// an error or disk handler, the dialog service.
//
// Archive layout (every integer a signed 32-bit little-endian value):
//   header   title length, title, total size, file count
//   entries  name length (> 0), lower-case full path or "FILE:LIST",
//            DOS date-time, data segment[, "NEXT:DISK" + "002" entry]
//   end      0
//   segment  "EC2\0", blocks (length L then |L| bytes: L > 0 one zlib
//            stream, L < 0 stored bytes), 0
//   old      "ECS\0", byte count of what follows, blocks (size N then N
//            bytes of LZRW1/KH data), no end value
// A volume after the first is named as the archive with the extension
// replaced by ".002", ".003", ...; it has no header and starts with the
// continuation segment of the interrupted file.
//
// Files are written through the platform's replacing writer: an archive
// takes the place of an older one only when complete, and the restored
// files take their targets' places together, only once the whole archive
// was read (and OnReplaceFiles let them). Restored names are looked up
// without regard to case.
//
// One thread; between blocks the progress event lets the owner's message
// loop run (and call Stop).
#pragma once

#include "platform/base/exception.h"
#include "platform/base/stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace shell {

enum class TBackupMode : uint8_t { bmAll, bmIncremental };
// Mapped in this order to zlib levels 1, 0, -1 (zlib's default) and 9.
enum class TCompressionLevel : uint8_t { clFastest, clNone, clDefault, clMax };
enum class TRestoreMode : uint8_t { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };
// 0 to 100.
using TPercentage = int32_t;

// The error codes the component reports.
enum TBackupError : int32_t {
    kBackupErrorNone = 0,
    kBackupErrorReadFile = 1,        // "Cannot read file"
    kBackupErrorOverwrite = 2,       // "Overwriting file failed"
    kBackupErrorReadArchive = 3,     // "Cannot read archive"
    kBackupErrorWriteArchive = 4,    // "Cannot write to archive"
    kBackupErrorArchiveType = 5,     // "Invalid archive type"
    kBackupErrorCompression = 6,     // "Compression error"
    kBackupErrorFileIdList = 7,      // "Cannot create temporary file to save the file IDs"
};

// Raised inside Restore when the header cannot be read ("Cannot read
// archive"), a segment has a foreign signature ("Invalid archive type") or a
// block is damaged; Restore reports the code through OnError and answers
// false.
class EBackupArchiveError : public platform::Exception {
public:
    EBackupArchiveError(int32_t code, std::string message) : platform::Exception(std::move(message)), code_(code) {}
    int32_t Code() const noexcept { return code_; }

private:
    int32_t code_;
};

inline constexpr std::string_view kBackupVersion = "3.00";
inline constexpr std::string_view kBackupStreamName = ":STREAM";
inline constexpr std::string_view kBackupFileListName = "FILE:LIST";
inline constexpr std::string_view kBackupNextDiskName = "NEXT:DISK";
inline constexpr int32_t kBackupBlockSize = 16384;
inline constexpr int32_t kBackupOldBlockSize = 32768;

class TBackupFile {
public:
    using TProgressEvent = std::function<void(TBackupFile& sender, const std::string& fileName, TPercentage percent,
                                              bool& Continue)>;
    using TNeedDiskEvent = std::function<void(TBackupFile& sender, uint16_t diskId, bool& Continue)>;
    using TRestoreFileEvent = std::function<void(TBackupFile& sender, std::string& fileName, int32_t fileDate,
                                                 bool& doRestore)>;
    using TBackupErrorEvent = std::function<void(TBackupFile& sender, int32_t error, const std::string& errString)>;
    using TReplaceFilesEvent =
        std::function<void(TBackupFile& sender, const std::vector<std::string>& targets, bool& doReplace)>;

    // `dialogs` shows the error box and the disk prompt when no handler is
    // set; it must outlive the component.
    explicit TBackupFile(platform::ui::Dialogs& dialogs);
    ~TBackupFile();
    TBackupFile(const TBackupFile&) = delete;
    TBackupFile& operator=(const TBackupFile&) = delete;

    // Always "3.00".
    std::string_view Version() const noexcept { return kBackupVersion; }

    const std::string& BackupTitle() const noexcept { return backupTitle_; }
    void SetBackupTitle(std::string title) { backupTitle_ = std::move(title); }
    TBackupMode BackupMode() const noexcept { return backupMode_; }
    // bmIncremental also sets SetArchiveFlag.
    void SetBackupMode(TBackupMode mode);
    TCompressionLevel CompressionLevel() const noexcept { return compressionLevel_; }
    void SetCompressionLevel(TCompressionLevel level) { compressionLevel_ = level; }
    TRestoreMode RestoreMode() const noexcept { return restoreMode_; }
    void SetRestoreMode(TRestoreMode mode) { restoreMode_ = mode; }
    // Size limit of one volume in bytes; 0: one file, no volumes.
    int32_t MaxSize() const noexcept { return maxSize_; }
    void SetMaxSize(int32_t size) { maxSize_ = size; }
    // Clears each file's archive mark after it is archived. Linux files have
    // no archive attribute: the mark is set while the file's modification
    // time differs from the one the extended attribute "user.archived"
    // recorded when the mark was last cleared (a file system without
    // extended attributes keeps every mark set).
    bool SetArchiveFlag() const noexcept { return setArchiveFlag_; }
    void SetSetArchiveFlag(bool value) { setArchiveFlag_ = value; }
    bool RestoreFullPath() const noexcept { return restoreFullPath_; }
    void SetRestoreFullPath(bool value) { restoreFullPath_ = value; }
    bool SaveFileID() const noexcept { return saveFileId_; }
    void SetSaveFileID(bool value) { saveFileId_ = value; }

    TProgressEvent OnProgress;
    TNeedDiskEvent OnNeedDisk;
    TRestoreFileEvent OnRestoreFile;
    // Once at the end of a restore that read its whole archive, before the
    // first restored file takes its target's place: `targets` are those
    // about to be replaced (or made), in the archive's order. A cleared
    // doReplace ends the restore as cancelled, every target as it was. Not
    // called when nothing is to be written (a verify).
    TReplaceFilesEvent OnReplaceFiles;
    TBackupErrorEvent OnError;

    // The streams used instead of files when the archive name is ":STREAM"
    // (not owned).
    void SetInputStream(platform::TStream* stream) { inputStream_ = stream; }
    void SetOutputStream(platform::TStream* stream) { outputStream_ = stream; }

    // Archives the files that the specifications of `fileList` name (a full
    // path, possibly with wild cards, optionally followed by " /s" for
    // sub-folders) into `archiveName`. True when the archive was written to
    // its end.
    bool Backup(const std::vector<std::string>& fileList, const std::string& archiveName);
    // Writes the archived files back: to their stored paths when
    // `destFolder` is empty, else into `destFolder`, all of them together
    // at the end (see OnReplaceFiles); nothing is replaced when the run
    // fails or is cancelled. True when no error occurred and nothing
    // cancelled.
    bool Restore(const std::string& archiveName, const std::string& destFolder);
    // The archive's title ("" when it cannot be read); fills `list` (when
    // given) with the lines of the file-ID list when the archive starts with
    // one; sets TotalSize and FileCount from the header.
    std::string ReadFileList(const std::string& archiveName, std::vector<std::string>* list);

    bool IsBusy() const noexcept { return busy_; }
    // The running operation ends after the current block.
    void Stop() noexcept { continue_ = false; }
    // Reports `code` through OnError, or without a handler in an error box.
    void ErrorMessage(int32_t code);
    // The text of an error code ("" for 0 or an unknown code).
    static std::string_view ErrorText(int32_t code);

    // Run-time state of the last or running operation.
    int64_t TotalSize() const noexcept { return totalSize_; }
    int32_t FileCount() const noexcept { return fileCount_; }
    int64_t BytesDone() const noexcept { return bytesDone_; }
    int64_t BytesWritten() const noexcept { return bytesWritten_; }
    const std::string& CurrentFile() const noexcept { return currentFile_; }
    int32_t LastError() const noexcept { return errorCode_; }
    int32_t FilesProcessed() const noexcept { return filesProcessed_; }

    // The state of one running operation; defined and used only by the
    // component's own files (backup_file_internal.h).
    struct Operation;

private:

    platform::ui::Dialogs& dialogs_;
    std::string backupTitle_;
    TBackupMode backupMode_ = TBackupMode::bmAll;
    TCompressionLevel compressionLevel_ = TCompressionLevel::clFastest;
    TRestoreMode restoreMode_ = TRestoreMode::rmAll;
    int32_t maxSize_ = 0;
    bool setArchiveFlag_ = false;
    bool restoreFullPath_ = false;
    bool saveFileId_ = true;
    platform::TStream* inputStream_ = nullptr;
    platform::TStream* outputStream_ = nullptr;

    int64_t totalSize_ = 0;
    int32_t fileCount_ = 0;
    int64_t bytesDone_ = 0;
    int64_t bytesWritten_ = 0;
    std::string currentFile_;
    bool busy_ = false;
    bool continue_ = true;
    int32_t errorCode_ = 0;
    int32_t filesProcessed_ = 0;
};

// Expands one LZRW1/KH block of the old archive generation into `dest`
// (room for kBackupOldBlockSize bytes); answers the output size. Raises
// EBackupArchiveError on a block that would write past the room or read
// past its end.
int32_t Lzrw1KHDecompress(std::span<const uint8_t> source, std::span<uint8_t> dest);

} // namespace shell
