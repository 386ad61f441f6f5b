// TZODBTreeKeyRef: what a B-tree knows about its keys. The tree stores keys
// as opaque blocks of KeySize bytes and leaf payloads of DataSize bytes; it
// compares keys only through CompareKeys / CompareFullKeys of its key
// reference. Concrete references: TZODPageKeyRef (page indexes) and the
// record key reference of the record indexes. Also CompareRecordIDs, the
// order of equal keys by their leaf payload.
//
// A key reference is owned by the index that uses it; the tree only borrows
// it. Not thread-safe: callers hold the database's critical section.
#pragma once

#include "engine/foundation/arrays/key_path.h"
#include "engine/foundation/core/memory_manager.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zod {

// One column of a key: where its part lies in a stored key, in a full key
// and in a record buffer, its sizes, type and order.
struct TZODKeyColumn {
    int32_t KeyOffset = 0;      // offset of the column part in a stored key
    int32_t FullKeyOffset = 0;  // offset of the column part in a full key
    int32_t RecordOffset = 0;   // the field's memory offset in a record buffer
    int32_t FieldNo = 0;        // the field's number (and null-flag bit)
    int32_t KeyColumnSize = 0;  // bytes of the part in a stored key
    int32_t FullColumnSize = 0; // bytes of the part in a full key
    int32_t TailSize = 0;       // 2 for a truncated column, else 0
    uint8_t BaseType = 0;       // base data type of the field
    uint8_t Descending = 0;     // 1: the column sorts descending
    uint8_t CaseInsensitive = 0; // 1: strings compare without regard to case
};

class TZODBTreeKeyRef {
public:
    TZODBTreeKeyRef() = default;
    TZODBTreeKeyRef(const TZODBTreeKeyRef&) = delete;
    TZODBTreeKeyRef& operator=(const TZODBTreeKeyRef&) = delete;
    virtual ~TZODBTreeKeyRef() = default;

    // Makes Columns `count` descriptors long (new ones zero). Descendants
    // that keep per-column state resize it too. Precondition: count >= 0.
    virtual void SetColumnCount(int32_t count);

    // -1, 0 or 1 as stored key `key1` sorts before, with or after `key2`
    // (both KeySize bytes). `recordID1` is the leaf payload of key1's entry
    // (nullptr: key1 was built from the reference's current record) and
    // `recordID2` that of key2; with `useRecords` a reference whose keys are
    // truncated may read the two records to decide a tie. Errors are those
    // of the concrete reference.
    virtual int CompareKeys(const uint8_t* key1, const uint8_t* key2, bool useRecords, int32_t sessionID,
                            const uint8_t* recordID1, const uint8_t* recordID2) = 0;

    // -1, 0 or 1 for two keys in the full (untruncated) form of FullKeySize
    // bytes each.
    virtual int CompareFullKeys(const uint8_t* key1, const uint8_t* key2) = 0;

    // The number of column descriptors (the length of Columns).
    int32_t GetColumnCount() const { return static_cast<int32_t>(Columns.size()); }

    // Whether a stored key keeps only a prefix of some column (its part
    // carries a tail), so that equal stored keys may stand for different
    // values. The key sizes alone do not tell: a prefix and its tail can
    // take as many bytes as the whole value.
    bool HasTruncatedColumns() const {
        for (const TZODKeyColumn& column : Columns)
            if (column.TailSize != 0) return true;
        return false;
    }

    // A zero-filled block of KeySize / FullKeySize bytes from the engine
    // memory manager; raises the memory manager's errors (30286 for a size
    // of 0). FreeKey releases a block and leaves `key` empty.
    ZODBuffer AllocKey() const { return AllocZODBuffer(KeySize); }
    ZODBuffer AllocFullKey() const { return AllocZODBuffer(FullKeySize); }
    static void FreeKey(ZODBuffer& key) { key.reset(); }

    int32_t KeySize = 0;      // bytes of a stored key
    int32_t FullKeySize = 0;  // bytes of the untruncated key form
    uint16_t DataSize = 0;    // bytes of the payload of a leaf entry
    uint8_t Reserved = 0;     // always 0
    int32_t ColumnCount = 0;  // columns a comparison takes into account
    std::vector<TZODKeyColumn> Columns;
    // Set by the tree's in-page searches of SearchAnyEqual mode (inserts,
    // deletes) when the last one ended behind the page's last entry: keys
    // arriving in ascending order (counters, dates) then try the last entry
    // first (TZODBTreePage::SearchInPage). Only a hint for the search order;
    // answers never depend on it.
    bool LastSearchPastEnd = false;

    // Where the in-page searches of the tree's deletions ended, one for
    // each depth below the root, and whether the last two at that depth
    // ended on the same or neighbouring entries. Keys deleted in key order
    // (a range of the key, or of a key that rises with it) meet their entry
    // where the previous deletion met its own, so that such a search first
    // looks there (TZODBTreePage::SearchInPage's hint). Only a hint for the
    // search order; answers never depend on it.
    struct TZODSearchHint {
        int32_t Position = 0;
        bool Sequential = false;
        // The position to look at first, or -1 when the searches at this
        // depth do not follow each other.
        int32_t Start() const { return Sequential ? Position : -1; }
        // Takes the outcome `position` of a search at this depth.
        void Note(int32_t position) {
            Sequential = position >= Position - 1 && position <= Position + 1;
            Position = position;
        }
    };
    std::array<TZODSearchHint, TZODKeyPath::MaxLevels> DeleteHints{};
};

// Orders two leaf payloads as record identifiers. With size 6: the int32 at
// offset 0 (signed), then the uint16 at offset 4 (unsigned); with any other
// size, byte by byte unsigned. Returns -1, 0 or 1.
int CompareRecordIDs(const uint8_t* a, const uint8_t* b, int32_t size);

} // namespace zod
