// TZODCommitJournal: the rollback journal that makes a commit of the disk
// page manager atomic. Before a commit overwrites anything in the database
// file, the journal receives what the commit is about to destroy (the file
// header, the before-image of every page it overwrites inside the old file
// size, the old file size) and is synced; after the commit is durable the
// journal is emptied. A crash in between leaves a "hot" journal, which the
// next opener plays back: the file returns to the last commit, byte for byte
// in every area a commit writes.
//
// The journal is the sidecar file "<database file name>-journal", reached
// through the same file seam as the database. It is opened only for the
// moment of a write, read or invalidation, always under the database's
// header lock, so that processes sharing the database see one journal (a
// handle kept open would survive another process's Create on a stale file).
//
// Stored form, little-endian, no padding (P = PageSize, H = HeaderSize, N =
// PageCount):
//   offset        size     type    field             meaning
//   0             8        bytes   Magic             "QYJRNL01"
//   8             4        int32   ChangeCounter     the database header's
//                                                    ChangeCounter before the
//                                                    commit; the journal undoes
//                                                    that commit only while the
//                                                    header still holds it
//   12            4        int32   PageSize          bytes of each page image
//   16            8        int64   OriginalFileSize  database file size before
//                                                    the commit
//   24            8        int64   HeaderOffset      file offset of header
//                                                    block 1 (S)
//   32            4        int32   HeaderSize        bytes of the header image
//   36            4        int32   PageCount         number of page images
//   40            H        bytes   HeaderImage       header block 1 before the
//                                                    commit
//   40 + H        N*(8+P)  records one per page: int64 FileOffset, then P
//                                  bytes, the page as it was
//   40+H+N*(8+P)  4        uint32  Checksum          Crc32 (start 0) of every
//                                                    byte before it
// A journal whose size is not exactly 44 + H + N*(8+P), whose magic or
// checksum is wrong, or whose numbers are out of range is not valid and is
// ignored (it is what a crash before the journal's sync leaves).
//
// A commit that writes pages the file gained since its last commit (pages
// known to hold only zeros before the commit) stores the second form, which
// names where those zeros begin instead of carrying their images: magic
// "QYJRNL02", the same fields at offsets 0 to 39, then
//   40            8        int64   ZeroTailOffset    every byte from here to
//                                                    OriginalFileSize was 0,
//                                                    except in the pages the
//                                                    journal holds
// and the header image at 48, the pages and the checksum as above (size
// 52 + H + N*(8+P)). The playback cuts the file to ZeroTailOffset and
// lengthens it again to OriginalFileSize (the new bytes read as zeros)
// before it writes the page images. A journal without ZeroTailOffset is
// always stored in the first form.
//
// A commit that changes some pages in a few bytes only (a freed page gets
// nothing but its freed stamp in its header) keeps just those bytes as they
// were: each such change is a patch, "at FileOffset these Size bytes were".
// A journal with patches is stored in the third form (P, H and N as above,
// M = PatchCount, B = PatchBytes, the sum of the patches' Size):
//   offset        size     type    field             meaning
//   0             8        bytes   Magic             "QYJRNL03"
//   8 .. 39                        as in the first form
//   40            8        int64   ZeroTailOffset    as in the second form;
//                                                    -1 when the journal has
//                                                    none
//   48            4        int32   PatchCount        number of patches
//   52            4        int32   PatchBytes        bytes the patches carry
//   56            H        bytes   HeaderImage       header block 1 before the
//                                                    commit
//   56 + H        N*(8+P)  records the page images, as in the first form
//   56+H+N*(8+P)  12*M+B   records one per patch: int64 FileOffset, int32
//                                  Size (1 to PageSize), then Size bytes,
//                                  the bytes as they were
//   ... + 12*M+B  4        uint32  Checksum          Crc32 (start 0) of every
//                                                    byte before it
// Its size is exactly 60 + H + N*(8+P) + 12*M + B; PatchCount is at least
// 1, the patches' sizes must add up to PatchBytes, and each patch must lie
// wholly before OriginalFileSize (the page manager also refuses one that
// does not lie within one page of the file). The
// playback writes the patches after the page images. A journal without
// patches is always stored in the first or second form.
//
// Thread safety: none; the disk page manager's callers serialize.
#pragma once

#include "platform/files/file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

inline constexpr std::string_view kCommitJournalMagic = "QYJRNL01";
inline constexpr std::string_view kCommitJournalZeroTailMagic = "QYJRNL02";
inline constexpr std::string_view kCommitJournalPatchMagic = "QYJRNL03";
inline constexpr int32_t kCommitJournalFixedSize = 40;
inline constexpr int32_t kCommitJournalZeroTailFixedSize = 48;
inline constexpr int32_t kCommitJournalPatchFixedSize = 56;
// The bytes of one patch record besides the bytes it carries.
inline constexpr int32_t kCommitJournalPatchRecordSize = 12;
inline constexpr int32_t kCommitJournalChecksumSize = 4;
inline constexpr std::string_view kCommitJournalSuffix = "-journal";

// One before-image: the bytes at FileOffset before the commit.
struct TZODJournalPage {
    int64_t FileOffset = 0;
    std::vector<uint8_t> Bytes; // PageSize bytes

    friend bool operator==(const TZODJournalPage&, const TZODJournalPage&) = default;
};

// A few bytes before the commit: the Bytes at FileOffset.
struct TZODJournalPatch {
    int64_t FileOffset = 0;
    std::vector<uint8_t> Bytes; // 1 to PageSize bytes

    friend bool operator==(const TZODJournalPatch&, const TZODJournalPatch&) = default;
};

// Everything a journal holds.
struct TZODCommitJournalRecord {
    int32_t ChangeCounter = 0;
    int32_t PageSize = 0;
    int64_t OriginalFileSize = 0;
    int64_t HeaderOffset = 0;
    // Set when the bytes from here to OriginalFileSize were zeros before the
    // commit, except in the pages of Pages (the second stored form).
    std::optional<int64_t> ZeroTailOffset;
    std::vector<uint8_t> HeaderImage;
    std::vector<TZODJournalPage> Pages;
    // Bytes the commit changes outside the pages of Pages (the third stored
    // form when not empty).
    std::vector<TZODJournalPatch> Patches;

    friend bool operator==(const TZODCommitJournalRecord&, const TZODCommitJournalRecord&) = default;
};

// The journal's name for database file `databaseFileName`.
std::string CommitJournalPath(const std::string& databaseFileName);

// The stored form of `record`. Preconditions: every page image holds
// PageSize bytes; PageSize > 0; every patch holds 1 to PageSize bytes.
std::vector<uint8_t> EncodeCommitJournal(const TZODCommitJournalRecord& record);

// The record stored in `bytes`, or nullopt when they are not a valid journal
// (see the file comment). Never raises for any input.
std::optional<TZODCommitJournalRecord> DecodeCommitJournal(std::span<const uint8_t> bytes);

class TZODCommitJournal {
public:
    // The journal at `path` (see CommitJournalPath); `files` is borrowed and
    // outlives the object. Nothing is opened yet.
    TZODCommitJournal(platform::FileSystem& files, std::string path);

    const std::string& Path() const { return path_; }

    // Replaces the journal's contents by `record` and makes them durable
    // (the sync is what lets the commit overwrite the database afterwards).
    // Creates the file when it does not exist, its folder entry synced too.
    // Raises EZODException 10481 "Cannot write commit journal '%s': %s"
    // when the file system fails.
    void Write(const TZODCommitJournalRecord& record);

    // The valid record in the journal; nullopt when there is no journal or
    // it is empty or not valid. Raises EZODException 10482 "Cannot read
    // commit journal '%s': %s" when it exists but cannot be read.
    std::optional<TZODCommitJournalRecord> Read();

    // Whether the journal exists and holds any byte: one look at its size,
    // no open. Raises EZODException 10482 when the size cannot be had.
    bool HasContent();

    // Deletes the journal when it exists and is empty. Raises EZODException
    // 10481 when the file system fails.
    void RemoveIfEmpty();

    // Empties the journal when it exists; with `durable`, syncs the emptying
    // (needed after a rollback, whose journal would otherwise match again).
    // Raises EZODException 10481 when the file system fails.
    void Invalidate(bool durable);

private:
    platform::FileSystem& files_;
    std::string path_;
};

} // namespace zod
