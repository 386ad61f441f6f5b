// The system directory: entries naming the first pages of the system files
// (see system_directory.h).
#include "engine/storage/disk/system_directory.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/system_files_errors.h"
#include "engine/storage/format/file_format_constants.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/format/page_types.h"

namespace zod {

namespace {

constexpr int32_t kSystemDirectorySystemSession = TZODPageManager::SystemSessionID;

} // namespace

// Each entry takes exactly kSystemDirectoryEntrySize bytes, so kind 2 with start page 300 becomes
// 02 2C 01 00 00. An empty list gives an empty vector and the loop never touches the pointer.
std::vector<uint8_t> EncodeSystemDirectory(std::span<const TZODSystemDirectoryEntry> entries) {
    std::vector<uint8_t> bytes(entries.size() * kSystemDirectoryEntrySize);
    uint8_t* p = bytes.data();
    for (const TZODSystemDirectoryEntry& entry : entries) {
        p[0] = entry.FileKind;
        StoreLE<int32_t>(p + 1, entry.StartPageNo);
        p += kSystemDirectoryEntrySize;
    }
    return bytes;
}

// The division drops a partial entry: 12 bytes give two entries, and the last 2 bytes are not
// read. Kinds are taken as stored, without a check.
std::vector<TZODSystemDirectoryEntry> DecodeSystemDirectory(std::span<const uint8_t> bytes) {
    std::vector<TZODSystemDirectoryEntry> entries(bytes.size() / kSystemDirectoryEntrySize);
    const uint8_t* p = bytes.data();
    for (TZODSystemDirectoryEntry& entry : entries) {
        entry.FileKind = p[0];
        entry.StartPageNo = LoadLE<int32_t>(p + 1);
        p += kSystemDirectoryEntrySize;
    }
    return entries;
}

TZODSystemDirectory::TZODSystemDirectory(TZODPageManager& pageManager)
    : pageManager_(pageManager),
      file_(std::make_unique<TZODInternalDBTransactedAccessFile>(pageManager, ptFileSystemDirectory)) {}

void TZODSystemDirectory::CreateDirectory() {
    file_->CreateInternalFile(kSystemDirectorySystemSession);
    entries_.clear();
    const int32_t got = file_->StartPageNo();
    // The page number is known only once the file exists, so the check follows the creation.
    // Replacing file_ leaves a fresh, unopened object; `got` was copied before that because the
    // message still needs it.
    if (got != SystemDirectoryPageNo) {
        file_ = std::make_unique<TZODInternalDBTransactedAccessFile>(pageManager_, ptFileSystemDirectory);
        throw EZODException::CreateFmt(kErrSystemDirectoryMisplaced,
                                       "Error Creating SystemDirectory. SystemDirectoryPageNo=%d. Real PageNo=%d.",
                                       SystemDirectoryPageNo, got);
    }
}

// entries_ is assigned only after the read has succeeded, so an exception leaves the previous
// entries in place.
void TZODSystemDirectory::OpenDirectory() {
    file_->Open(SystemDirectoryPageNo);
    // Whole entries only; a trailing part of one is ignored.
    entries_ = DecodeSystemDirectory(file_->ReadContent(kSystemDirectorySystemSession, true));
}

// Writes the whole list, not just new entries. AddEntry changes memory alone, so its entries reach
// the file only through this call.
void TZODSystemDirectory::SaveDirectory() {
    const std::vector<uint8_t> bytes = EncodeSystemDirectory(entries_);
    file_->WriteFile(kSystemDirectorySystemSession, bytes, 0, 0);
}

void TZODSystemDirectory::AddEntry(uint8_t fileKind, int32_t startPageNo) {
    entries_.push_back(TZODSystemDirectoryEntry{fileKind, startPageNo});
}

// Scans in order of addition. AddEntry accepts a kind that is already present, and the earlier
// entry then keeps winning here.
int32_t TZODSystemDirectory::FindEntry(uint8_t fileKind) const {
    for (const TZODSystemDirectoryEntry& entry : entries_) {
        if (entry.FileKind == fileKind) return entry.StartPageNo;
    }
    return kNoPageNo;
}

} // namespace zod
