// TZODIndexDef: the definition of one index of a table: its kind, its key
// columns (TZODIndexColumn: field name, direction, case sensitivity, how
// many characters of a string the keys keep), uniqueness, the root page of
// its tree in the file, and, for an index made for one session only, that
// session and the table's change counter when it was made. It is also what
// scan planning sees of an index (scan_interfaces.h).
//
// Stream form (little-endian, no padding), after the common part of
// meta_object_def.h:
//   1 byte   IndexType                                write 10187, read 10197
//   1 byte   Unique, 1 or 0                           write 10188, read 10198
//   1 byte   Primary, 1 or 0                          write 10189, read 10199
//   4 bytes  column count, signed                     write 10190, read 10200
//   4 bytes  RootPageNo, signed                       write 10191, read 10201
//   per column:
//     1 byte   L, the length of FieldName             write 10192, read 10202
//     L bytes  FieldName                              write 10193, read 10203
//     1 byte   Descending, 1 or 0                     write 10194, read 10204
//     1 byte   CaseInsensitive, 1 or 0                write 10195, read 10205
//     4 bytes  MaxIndexedSize, signed                 write 10196, read 10206
// Temporary, OwnerSessionID and CreationStamp are not stored: a loaded
// definition is permanent (False, -1, 0).
//
// Not thread-safe: the owner's lock (table or cursor) covers its use.
#pragma once

#include "engine/foundation/arrays/scan_interfaces.h"
#include "engine/storage/metadata/meta_object_def.h"
#include "engine/storage/metadata/string_list.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zod {

struct TZODIndexColumn {
    // MaxIndexedSize of columns made from field lists.
    static constexpr int32_t kDefaultMaxIndexedSize = 20;

    std::string FieldName;
    bool Descending = false;
    bool CaseInsensitive = false;
    // How many characters of a string field the index keys hold.
    int32_t MaxIndexedSize = kDefaultMaxIndexedSize;
};

class TZODIndexDef final : public TZODMetaObjectDef, public TZODScanIndexDef {
public:
    TZODIndexDef() = default;

    const char* ClassName() const override { return "TZODIndexDef"; }

    int32_t GetObjectID() const override { return ObjectID; }
    int32_t GetColumnCount() const override { return static_cast<int32_t>(Columns.size()); }

    // Column `index`; 10592 "List index out of bounds (%d)" outside the
    // columns. The reference is valid until the columns change.
    TZODIndexColumn& GetColumn(int32_t index);
    const TZODIndexColumn& GetColumn(int32_t index) const;

    // Makes the column count `count` (default columns are appended, surplus
    // ones dropped from the end); a negative count makes it 0.
    void SetColumnCount(int32_t count);

    // Replaces the columns by one per name: column i takes fieldNames[i],
    // Descending when descList[i] is exactly "DESC", CaseInsensitive when
    // caseList[i] is exactly "NO_CASE", MaxIndexedSize 20. Raises
    // EZODException "Error - different list lengths. L1 = %d, L2 = %d" with
    // both lengths: 10278 when descList, 10279 when caseList differs in
    // length from fieldNames (the columns are then left unchanged).
    void AssignColumns(const TZODStringList& fieldNames, const TZODStringList& descList,
                       const TZODStringList& caseList);

    // Copies the common part and, from an index definition, every field
    // (the columns deeply).
    void Assign(const TZODMetaObjectDef& source) override;

    // The stream form above. A negative column count read from the stream
    // raises 10200 with the read message.
    void SaveToStream(platform::TStream& stream) const override;
    void LoadFromStream(platform::TStream& stream) override;

    // 0 for every index this system makes.
    uint8_t IndexType = 0;
    std::vector<TZODIndexColumn> Columns;
    bool Unique = false;
    bool Primary = false;
    // First page of the index's tree in the file; -1 while it has none.
    int32_t RootPageNo = -1;
    // Made for one session (see TZODIndexDefs::FindIndexForFields); never
    // stored.
    bool Temporary = false;
    int32_t OwnerSessionID = -1;
    // The table's change counter when a temporary index was made.
    int32_t CreationStamp = 0;
};

} // namespace zod
