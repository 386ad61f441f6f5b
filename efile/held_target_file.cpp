// HeldTargetFile: the electronic-file writers' held target and temporary
// output (held_target_file.h).
#include "efile/held_target_file.h"

#include "platform/base/exception.h"
#include "platform/files/file.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_handle.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace efile {

HeldTargetFile::HeldTargetFile(platform::FileSystem& files, Reopen reopen) : files_(files), reopen_(reopen) {}

HeldTargetFile::~HeldTargetFile() {
    DiscardOutput();
    Release();
}

std::unique_ptr<platform::File> HeldTargetFile::OpenExclusive(bool nameHolder) {
    try {
        return files_.Open(path_, platform::FileAccess::ReadWrite, platform::FileShare::Exclusive);
    } catch (const platform::EInOutError& error) {
        if (!nameHolder || error.ErrorCode() != EACCES) throw;
        // Refused by the system (no permission) or by another holder: only
        // the latter lets a plain open through.
        platform::FileHandle::Open(path_, platform::fmOpenReadWrite).Close();
        throw platform::EInOutError("File in use by another program", path_, EBUSY);
    }
}

void HeldTargetFile::Hold(const std::string& path) {
    Release();
    path_ = path;
    try {
        target_ = OpenExclusive(true);
        return;
    } catch (const platform::EInOutError& error) {
        if (error.ErrorCode() != ENOENT) throw;
    }
    // No target yet: made here, and only when there is none, so that a
    // file another run makes at the same moment is never truncated.
    errno = 0;
    std::FILE* made = std::fopen(path_.c_str(), "wbx");
    if (made == nullptr) {
        const int error = errno;
        if (error == EEXIST) throw platform::EInOutError("File in use by another program", path_, EBUSY);
        throw platform::EInOutError("Cannot create file", path_, error != 0 ? error : EIO);
    }
    std::fclose(made);
    // Held from now on; a run that took it in between keeps it, this one
    // stops.
    target_ = OpenExclusive(reopen_ == Reopen::NameHolder);
    targetMade_ = true;
}

void HeldTargetFile::Release() noexcept {
    if (target_ == nullptr) return;
    if (targetMade_) {
        // Still the empty file Hold made: nobody else could open it.
        try {
            if (files_.SizeOf(path_) == 0) files_.Delete(path_);
        } catch (const platform::Exception&) {
            // What cannot be removed stays as an empty file.
        }
    }
    try {
        target_->Close();
    } catch (const platform::Exception&) {
        // The handle is released all the same.
    }
    target_.reset();
    targetMade_ = false;
}

void HeldTargetFile::Forget() noexcept {
    target_.reset();
    targetMade_ = false;
}

std::string HeldTargetFile::ReadHeld() {
    const int64_t size = target_->GetSize();
    std::string bytes(static_cast<std::size_t>(std::max<int64_t>(size, 0)), '\0');
    constexpr std::size_t kReadBlock = 1 << 20;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto wanted = static_cast<int32_t>(std::min(kReadBlock, bytes.size() - done));
        const int32_t read = target_->ReadAt(bytes.data() + done, wanted, static_cast<int64_t>(done));
        if (read <= 0) break;
        done += static_cast<std::size_t>(read);
    }
    bytes.resize(done);
    return bytes;
}

void HeldTargetFile::DeleteHeld() {
    // Removed while still held, then let go.
    files_.Delete(path_);
    targetMade_ = false;
    Release();
}

void HeldTargetFile::HoldReplacement() {
    // The new file, held before the old handle goes.
    std::unique_ptr<platform::File> held = OpenExclusive(reopen_ == Reopen::NameHolder);
    targetMade_ = false;
    Release();
    target_ = std::move(held);
}

void HeldTargetFile::StartOutput(std::string temporary, bool reserved, std::size_t blockBytes) {
    DiscardOutput();
    temporary_ = std::move(temporary);
    temporaryExists_ = reserved;
    out_ = files_.Create(temporary_);
    temporaryExists_ = true;
    outSize_ = 0;
    writtenBack_ = 0;
    blockBytes_ = blockBytes;
    pending_.reserve(blockBytes_);
}

void HeldTargetFile::WriteAt(std::span<const char> bytes, int64_t position) {
    if (out_ == nullptr || bytes.empty()) return;
    out_->WriteAt(bytes.data(), static_cast<int32_t>(bytes.size()), position);
    outSize_ = std::max(outSize_, position + static_cast<int64_t>(bytes.size()));
}

void HeldTargetFile::Queue(std::span<const char> bytes, std::size_t room) {
    if (pending_.size() + room > blockBytes_) FlushPending();
    pending_.append(bytes.data(), bytes.size());
}

void HeldTargetFile::FlushPending() {
    if (out_ == nullptr || pending_.empty()) return;
    WriteAt(pending_, outSize_);
    pending_.clear();
    // Every megabyte written starts on its way to the disk while the run
    // goes on.
    constexpr int64_t kWriteBackBytes = 1 << 20;
    if (outSize_ - writtenBack_ >= kWriteBackBytes) {
        out_->StartWriteBack(writtenBack_, outSize_ - writtenBack_);
        writtenBack_ = outSize_;
    }
}

void HeldTargetFile::CommitOutput() {
    if (out_ == nullptr) return;
    FlushPending();
    // The new bytes reach the disk before the rename makes them the
    // target's, so that a crash leaves the old file or the new one.
    out_->Sync();
    out_->Close();
    out_.reset();
    files_.Rename(temporary_, path_);
    temporaryExists_ = false;
    temporary_.clear();
    // The target is the run's file now, no longer the empty one Hold made.
    targetMade_ = false;
    try {
        files_.SyncFolderOf(path_);
    } catch (const platform::Exception&) {
        // The rename stands, only less durable.
    }
}

void HeldTargetFile::DiscardOutput() noexcept {
    pending_.clear();
    if (out_ != nullptr) {
        try {
            out_->Close();
        } catch (const platform::Exception&) {
            // The handle is released all the same.
        }
        out_.reset();
    }
    if (temporaryExists_) {
        try {
            files_.Delete(temporary_);
        } catch (const platform::Exception&) {
            // A leftover beside the target; the target is as it was.
        }
        temporaryExists_ = false;
    }
    temporary_.clear();
}

} // namespace efile
