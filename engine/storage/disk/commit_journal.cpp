// The commit journal's stored form and its sidecar file (see
// commit_journal.h).
#include "engine/storage/disk/commit_journal.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/crc32.h"
#include "engine/storage/disk/disk_page_manager_errors.h"
#include "engine/storage/format/little_endian.h"
#include "platform/files/file_errors.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <limits>
#include <memory>

namespace zod {

namespace {

// Sanity bounds of a decoded journal: a page of a database file is at most
// 32767 bytes (its size is an int16), and header block 1 is far below 4096.
constexpr int32_t kMaxJournalPageSize = 32767;
constexpr int32_t kMaxJournalHeaderSize = 4096;

[[noreturn]] void Raise(int32_t code, const std::string& path, const std::string& reason) {
    const char* format = code == kErrJournalRead ? "Cannot read commit journal '%s': %s"
                                                 : "Cannot write commit journal '%s': %s";
    throw EZODException::CreateFmt(code, format, path, reason);
}

} // namespace

std::string CommitJournalPath(const std::string& databaseFileName) {
    return databaseFileName + std::string(kCommitJournalSuffix);
}

namespace {

// The stored form `record` takes: the third when it has patches, else the
// second when it names known zeros, else the first.
std::string_view MagicOf(const TZODCommitJournalRecord& record) {
    if (!record.Patches.empty()) return kCommitJournalPatchMagic;
    return record.ZeroTailOffset ? kCommitJournalZeroTailMagic : kCommitJournalMagic;
}

int32_t FixedSizeOf(const TZODCommitJournalRecord& record) {
    if (!record.Patches.empty()) return kCommitJournalPatchFixedSize;
    return record.ZeroTailOffset ? kCommitJournalZeroTailFixedSize : kCommitJournalFixedSize;
}

uint64_t PatchBytesOf(const TZODCommitJournalRecord& record) {
    uint64_t bytes = 0;
    for (const TZODJournalPatch& patch : record.Patches) bytes += patch.Bytes.size();
    return bytes;
}

// The stored size of `record`, in 64 bits.
uint64_t JournalSize(const TZODCommitJournalRecord& record) {
    return static_cast<uint64_t>(FixedSizeOf(record)) + record.HeaderImage.size() +
           record.Pages.size() * (8u + static_cast<uint64_t>(record.PageSize)) +
           record.Patches.size() * static_cast<uint64_t>(kCommitJournalPatchRecordSize) + PatchBytesOf(record) +
           kCommitJournalChecksumSize;
}

// Hands the stored form of `record` to `emit(data, size)` piece by piece,
// in order, the checksum last; every piece before the checksum also goes
// into the running checksum. Pieces point into `record` or into a small
// buffer that is valid during the call only.
template <typename Emit>
void EmitCommitJournal(const TZODCommitJournalRecord& record, const Emit& emit) {
    const size_t pageSize = static_cast<size_t>(record.PageSize);
    uint32_t crc = 0;
    auto put = [&](const uint8_t* data, size_t size) {
        if (size == 0) return;
        crc = Crc32(crc, data, static_cast<int64_t>(size));
        emit(data, size);
    };
    uint8_t fixed[kCommitJournalPatchFixedSize];
    const std::string_view magic = MagicOf(record);
    std::memcpy(fixed, magic.data(), magic.size());
    StoreLE<int32_t>(fixed + 8, record.ChangeCounter);
    StoreLE<int32_t>(fixed + 12, record.PageSize);
    StoreLE<int64_t>(fixed + 16, record.OriginalFileSize);
    StoreLE<int64_t>(fixed + 24, record.HeaderOffset);
    StoreLE<int32_t>(fixed + 32, static_cast<int32_t>(record.HeaderImage.size()));
    StoreLE<int32_t>(fixed + 36, static_cast<int32_t>(record.Pages.size()));
    if (!record.Patches.empty()) {
        StoreLE<int64_t>(fixed + 40, record.ZeroTailOffset.value_or(-1));
        StoreLE<int32_t>(fixed + 48, static_cast<int32_t>(record.Patches.size()));
        StoreLE<int32_t>(fixed + 52, static_cast<int32_t>(PatchBytesOf(record)));
    } else if (record.ZeroTailOffset) {
        StoreLE<int64_t>(fixed + 40, *record.ZeroTailOffset);
    }
    put(fixed, static_cast<size_t>(FixedSizeOf(record)));
    put(record.HeaderImage.data(), record.HeaderImage.size());
    for (const TZODJournalPage& page : record.Pages) {
        uint8_t offset[8];
        StoreLE<int64_t>(offset, page.FileOffset);
        put(offset, sizeof offset);
        put(page.Bytes.data(), pageSize);
    }
    for (const TZODJournalPatch& patch : record.Patches) {
        uint8_t head[kCommitJournalPatchRecordSize];
        StoreLE<int64_t>(head, patch.FileOffset);
        StoreLE<int32_t>(head + 8, static_cast<int32_t>(patch.Bytes.size()));
        put(head, sizeof head);
        put(patch.Bytes.data(), patch.Bytes.size());
    }
    uint8_t checksum[kCommitJournalChecksumSize];
    StoreLE<uint32_t>(checksum, crc);
    emit(checksum, sizeof checksum);
}

// Collects written pieces into runs of up to kChunk bytes and writes each
// run at its place in `file`: one write per run instead of one per piece,
// and no journal-sized buffer.
class JournalChunkWriter {
public:
    static constexpr size_t kChunk = 256 * 1024;

    JournalChunkWriter(platform::File& file, uint64_t total)
        : file_(file), capacity_(static_cast<size_t>(std::min<uint64_t>(total, kChunk))),
          buffer_(std::make_unique_for_overwrite<uint8_t[]>(capacity_)) {}

    void Put(const uint8_t* data, size_t size) {
        while (size > 0) {
            if (used_ == capacity_) Flush();
            const size_t take = std::min(size, capacity_ - used_);
            std::memcpy(buffer_.get() + used_, data, take);
            used_ += take;
            data += take;
            size -= take;
        }
    }

    void Flush() {
        if (used_ == 0) return;
        file_.WriteAt(buffer_.get(), static_cast<int32_t>(used_), position_);
        position_ += static_cast<int64_t>(used_);
        used_ = 0;
    }

private:
    platform::File& file_;
    size_t capacity_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t used_ = 0;
    int64_t position_ = 0;
};

} // namespace

std::vector<uint8_t> EncodeCommitJournal(const TZODCommitJournalRecord& record) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(JournalSize(record)));
    EmitCommitJournal(record, [&](const uint8_t* data, size_t size) { out.insert(out.end(), data, data + size); });
    return out;
}

std::optional<TZODCommitJournalRecord> DecodeCommitJournal(std::span<const uint8_t> bytes) {
    if (bytes.size() < static_cast<size_t>(kCommitJournalFixedSize + kCommitJournalChecksumSize)) return std::nullopt;
    const uint8_t* p = bytes.data();
    TZODCommitJournalRecord record;
    int32_t fixedSize = kCommitJournalFixedSize;
    int32_t patchCount = 0;
    int32_t patchBytes = 0;
    if (std::memcmp(p, kCommitJournalZeroTailMagic.data(), kCommitJournalZeroTailMagic.size()) == 0) {
        fixedSize = kCommitJournalZeroTailFixedSize;
        if (bytes.size() < static_cast<size_t>(fixedSize + kCommitJournalChecksumSize)) return std::nullopt;
        record.ZeroTailOffset = LoadLE<int64_t>(p + 40);
    } else if (std::memcmp(p, kCommitJournalPatchMagic.data(), kCommitJournalPatchMagic.size()) == 0) {
        fixedSize = kCommitJournalPatchFixedSize;
        if (bytes.size() < static_cast<size_t>(fixedSize + kCommitJournalChecksumSize)) return std::nullopt;
        const int64_t zeroTail = LoadLE<int64_t>(p + 40);
        if (zeroTail != -1) record.ZeroTailOffset = zeroTail;
        patchCount = LoadLE<int32_t>(p + 48);
        patchBytes = LoadLE<int32_t>(p + 52);
        // The third form is stored only for a journal with patches.
        if (patchCount < 1 || patchBytes < patchCount) return std::nullopt;
    } else if (std::memcmp(p, kCommitJournalMagic.data(), kCommitJournalMagic.size()) != 0) {
        return std::nullopt;
    }
    record.ChangeCounter = LoadLE<int32_t>(p + 8);
    record.PageSize = LoadLE<int32_t>(p + 12);
    record.OriginalFileSize = LoadLE<int64_t>(p + 16);
    record.HeaderOffset = LoadLE<int64_t>(p + 24);
    const int32_t headerSize = LoadLE<int32_t>(p + 32);
    const int32_t pageCount = LoadLE<int32_t>(p + 36);
    if (record.PageSize <= 0 || record.PageSize > kMaxJournalPageSize) return std::nullopt;
    if (headerSize < 0 || headerSize > kMaxJournalHeaderSize || pageCount < 0) return std::nullopt;
    if (record.OriginalFileSize < 0 || record.HeaderOffset < 0) return std::nullopt;
    if (record.ZeroTailOffset && (*record.ZeroTailOffset < 0 || *record.ZeroTailOffset > record.OriginalFileSize))
        return std::nullopt;
    // The size must be exact; computed in 64 bits, where it cannot overflow
    // with the bounds above.
    const uint64_t expected = static_cast<uint64_t>(fixedSize) + static_cast<uint64_t>(headerSize) +
                              static_cast<uint64_t>(pageCount) * (8u + static_cast<uint64_t>(record.PageSize)) +
                              static_cast<uint64_t>(patchCount) * kCommitJournalPatchRecordSize +
                              static_cast<uint64_t>(patchBytes) + kCommitJournalChecksumSize;
    if (expected != bytes.size()) return std::nullopt;
    const size_t checksumAt = bytes.size() - kCommitJournalChecksumSize;
    if (LoadLE<uint32_t>(p + checksumAt) != Crc32(0, p, static_cast<int64_t>(checksumAt))) return std::nullopt;
    size_t at = static_cast<size_t>(fixedSize);
    record.HeaderImage.assign(p + at, p + at + headerSize);
    at += static_cast<size_t>(headerSize);
    record.Pages.reserve(static_cast<size_t>(pageCount));
    for (int32_t i = 0; i < pageCount; ++i) {
        TZODJournalPage page;
        page.FileOffset = LoadLE<int64_t>(p + at);
        if (page.FileOffset < 0) return std::nullopt;
        page.Bytes.assign(p + at + 8, p + at + 8 + record.PageSize);
        at += 8 + static_cast<size_t>(record.PageSize);
        record.Pages.push_back(std::move(page));
    }
    // Each patch is read only when its bytes lie before the checksum, and
    // the sizes must add up to PatchBytes exactly.
    record.Patches.reserve(static_cast<size_t>(patchCount));
    int64_t patchBytesLeft = patchBytes;
    for (int32_t i = 0; i < patchCount; ++i) {
        if (checksumAt - at < static_cast<size_t>(kCommitJournalPatchRecordSize)) return std::nullopt;
        TZODJournalPatch patch;
        patch.FileOffset = LoadLE<int64_t>(p + at);
        const int32_t size = LoadLE<int32_t>(p + at + 8);
        at += kCommitJournalPatchRecordSize;
        if (patch.FileOffset < 0 || size < 1 || size > record.PageSize || size > patchBytesLeft ||
            checksumAt - at < static_cast<size_t>(size))
            return std::nullopt;
        // Wholly before the old end of the file: the playback never writes
        // beyond what it restores.
        if (patch.FileOffset > record.OriginalFileSize - size) return std::nullopt;
        patch.Bytes.assign(p + at, p + at + size);
        at += static_cast<size_t>(size);
        patchBytesLeft -= size;
        record.Patches.push_back(std::move(patch));
    }
    if (patchBytesLeft != 0 || at != checksumAt) return std::nullopt;
    return record;
}

TZODCommitJournal::TZODCommitJournal(platform::FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)) {}

void TZODCommitJournal::Write(const TZODCommitJournalRecord& record) {
    const uint64_t size = JournalSize(record);
    if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        Raise(kErrJournalWrite, path_, "the commit is too large for one journal");
    try {
        std::unique_ptr<platform::File> file;
        bool created = false;
        try {
            file = files_.Open(path_, platform::FileAccess::ReadWrite, platform::FileShare::ReadWrite);
        } catch (const platform::EInOutError& error) {
            if (error.ErrorCode() != ENOENT) throw;
            file = files_.Create(path_);
            created = true;
        }
        // The pieces go to the file in runs (see JournalChunkWriter); the
        // bytes are those of EncodeCommitJournal.
        JournalChunkWriter writer(*file, size);
        EmitCommitJournal(record, [&](const uint8_t* data, size_t count) { writer.Put(data, count); });
        writer.Flush();
        file->SetSize(static_cast<int64_t>(size));
        // The journal must be durable before the database is overwritten:
        // otherwise a crash could leave changed pages with nothing to undo
        // them.
        file->Sync();
        file->Close();
        // A journal just made must also be found under its name after a
        // power loss.
        if (created) files_.SyncFolderOf(path_);
    } catch (const platform::EInOutError& error) {
        Raise(kErrJournalWrite, path_, error.what());
    }
}

std::optional<TZODCommitJournalRecord> TZODCommitJournal::Read() {
    try {
        std::unique_ptr<platform::File> file;
        try {
            file = files_.Open(path_, platform::FileAccess::Read, platform::FileShare::ReadWrite);
        } catch (const platform::EInOutError& error) {
            if (error.ErrorCode() == ENOENT) return std::nullopt;
            throw;
        }
        const int64_t size = file->GetSize();
        if (size <= 0 || size > std::numeric_limits<int32_t>::max()) {
            file->Close();
            return std::nullopt;
        }
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        const int32_t read = file->ReadAt(bytes.data(), static_cast<int32_t>(size), 0);
        file->Close();
        bytes.resize(static_cast<size_t>(std::max(read, 0)));
        return DecodeCommitJournal(bytes);
    } catch (const platform::EInOutError& error) {
        Raise(kErrJournalRead, path_, error.what());
    }
}

bool TZODCommitJournal::HasContent() {
    try {
        return files_.SizeOf(path_) > 0;
    } catch (const platform::EInOutError& error) {
        Raise(kErrJournalRead, path_, error.what());
    }
}

void TZODCommitJournal::RemoveIfEmpty() {
    try {
        if (files_.SizeOf(path_) != 0) return;
        files_.Delete(path_);
    } catch (const platform::EInOutError& error) {
        if (error.ErrorCode() == ENOENT) return;
        Raise(kErrJournalWrite, path_, error.what());
    }
}

void TZODCommitJournal::Invalidate(bool durable) {
    try {
        std::unique_ptr<platform::File> file;
        try {
            file = files_.Open(path_, platform::FileAccess::ReadWrite, platform::FileShare::ReadWrite);
        } catch (const platform::EInOutError& error) {
            if (error.ErrorCode() == ENOENT) return;
            throw;
        }
        file->SetSize(0);
        // After a rollback the journal still matches the header's
        // ChangeCounter; only a durable emptying keeps a later crash from
        // playing it back over newer commits.
        if (durable) file->Sync();
        file->Close();
    } catch (const platform::EInOutError& error) {
        Raise(kErrJournalWrite, path_, error.what());
    }
}

} // namespace zod
