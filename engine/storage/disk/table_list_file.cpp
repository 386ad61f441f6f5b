// The table list: one 272-byte entry per table (see table_list_file.h).
#include "engine/storage/disk/table_list_file.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/internal_file_errors.h"
#include "engine/storage/disk/system_files_errors.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/format/page_types.h"

#include <algorithm>
#include <cstring>

namespace zod {

namespace {

constexpr int32_t kTableListFileSystemSession = TZODPageManager::SystemSessionID;
// Offsets within one entry. The name field covers bytes 1 to 255, so TableID starts at 1 + 255 =
// 256; four int32 fields follow and end at 268 + 4 = 272, which is kTableListEntrySize. Moving one
// of them changes how existing files are read.
constexpr size_t kNameOffset = 1;
constexpr size_t kTableIDOffset = 256;
constexpr size_t kMetadataOffset = 260;
constexpr size_t kHeaderOffset = 264;
constexpr size_t kLocksIDOffset = 268;

// The result is a view into the caller's characters, so code that keeps the name must copy it into
// a string.
std::string_view CutName(std::string_view name) { return name.substr(0, std::min(name.size(), kMaxTableNameLength)); }

// Only a to z change; other bytes, accented letters included, must match exactly, whatever the
// locale.
char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

// Both names are cut before their lengths are compared, so a 300-character name equals the
// 255-character form stored for it. The length test must come first, because std::equal reads as
// many characters of `b` as `a` has.
bool SameTableName(std::string_view a, std::string_view b) {
    a = CutName(a);
    b = CutName(b);
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

std::vector<uint8_t> EncodeTableList(std::span<const TZODTableListEntry> entries) {
    // The zero fill supplies the padding behind each name, since the loop copies only the name's
    // own bytes.
    std::vector<uint8_t> bytes(entries.size() * kTableListEntrySize, 0);
    uint8_t* p = bytes.data();
    for (const TZODTableListEntry& entry : entries) {
        const std::string_view name = CutName(entry.TableName);
        // The cut keeps the length at 255 or less, so it fits the single length byte: "Orders"
        // stores 6 here and its letters in bytes 1 to 6.
        p[0] = static_cast<uint8_t>(name.size());
        std::memcpy(p + kNameOffset, name.data(), name.size());
        StoreLE<int32_t>(p + kTableIDOffset, entry.TableID);
        StoreLE<int32_t>(p + kMetadataOffset, entry.MetadataStart);
        StoreLE<int32_t>(p + kHeaderOffset, entry.HeaderStart);
        StoreLE<int32_t>(p + kLocksIDOffset, entry.LocksID);
        p += kTableListEntrySize;
    }
    return bytes;
}

std::vector<TZODTableListEntry> DecodeTableList(std::span<const uint8_t> bytes) {
    std::vector<TZODTableListEntry> entries(bytes.size() / kTableListEntrySize);
    const uint8_t* p = bytes.data();
    for (TZODTableListEntry& entry : entries) {
        // The length byte cannot exceed 255, so the name ends at byte 255 at the latest and never
        // runs into TableID.
        entry.TableName.assign(reinterpret_cast<const char*>(p + kNameOffset), p[0]);
        entry.TableID = LoadLE<int32_t>(p + kTableIDOffset);
        entry.MetadataStart = LoadLE<int32_t>(p + kMetadataOffset);
        entry.HeaderStart = LoadLE<int32_t>(p + kHeaderOffset);
        entry.LocksID = LoadLE<int32_t>(p + kLocksIDOffset);
        p += kTableListEntrySize;
    }
    return entries;
}

TZODTableListFile::TZODTableListFile(TZODPageManager& pageManager) : pageManager_(pageManager) {}

// Loading and saving get the file through this check. Look-ups and edits work on entries_ alone
// and do not need an open file.
TZODInternalDBTransactedAccessFile& TZODTableListFile::File(const char* operation) const {
    if (file_ == nullptr) {
        throw EZODException::CreateFmt(kErrInternalFileClosed,
                                       "Cannot perform this operation (%s) on closed internal file", operation);
    }
    return *file_;
}

// Works on a local file object and leaves file_ and entries_ alone. The caller must keep the
// returned page number, as OpenTableList needs it to find the list again.
int32_t TZODTableListFile::CreateTableList() {
    TZODInternalDBTransactedAccessFile file(pageManager_, ptTableList);
    file.CreateInternalFile(kTableListFileSystemSession);
    return file.StartPageNo();
}

void TZODTableListFile::OpenTableList(int32_t startPageNo) {
    if (file_ != nullptr) throw EZODException(kErrTableListAlreadyOpen, "Table list file already opened.");
    auto file = std::make_unique<TZODInternalDBTransactedAccessFile>(pageManager_, ptTableList);
    file->Open(startPageNo);
    // Stored only after Open has succeeded, so a failed open leaves the object closed and the call
    // can be repeated.
    file_ = std::move(file);
}

// entries_ is kept, so look-ups still answer from the last list in memory. Closing a closed object
// does nothing.
void TZODTableListFile::CloseTableList() { file_.reset(); }

// Replaces the list in memory, so additions, renames and deletions not yet saved are lost.
void TZODTableListFile::LoadTableList() {
    auto& file = File("LoadTableList");
    // Whole entries only; a trailing part of one is ignored.
    entries_ = DecodeTableList(file.ReadContent(kTableListFileSystemSession, true));
}

void TZODTableListFile::SaveTableList() {
    auto& file = File("SaveTableList");
    const std::vector<uint8_t> bytes = EncodeTableList(entries_);
    file.WriteFile(kTableListFileSystemSession, bytes, 0, 0);
}

int32_t TZODTableListFile::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (SameTableName(entries_[i].TableName, name)) return static_cast<int32_t>(i);
    }
    return -1;
}

// The caller passes its own error code, which tells apart failures that share one message text.
// The sign is tested before the cast, because -1 as size_t would be a huge index.
size_t TZODTableListFile::IndexOrRaise(std::string_view name, int32_t code) const {
    const int32_t index = IndexOf(name);
    if (index < 0) throw EZODException::CreateFmt(code, "Table '%s' not exists.", std::string(name));
    return static_cast<size_t>(index);
}

void TZODTableListFile::AddTable(std::string_view tableName, int32_t tableID, int32_t metadataStart,
                                 int32_t headerStart, int32_t locksID) {
    // Uses the same comparison as the look-ups: "orders" is refused when "ORDERS" exists, and so
    // is a long name that differs only after character 255. The list is unchanged on refusal.
    if (IndexOf(tableName) >= 0) {
        throw EZODException::CreateFmt(kErrTableListDuplicate, "Cannot create table. Table '%s' already exists",
                                       std::string(tableName));
    }
    entries_.push_back(TZODTableListEntry{std::string(CutName(tableName)), tableID, metadataStart, headerStart,
                                          locksID});
}

void TZODTableListFile::FindTable(std::string_view name, int32_t& tableID, int32_t& metadataStart,
                                  int32_t& headerStart, int32_t& locksID) const {
    // The look-up raises before any output is assigned, so the caller's variables keep their
    // values when the table is missing.
    const TZODTableListEntry& entry = entries_[IndexOrRaise(name, kErrTableListFindMissing)];
    tableID = entry.TableID;
    metadataStart = entry.MetadataStart;
    headerStart = entry.HeaderStart;
    locksID = entry.LocksID;
}

void TZODTableListFile::DeleteTable(std::string_view name) {
    const size_t index = IndexOrRaise(name, kErrTableListDeleteMissing);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Only the name changes; the identifier and the start pages stay, so the entry still leads to the
// same table files. A change of letter case alone also works.
void TZODTableListFile::RenameTable(std::string_view oldName, std::string_view newName) {
    entries_[IndexOrRaise(oldName, kErrTableListRenameMissing)].TableName = std::string(CutName(newName));
}

bool TZODTableListFile::TableExists(std::string_view name) const { return IndexOf(name) >= 0; }

// Loading comes first, so on a closed file or a failed read the exception leaves the caller's list
// as it was. It also discards unsaved changes in memory.
void TZODTableListFile::GetTablesList(TZODStringList& list) {
    LoadTableList();
    list.clear();
    for (const TZODTableListEntry& entry : entries_) list.push_back(entry.TableName);
}

} // namespace zod
