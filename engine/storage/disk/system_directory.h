// TZODSystemDirectory: the system directory of a database, a transacted
// internal file (page type 4) that always starts at page 2
// (SystemDirectoryPageNo) and names the first pages of the other system
// files. Read and written under the system session (-2); the disk database
// creates it with a new file and opens it with every file.
//
// Stored content: packed 5-byte entries, in the order they were added:
//   offset  size  field        meaning
//   0       1     FileKind     1 table list file, 2 active sessions file
//   1       4     StartPageNo  int32 LE, first page of that file
//
// The page cache is borrowed and must outlive the object. Thread safety:
// none; the disk database serializes its use.
#pragma once

#include "engine/storage/disk/internal_transacted_file.h"
#include "engine/storage/pages/page_manager.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zod {

inline constexpr uint8_t kSystemFileTableList = 1;
inline constexpr uint8_t kSystemFileActiveSessions = 2;
inline constexpr int32_t kSystemDirectoryEntrySize = 5;

struct TZODSystemDirectoryEntry {
    uint8_t FileKind = 0;
    int32_t StartPageNo = -1;

    friend bool operator==(const TZODSystemDirectoryEntry&, const TZODSystemDirectoryEntry&) = default;
};

// The stored form of `entries`, and back (a trailing partial entry is
// ignored).
std::vector<uint8_t> EncodeSystemDirectory(std::span<const TZODSystemDirectoryEntry> entries);
std::vector<TZODSystemDirectoryEntry> DecodeSystemDirectory(std::span<const uint8_t> bytes);

class TZODSystemDirectory {
public:
    explicit TZODSystemDirectory(TZODPageManager& pageManager);
    TZODSystemDirectory(const TZODSystemDirectory&) = delete;
    TZODSystemDirectory& operator=(const TZODSystemDirectory&) = delete;

    // Creates the (empty) directory under session -2. Raises 30392 "Error
    // Creating SystemDirectory. SystemDirectoryPageNo=%d. Real PageNo=%d."
    // when its first page is not page 2 (the object is closed again; the
    // caller cancels session -2's changes); the page cache's errors.
    void CreateDirectory();
    // Opens the directory at page 2 and reads its entries (current
    // versions). Raises the internal file's and the page cache's errors.
    void OpenDirectory();
    // Writes the entries, uncompressed, under session -2.
    void SaveDirectory();

    // Appends an entry in memory.
    void AddEntry(uint8_t fileKind, int32_t startPageNo);
    // StartPageNo of the first entry of `fileKind`; -1 when none.
    int32_t FindEntry(uint8_t fileKind) const;

    const std::vector<TZODSystemDirectoryEntry>& Entries() const { return entries_; }

private:
    TZODPageManager& pageManager_;
    std::unique_ptr<TZODInternalDBTransactedAccessFile> file_;
    std::vector<TZODSystemDirectoryEntry> entries_;
};

} // namespace zod
