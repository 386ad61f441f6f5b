// TBackupFile::Backup: selects the files, writes the header, the optional
// file-ID list and one entry per file, each file's data in 16,384-byte
// blocks of one zlib stream each, spread over volumes when MaxSize asks
// for them.
//
// Every volume is written through a ReplacingFileWriter: a volume takes
// the place of an older file of its name when it is closed, the last one
// only after the archive's final 0, so a failed or cancelled backup leaves
// an older single-volume archive as it was and no partial file. An earlier
// volume is committed when it is closed, before the next disk is asked
// for, because the user may take its medium away then. The caller's output
// stream (":STREAM") takes the whole archive: it has no volumes.
#include "shell/backup/backup_file.h"

#include "shell/backup/backup_file_internal.h"

#include "platform/files/dos_file_time.h"
#include "platform/files/file_stream.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/files/temp_files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace shell {
namespace {

// The volume in work: the caller's stream or a replacing file, with a
// buffer that gathers the small fields and the blocks into large writes.
class WriterVolumeOutput {
public:
    WriterVolumeOutput(TBackupFile::Operation& op, platform::TStream* stream, std::string archiveName)
        : op_(op), stream_(stream), archiveName_(std::move(archiveName)) {
        buffer_.reserve(kFlushAt + kBackupBlockSize + 64);
    }

    void OpenVolume(int32_t volume) {
        volumePosition_ = 0;
        if (stream_ != nullptr) return;
        const std::string name = volume == 1 ? archiveName_ : BackupVolumeName(archiveName_, volume);
        writer_ = std::make_unique<platform::ReplacingFileWriter>(name);
    }

    void Put(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        buffer_.insert(buffer_.end(), bytes, bytes + size);
        volumePosition_ += static_cast<int64_t>(size);
        op_.AddBytesWritten(static_cast<int64_t>(size));
        if (buffer_.size() >= kFlushAt) Flush();
    }
    void PutInt32(int32_t value) {
        const std::array<uint8_t, 4> bytes = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        Put(bytes.data(), bytes.size());
    }
    void PutText(std::string_view text) {
        PutInt32(static_cast<int32_t>(text.size()));
        Put(text.data(), text.size());
    }

    int64_t VolumePosition() const noexcept { return volumePosition_; }

    void Flush() {
        if (buffer_.empty()) return;
        platform::TStream& out = stream_ != nullptr ? *stream_ : *writer_;
        out.WriteBuffer(buffer_.data(), static_cast<int32_t>(buffer_.size()));
        buffer_.clear();
    }

    // Makes the volume complete: the caller's stream gets what is left in
    // the buffer, a file takes the place of an older one of its name.
    void CloseVolume() {
        Flush();
        if (writer_) {
            writer_->Commit();
            writer_.reset();
        }
    }

    // After a failure or a cancel: the caller's stream keeps what was
    // written, a file in work is removed. Never raises.
    void Abandon() noexcept {
        if (stream_ != nullptr) {
            try {
                Flush();
            } catch (...) {
            }
        }
        buffer_.clear();
        writer_.reset();
    }

private:
    static constexpr size_t kFlushAt = 1 << 16;

    TBackupFile::Operation& op_;
    platform::TStream* stream_;
    std::string archiveName_;
    std::unique_ptr<platform::ReplacingFileWriter> writer_;
    std::vector<uint8_t> buffer_;
    int64_t volumePosition_ = 0;
};

// One listed file: its names, its size when it exists, and whether it is
// the file-ID list.
struct WriterItem {
    std::string storedName;
    std::string diskPath;
    int64_t size = 0;
    bool exists = false;
    bool isList = false;
};

// Removes the file-ID list's temporary file when the backup ends.
struct WriterTempFile {
    std::string path;
    ~WriterTempFile() {
        if (path.empty()) return;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

// Writes the data of one file, segment by segment and volume by volume.
class WriterFileData {
public:
    WriterFileData(TBackupFile::Operation& op, WriterVolumeOutput& out, BackupBlockCoder& coder, int32_t maxSize,
                   int32_t& volume, bool volumes)
        : op_(op), out_(out), coder_(coder), maxSize_(maxSize), volume_(volume), volumes_(volumes) {}

    // Writes the segments of `source` (`remaining` bytes are archived) under
    // the progress name `name`.
    void Write(platform::TStream& source, int64_t remaining, const std::string& name) {
        bool continuation = false;
        do {
            WriteSegment(source, remaining, name, continuation);
            continuation = true;
        } while (remaining > 0 && op_.Continuing());
    }

private:
    bool VolumeHasRoom() const {
        return !volumes_ || maxSize_ <= 0 || out_.VolumePosition() < static_cast<int64_t>(maxSize_) - kBackupVolumeRoom;
    }

    // Reads up to one block of `source`; the bytes read (0 at its end).
    // Raises EBackupArchiveError kBackupErrorReadFile.
    int32_t ReadBlock(platform::TStream& source, int64_t remaining) {
        const auto wanted = static_cast<int32_t>(std::min<int64_t>(remaining, kBackupBlockSize));
        int32_t got = 0;
        try {
            while (got < wanted) {
                const int32_t n = source.Read(raw_.data() + got, wanted - got);
                if (n <= 0) break;
                got += n;
            }
        } catch (const platform::Exception&) {
            throw EBackupArchiveError(kBackupErrorReadFile, std::string(TBackupFile::ErrorText(kBackupErrorReadFile)));
        }
        return got;
    }

    void WriteSegment(platform::TStream& source, int64_t& remaining, const std::string& name, bool continuation) {
        out_.Put(kBackupSegmentSignature, sizeof kBackupSegmentSignature);
        // A segment that starts a volume takes at least one block, so that
        // a MaxSize below the room of one block still makes progress.
        bool first = continuation;
        while (remaining > 0 && op_.Continuing() && (first || VolumeHasRoom())) {
            first = false;
            const int32_t count = ReadBlock(source, remaining);
            if (count == 0) {
                // The file became shorter since it was measured.
                remaining = 0;
                break;
            }
            int32_t packedSize = 0;
            const auto packed = coder_.Compress(std::span<const uint8_t>(raw_.data(), static_cast<size_t>(count)),
                                                packed_, packedSize);
            if (packed == BackupBlockCoder::Packed::Failed) {
                op_.Fail(kBackupErrorCompression);
                break;
            }
            if (packed == BackupBlockCoder::Packed::Compressed) {
                out_.PutInt32(packedSize);
                out_.Put(packed_.data(), static_cast<size_t>(packedSize));
            } else {
                out_.PutInt32(-count);
                out_.Put(raw_.data(), static_cast<size_t>(count));
            }
            remaining -= count;
            op_.AddBytesDone(count);
            op_.Progress(name);
        }
        out_.PutInt32(0);
        if (remaining > 0 && op_.Continuing()) ChangeVolume();
    }

    void ChangeVolume() {
        if (volume_ >= kBackupLastVolume) {
            op_.Fail(kBackupErrorWriteArchive);
            return;
        }
        ++volume_;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(volume_));
        out_.PutText(std::string(kBackupNextDiskName) + digits);
        out_.CloseVolume();
        if (!op_.AskForDisk(volume_)) return;
        out_.OpenVolume(volume_);
    }

    TBackupFile::Operation& op_;
    WriterVolumeOutput& out_;
    BackupBlockCoder& coder_;
    int32_t maxSize_;
    int32_t& volume_;
    bool volumes_;
    std::vector<uint8_t> raw_ = std::vector<uint8_t>(kBackupBlockSize);
    std::vector<uint8_t> packed_ = std::vector<uint8_t>(kBackupBlockSize);
};

// The listed files with their sizes; false when one of them, or all of
// them together, would not fit the archive's 32-bit fields.
bool WriterMeasure(std::vector<WriterItem>& items, int64_t& total) {
    total = 0;
    bool fits = true;
    for (auto& item : items) {
        std::error_code error;
        const auto size = std::filesystem::file_size(item.diskPath, error);
        item.exists = !error;
        if (!item.exists) continue;
        item.size = static_cast<int64_t>(size);
        if (item.size >= kBackupSizeLimit) fits = false;
        total += item.size;
    }
    return fits && total < kBackupSizeLimit;
}

// The file-ID list line of `item`: path, tab, DOS date-time, "=", size.
std::string WriterListLine(const WriterItem& item) {
    return item.storedName + "\t" + std::to_string(platform::FileDosDateTime(item.diskPath)) + "=" +
           std::to_string(item.size) + "\r\n";
}

} // namespace

bool TBackupFile::Backup(const std::vector<std::string>& fileList, const std::string& archiveName) {
    Operation op(*this);
    const bool toStream = archiveName == kBackupStreamName;
    bool written = false;

    std::vector<BackupSelectedFile> selected;
    for (const auto& pattern : fileList)
        SelectFiles(pattern, toStream ? std::string_view() : std::string_view(archiveName),
                    backupMode_ == TBackupMode::bmIncremental, selected);
    std::vector<WriterItem> items;
    items.reserve(selected.size() + 1);
    for (auto& file : selected) items.push_back({std::move(file.storedName), std::move(file.diskPath)});

    op.ProgressPercent(std::string(), 0);
    int64_t total = 0;
    const bool fits = WriterMeasure(items, total);
    const auto fileCount = static_cast<int32_t>(items.size());

    WriterTempFile listFile;
    if (!fits) {
        op.Fail(kBackupErrorReadFile);
    } else if (saveFileId_) {
        std::string listText;
        for (const auto& item : items)
            if (item.exists) listText += WriterListLine(item);
        total += static_cast<int64_t>(listText.size());
        if (total >= kBackupSizeLimit) {
            op.Fail(kBackupErrorReadFile);
        } else {
            try {
                listFile.path = platform::GetTempFileName(platform::GetTempPath(), "FID");
                platform::TFileStream stream(listFile.path, platform::fmCreate);
                stream.WriteBuffer(listText.data(), static_cast<int32_t>(listText.size()));
                items.insert(items.begin(), WriterItem{std::string(kBackupFileListName), listFile.path,
                                                       static_cast<int64_t>(listText.size()), true, true});
            } catch (const platform::Exception&) {
                op.Fail(kBackupErrorFileIdList);
            }
        }
    }
    op.SetTotals(total, fileCount);

    if (op.Continuing()) {
        WriterVolumeOutput out(op, toStream ? outputStream_ : nullptr, archiveName);
        try {
            if (toStream && outputStream_ == nullptr) throw platform::EWriteError();
            BackupBlockCoder coder(BackupZlibLevel(compressionLevel_));
            int32_t volume = 1;
            out.OpenVolume(volume);
            out.PutText(backupTitle_);
            out.PutInt32(static_cast<int32_t>(total));
            out.PutInt32(fileCount);
            WriterFileData data(op, out, coder, maxSize_, volume, !toStream);
            for (const auto& item : items) {
                if (!op.Continuing()) break;
                if (!item.exists) continue;
                std::unique_ptr<platform::TFileStream> source;
                int32_t date = 0;
                try {
                    source = std::make_unique<platform::TFileStream>(item.diskPath,
                                                                     platform::fmOpenRead | platform::fmShareDenyNone);
                    date = platform::FileDosDateTime(source->Handle());
                } catch (const platform::Exception&) {
                    op.Fail(kBackupErrorReadFile);
                    break;
                }
                op.SetCurrentFile(item.storedName);
                out.PutText(item.storedName);
                out.PutInt32(date);
                data.Write(*source, item.size, item.storedName);
                source.reset();
                if (!op.Continuing()) break;
                if (!item.isList) {
                    if (setArchiveFlag_) ClearBackupArchiveMark(item.diskPath);
                    op.CountFile();
                }
            }
            if (op.Continuing()) {
                out.PutInt32(0);
                out.CloseVolume();
                written = true;
            }
        } catch (const EBackupArchiveError& e) {
            op.Fail(e.Code());
        } catch (const platform::Exception&) {
            op.Fail(kBackupErrorWriteArchive);
        }
        if (!written) out.Abandon();
    }

    op.ProgressPercent(std::string(), 100);
    op.End();
    return written && op.ErrorCode() == kBackupErrorNone;
}

} // namespace shell
