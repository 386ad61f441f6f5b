// TBackupFile::Restore and TBackupFile::ReadFileList: read an archive of
// either generation entry by entry, volume by volume, and write the chosen
// files back.
//
// Every block is read and expanded, also for a file that is not written
// back (a verify declines them all), so that a damaged block is found:
// zlib's refusal is error 6 ("Compression error"), damaged structure
// (a block longer than the buffers, a negative size, a foreign signature,
// an archive that ends early, a stored name that is not absolute or holds
// a ".." component) is error 5 ("Invalid archive type"); the header that
// cannot be read is error 3 ("Cannot read archive"). A refused length is
// never allocated.
//
// A restored file is written into a ReplacingFileWriter beside its target,
// sealed when its data is complete (the next entry, not a volume change,
// or the archive's end is read), and every one takes its target's place
// only after the whole archive was read, and OnReplaceFiles let them: a
// failed, cancelled or refused restore leaves every target as it was.
#include "shell/backup/backup_file.h"

#include "platform/text/split_lines.h"
#include "shell/backup/backup_file_internal.h"

#include "platform/files/case_insensitive_path.h"
#include "platform/files/dos_file_time.h"
#include "platform/files/file_stream.h"
#include "platform/files/replacing_file_writer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace shell {
namespace {

[[noreturn]] void ReaderRaise(int32_t code) { throw EBackupArchiveError(code, std::string(TBackupFile::ErrorText(code))); }

// Buffered reading of the archive's volume in work: the caller's stream or
// a volume file.
class ReaderArchiveInput {
public:
    ReaderArchiveInput() : buffer_(kBufferSize) {}

    void UseStream(platform::TStream* stream) {
        file_.reset();
        stream_ = stream;
        pos_ = len_ = 0;
    }
    // Raises EBackupArchiveError kBackupErrorReadArchive.
    void OpenFile(const std::string& path) {
        Close();
        try {
            file_ = std::make_unique<platform::TFileStream>(path, platform::fmOpenRead | platform::fmShareDenyNone);
        } catch (const platform::Exception&) {
            ReaderRaise(kBackupErrorReadArchive);
        }
        stream_ = file_.get();
    }
    void Close() noexcept {
        file_.reset();
        stream_ = nullptr;
        pos_ = len_ = 0;
    }
    platform::TStream* Stream() const noexcept { return stream_; }

    // Exactly `count` bytes; raises EBackupArchiveError `code` when the
    // volume ends before them or cannot be read.
    void Read(void* out, size_t count, int32_t code) {
        auto* bytes = static_cast<uint8_t*>(out);
        while (count > 0) {
            if (pos_ == len_ && !Fill(code)) ReaderRaise(code);
            const size_t n = std::min(count, len_ - pos_);
            std::memcpy(bytes, buffer_.data() + pos_, n);
            pos_ += n;
            bytes += n;
            count -= n;
        }
    }
    int32_t ReadInt32(int32_t code) {
        uint8_t bytes[4];
        Read(bytes, sizeof bytes, code);
        return BackupGetInt32(bytes);
    }
    // A text of `length` bytes; a negative length or one beyond the
    // volume's end is refused before anything is allocated.
    std::string ReadText(int32_t length, int32_t code) {
        if (length < 0 || length > Remaining(code)) ReaderRaise(code);
        std::string text(static_cast<size_t>(length), '\0');
        Read(text.data(), text.size(), code);
        return text;
    }

private:
    static constexpr size_t kBufferSize = 1 << 16;

    int64_t Remaining(int32_t code) {
        if (stream_ == nullptr) return 0;
        try {
            return stream_->GetSize() - stream_->GetPosition() + static_cast<int64_t>(len_ - pos_);
        } catch (const platform::Exception&) {
            ReaderRaise(code);
        }
    }
    bool Fill(int32_t code) {
        if (stream_ == nullptr) return false;
        int32_t n = 0;
        try {
            n = stream_->Read(buffer_.data(), static_cast<int32_t>(buffer_.size()));
        } catch (const platform::Exception&) {
            ReaderRaise(code);
        }
        pos_ = 0;
        len_ = n > 0 ? static_cast<size_t>(n) : 0;
        return len_ > 0;
    }

    std::unique_ptr<platform::TFileStream> file_;
    platform::TStream* stream_ = nullptr;
    std::vector<uint8_t> buffer_;
    size_t pos_ = 0;
    size_t len_ = 0;
};

// The file-ID list read into memory, no larger than any list a backup
// could have written a line for.
class ReaderListSink final : public platform::TStream {
public:
    static constexpr size_t kLimit = size_t{64} << 20;

    std::string text;

    int32_t Write(const void* buffer, int32_t count) override {
        if (text.size() + static_cast<size_t>(count) > kLimit) ReaderRaise(kBackupErrorArchiveType);
        text.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
        return count;
    }
    int32_t Read(void*, int32_t) override { throw platform::EReadError(); }
    void SetSize(int64_t) override { throw platform::EWriteError(); }
    int64_t Seek(int64_t, int) override { return static_cast<int64_t>(text.size()); }
};

// Reads data segments of both generations into a sink (or nowhere).
class ReaderSegments {
public:
    ReaderSegments(TBackupFile::Operation& op, ReaderArchiveInput& input, bool progress)
        : op_(op), input_(input), progress_(progress), coder_(1) {}

    void ReadSegment(platform::TStream* sink, const std::string& name) {
        char signature[4];
        input_.Read(signature, sizeof signature, kBackupErrorArchiveType);
        if (std::memcmp(signature, kBackupOldSegmentSignature, 4) == 0) {
            ReadOldSegment(sink, name);
            return;
        }
        if (std::memcmp(signature, kBackupSegmentSignature, 4) != 0) ReaderRaise(kBackupErrorArchiveType);
        while (op_.Continuing()) {
            const int32_t length = input_.ReadInt32(kBackupErrorArchiveType);
            if (length == 0) break;
            if (length < -kBackupBlockSize || length > kBackupBlockSize) ReaderRaise(kBackupErrorArchiveType);
            const auto size = static_cast<size_t>(length < 0 ? -length : length);
            input_.Read(block_.data(), size, kBackupErrorArchiveType);
            if (length < 0) {
                Deliver(sink, std::span<const uint8_t>(block_.data(), size), name);
                continue;
            }
            const int32_t expanded = coder_.Expand(std::span<const uint8_t>(block_.data(), size), output_);
            if (expanded < 0) {
                op_.Fail(kBackupErrorCompression);
                break;
            }
            Deliver(sink, std::span<const uint8_t>(output_.data(), static_cast<size_t>(expanded)), name);
        }
    }

private:
    void ReadOldSegment(platform::TStream* sink, const std::string& name) {
        int64_t left = input_.ReadInt32(kBackupErrorArchiveType);
        if (left < 0) ReaderRaise(kBackupErrorArchiveType);
        while (left > 0 && op_.Continuing()) {
            const int32_t size = input_.ReadInt32(kBackupErrorArchiveType);
            if (size <= 0 || size > kBackupOldBlockLimit) ReaderRaise(kBackupErrorArchiveType);
            input_.Read(oldBlock_.data(), static_cast<size_t>(size), kBackupErrorArchiveType);
            const int32_t expanded =
                Lzrw1KHDecompress(std::span<const uint8_t>(oldBlock_.data(), static_cast<size_t>(size)), oldOutput_);
            Deliver(sink, std::span<const uint8_t>(oldOutput_.data(), static_cast<size_t>(expanded)), name);
            left -= int64_t{size} + 4;
        }
    }

    void Deliver(platform::TStream* sink, std::span<const uint8_t> data, const std::string& name) {
        if (sink != nullptr && !data.empty()) {
            try {
                sink->WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
            } catch (const EBackupArchiveError&) {
                throw;
            } catch (const platform::Exception&) {
                op_.Fail(kBackupErrorReadFile);
                return;
            }
        }
        op_.AddBytesDone(static_cast<int64_t>(data.size()));
        if (progress_) op_.Progress(name);
    }

    TBackupFile::Operation& op_;
    ReaderArchiveInput& input_;
    bool progress_;
    BackupBlockCoder coder_;
    std::vector<uint8_t> block_ = std::vector<uint8_t>(kBackupBlockSize);
    std::vector<uint8_t> output_ = std::vector<uint8_t>(kBackupBlockSize);
    std::vector<uint8_t> oldBlock_ = std::vector<uint8_t>(kBackupOldBlockLimit);
    std::vector<uint8_t> oldOutput_ = std::vector<uint8_t>(kBackupOldBlockSize);
};

// The restored files: the one whose data may still go on in the next
// volume, and those complete, sealed, that wait for the end of the archive
// to take their targets' places.
class ReaderPendingFiles {
public:
    platform::TStream* Sink() const noexcept { return writer_.get(); }

    void Start(const std::string& target, int32_t date) {
        writer_ = std::make_unique<platform::ReplacingFileWriter>(target);
        if (const auto time = platform::TimePointFromDosDateTime(date)) writer_->SetModificationTime(*time);
    }
    // The file in work is complete: it waits, without a handle, for Commit.
    void Seal(TBackupFile::Operation& op) {
        if (!writer_) return;
        try {
            writer_->Seal();
            sealed_.push_back(std::move(writer_));
        } catch (const platform::Exception&) {
            op.Fail(kBackupErrorReadFile);
        }
        writer_.reset();
    }
    // The targets of the sealed files, in the archive's order.
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const auto& writer : sealed_) targets.push_back(writer->TargetPath());
        return targets;
    }
    // Every sealed file takes its target's place; the first that cannot
    // ends the run (those after it stay as they were).
    void Commit(TBackupFile::Operation& op) {
        for (auto& writer : sealed_) {
            try {
                writer->Commit();
                op.CountFile();
            } catch (const platform::Exception&) {
                op.Fail(kBackupErrorReadFile);
                break;
            }
        }
        Discard();
    }
    void Discard() noexcept {
        writer_.reset();
        sealed_.clear();
    }

private:
    std::unique_ptr<platform::ReplacingFileWriter> writer_;
    std::vector<std::unique_ptr<platform::ReplacingFileWriter>> sealed_;
};

// A stored name that may be written back: absolute, naming a file, and
// without a ".." component or a NUL.
bool ReaderSafeName(std::string_view name) {
    if (name.empty() || name.front() != '/' || name.back() == '/') return false;
    if (name.find('\0') != std::string_view::npos) return false;
    size_t start = 1;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string ReaderTargetName(const std::string& stored, const std::string& dest, bool fullPath) {
    if (dest.empty()) return stored;
    if (fullPath) return dest + stored.substr(1);
    return dest + stored.substr(stored.rfind('/') + 1);
}

bool ReaderModeAllows(TRestoreMode mode, int32_t targetDate, int32_t archivedDate) {
    const bool exists = targetDate != -1;
    const bool older = exists && static_cast<uint32_t>(targetDate) < static_cast<uint32_t>(archivedDate);
    switch (mode) {
    case TRestoreMode::rmAll: return true;
    case TRestoreMode::rmNoOverwrite: return !exists;
    case TRestoreMode::rmNewer: return !exists || older;
    case TRestoreMode::rmExisting: return exists;
    case TRestoreMode::rmExistingNewer: return exists && older;
    }
    return false;
}

// The volume number of a volume-change entry's name ("NEXT:DISK002" -> 2).
int32_t ReaderDiskNumber(std::string_view name) {
    const std::string_view digits = name.substr(kBackupNextDiskName.size());
    if (digits.empty() || digits.size() > 3) ReaderRaise(kBackupErrorArchiveType);
    int32_t number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') ReaderRaise(kBackupErrorArchiveType);
        number = number * 10 + (c - '0');
    }
    if (number < 2 || number > kBackupLastVolume) ReaderRaise(kBackupErrorArchiveType);
    return number;
}

} // namespace

bool TBackupFile::Restore(const std::string& archiveName, const std::string& destFolder) {
    std::string dest = destFolder;
    if (!dest.empty() && dest.back() != '/') dest += '/';
    const bool fromStream = archiveName == kBackupStreamName;
    std::string archivePath;
    if (!fromStream) {
        archivePath = platform::FindPathIgnoringCase(archiveName);
        if (archivePath.empty()) return false;
    }

    Operation op(*this);
    ReaderArchiveInput input;
    ReaderPendingFiles pending;
    bool ended = false;
    try {
        if (fromStream) {
            if (inputStream_ == nullptr) ReaderRaise(kBackupErrorReadArchive);
            input.UseStream(inputStream_);
        } else {
            input.OpenFile(archivePath);
        }
        (void)input.ReadText(input.ReadInt32(kBackupErrorReadArchive), kBackupErrorReadArchive);
        const int32_t total = input.ReadInt32(kBackupErrorReadArchive);
        const int32_t count = input.ReadInt32(kBackupErrorReadArchive);
        op.SetTotals(total, count);

        ReaderSegments segments(op, input, true);
        std::string currentTarget;
        while (op.Continuing()) {
            const int32_t length = input.ReadInt32(kBackupErrorArchiveType);
            if (length == 0) {
                ended = true;
                break;
            }
            if (length < 0) continue;
            const std::string name = input.ReadText(length, kBackupErrorArchiveType);

            if (name.starts_with(kBackupNextDiskName)) {
                const int32_t disk = ReaderDiskNumber(name);
                if (fromStream) {
                    // The owner may hand in the next volume's stream from
                    // its disk handler; otherwise the same stream goes on.
                    platform::TStream* before = inputStream_;
                    if (!op.AskForDisk(disk)) break;
                    if (inputStream_ != before) {
                        if (inputStream_ == nullptr) ReaderRaise(kBackupErrorReadArchive);
                        input.UseStream(inputStream_);
                    }
                } else {
                    input.Close();
                    const std::string wanted = BackupVolumeName(archivePath, disk);
                    while (op.AskForDisk(disk)) {
                        const std::string found = platform::FindPathIgnoringCase(wanted);
                        if (found.empty()) continue;
                        input.OpenFile(found);
                        break;
                    }
                    if (!op.Continuing()) break;
                }
                segments.ReadSegment(pending.Sink(), currentTarget);
                continue;
            }

            // The file before is complete.
            pending.Seal(op);
            if (!op.Continuing()) break;
            const int32_t date = input.ReadInt32(kBackupErrorArchiveType);
            const bool isList = name == kBackupFileListName;
            if (!isList && !ReaderSafeName(name)) ReaderRaise(kBackupErrorArchiveType);
            std::string target = isList ? name : platform::ResolvePathIgnoringCase(ReaderTargetName(name, dest, restoreFullPath_));
            bool doRestore = !isList && ReaderModeAllows(restoreMode_, platform::FileDosDateTime(target), date);
            if (!isList && OnRestoreFile) {
                std::string chosen = target;
                OnRestoreFile(*this, chosen, date, doRestore);
                if (chosen != target) target = platform::ResolvePathIgnoringCase(chosen);
            }
            if (doRestore) {
                std::error_code error;
                const std::filesystem::path folder = std::filesystem::path(target).parent_path();
                if (!folder.empty()) std::filesystem::create_directories(folder, error);
                doRestore = folder.empty() || std::filesystem::is_directory(folder, error);
            }
            if (doRestore) {
                try {
                    pending.Start(target, date);
                } catch (const platform::Exception&) {
                    op.Fail(kBackupErrorReadFile);
                    break;
                }
            }
            currentTarget = target;
            op.SetCurrentFile(target);
            segments.ReadSegment(pending.Sink(), target);
        }
    } catch (const EBackupArchiveError& e) {
        op.Fail(e.Code());
    } catch (const platform::Exception&) {
        op.Fail(kBackupErrorReadArchive);
    }
    input.Close();
    if (ended && op.Continuing()) pending.Seal(op);
    if (ended && op.Continuing()) {
        const std::vector<std::string> targets = pending.Targets();
        bool doReplace = true;
        if (!targets.empty() && OnReplaceFiles) OnReplaceFiles(*this, targets, doReplace);
        if (!doReplace) op.Cancel();
        if (op.Continuing()) pending.Commit(op);
    }
    pending.Discard();

    const bool ok = op.ErrorCode() == kBackupErrorNone && op.Continuing();
    op.ProgressPercent(std::string(), 100);
    op.End();
    return ok;
}

std::string TBackupFile::ReadFileList(const std::string& archiveName, std::vector<std::string>* list) {
    totalSize_ = 0;
    fileCount_ = 0;
    filesProcessed_ = 0;
    if (list != nullptr) list->clear();
    const bool fromStream = archiveName == kBackupStreamName;
    std::string archivePath;
    if (!fromStream) {
        archivePath = platform::FindPathIgnoringCase(archiveName);
        if (archivePath.empty()) return {};
    }

    Operation op(*this);
    ReaderArchiveInput input;
    std::string title;
    bool headerRead = false;
    try {
        if (fromStream) {
            if (inputStream_ == nullptr) ReaderRaise(kBackupErrorReadArchive);
            input.UseStream(inputStream_);
        } else {
            input.OpenFile(archivePath);
        }
        title = input.ReadText(input.ReadInt32(kBackupErrorArchiveType), kBackupErrorArchiveType);
        const int32_t total = input.ReadInt32(kBackupErrorArchiveType);
        const int32_t count = input.ReadInt32(kBackupErrorArchiveType);
        op.SetTotals(total, count);
        headerRead = true;
        const int32_t length = input.ReadInt32(kBackupErrorArchiveType);
        if (length > 0 && list != nullptr) {
            const std::string name = input.ReadText(length, kBackupErrorArchiveType);
            if (name == kBackupFileListName) {
                (void)input.ReadInt32(kBackupErrorArchiveType);
                ReaderSegments segments(op, input, false);
                ReaderListSink sink;
                segments.ReadSegment(&sink, name);
                if (op.ErrorCode() == kBackupErrorNone) *list = platform::SplitLines(sink.text);
            }
        }
    } catch (const EBackupArchiveError& e) {
        op.Fail(e.Code());
    } catch (const platform::Exception&) {
        op.Fail(kBackupErrorArchiveType);
    }
    input.Close();
    op.End();
    return headerRead ? title : std::string();
}

} // namespace shell
