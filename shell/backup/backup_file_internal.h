// What the files of the backup archive component share: the state of one
// running operation (busy and continue flags, counters, progress, the
// error code, the disk prompt), the zlib block coder, the little-endian
// integers of the layout, the volume names and the selection of files.
// Callers outside shell/backup_file*.cpp use backup_file.h instead.
//
// One thread, as the component.
#pragma once

#include "shell/backup/backup_file.h"

#include "platform/base/stream.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The segment signatures of the two archive generations.
inline constexpr char kBackupSegmentSignature[4] = {'E', 'C', '2', '\0'};
inline constexpr char kBackupOldSegmentSignature[4] = {'E', 'C', 'S', '\0'};
// Room kept free below MaxSize for the block, the end of the segment and
// the volume-change entry that may follow it.
inline constexpr int32_t kBackupVolumeRoom = kBackupBlockSize + 100;
// The largest old-generation block that is read: a block that did not
// compress is stored with one flag byte, a compressed one holds a control
// word per 16 items besides its items.
inline constexpr int32_t kBackupOldBlockLimit = kBackupOldBlockSize + kBackupOldBlockSize / 8 + 16;
// Files and archives are counted in signed 32-bit fields.
inline constexpr int64_t kBackupSizeLimit = int64_t{1} << 31;
inline constexpr int32_t kBackupLastVolume = 999;
inline constexpr std::string_view kBackupDiskPrompt = "Please insert disk %s and click OK to continue.";

// The state of one Backup or Restore, made when it starts. It sets the
// component's busy and continue flags and clears its counters; destroying
// it clears busy.
struct TBackupFile::Operation {
    explicit Operation(TBackupFile& owner);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    TBackupFile& owner;

    bool Continuing() const noexcept { return owner.continue_; }
    void Cancel() noexcept { owner.continue_ = false; }
    // Records `code` (the first one sticks) and ends the run after the
    // current block.
    void Fail(int32_t code) noexcept;
    int32_t ErrorCode() const noexcept { return owner.errorCode_; }

    void SetTotals(int64_t totalSize, int32_t fileCount) noexcept;
    void AddBytesDone(int64_t bytes) noexcept { owner.bytesDone_ += bytes; }
    void AddBytesWritten(int64_t bytes) noexcept { owner.bytesWritten_ += bytes; }
    void CountFile() noexcept { ++owner.filesProcessed_; }
    void SetCurrentFile(std::string name) { owner.currentFile_ = std::move(name); }

    // Calls OnProgress with `fileName` and the bytes done as a percentage
    // of the total size; a cleared Continue ends the run.
    void Progress(const std::string& fileName);
    void ProgressPercent(const std::string& fileName, TPercentage percent);
    // Asks for volume `disk` through OnNeedDisk or, without a handler, the
    // dialog service; false (and the run ends) when the user refused.
    bool AskForDisk(int32_t disk);
    // Ends the run: clears busy, then reports the error code, when there
    // is one, as ErrorMessage does.
    void End();
};

// bytes done * 100 / total, 0 for an empty total, never above 100.
TPercentage BackupPercent(int64_t done, int64_t total) noexcept;

// `archiveName` with the extension of its last component replaced by "."
// and `volume` in three digits ("/b/a.bck", 2 -> "/b/a.002"; a name
// without an extension gets one).
std::string BackupVolumeName(std::string_view archiveName, int32_t volume);

// `text` with its ASCII letters in lower case (names on the disk are UTF-8
// bytes, which other letters would corrupt).
std::string BackupLowerName(std::string_view text);

// Compresses and expands the archive's blocks, each as one complete zlib
// stream; the streams are made once per coder and reset for each block.
// zlib gets the component's own allocation routines.
class BackupBlockCoder {
public:
    // `level` the zlib level (0 to 9, -1 zlib's default). Raises
    // EBackupArchiveError kBackupErrorCompression when zlib cannot start.
    explicit BackupBlockCoder(int level);
    ~BackupBlockCoder();
    BackupBlockCoder(const BackupBlockCoder&) = delete;
    BackupBlockCoder& operator=(const BackupBlockCoder&) = delete;

    enum class Packed : uint8_t { Compressed, TooLarge, Failed };
    // Compresses `block` into `out` (room for kBackupBlockSize bytes);
    // Compressed with the stream's length in `packedSize`, TooLarge when
    // the stream does not fit the room, Failed when zlib reports an error.
    Packed Compress(std::span<const uint8_t> block, std::span<uint8_t> out, int32_t& packedSize);
    // Expands the complete zlib stream `block` into `out` (room for
    // kBackupBlockSize bytes); the output size, or -1 when the data is not
    // one complete stream whose output fits the room.
    int32_t Expand(std::span<const uint8_t> block, std::span<uint8_t> out);

private:
    struct Streams;
    std::unique_ptr<Streams> streams_;
};

// The zlib level of a compression level: 1, 0, -1 and 9.
int BackupZlibLevel(TCompressionLevel level) noexcept;

// Little-endian 32-bit integers of the layout.
inline void BackupPutInt32(std::vector<uint8_t>& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 24));
}
inline int32_t BackupGetInt32(const uint8_t* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

// One file chosen for a backup: the name stored in the archive (the full
// path in lower case) and the path on the disk.
struct BackupSelectedFile {
    std::string storedName;
    std::string diskPath;
};

// Adds the files the file pattern `pattern` names (a full path whose last
// component may hold the wild cards * and ?, optionally followed by " /s"
// for sub-folders as well) to `files`, skipping names already there, the
// archive `archiveName` itself and, with `incrementalOnly`, files whose
// archive mark is clear.
void SelectFiles(std::string_view pattern, std::string_view archiveName, bool incrementalOnly,
                 std::vector<BackupSelectedFile>& files);

// The archive mark of the file `path` (see TBackupFile::SetArchiveFlag):
// true unless the extended attribute "user.archived" records the file's
// current modification time. Never raises.
bool BackupArchiveMarkSet(const std::string& path) noexcept;
// Records the file's current modification time in "user.archived"; a file
// system without extended attributes keeps the mark set. Never raises.
void ClearBackupArchiveMark(const std::string& path) noexcept;

} // namespace shell
