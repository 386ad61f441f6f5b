// TZODTableListFile: the table list of a database, a transacted internal
// file (page type 6) with one entry per table, in order of creation, naming
// the table's identifier and the first pages of its own internal files. The
// disk database keeps it in memory, loads it under the system session (-2)
// and saves it after every change.
//
// Stored content: packed 272-byte entries:
//   offset  size  field          meaning
//   0       1     name length    0 .. 255
//   1       255   TableName      the name's bytes (Windows-1252), then zeros
//   256     4     TableID        int32 LE, from NextObjectID
//   260     4     MetadataStart  int32 LE, first page of the metadata file
//   264     4     HeaderStart    int32 LE, first page of the header file
//   268     4     LocksID        int32 LE, first page of the table locks file,
//                                which names the table to the lock manager
// Bytes past the name's length are written as zeros so that files do not
// depend on what memory held; readers ignore them.
//
// Names: a longer name is cut to its first 255 characters, in storage and in
// every comparison; names compare without regard to ASCII letter case.
// Look-ups take the first entry that matches. Only AddTable refuses a name
// that is present already.
//
// The page cache is borrowed and must outlive the object. Thread safety:
// none; the disk database serializes its use (under the tables lock between
// processes).
#pragma once

#include "engine/storage/disk/internal_transacted_file.h"
#include "engine/storage/metadata/string_list.h"
#include "engine/storage/pages/page_manager.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

inline constexpr int32_t kTableListEntrySize = 272;
inline constexpr size_t kMaxTableNameLength = 255;

struct TZODTableListEntry {
    std::string TableName; // at most 255 characters
    int32_t TableID = 0;
    int32_t MetadataStart = -1;
    int32_t HeaderStart = -1;
    int32_t LocksID = -1;

    friend bool operator==(const TZODTableListEntry&, const TZODTableListEntry&) = default;
};

// The stored form of `entries` (names cut to 255 characters), and back (a
// trailing partial entry is ignored).
std::vector<uint8_t> EncodeTableList(std::span<const TZODTableListEntry> entries);
std::vector<TZODTableListEntry> DecodeTableList(std::span<const uint8_t> bytes);

// Whether two table names are the same: their first 255 characters equal
// once ASCII letters are folded to one case.
bool SameTableName(std::string_view a, std::string_view b);

class TZODTableListFile {
public:
    explicit TZODTableListFile(TZODPageManager& pageManager);
    TZODTableListFile(const TZODTableListFile&) = delete;
    TZODTableListFile& operator=(const TZODTableListFile&) = delete;

    // Creates an empty table list under session -2 and answers its first
    // page; the object stays as it was (open or closed).
    int32_t CreateTableList();
    // Opens the file at `startPageNo` (the entries are not read: see
    // LoadTableList). Raises 30393 "Table list file already opened.".
    void OpenTableList(int32_t startPageNo);
    void CloseTableList();
    bool IsOpen() const { return file_ != nullptr; }

    // Reads all entries (current versions, session -2); SaveTableList
    // writes them (uncompressed, session -2). Raise 30389 on a closed
    // object, and the internal file's errors.
    void LoadTableList();
    void SaveTableList();

    // Appends an entry (the name cut to 255 characters). Raises 30395
    // "Cannot create table. Table '%s' already exists".
    void AddTable(std::string_view tableName, int32_t tableID, int32_t metadataStart, int32_t headerStart,
                  int32_t locksID);
    // The fields of the table named `name`. Raises 30396 "Table '%s' not
    // exists.".
    void FindTable(std::string_view name, int32_t& tableID, int32_t& metadataStart, int32_t& headerStart,
                   int32_t& locksID) const;
    // Removes the entry; later entries move down by one. Raises 30405.
    void DeleteTable(std::string_view name);
    // Gives the entry `newName` (cut to 255), keeping its place. Raises
    // 30397. The new name is not checked against the other entries.
    void RenameTable(std::string_view oldName, std::string_view newName);
    bool TableExists(std::string_view name) const;
    // Loads the list, then puts every name into `list` in list order.
    void GetTablesList(TZODStringList& list);

    const std::vector<TZODTableListEntry>& Entries() const { return entries_; }

private:
    TZODInternalDBTransactedAccessFile& File(const char* operation) const;
    // Index of the first entry named `name`, or -1.
    int32_t IndexOf(std::string_view name) const;
    size_t IndexOrRaise(std::string_view name, int32_t code) const;

    TZODPageManager& pageManager_;
    std::unique_ptr<TZODInternalDBTransactedAccessFile> file_;
    std::vector<TZODTableListEntry> entries_;
};

} // namespace zod
