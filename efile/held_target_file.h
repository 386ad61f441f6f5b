// HeldTargetFile: the target file of an electronic-file run, held
// exclusively while the run lasts, and the run's temporary output beside it.
// The writers share it so that every file is opened, made, read, replaced
// and let go the same way.
//
// Hold opens the target exclusively, or makes it when there is none (and
// only then, so that a file another run makes at the same moment is never
// truncated); Release lets it go and removes it again when it is still the
// empty file Hold made. The output is a temporary file written through the
// file seam: records gather in a block that goes to it when full;
// CommitOutput syncs it and renames it over the target, DiscardOutput
// removes it. Failures of the file seam propagate as its exceptions: the
// writer turns them into its own messages. One thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {
class File;
class FileSystem;
} // namespace platform

namespace efile {

class HeldTargetFile {
public:
    // How an exclusive open after the first one (of the file Hold just made,
    // of a replaced target) treats a refusal: NameHolder reports another
    // holder as "File in use by another program" as the first open does;
    // PassOn lets the file seam's error through.
    enum class Reopen : uint8_t { NameHolder, PassOn };

    HeldTargetFile(platform::FileSystem& files, Reopen reopen);
    // Discards the output and lets the target go.
    ~HeldTargetFile();
    HeldTargetFile(const HeldTargetFile&) = delete;
    HeldTargetFile& operator=(const HeldTargetFile&) = delete;

    // ---- The target.
    // Lets a held target go, then holds `path`: opened exclusively, or made
    // (exclusively) when there is none. Raises EInOutError "File in use by
    // another program" when another run holds or makes it, "Cannot create
    // file" when it cannot be made.
    void Hold(const std::string& path);
    // Lets the target go; removes it when Hold made it and nothing replaced
    // it since (it is still empty). Never raises.
    void Release() noexcept;
    // Lets the handle go without removing anything. Never raises.
    void Forget() noexcept;
    bool Held() const noexcept { return target_ != nullptr; }
    // The held target's contents (as much as could be read).
    std::string ReadHeld();
    // Deletes the held target, then lets the handle go.
    void DeleteHeld();
    // Holds the target anew after it was replaced, before the old handle
    // goes; the new file is not one Hold made.
    void HoldReplacement();
    // The target is no longer the empty file Hold made: Release keeps it.
    void MarkReplaced() noexcept { targetMade_ = false; }

    // ---- The output.
    // Discards an output, then creates `temporary` through the file seam as
    // the new, empty output; records gather in blocks of `blockBytes`.
    // `reserved`: the name was already made by the caller, so that it is
    // removed even when the creation fails.
    void StartOutput(std::string temporary, bool reserved, std::size_t blockBytes);
    // True while an output is open.
    bool Writing() const noexcept { return out_ != nullptr; }
    // Writes `bytes` at `position` of the output (nothing without one).
    void WriteAt(std::span<const char> bytes, int64_t position);
    // Writes `bytes` at the output's end.
    void Append(std::span<const char> bytes) { WriteAt(bytes, outSize_); }
    // Adds `bytes` to the gathered block, which goes to the output first
    // when `room` more bytes would not fit it (a writer whose records differ
    // in length keeps the room of its longest, so that the blocks break
    // where they always did).
    void Queue(std::span<const char> bytes, std::size_t room);
    void Queue(std::span<const char> bytes) { Queue(bytes, bytes.size()); }
    // Writes the gathered block to the output's end.
    void FlushPending();
    // Flushes, syncs and closes the output and renames it over the target,
    // which then is the run's file. Nothing without an output.
    void CommitOutput();
    // Closes the output and removes the temporary file. Never raises.
    void DiscardOutput() noexcept;

private:
    // Opens `path_` exclusively; `nameHolder`: a refusal by another holder
    // is reported as "File in use by another program".
    std::unique_ptr<platform::File> OpenExclusive(bool nameHolder);

    platform::FileSystem& files_;
    Reopen reopen_;
    std::string path_;
    std::unique_ptr<platform::File> target_;
    // The target was made by Hold and is still that empty file.
    bool targetMade_ = false;
    std::unique_ptr<platform::File> out_;
    std::string temporary_;
    // The temporary file is on disk and is this object's to remove.
    bool temporaryExists_ = false;
    int64_t outSize_ = 0;
    // The output up to here is on its way to the disk (StartWriteBack), so
    // that the Sync of the commit waits for the rest only.
    int64_t writtenBack_ = 0;
    std::string pending_;
    std::size_t blockBytes_ = 0;
};

} // namespace efile
