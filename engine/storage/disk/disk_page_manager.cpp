// The disk page manager's lifecycle and header blocks: Create, Open with
// the read-only probe, the signature search, the header checks, the
// password check and the playback of a hot journal; Close (see
// disk_page_manager.h).
#include "engine/storage/disk/disk_page_manager.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/disk_page_manager_errors.h"
#include "engine/storage/file/retry_with_sleep.h"
#include "engine/storage/format/header_checks.h"
#include "engine/storage/format/lock_byte_map.h"
#include "engine/storage/format/signature_search.h"
#include "platform/files/file_errors.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>

namespace zod {

TZODDiskPageManager::TZODDiskPageManager(platform::FileSystem& files, platform::Clock& clock)
    : files_(files), clock_(clock), file_(std::make_unique<TZODDatabaseFile>(files, clock)) {}

TZODDiskPageManager::~TZODDiskPageManager() { Close(); }

void TZODDiskPageManager::RequireOpen(int32_t code) const {
    if (!file_->IsOpen()) throw EZODException(code, "Error - database file is not opened.");
}

void TZODDiskPageManager::MakeFreeSpaceManager() {
    freeSpace_ = std::make_unique<TZODDatabaseFreeSpaceManager>(*this, PageSize(), header_.ExtentPageCount, clock_);
    checkedNonMapPages_ = EmptyCheckedPages();
}

void TZODDiskPageManager::Create(const std::string& fileName, const TZODPassword& password, int32_t pageSize,
                                 int32_t extentPageCount) {
    if (file_->IsOpen())
        throw EZODException::CreateFmt(kErrDiskCreateInUse, "Error - database file %s is in use.", file_->FileName());
    SetPageGeometry(static_cast<uint16_t>(pageSize), static_cast<uint16_t>(kPageHeaderSize));
    password_ = password;
    // A journal left by an earlier file of the same name could match the new
    // header's ChangeCounter 0; it goes, durably, before the new file exists.
    journal_ = std::make_unique<TZODCommitJournal>(files_, CommitJournalPath(fileName));
    journal_->Invalidate(true);
    file_->CreateFile(fileName);
    try {
        header_ = TZODDatabaseHeader::ForNewFile(static_cast<int16_t>(pageSize),
                                                 static_cast<uint16_t>(extentPageCount), password.IsEncrypted());
        layout_ = TZODFileLayout::WithDefaultBlocks(0);
        checkBlock_ = password.IsEncrypted() ? MakeCheckBlock(password) : TZODPasswordCheckBlock{};
        reservedBlock_ = TZODReservedBlock{};
        readOnly_ = false;
        exclusive_ = false;
        SetMultiUser(false);
        WriteHeader();
        WriteCheckBlock();
        WriteReservedBlock();
        if (RetryWithSleep(kLockRetryTries, kLockRetrySleepMs, [this] { return LockObjectID(); }, clock_)) {
            std::array<uint8_t, kNextObjectIDStoredSize> bytes{};
            EncodeNextObjectID(0, bytes);
            try {
                file_->WriteBuffer(bytes.data(), kErrCreateObjectID, layout_.ObjectIDOffset, kNextObjectIDStoredSize);
            } catch (...) {
                UnlockObjectID();
                throw;
            }
            UnlockObjectID();
        }
        // The new file is durable before anybody uses it.
        Flush();
        MakeFreeSpaceManager();
    } catch (...) {
        Close();
        throw;
    }
}

bool TZODDiskPageManager::ProbeReadOnly(const std::string& fileName, bool& multiUser) {
    std::unique_ptr<platform::File> probe;
    try {
        probe = files_.Open(fileName, platform::FileAccess::ReadWrite,
                            multiUser ? platform::FileShare::ReadWrite : platform::FileShare::Read);
    } catch (const platform::EInOutError& error) {
        // A missing file is reported by the real open. The seam knows no
        // file attributes: a file system mounted read-only (EROFS) or a file
        // the system will never let anybody write (EPERM) stands for the
        // read-only attribute, which also makes the work single-user. Any
        // other refusal (no write permission, another opener's share mode)
        // only makes this open read-only.
        if (error.ErrorCode() == ENOENT) return false;
        if (error.ErrorCode() == EROFS || error.ErrorCode() == EPERM) multiUser = false;
        return true;
    }
    bool readOnly = false;
    try {
        uint8_t first = 0;
        if (probe->ReadAt(&first, 1, 0) == 1) probe->WriteAt(&first, 1, 0);
    } catch (const platform::EInOutError&) {
        readOnly = true;
    }
    try {
        probe->Close();
    } catch (const platform::EInOutError&) {
    }
    return readOnly;
}

void TZODDiskPageManager::Open(const std::string& fileName, const TZODPassword& password, bool& multiUser,
                               bool exclusive, bool& needsRepair, bool& readOnly) {
    if (file_->IsOpen())
        throw EZODException::CreateFmt(kErrDiskOpenInUse, "Error - database file %s is in use.", file_->FileName());
    password_ = password;
    needsRepair = false;
    if (!readOnly) readOnly = ProbeReadOnly(fileName, multiUser);
    exclusive_ = exclusive;
    uint8_t access = kDatabaseFileReadOnly;
    uint8_t share = kDatabaseFileSharedReadWrite;
    if (!readOnly) {
        access = kDatabaseFileReadWrite;
        if (exclusive) {
            share = kDatabaseFileNotShared;
            multiUser = false;
        }
    }
    SetMultiUser(multiUser);
    readOnly_ = readOnly;
    file_->OpenFile(fileName, access, share);
    try {
        layout_ = TZODFileLayout::WithDefaultBlocks(0);
        if (!RetryWithSleep(kLockRetryTries, kLockRetrySleepMs, [this] { return LockHeader(); }, clock_))
            throw EZODException(kErrDiskOpenLocked, "Database is locked");
        try {
            const int64_t fileSize = file_->GetSize();
            const std::optional<int64_t> found =
                FindSignature(fileSize, [this, fileSize](int64_t position, std::span<uint8_t> buffer) -> int64_t {
                    if (position >= fileSize) return 0;
                    const int64_t count = std::min<int64_t>(static_cast<int64_t>(buffer.size()), fileSize - position);
                    if (!file_->ReadBuffer(buffer.data(), position, static_cast<int32_t>(count))) return 0;
                    return count;
                });
            layout_.SignatureOffset = found.value_or(0);
            ReadHeader();
            needsRepair = NeedsRepair(header_);
            CheckSignature(header_);
            CheckHeaderGeometry(header_);
            SetPageGeometry(static_cast<uint16_t>(header_.PageSize), static_cast<uint16_t>(kPageHeaderSize));
            layout_ = TZODFileLayout::AfterHeaderBlock(layout_.SignatureOffset, header_.BlockSize);
            ReadCheckBlock();
            if (header_.Encrypted != 0) {
                password_.Algorithm = checkBlock_.CryptoAlgorithm;
                CheckPassword(checkBlock_, password_.Password);
            }
            CheckCheckBlockSize(checkBlock_);
            ReadReservedBlock();
            CheckReservedBlockSize(reservedBlock_.BlockSize);
            layout_.SetReservedBlockSize(reservedBlock_.BlockSize);
            journal_ = std::make_unique<TZODCommitJournal>(files_, CommitJournalPath(fileName));
            // A journal that matches the header undoes a commit that a crash
            // interrupted, whatever State reads: after a power loss the
            // State 1 header itself may not have reached the disk while
            // pages did.
            if (RecoverFromJournal(!readOnly_)) {
                if (readOnly_) {
                    needsRepair = true;
                } else {
                    ReadHeader();
                    needsRepair = NeedsRepair(header_);
                }
            }
            // A read-only opener of a file that needs repair reads it as an
            // interrupted commit may have left it.
            if (!readOnly_ || !needsRepair) CheckAllocationCounters(header_, layout_.FirstPageOffset, file_->GetSize());
            MakeFreeSpaceManager();
        } catch (...) {
            UnlockHeader();
            throw;
        }
        UnlockHeader();
    } catch (...) {
        Close();
        throw;
    }
}

void TZODDiskPageManager::Close() {
    if (IsOpen()) ReturnReservedPagesQuietly();
    reservedPages_.clear();
    allocatedSinceSettle_ = 0;
    RemoveIdleJournal();
    // Destroying the file object closes its handle; a failure to close is
    // not reported and the file counts as closed.
    file_ = std::make_unique<TZODDatabaseFile>(files_, clock_);
    zeroTail_.Forget();
    imagePool_.Clear();
    freeSpace_.reset();
    checkedNonMapPages_ = EmptyCheckedPages();
    journal_.reset();
    writeSet_.reset();
    headerLockCount_ = 0;
    headerReadAtLock_ = false;
    heldHeaderLockPosition_ = -1;
    header_ = TZODDatabaseHeader{};
    checkBlock_ = TZODPasswordCheckBlock{};
    reservedBlock_ = TZODReservedBlock{};
    layout_ = TZODFileLayout{};
    readOnly_ = false;
    exclusive_ = false;
    leaveFileAlone_ = false;
    trustedCounters_.reset();
    commitStampSeen_.reset();
    SetMultiUser(false);
    DropUnusedSharedPages();
}

// --- Header blocks ---------------------------------------------------------

void TZODDiskPageManager::ReadHeader() {
    RequireOpen(kErrReadHeaderClosed);
    if (writeSet_) return; // the commit's header is the current one
    std::array<uint8_t, TZODDatabaseHeader::StoredSize> bytes{};
    file_->ReadAt(bytes.data(), kErrReadHeader, layout_.SignatureOffset, TZODDatabaseHeader::StoredSize);
    header_ = TZODDatabaseHeader::Decode(bytes);
}

void TZODDiskPageManager::WriteHeader() {
    RequireOpen(kErrWriteHeaderClosed);
    if (writeSet_) return; // FlushCommit writes header_
    std::array<uint8_t, TZODDatabaseHeader::StoredSize> bytes{};
    header_.Encode(bytes);
    file_->WriteBuffer(bytes.data(), kErrWriteHeader, layout_.SignatureOffset, TZODDatabaseHeader::StoredSize);
}

void TZODDiskPageManager::ReadCheckBlock() {
    RequireOpen(kErrReadCheckBlockClosed);
    std::array<uint8_t, TZODPasswordCheckBlock::StoredSize> bytes{};
    file_->ReadAt(bytes.data(), kErrReadCheckBlock, layout_.CheckBlockOffset, TZODPasswordCheckBlock::StoredSize);
    checkBlock_ = TZODPasswordCheckBlock::Decode(bytes);
}

void TZODDiskPageManager::WriteCheckBlock() {
    RequireOpen(kErrWriteCheckBlockClosed);
    std::array<uint8_t, TZODPasswordCheckBlock::StoredSize> bytes{};
    checkBlock_.Encode(bytes);
    file_->WriteBuffer(bytes.data(), kErrWriteCheckBlock, layout_.CheckBlockOffset, TZODPasswordCheckBlock::StoredSize);
}

void TZODDiskPageManager::ReadReservedBlock() {
    RequireOpen(kErrReadReservedClosed);
    // Only the size field: bytes 3 and 4 are lock bytes others may hold.
    std::array<uint8_t, TZODReservedBlock::BlockSizeFieldSize> bytes{};
    file_->ReadAt(bytes.data(), kErrReadReserved, layout_.ReservedBlockOffset, TZODReservedBlock::BlockSizeFieldSize);
    reservedBlock_.BlockSize = TZODReservedBlock::DecodeBlockSize(bytes);
}

void TZODDiskPageManager::WriteReservedBlock() {
    RequireOpen(kErrWriteReservedClosed);
    std::array<uint8_t, TZODReservedBlock::StoredSize> bytes{};
    reservedBlock_.Encode(bytes);
    file_->WriteBuffer(bytes.data(), kErrWriteReserved, layout_.ReservedBlockOffset, TZODReservedBlock::StoredSize);
}

// --- Journal playback --------------------------------------------------------

bool TZODDiskPageManager::JournalFitsFile(const TZODCommitJournalRecord& record) {
    // The geometry and the header's place of this file...
    if (record.PageSize != PageSize() || record.HeaderOffset != layout_.SignatureOffset ||
        record.HeaderImage.size() != static_cast<size_t>(TZODDatabaseHeader::StoredSize))
        return false;
    std::array<uint8_t, TZODDatabaseHeader::StoredSize> bytes{};
    std::copy(record.HeaderImage.begin(), record.HeaderImage.end(), bytes.begin());
    const TZODDatabaseHeader image = TZODDatabaseHeader::Decode(bytes);
    if (image.Signature != header_.Signature || image.PageSize != header_.PageSize ||
        image.BlockSize != header_.BlockSize)
        return false;
    // ...and sizes the file can have had: a commit grows the file beyond
    // its old size only with pages the playback cuts off again, and cuts it
    // only by pages the journal holds; each page image lies on a page of
    // the old file.
    const int64_t pageSize = PageSize();
    const int64_t fileSize = file_->GetSize();
    int64_t restorable = fileSize + static_cast<int64_t>(record.Pages.size()) * pageSize;
    if (record.ZeroTailOffset) {
        // The known zeros are restored by lengthening the file (the pages
        // the journal holds go over them); they begin at a page.
        const int64_t zeroFrom = *record.ZeroTailOffset;
        if (zeroFrom < layout_.FirstPageOffset || zeroFrom > record.OriginalFileSize ||
            (zeroFrom - layout_.FirstPageOffset) % pageSize != 0)
            return false;
        restorable += record.OriginalFileSize - zeroFrom;
    }
    if (record.OriginalFileSize < layout_.FirstPageOffset || record.OriginalFileSize > restorable) return false;
    for (const TZODJournalPage& page : record.Pages) {
        if (page.FileOffset < layout_.FirstPageOffset || page.FileOffset >= record.OriginalFileSize ||
            (page.FileOffset - layout_.FirstPageOffset) % pageSize != 0 ||
            page.Bytes.size() != static_cast<size_t>(pageSize))
            return false;
    }
    // A patch lies within one page of the old file.
    for (const TZODJournalPatch& patch : record.Patches) {
        const int64_t size = static_cast<int64_t>(patch.Bytes.size());
        if (patch.FileOffset < layout_.FirstPageOffset || size < 1 || size > pageSize ||
            patch.FileOffset > record.OriginalFileSize - size ||
            (patch.FileOffset - layout_.FirstPageOffset) % pageSize > pageSize - size)
            return false;
    }
    return true;
}

TZODDiskPageManager::JournalFinding
TZODDiskPageManager::ExamineJournal(std::optional<TZODCommitJournalRecord>& record) {
    assert(headerLockCount_ > 0);
    record.reset();
    if (!journal_ || !journal_->HasContent()) return JournalFinding::Empty;
    record = journal_->Read();
    if (!record || record->ChangeCounter != header_.ChangeCounter) return JournalFinding::Retired;
    return JournalFitsFile(*record) ? JournalFinding::Hot : JournalFinding::Unfit;
}

void TZODDiskPageManager::ResolveJournal() {
    std::optional<TZODCommitJournalRecord> record;
    switch (ExamineJournal(record)) {
    case JournalFinding::Hot:
        if (header_.State == kStateCommitting) {
            PlayBack(*record);
        } else {
            // The committer died before it wrote anything to the database;
            // the journal goes durably, or a power loss could bring it back
            // to be played over later work.
            journal_->Invalidate(true);
        }
        break;
    case JournalFinding::Retired:
        journal_->Invalidate(false);
        break;
    case JournalFinding::Empty:
    case JournalFinding::Unfit:
        break;
    }
}

bool TZODDiskPageManager::RecoverFromJournal(bool rollBack) {
    std::optional<TZODCommitJournalRecord> record;
    switch (ExamineJournal(record)) {
    case JournalFinding::Hot:
        if (rollBack) PlayBack(*record);
        return true;
    case JournalFinding::Retired:
        if (rollBack) journal_->Invalidate(false);
        return false;
    case JournalFinding::Empty:
    case JournalFinding::Unfit:
        return false;
    }
    return false;
}

void TZODDiskPageManager::PlayBack(const TZODCommitJournalRecord& record) {
    assert(headerLockCount_ > 0 && !writeSet_);
    // Whatever the playback leaves, this manager no longer vouches for the
    // file's end.
    zeroTail_.Forget();
    try {
        if (record.ZeroTailOffset) {
            // The pages the file gained before the commit held zeros: cut
            // off with what the commit wrote there, then zeros again up to
            // the old size; the images below restore the pages among them
            // that held more.
            file_->SetSize(*record.ZeroTailOffset);
            file_->SetSize(record.OriginalFileSize);
        }
        for (const TZODJournalPage& page : record.Pages)
            file_->WriteBuffer(page.Bytes.data(), kErrJournalRollback, page.FileOffset,
                               static_cast<int32_t>(page.Bytes.size()));
        // The few bytes the commit changed in other pages (freed stamps).
        for (const TZODJournalPatch& patch : record.Patches)
            file_->WriteBuffer(patch.Bytes.data(), kErrJournalRollback, patch.FileOffset,
                               static_cast<int32_t>(patch.Bytes.size()));
        // A page image running past the old end is cut back.
        file_->SetSize(record.OriginalFileSize);
        // The header last: until it is back, a process dying here leaves
        // State 1 for the next header lock to play the journal back again.
        file_->WriteBuffer(record.HeaderImage.data(), kErrJournalRollback, record.HeaderOffset,
                           static_cast<int32_t>(record.HeaderImage.size()));
        // The restored file must be durable before its journal goes.
        file_->FlushFileBuffers();
        journal_->Invalidate(true);
    } catch (const EZODException& error) {
        throw EZODException::CreateFmt(kErrJournalRollback, "Cannot roll back an interrupted commit of '%s': %s",
                                       file_->FileName(), std::string(error.what()));
    }
    std::array<uint8_t, TZODDatabaseHeader::StoredSize> bytes{};
    std::copy(record.HeaderImage.begin(), record.HeaderImage.end(), bytes.begin());
    header_ = TZODDatabaseHeader::Decode(bytes);
    trustedCounters_.reset();
    // Cached pages may hold what the interrupted commit wrote; the page
    // being read, if any, is read again after this by its reader.
    DropUnusedSharedPages(pageBeingRead_);
}

void TZODDiskPageManager::RemoveIdleJournal() noexcept {
    if (!file_->IsOpen() || readOnly_ || !freeSpace_ || !journal_ || headerLockCount_ > 0 || writeSet_ ||
        leaveFileAlone_)
        return;
    try {
        // One attempt: a process committing now keeps the journal, and
        // removes it when it closes in turn.
        if (!LockHeader()) return;
        try {
            journal_->RemoveIfEmpty();
        } catch (...) {
        }
        UnlockHeader();
    } catch (...) {
        headerLockCount_ = 0;
        headerReadAtLock_ = false;
    }
}

} // namespace zod
