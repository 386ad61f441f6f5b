// TZODBaseFieldManager (see field_manager.h).
#include "engine/storage/table/field_manager.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/value_buffer.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/table/table_errors.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace zod {
namespace {

// Turns one table's field definitions into copy plans between two record layouts, fills new
// records with defaults and autoincrement numbers, and holds the last number of each field.
// CalculateOffsets has to run after a change of the definitions, because conversion, comparison
// and the autoincrement fill use the sizes, field number lists and copy runs it caches without
// checking them. A drawn number goes through IncAutoIncValue, which advances the shared
// LastAutoIncValues; GetNextVal then records it in the session, where GetLastValue looks first.
// The value block is loaded apart from the definitions, so CheckedField tests a field number
// against both lists.
constexpr int32_t kCountSize = 4;
constexpr int32_t kValueSize = 8;

// Whether an integer field of base type `base` can hold `value`; true for
// every other type (nothing to cut).
bool FitsIntegerType(uint8_t base, int64_t value) {
    // The argument only selects T; its value is unused. Both limits are widened to int64_t so that
    // unsigned types compare as signed: for uint8_t the range is 0 to 255, so -1 is refused
    // instead of wrapping to a large number.
    auto within = [value]<typename T>(T) {
        return value >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
               value <= static_cast<int64_t>(std::numeric_limits<T>::max());
    };
    switch (base) {
    case bdtShortInt: return within(int8_t{});
    case bdtSmallInt: return within(int16_t{});
    case bdtInteger: return within(int32_t{});
    case bdtByte: return within(uint8_t{});
    case bdtWord: return within(uint16_t{});
    case bdtCardinal: return within(uint32_t{});
    default: return true;
    }
}

[[noreturn]] void RaiseOutOfRange(const TZODFieldDef& field) {
    throw EZODException::CreateFmt(kErrAutoIncOutOfRange, "Next autoinc value of field '%s' does not fit its type %s",
                                   field.Name, GetAdvancedTypeName(field.AdvancedType));
}

} // namespace

TZODBaseFieldManager::TZODBaseFieldManager(const TZODDefaultExpressionParser* parser) : FieldDefs(parser) {}

// ---- Definitions and layouts.

void TZODBaseFieldManager::LoadFromStream(platform::TStream& stream) {
    // Names read from a file are checked by the first cursor that copies them.
    NamesDistinct = false;
    // The order matters: the layout is computed from the definitions just read, and the last
    // values are sized by their count. If reading throws, neither later step runs and the cached
    // layout is still the previous one.
    FieldDefs.LoadFromStream(stream);
    CalculateOffsets();
    ResetAutoIncValues();
}

// The last autoincrement values are not part of this stream; SaveAutoIncValues writes them.
void TZODBaseFieldManager::SaveToStream(platform::TStream& stream) const { FieldDefs.SaveToStream(stream); }

void TZODBaseFieldManager::CalculateOffsets() {
    FieldDefs.CalculateOffsets();
    recordBufferSize_ = FieldDefs.GetRecordBufferSize();
    recordDataSize_ = FieldDefs.GetRecordDataSize();
    // Both lists are emptied first so that a repeated call does not list a field twice.
    blobFieldNos_.clear();
    autoIncFieldNos_.clear();
    for (int32_t i = 0; i < FieldDefs.Count(); ++i) {
        const TZODFieldDef& def = FieldDefs.FieldDefAt(i);
        if (IsBlobBaseType(def.BaseType)) blobFieldNos_.push_back(i);
        if (IsAutoIncAdvancedType(def.AdvancedType)) autoIncFieldNos_.push_back(i);
    }
    // Must be set from the fresh BLOB list, since DataToMemory, MemoryToData and RecordsEqual
    // choose their short path by it. BuildCopyRuns comes last because its gaps are measured
    // against the two sizes stored above.
    layoutsEqual_ = blobFieldNos_.empty();
    BuildCopyRuns();
}

namespace {

// The parts of [0, size) that no range of `covered` (sorted by offset, not
// overlapping) covers.
template <typename Gap>
void CollectFieldManagerGaps(const std::vector<std::pair<int32_t, int32_t>>& covered, int32_t size,
                             std::vector<Gap>& gaps) {
    gaps.clear();
    // The first byte not yet known to be covered. With ranges {0,2} and {4,4} and size 10, the
    // gaps are {2,2} and {8,2}.
    int32_t at = 0;
    for (const auto& [offset, length] : covered) {
        if (offset > at) gaps.push_back({at, offset - at});
        at = std::max(at, offset + length);
    }
    if (at < size) gaps.push_back({at, size - at});
}

} // namespace

// Walks the fields in order and lengthens the last run while a field continues it in both layouts,
// otherwise starts a new run. What the runs leave uncovered in each layout becomes that layout's
// gap list.
void TZODBaseFieldManager::BuildCopyRuns() {
    copyRuns_.clear();
    const int32_t nullFlags = FieldDefs.GetNullFlagsSize();
    // The null flags start at offset 0 in both layouts, so one run serves both, and a first field
    // lying directly behind them is merged into it.
    if (nullFlags > 0) copyRuns_.push_back({0, 0, nullFlags});
    for (int32_t i = 0; i < FieldDefs.Count(); ++i) {
        const TZODFieldDef& field = FieldDefs.FieldDefAt(i);
        // A field without stored bytes would only add an empty run.
        if (field.DataSize <= 0) continue;
        if (!copyRuns_.empty()) {
            CopyRun& last = copyRuns_.back();
            // Both ends must meet, as one memcpy has a single source and a single target. After a
            // run {0, 0, 2}, a 4-byte field at offset 2 in both layouts makes it {0, 0, 6}; a next
            // field at data offset 6 but memory offset 8 starts a new run.
            if (last.DataOffset + last.Size == field.DataOffset &&
                last.MemoryOffset + last.Size == field.MemoryOffset) {
                last.Size += field.DataSize;
                continue;
            }
        }
        copyRuns_.push_back({field.DataOffset, field.MemoryOffset, field.DataSize});
    }
    // The runs follow the field order, which CalculateOffsets lays out in
    // increasing offsets in both layouts; the gaps are computed on sorted
    // copies all the same.
    std::vector<std::pair<int32_t, int32_t>> memory;
    std::vector<std::pair<int32_t, int32_t>> data;
    for (const CopyRun& run : copyRuns_) {
        memory.emplace_back(run.MemoryOffset, run.Size);
        data.emplace_back(run.DataOffset, run.Size);
    }
    std::sort(memory.begin(), memory.end());
    std::sort(data.begin(), data.end());
    CollectFieldManagerGaps(memory, recordBufferSize_, memoryGaps_);
    CollectFieldManagerGaps(data, recordDataSize_, dataGaps_);
}

void TZODBaseFieldManager::ResetAutoIncValues() {
    const int32_t count = FieldDefs.Count();
    // Replaces the whole list with one entry per field, which is what lets CheckedField accept
    // each field number afterwards. The initial value is stored as the last value, so the first
    // number drawn is the initial value plus the increment: initial 0 and increment 1 give 1.
    LastAutoIncValues.assign(static_cast<std::size_t>(count), 0);
    for (int32_t i = 0; i < count; ++i) {
        // Read through the const list: a change of the definitions would
        // drop the frozen copy every cursor opened afterwards shares.
        const TZODFieldDef& field = std::as_const(FieldDefs).GetFieldDef(i);
        if (IsAutoIncAdvancedType(field.AdvancedType))
            LastAutoIncValues[static_cast<std::size_t>(i)] = field.AutoincInitialValue;
    }
}

void TZODBaseFieldManager::DataToMemory(const uint8_t* data, uint8_t* buffer) const {
    // Without BLOB fields the layouts coincide field for field.
    if (layoutsEqual_) {
        std::memcpy(buffer, data, static_cast<std::size_t>(recordBufferSize_));
        return;
    }
    // Gaps are cleared so that the result does not depend on what the buffer held before. Gaps and
    // runs together cover the whole buffer, so no separate clearing of the full record is needed.
    for (const ZeroRange& gap : memoryGaps_)
        std::memset(buffer + gap.Offset, 0, static_cast<std::size_t>(gap.Size));
    for (const CopyRun& run : copyRuns_)
        std::memcpy(buffer + run.MemoryOffset, data + run.DataOffset, static_cast<std::size_t>(run.Size));
}

void TZODBaseFieldManager::MemoryToData(const uint8_t* buffer, uint8_t* data) const {
    if (layoutsEqual_) {
        std::memcpy(data, buffer, static_cast<std::size_t>(recordDataSize_));
        return;
    }
    // The data layout has its own gap list, because bytes uncovered in memory need not be
    // uncovered in the stored record.
    for (const ZeroRange& gap : dataGaps_) std::memset(data + gap.Offset, 0, static_cast<std::size_t>(gap.Size));
    for (const CopyRun& run : copyRuns_)
        std::memcpy(data + run.DataOffset, buffer + run.MemoryOffset, static_cast<std::size_t>(run.Size));
}

bool TZODBaseFieldManager::RecordsEqual(const uint8_t* bufferA, const uint8_t* bufferB) const {
    if (layoutsEqual_) return std::memcmp(bufferA, bufferB, static_cast<std::size_t>(recordBufferSize_)) == 0;
    // The copy runs cover in the memory layout exactly the null flags and
    // each field's DataSize bytes, neighbours merged: one comparison per
    // run instead of one per field.
    for (const CopyRun& run : copyRuns_) {
        // Only the DataSize bytes of a field take part, so any further bytes a field occupies in
        // memory do not make two records differ. The first differing run settles the answer.
        if (std::memcmp(bufferA + run.MemoryOffset, bufferB + run.MemoryOffset, static_cast<std::size_t>(run.Size)) !=
            0)
            return false;
    }
    return true;
}

bool TZODBaseFieldManager::HasBLOBFields() const {
    for (int32_t i = 0; i < FieldDefs.Count(); ++i) {
        const TZODFieldDef& field = FieldDefs.GetFieldDef(i);
        if (!IsBlobBaseType(field.BaseType)) continue;
        // The first BLOB field decides alone; later ones are not looked at. The definitions are
        // read directly, so the answer does not depend on the list cached by CalculateOffsets.
        if (field.BlobBlockSize > 0) return true;
        throw EZODException::CreateFmt(kErrBlobBlockSizeZero, "BLOB block size should be > 0 for field %s",
                                       field.Name);
    }
    return false;
}

// ---- New records.

void TZODBaseFieldManager::SetDefaultValues(uint8_t* buffer) {
    const TZODFieldDefs& defs = FieldDefs;
    const int32_t count = defs.Count();
    for (int32_t i = 0; i < count; ++i) {
        const TZODFieldDef& field = defs.FieldDefAt(i);
        // Skipped fields keep whatever the buffer already holds. The NULL test comes before the
        // expression test, so an expression is evaluated only when DefaultValue is not NULL.
        if (IsBlobBaseType(field.BaseType) || field.DefaultValue.IsNull()) continue;
        if (field.DefaultExpression) {
            const TZODVariant value = field.DefaultExpression->EvaluateValue(nullptr);
            WriteRecordField(field, i, buffer, value);
        } else {
            WriteRecordField(field, i, buffer, field.DefaultValue);
        }
    }
}

void TZODBaseFieldManager::FillAutoIncValues(TZODSequenceSession& session, uint8_t* buffer) {
    const TZODFieldDefs& defs = FieldDefs;
    for (const int32_t i : autoIncFieldNos_) {
        const TZODFieldDef& field = defs.GetFieldDef(i);
        uint8_t* p = buffer + field.MemoryOffset;
        // The null flag decides whether a number is drawn: a stored 0 that is not NULL counts as a
        // supplied value and draws nothing. If GetNextVal throws, the field is still NULL.
        if (IsFieldNull(buffer, i)) {
            const int64_t value = GetNextVal(session, i);
            uint8_t bytes[kValueSize];
            // Little-endian order puts the low bytes first, so copying the first MemoryDataSize
            // bytes keeps the number: 258 in a 2-byte field is stored as 02 01. IncAutoIncValue
            // has already refused a value too large for an integer field. The copy stops at 8
            // bytes even if the field is wider.
            StoreLE<int64_t>(bytes, value);
            std::memcpy(p, bytes, static_cast<std::size_t>(std::min(field.MemoryDataSize, kValueSize)));
            SetFieldNull(buffer, i, false);
        } else {
            // Read with the type's sign: a SMALLINT's -1 is -1, not 65535.
            int64_t value = 0;
            // A supplied number above the last value moves the sequence on: with last 10,
            // increment 1 and a supplied 50, the next draw gives 51. When no integer is loaded,
            // the sequence is left alone.
            if (LoadIntegerValue(p, field.BaseType, value)) UpdateLastValue(session, i, value);
        }
    }
}

// ---- Sequences.

const TZODFieldDef& TZODBaseFieldManager::CheckedField(int32_t fieldNo) const {
    if (fieldNo < 0 || fieldNo >= FieldDefs.Count())
        throw EZODException::CreateFmt(kErrFieldNotFound, "Field #%d not found", fieldNo);
    // LoadAutoIncValues sizes the list by the stored count, which may be smaller than the number
    // of fields. This check keeps callers from indexing past its end.
    if (static_cast<std::size_t>(fieldNo) >= LastAutoIncValues.size())
        throw EZODException::CreateFmt(kErrAutoIncFieldNotFound, "Field #%d not found", fieldNo);
    return FieldDefs.GetFieldDef(fieldNo);
}

// Computes the candidate first and stores it only after the range checks, except when a maximum is
// passed without cycling. With last 9, increment 2 and maximum 10 the candidate is 11: with the
// cycle flag the result is the minimum itself, without it the call raises.
int64_t TZODBaseFieldManager::IncAutoIncValue(int32_t fieldNo) {
    const TZODFieldDef& field = CheckedField(fieldNo);
    int64_t& last = LastAutoIncValues[static_cast<std::size_t>(fieldNo)];
    const int64_t previous = last;
    const int64_t increment = field.AutoincIncrement == 0 ? 1 : field.AutoincIncrement;
    const int64_t max = field.AutoincMaxValue;
    int64_t value = 0;
    // The builtin reports overflow instead of performing a signed addition that would be
    // undefined.
    if (__builtin_add_overflow(previous, increment, &value)) {
        // Beyond 64 bits: past any maximum upwards, no value downwards.
        if (increment < 0 || max == 0) RaiseOutOfRange(field);
        if (!field.AutoincCycled)
            throw EZODException::CreateFmt(kErrAutoIncMaxExceeded, "Autoinc max value exceeded for field '%s'",
                                           field.Name);
        value = field.AutoincMinValue;
    } else if (max != 0 && value > max) {
        if (!field.AutoincCycled) {
            // The advanced value is kept on purpose of the contract: the following call starts
            // from beyond the maximum and, with a positive increment, is refused again.
            last = value;
            throw EZODException::CreateFmt(kErrAutoIncMaxExceeded, "Autoinc max value exceeded for field '%s'",
                                           field.Name);
        }
        value = field.AutoincMinValue;
    }
    // Never cut a value to the field's bytes: the record would get a number
    // that an earlier record may already hold.
    if (!FitsIntegerType(field.BaseType, value)) RaiseOutOfRange(field);
    // Reached only by a value that fits, so RaiseOutOfRange leaves the last value unchanged.
    last = value;
    return value;
}

int64_t TZODBaseFieldManager::GetNextVal(TZODSequenceSession& session, int32_t fieldNo) {
    const int64_t value = IncAutoIncValue(fieldNo);
    // Runs only after a successful draw, so a refused one leaves the session's value as it was.
    // The definitions are read as const for the reason given in ResetAutoIncValues.
    session.AddSequenceLastValue(std::as_const(FieldDefs).GetFieldDef(fieldNo).ObjectID, value);
    return value;
}

int64_t TZODBaseFieldManager::GetLastValue(TZODSequenceSession& session, int32_t fieldNo) {
    const TZODFieldDef& field = CheckedField(fieldNo);
    // The session's own value wins over the table's, which other sessions may have advanced since.
    if (const std::optional<int64_t> value = session.FindSequenceLastValue(field.ObjectID)) return *value;
    if (session.IsMultiUser())
        throw EZODException::CreateFmt(kErrNoSequenceLastValue,
                                       "No SequenceLastValue in session for sequence '%s'. Call GetNextVal first",
                                       field.Name);
    return IsAutoIncAdvancedType(field.AdvancedType) ? LastAutoIncValues[static_cast<std::size_t>(fieldNo)] : 0;
}

void TZODBaseFieldManager::UpdateLastValue(TZODSequenceSession& session, int32_t fieldNo, int64_t value) {
    const TZODFieldDef& field = CheckedField(fieldNo);
    int64_t& last = LastAutoIncValues[static_cast<std::size_t>(fieldNo)];
    // An equal or lower value changes neither the table nor the session, so the session may still
    // have no last value after this call.
    if (value <= last) return;
    last = value;
    session.AddSequenceLastValue(field.ObjectID, value);
}

int64_t TZODBaseFieldManager::RaiseLastValue(int32_t fieldNo, int64_t value) {
    // Called for its checks alone; they must precede the indexing below.
    CheckedField(fieldNo);
    int64_t& last = LastAutoIncValues[static_cast<std::size_t>(fieldNo)];
    const int64_t before = last;
    // With last 10, a value of 15 answers 10 and leaves 15, while a value of 7 answers 10 and
    // changes nothing.
    if (value > last) last = value;
    return before;
}

// ---- The autoincrement value block.

int32_t TZODBaseFieldManager::AutoIncValuesSize() const {
    // Three fields take 4 + 8 * 3 = 28 bytes.
    return kCountSize + kValueSize * static_cast<int32_t>(LastAutoIncValues.size());
}

void TZODBaseFieldManager::LoadAutoIncValues(std::span<const uint8_t> data, int32_t& offset) {
    const auto size = static_cast<int64_t>(data.size());
    auto invalid = [&] {
        return EZODException::CreateFmt(kErrAutoIncBlockInvalid, "Invalid autoinc value block at offset %d", offset);
    };
    if (offset < 0 || offset + int64_t{kCountSize} > size) throw invalid();
    const uint8_t* p = data.data() + offset;
    const int32_t count = LoadLE<int32_t>(p);
    // Computed in 64 bits, since a large count times 8 would overflow 32 bits and could slip past
    // the comparison. The check precedes the resize, so a bad count neither allocates memory nor
    // disturbs the present values.
    if (count < 0 || offset + int64_t{kCountSize} + int64_t{kValueSize} * count > size) throw invalid();
    p += kCountSize;
    LastAutoIncValues.resize(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) LastAutoIncValues[static_cast<std::size_t>(i)] = LoadLE<int64_t>(p + kValueSize * i);
    // Moved only after the whole block is read: a block of 3 values at offset 100 leaves 128.
    offset += kCountSize + kValueSize * count;
}

void TZODBaseFieldManager::SaveAutoIncValues(std::span<uint8_t> data, int32_t& offset) const {
    const int32_t blockSize = AutoIncValuesSize();
    // The whole block is measured before the first byte is written, so a failure leaves both the
    // data and the offset untouched.
    if (offset < 0 || offset + int64_t{blockSize} > static_cast<int64_t>(data.size()))
        throw EZODException::CreateFmt(kErrAutoIncBlockNoRoom, "No room for the autoinc value block at offset %d",
                                       offset);
    uint8_t* p = data.data() + offset;
    StoreLE<int32_t>(p, static_cast<int32_t>(LastAutoIncValues.size()));
    p += kCountSize;
    for (std::size_t i = 0; i < LastAutoIncValues.size(); ++i) StoreLE<int64_t>(p + kValueSize * i, LastAutoIncValues[i]);
    offset += blockSize;
}

} // namespace zod
