// TZODBaseFieldManager: the field definitions of one table, the two record
// layouts they imply (field_defs.h: the memory record buffer cursors work
// on, the data record the engines store), default and autoincrement values
// of new records, and the last autoincrement value of every field, which
// doubles as a sequence that sessions draw from (GetNextVal,
// GetLastValue). The table data owns it and hands it, per call, the session
// (sequence_session.h) it works for.
//
// Autoincrement value block, the stored form of LastAutoIncValues inside an
// engine's table metadata (little-endian, no padding):
//   offset 0  4 bytes      count n, signed
//   offset 4  8 bytes x n  the last value of each field, signed, in field
//                          order (0 for a field that is not autoincrement)
//
// Autoincrement values: the next value is the last one plus the increment
// (1 when the increment is 0); past a maximum that is not 0 it becomes the
// minimum with the cycle flag and is refused (20160) without. A value that
// an integer field cannot hold (an AUTOINCBYTE past 255, a SHORTINT below
// -128) is refused (20163) rather than cut to the field's bytes.
//
// Thread safety: none of its own; callers hold the table's lock. The last
// values are shared by every session of the process; a session's drawn
// values live in the session.
#pragma once

#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/table/sequence_session.h"
#include "platform/base/stream.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zod {

class TZODBaseFieldManager {
public:
    // Empty definitions; `parser` (may be nullptr: defaults are literals)
    // parses their default expressions, not owned, it must outlive the
    // manager.
    explicit TZODBaseFieldManager(const TZODDefaultExpressionParser* parser = nullptr);
    virtual ~TZODBaseFieldManager() = default;
    TZODBaseFieldManager(const TZODBaseFieldManager&) = delete;
    TZODBaseFieldManager& operator=(const TZODBaseFieldManager&) = delete;

    // ---- Definitions and layouts. A caller that changes FieldDefs calls
    // CalculateOffsets (and ResetAutoIncValues for a new table) before the
    // record operations below.

    // Reads the definitions (their stream errors pass through), lays them
    // out and resets the last values.
    void LoadFromStream(platform::TStream& stream);
    // Writes the definitions.
    void SaveToStream(platform::TStream& stream) const;
    // Lays out both record layouts (TZODFieldDefs::CalculateOffsets; 10594
    // passes through) and keeps their sizes.
    void CalculateOffsets();
    // One last value per field: the initial value for autoincrement fields
    // (advanced types 12..19), 0 for the others. Also when a table is
    // emptied.
    void ResetAutoIncValues();

    int32_t RecordBufferSize() const { return recordBufferSize_; }
    // The numbers of the BLOB fields (base types IsBlobBaseType), in field
    // order, as of the last CalculateOffsets: the per-record BLOB work of a
    // table visits these instead of every field.
    std::span<const int32_t> BlobFieldNos() const { return blobFieldNos_; }
    // The numbers of the autoincrement fields (advanced types 12..19), in
    // field order, as of the last CalculateOffsets.
    std::span<const int32_t> AutoIncFieldNos() const { return autoIncFieldNos_; }
    int32_t RecordDataSize() const { return recordDataSize_; }

    // Buffer := Data in the memory layout: zero-filled (RecordBufferSize),
    // the null flags, then each field's DataSize bytes at its
    // MemoryOffset. Preconditions: Data holds RecordDataSize bytes, Buffer
    // RecordBufferSize.
    void DataToMemory(const uint8_t* data, uint8_t* buffer) const;
    // The reverse: Data := zero-filled (RecordDataSize), the null flags,
    // each field's DataSize bytes at its DataOffset.
    void MemoryToData(const uint8_t* buffer, uint8_t* data) const;
    // Whether two record buffers have the same null flags and the same
    // DataSize bytes at each field's MemoryOffset.
    bool RecordsEqual(const uint8_t* bufferA, const uint8_t* bufferB) const;
    // False without BLOB fields (base types 18..20); True when the first
    // one has a BlobBlockSize above 0; 10421 "BLOB block size should be > 0
    // for field %s" with its name otherwise.
    bool HasBLOBFields() const;

    // ---- New records.

    // Writes the default of every non-BLOB field whose DefaultValue is not
    // NULL into `buffer` (a record buffer of RecordBufferSize bytes): the
    // value of its DefaultExpression, evaluated for no record, when it has
    // one, else DefaultValue, converted to the field's type (WriteRecordField;
    // its errors and the expression's pass through).
    virtual void SetDefaultValues(uint8_t* buffer);

    // Before an insert: each autoincrement field (AutoIncFieldNos, as of
    // the last CalculateOffsets) that is NULL in `buffer`
    // gets GetNextVal's value (its MemoryDataSize low bytes) and its null
    // flag cleared; one that holds a value, read with its type's sign,
    // goes to UpdateLastValue. Raises GetNextVal's errors (the fields
    // before the failing one keep their values).
    virtual void FillAutoIncValues(TZODSequenceSession& session, uint8_t* buffer);

    // ---- Sequences.

    // Advances and answers field `fieldNo`'s last value (see the top).
    // Raises 30402 "Field #%d not found" when fieldNo is not a field,
    // 30403 (the same text) when it has no last value; 20160 "Autoinc max
    // value exceeded for field '%s'" (the last value stays advanced, unless
    // it left 64 bits); 20163 "Next autoinc value of field '%s' does not fit its
    // type %s" (the last value is unchanged).
    virtual int64_t IncAutoIncValue(int32_t fieldNo);

    // IncAutoIncValue, then the session keeps the value as the sequence's
    // last value (the field's ObjectID).
    virtual int64_t GetNextVal(TZODSequenceSession& session, int32_t fieldNo);

    // The session's last value of the field's sequence. Without one: 30012
    // "No SequenceLastValue in session for sequence '%s'. Call GetNextVal
    // first" with the field's name in a multi-user session; otherwise the
    // table's last value for an autoincrement field, 0 for another. 30402 /
    // 30403 as IncAutoIncValue.
    virtual int64_t GetLastValue(TZODSequenceSession& session, int32_t fieldNo);

    // When `value` is above the field's last value, it becomes the last
    // value and the session's last value of the sequence; otherwise
    // nothing changes. 30402 / 30403 as IncAutoIncValue.
    void UpdateLastValue(TZODSequenceSession& session, int32_t fieldNo, int64_t value);

    // The table's own last value of field `fieldNo` (no session's); when
    // `value` is above it, `value` becomes the last value, whatever the
    // field's direction. No session's last value changes. Answers the last
    // value as it was. 30402 / 30403 as IncAutoIncValue.
    int64_t RaiseLastValue(int32_t fieldNo, int64_t value);

    // ---- The autoincrement value block (see the top).

    // Bytes SaveAutoIncValues writes.
    int32_t AutoIncValuesSize() const;
    // Reads the block at `offset` of `data` into LastAutoIncValues and
    // moves `offset` past it. Raises 20165 "Invalid autoinc value block at
    // offset %d" when the count is negative or the block runs past the
    // data (nothing changes then).
    void LoadAutoIncValues(std::span<const uint8_t> data, int32_t& offset);
    // Writes the block at `offset` and moves `offset` past it. Raises 20166
    // "No room for the autoinc value block at offset %d" when it does not
    // fit (nothing is written).
    void SaveAutoIncValues(std::span<uint8_t> data, int32_t& offset) const;

    TZODFieldDefs FieldDefs;
    // FieldDefs' names are known to be distinct (no two the same under
    // SameObjectName), so a cursor opening the table copies them without
    // checking again. Set by whoever has checked them (the table data
    // after the checked copy of a new table's definitions, a cursor after
    // its checked copy); cleared when the definitions are loaded or a field
    // is renamed. Read and written under the database's lock.
    bool NamesDistinct = false;
    // What a cursor showing every field shows: a frozen copy of FieldDefs
    // with TableFieldNo numbering the fields, made from the frozen copy
    // of FieldDefs in NumberedFrom (kept, so that a later copy is never
    // mistaken for it); stale once FieldDefs gives another frozen copy.
    // Read and written under the database's lock.
    TZODMetaObjectDefs::FrozenPtr NumberedFrom;
    TZODMetaObjectDefs::FrozenPtr Numbered;
    // The frozen copy of FieldDefs whose offsets a cursor found laid out
    // already (kept, so that a later copy is never mistaken for it): a
    // cursor borrowing it need not check them again, since a frozen copy
    // never changes. Read and written under the database's lock.
    TZODMetaObjectDefs::FrozenPtr LaidOutChecked;
    // The last autoincrement value of each field.
    std::vector<int64_t> LastAutoIncValues;

private:
    // The definition of `fieldNo` after the 30402 / 30403 checks.
    const TZODFieldDef& CheckedField(int32_t fieldNo) const;

    int32_t recordBufferSize_ = 0;
    int32_t recordDataSize_ = 0;
    // No BLOB field: both layouts are the same bytes.
    bool layoutsEqual_ = true;
    std::vector<int32_t> blobFieldNos_;
    std::vector<int32_t> autoIncFieldNos_;

    // With BLOB fields the layouts differ, but runs of neighbouring fields
    // still lie back to back in both: one copy per run turns a record from
    // one layout into the other (the null flags are the first run). The
    // gaps of each layout that no run covers are zero-filled.
    struct CopyRun {
        int32_t DataOffset;
        int32_t MemoryOffset;
        int32_t Size;
    };
    struct ZeroRange {
        int32_t Offset;
        int32_t Size;
    };
    // Builds the runs and gaps below from the laid-out definitions.
    void BuildCopyRuns();
    std::vector<CopyRun> copyRuns_;
    std::vector<ZeroRange> memoryGaps_;
    std::vector<ZeroRange> dataGaps_;
};

} // namespace zod
