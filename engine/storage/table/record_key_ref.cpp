// TZODRecordKeyRef (see record_key_ref.h).
#include "engine/storage/table/record_key_ref.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/ansi_text_compare.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/value_buffer.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/table/table_errors.h"

#include <algorithm>
#include <cstring>

namespace zod {
namespace {

// A value of a record buffer as it lies there (the machine's byte order).
template <typename T>
T LoadNative(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

template <typename T>
int ThreeWay(T a, T b) {
    return (a > b) - (a < b);
}

constexpr uint8_t kNullIndicator = 1;

// Compares two single-byte texts as CompareKeyValues does (both present,
// `dataSize` bytes each, at most `maxLength` characters when it is not
// negative), in one pass over their common part (ansi_text_compare.h).
int CompareAnsiData(const uint8_t* a, const uint8_t* b, int32_t dataSize, int32_t maxLength, bool ignoreCase) {
    const auto limit = static_cast<std::size_t>(maxLength < 0 ? dataSize : std::min(maxLength, dataSize));
    return CompareAnsiBuffers(a, b, limit, ignoreCase);
}

// Types whose values compare as text up to a terminator: the only ones a
// prefix can stand for.
constexpr bool IsTextKeyType(uint8_t baseType) {
    return IsStringBaseType(baseType) || baseType == bdtBytes || baseType == bdtVarBytes;
}

// The data bytes a stored key keeps of `field` under `maxIndexedSize`, or
// -1 when the column is not truncated.
int32_t PrefixSize(const TZODFieldDef& field, int32_t maxIndexedSize) {
    if (!IsTextKeyType(field.BaseType) || maxIndexedSize <= 0 || maxIndexedSize >= field.MemoryDataSize) return -1;
    return IsWideStringBaseType(field.BaseType) ? maxIndexedSize & ~1 : maxIndexedSize;
}

// Writes one column part: the indicator, then `dataSize` bytes of the
// field (zeros for NULL).
void WritePart(const TZODKeyColumn& column, const uint8_t* recordBuffer, uint8_t* part, int32_t dataSize) {
    const auto size = static_cast<std::size_t>(dataSize);
    if (IsFieldNull(recordBuffer, column.FieldNo)) {
        part[0] = kNullIndicator;
        std::memset(part + 1, 0, size);
    } else {
        part[0] = 0;
        std::memcpy(part + 1, recordBuffer + column.RecordOffset, size);
    }
}

} // namespace

void TZODRecordKeyRef::SetColumnCount(int32_t count) {
    TZODBTreeKeyRef::SetColumnCount(count);
    CompareLengths.assign(Columns.size(), -1);
    wholeTextKey_ = false;
}

void TZODRecordKeyRef::Init(const TZODIndexDef& indexDef, const TZODFieldDefs* fieldDefs,
                            TZODBaseRecordManager* recordManager) {
    if (fieldDefs == nullptr) throw EZODException(kErrKeyNoFieldDefs, "Pointer is nil");
    std::vector<TZODKeyColumn> columns(indexDef.Columns.size());
    // Sizes are summed in 64 bits: a layout beyond 32 bits is refused as
    // too large rather than wrapping.
    int64_t keySize = 0;
    int64_t fullKeySize = 0;
    int32_t largestPart = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TZODIndexColumn& indexColumn = indexDef.Columns[i];
        const int32_t fieldNo = fieldDefs->IndexOfName(indexColumn.FieldName);
        if (fieldNo < 0)
            throw EZODException::CreateFmt(kErrKeyFieldNotFound, "Cannot find index field '%s'", indexColumn.FieldName);
        const TZODFieldDef& field = fieldDefs->GetFieldDef(fieldNo);
        if (IsBlobBaseType(field.BaseType))
            throw EZODException::CreateFmt(
                kErrKeyBlobField,
                "Cannot index BLOB field '%s'. Direct indexing of BLOB fields is not supported yet, please use "
                "CAST(blob_field, string) function to convert BLOB field to a string expression before indexing.",
                field.Name);
        TZODKeyColumn& column = columns[i];
        const int32_t prefix = PrefixSize(field, indexColumn.MaxIndexedSize);
        column.KeyOffset = static_cast<int32_t>(std::min<int64_t>(keySize, INT32_MAX));
        column.FullKeyOffset = static_cast<int32_t>(std::min<int64_t>(fullKeySize, INT32_MAX));
        column.RecordOffset = field.MemoryOffset;
        column.FieldNo = fieldNo;
        column.TailSize = prefix < 0 ? 0 : kTailSize;
        column.KeyColumnSize = prefix < 0 ? field.MemoryDataSize + 1 : prefix + 1 + kTailSize;
        column.FullColumnSize = field.MemoryDataSize + 1;
        column.BaseType = field.BaseType;
        column.Descending = indexColumn.Descending ? 1 : 0;
        column.CaseInsensitive = indexColumn.CaseInsensitive ? 1 : 0;
        keySize += column.KeyColumnSize;
        fullKeySize += column.FullColumnSize;
        largestPart = std::max(largestPart, column.KeyColumnSize);
    }
    // The full key only lives in memory, but its size must fit 32 bits too
    // (a column listed many times over a huge text field).
    if (keySize > kMaxKeySize || fullKeySize > INT32_MAX)
        throw EZODException::CreateFmt(kErrKeyTooLarge,
                                       "Key of index '%s' takes %d bytes, more than the %d bytes an index key may take",
                                       indexDef.Name, std::min<int64_t>(keySize, INT32_MAX), kMaxKeySize);
    const int32_t layoutBufferSize = fieldDefs->GetRecordBufferSize(); // 10594 before anything changes

    SetColumnCount(static_cast<int32_t>(columns.size()));
    Columns = std::move(columns);
    ColumnCount = static_cast<int32_t>(Columns.size());
    KeySize = static_cast<int32_t>(keySize);
    FullKeySize = static_cast<int32_t>(fullKeySize);
    DataSize = kRecordIDSize;
    CurrentRecord = nullptr;
    recordManager_ = recordManager;
    layoutBufferSize_ = layoutBufferSize;
    // Single-byte text that the stored key keeps whole (CompareParts sends
    // these types to CompareAnsiData).
    const uint8_t firstType = Columns.empty() ? 0 : Columns.front().BaseType;
    wholeTextKey_ = !Columns.empty() && Columns.front().TailSize == 0 &&
                    (firstType == bdtString || firstType == bdtChar || firstType == bdtBytes);
    partCopy_.assign(static_cast<std::size_t>(largestPart), 0);
    fullKey1_.assign(static_cast<std::size_t>(fullKeySize), 0);
    fullKey2_.assign(static_cast<std::size_t>(fullKeySize), 0);
}

void TZODRecordKeyRef::BuildKey(const uint8_t* recordBuffer, uint8_t* key) {
    for (const TZODKeyColumn& column : Columns) {
        uint8_t* part = key + column.KeyOffset;
        const int32_t dataSize = column.KeyColumnSize - column.TailSize - 1;
        WritePart(column, recordBuffer, part, dataSize);
        std::memset(part + 1 + dataSize, 0, static_cast<std::size_t>(column.TailSize));
    }
    CurrentRecord = recordBuffer;
}

void TZODRecordKeyRef::BuildFullKey(const uint8_t* recordBuffer, uint8_t* key) const {
    for (const TZODKeyColumn& column : Columns)
        WritePart(column, recordBuffer, key + column.FullKeyOffset, column.FullColumnSize - 1);
}

void TZODRecordKeyRef::BuildFullKeyOfRecord(const TZODRecordID& recordID, uint8_t* key, int32_t sessionID) {
    if (recordManager_ == nullptr)
        throw EZODException::CreateFmt(kErrMethodNotOverridden, "The method '%s' not overrided in class '%s'",
                                       "BuildFullKeyOfRecord", "TZODRecordKeyRef");
    // A buffer of the record manager's size, never smaller than the layout
    // the columns read from.
    recordBuffer_.assign(static_cast<std::size_t>(std::max(recordManager_->RecordBufferSize, layoutBufferSize_)), 0);
    TZODNavigation navigation;
    navigation.Mode = nmCurrent;
    navigation.RecordID = recordID;
    navigation.Buffer = recordBuffer_.data();
    navigation.IsBOF = false;
    navigation.IsEOF = false;
    recordManager_->GetRecord(sessionID, navigation);
    if (navigation.Result != nrFound) throw EZODException(kErrKeyRecordNotRead, "Cannot retrieve record for index");
    BuildFullKey(recordBuffer_.data(), key);
}

void TZODRecordKeyRef::SetCompareLengths(const uint8_t* recordBuffer, bool partial) {
    CompareLengths.assign(Columns.size(), -1);
    if (!partial) return;
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        const TZODKeyColumn& column = Columns[i];
        if (!IsStringBaseType(column.BaseType) || IsFieldNull(recordBuffer, column.FieldNo)) continue;
        const uint8_t* value = recordBuffer + column.RecordOffset;
        const int64_t fieldSize = column.FullColumnSize - 1;
        const std::size_t length = IsWideStringBaseType(column.BaseType) ? WideTextLength(value, fieldSize)
                                                                         : AnsiTextLength(value, fieldSize);
        CompareLengths[i] = static_cast<int32_t>(length);
    }
}

int32_t TZODRecordKeyRef::ComparedColumns() const {
    // Columns and CompareLengths are public: never index past either.
    const auto lengths = static_cast<int32_t>(CompareLengths.size());
    return std::clamp(ColumnCount, 0, std::min(GetColumnCount(), lengths));
}

inline int TZODRecordKeyRef::CompareParts(const TZODKeyColumn& column, const uint8_t* part1, const uint8_t* part2,
                                   int32_t dataSize, int32_t maxLength) {
    // Whole integers order as numbers; the general comparison gives the same
    // answer, but index searches compare such keys most of all.
    if (column.BaseType == bdtInteger || column.BaseType == bdtDate || column.BaseType == bdtTime ||
        column.BaseType == bdtLargeInt) {
        const bool null1 = part1[0] == kNullIndicator;
        const bool null2 = part2[0] == kNullIndicator;
        if (null1 || null2) return null1 == null2 ? 0 : (null1 ? -1 : 1);
        if (column.BaseType == bdtLargeInt)
            return ThreeWay(LoadNative<int64_t>(part1 + 1), LoadNative<int64_t>(part2 + 1));
        return ThreeWay(LoadNative<int32_t>(part1 + 1), LoadNative<int32_t>(part2 + 1));
    }
    // Single-byte text, the other common key, goes to the collation without
    // the general dispatch and without measuring both texts first.
    if (column.BaseType == bdtString || column.BaseType == bdtChar || column.BaseType == bdtBytes) {
        const bool null1 = part1[0] == kNullIndicator;
        const bool null2 = part2[0] == kNullIndicator;
        if (null1 || null2) return null1 == null2 ? 0 : (null1 ? -1 : 1);
        return CompareAnsiData(part1 + 1, part2 + 1, dataSize, maxLength, column.CaseInsensitive != 0);
    }
    return CompareKeyValues(part1 + 1, part2 + 1, column.BaseType, column.BaseType, column.CaseInsensitive != 0,
                            maxLength, part1[0] == kNullIndicator, part2[0] == kNullIndicator, dataSize, dataSize);
}

bool TZODRecordKeyRef::FillsPrefix(const TZODKeyColumn& column, const uint8_t* part1, const uint8_t* part2,
                                   int32_t maxLength) {
    // A copy stands in for key1, which may lie in a page.
    const auto partSize = static_cast<std::size_t>(column.KeyColumnSize);
    std::memcpy(partCopy_.data(), part1, partSize);
    const int32_t dataSize = column.KeyColumnSize - 1;
    partCopy_[partSize - kTailSize] = 1;
    return CompareParts(column, partCopy_.data(), part2, dataSize, maxLength) != 0;
}

int TZODRecordKeyRef::CompareRecords(int32_t sessionID, const uint8_t* recordID1, const uint8_t* recordID2) {
    if (recordID1 != nullptr) {
        TZODRecordID id;
        std::memcpy(id.Bytes.data(), recordID1, id.Bytes.size());
        BuildFullKeyOfRecord(id, fullKey1_.data(), sessionID);
    } else {
        if (CurrentRecord == nullptr) throw EZODException(kErrKeyRecordNotRead, "Cannot retrieve record for index");
        BuildFullKey(CurrentRecord, fullKey1_.data());
    }
    TZODRecordID id;
    std::memcpy(id.Bytes.data(), recordID2, id.Bytes.size());
    BuildFullKeyOfRecord(id, fullKey2_.data(), sessionID);
    return CompareFullKeys(fullKey1_.data(), fullKey2_.data());
}

int TZODRecordKeyRef::CompareKeys(const uint8_t* key1, const uint8_t* key2, bool useRecords, int32_t sessionID,
                                  const uint8_t* recordID1, const uint8_t* recordID2) {
    // The most common text key: one whole single-byte text column.
    if (wholeTextKey_ && ColumnCount == 1 && !CompareLengths.empty() && CompareLengths.front() < 0) {
        const TZODKeyColumn& column = Columns.front();
        const uint8_t* part1 = key1 + column.KeyOffset;
        const uint8_t* part2 = key2 + column.KeyOffset;
        const bool null1 = part1[0] == kNullIndicator;
        const bool null2 = part2[0] == kNullIndicator;
        const int result = null1 || null2 ? (null1 == null2 ? 0 : (null1 ? -1 : 1))
                                          : CompareAnsiBuffers(part1 + 1, part2 + 1,
                                                               static_cast<std::size_t>(column.KeyColumnSize - 1),
                                                               column.CaseInsensitive != 0);
        return column.Descending != 0 ? -result : result;
    }
    return CompareColumns(key1, key2, useRecords, sessionID, recordID1, recordID2);
}

int TZODRecordKeyRef::CompareColumns(const uint8_t* key1, const uint8_t* key2, bool useRecords, int32_t sessionID,
                                     const uint8_t* recordID1, const uint8_t* recordID2) {
    const int32_t count = ComparedColumns();
    const TZODKeyColumn* const columns = Columns.data();
    const int32_t* const compareLengths = CompareLengths.data();
    for (int32_t i = 0; i < count; ++i) {
        const TZODKeyColumn& column = columns[i];
        const uint8_t* part1 = key1 + column.KeyOffset;
        const uint8_t* part2 = key2 + column.KeyOffset;
        const int32_t compareLength = compareLengths[i];
        const int32_t maxLength =
            compareLength < 0 ? -1 : std::min(compareLength, column.KeyColumnSize - column.TailSize);
        int result = CompareParts(column, part1, part2, column.KeyColumnSize - 1, maxLength);
        if (result == 0) {
            if (column.TailSize == 0) continue;
            if (!useRecords) return 0;
            if (recordID2 == nullptr || !FillsPrefix(column, part1, part2, maxLength)) continue;
            return CompareRecords(sessionID, recordID1, recordID2);
        }
        return column.Descending != 0 ? -result : result;
    }
    return 0;
}

int TZODRecordKeyRef::CompareFullKeys(const uint8_t* key1, const uint8_t* key2) {
    const int32_t count = ComparedColumns();
    for (int32_t i = 0; i < count; ++i) {
        const TZODKeyColumn& column = Columns[static_cast<std::size_t>(i)];
        const int result = CompareParts(column, key1 + column.FullKeyOffset, key2 + column.FullKeyOffset,
                                        column.FullColumnSize - 1, CompareLengths[static_cast<std::size_t>(i)]);
        if (result != 0) return column.Descending != 0 ? -result : result;
    }
    return 0;
}

} // namespace zod
