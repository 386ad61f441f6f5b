// The index definition: columns, copying and stream form (see index_def.h).
#include "engine/storage/metadata/index_def.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/metadata_errors.h"
#include "engine/storage/metadata/metadata_stream_internal.h"

namespace zod {

namespace ms = metadata_stream;

namespace {

// L1 is the number of field names and L2 that of the list compared with it; the code tells which
// list it was.
[[noreturn]] void RaiseLengths(int32_t code, size_t l1, size_t l2) {
    throw EZODException::CreateFmt(code, "Error - different list lengths. L1 = %d, L2 = %d", l1, l2);
}

} // namespace

// The reference points into the vector, so it must not be kept across SetColumnCount,
// AssignColumns, Assign or LoadFromStream, which may move or replace the columns.
TZODIndexColumn& TZODIndexDef::GetColumn(int32_t index) {
    if (index < 0 || index >= GetColumnCount())
        throw EZODException::CreateFmt(kErrListIndexOutOfBounds, "List index out of bounds (%d)", index);
    return Columns[static_cast<size_t>(index)];
}

const TZODIndexColumn& TZODIndexDef::GetColumn(int32_t index) const {
    // Casting const away is harmless here: the other overload only checks the index and modifies
    // nothing, so both share one bounds check.
    return const_cast<TZODIndexDef*>(this)->GetColumn(index);
}

// Existing columns keep their settings: going from 3 to 5 appends two default columns, going from
// 3 to 2 drops the last one. A negative count empties the list.
void TZODIndexDef::SetColumnCount(int32_t count) { Columns.resize(count < 0 ? 0 : static_cast<size_t>(count)); }

void TZODIndexDef::AssignColumns(const TZODStringList& fieldNames, const TZODStringList& descList,
                                 const TZODStringList& caseList) {
    // Both lengths are checked before the loop, which indexes all three lists with the same i.
    if (fieldNames.size() != descList.size()) RaiseLengths(kErrIndexColumnsLengthsDesc, fieldNames.size(), descList.size());
    if (fieldNames.size() != caseList.size()) RaiseLengths(kErrIndexColumnsLengthsCase, fieldNames.size(), caseList.size());
    // Built aside and moved in at the end, so an exception on the way leaves the current columns
    // untouched.
    std::vector<TZODIndexColumn> columns(fieldNames.size());
    for (size_t i = 0; i < fieldNames.size(); ++i) {
        columns[i].FieldName = fieldNames[i];
        // Only the exact markers switch a flag on; other text leaves it off. Names A, B with
        // "DESC", "ASC" and "CASE", "NO_CASE" give A descending and case-sensitive, B ascending
        // and case-insensitive.
        columns[i].Descending = descList[i] == "DESC";
        columns[i].CaseInsensitive = caseList[i] == "NO_CASE";
        columns[i].MaxIndexedSize = TZODIndexColumn::kDefaultMaxIndexedSize;
    }
    Columns = std::move(columns);
}

void TZODIndexDef::Assign(const TZODMetaObjectDef& source) {
    if (&source == this) return;
    TZODMetaObjectDef::Assign(source);
    const auto* index = dynamic_cast<const TZODIndexDef*>(&source);
    if (index == nullptr) return;
    IndexType = index->IndexType;
    Columns = index->Columns;
    Unique = index->Unique;
    Primary = index->Primary;
    // The copy names the same root page as the source; no pages are duplicated. The three session
    // members below are copied too, although the stream form leaves them out.
    RootPageNo = index->RootPageNo;
    Temporary = index->Temporary;
    OwnerSessionID = index->OwnerSessionID;
    CreationStamp = index->CreationStamp;
}

void TZODIndexDef::SaveToStream(platform::TStream& stream) const {
    TZODMetaObjectDef::SaveToStream(stream);
    ms::WriteUInt8(stream, IndexType, kErrIndexDefWriteIndexType);
    ms::WriteBool(stream, Unique, kErrIndexDefWriteUnique);
    ms::WriteBool(stream, Primary, kErrIndexDefWritePrimary);
    // The count precedes RootPageNo, and the columns follow both, so the reader knows how many to
    // expect before it reaches them.
    ms::WriteInt32(stream, GetColumnCount(), kErrIndexDefWriteColumnCount);
    ms::WriteInt32(stream, RootPageNo, kErrIndexDefWriteRootPageNo);
    for (const TZODIndexColumn& column : Columns) {
        ms::WriteShortString(stream, column.FieldName, kErrIndexColumnWriteFieldNameLength,
                             kErrIndexColumnWriteFieldName);
        ms::WriteBool(stream, column.Descending, kErrIndexColumnWriteDescending);
        ms::WriteBool(stream, column.CaseInsensitive, kErrIndexColumnWriteCaseInsensitive);
        ms::WriteInt32(stream, column.MaxIndexedSize, kErrIndexColumnWriteMaxIndexedSize);
    }
}

void TZODIndexDef::LoadFromStream(platform::TStream& stream) {
    TZODMetaObjectDef::LoadFromStream(stream);
    IndexType = ms::ReadUInt8(stream, kErrIndexDefReadIndexType);
    Unique = ms::ReadBool(stream, kErrIndexDefReadUnique);
    Primary = ms::ReadBool(stream, kErrIndexDefReadPrimary);
    const int32_t count = ms::ReadInt32(stream, kErrIndexDefReadColumnCount);
    // Without this check a negative count would skip the loop below and pass as an index without
    // columns.
    if (count < 0) ms::RaiseBadBlock(stream, kErrIndexDefReadColumnCount, count);
    RootPageNo = ms::ReadInt32(stream, kErrIndexDefReadRootPageNo);
    // These three are not in the stream; resetting them keeps a reused definition from carrying
    // over the values of its previous index.
    Temporary = false;
    OwnerSessionID = -1;
    CreationStamp = 0;
    // Columns are appended one by one, so a count that the stream cannot
    // back ends in a read error rather than a large allocation.
    Columns.clear();
    // When a read fails midway, the columns completed so far remain: with a count of 3 and a
    // stream ending inside the third, Columns holds two. A definition whose loading raised is
    // therefore only partly filled.
    for (int32_t i = 0; i < count; ++i) {
        TZODIndexColumn column;
        column.FieldName = ms::ReadShortString(stream, kErrIndexColumnReadFieldNameLength,
                                               kErrIndexColumnReadFieldName);
        column.Descending = ms::ReadBool(stream, kErrIndexColumnReadDescending);
        column.CaseInsensitive = ms::ReadBool(stream, kErrIndexColumnReadCaseInsensitive);
        column.MaxIndexedSize = ms::ReadInt32(stream, kErrIndexColumnReadMaxIndexedSize);
        Columns.push_back(std::move(column));
    }
}

} // namespace zod
