// The constraint definitions of a table: TZODConstraintDef and its four
// kinds, told apart by ConstraintType:
//   0  TZODConstraintDefPrimary  the primary key (as unique, below)
//   2  TZODConstraintDefUnique   keys of an index are unique; the target
//                                names the index, Columns its key fields
//   3  TZODConstraintDefNotNull  the target field must not be NULL
//   4  TZODConstraintDefCheck    the target field's value lies between
//                                MinValue and MaxValue (a NULL bound is not
//                                checked); a value range, not an expression
// Type 1 does not exist. Every kind carries three name-and-ID pairs: the
// table (TableName, TableID), a reserved pair (ReservedName, ReservedID)
// and the target (TargetName, TargetID). This system leaves the first two
// empty and 0 but stores and copies them.
//
// Stream forms (little-endian, no padding), after the common part of
// meta_object_def.h (the list writes the type byte before each item), with
// the native codes of the write and read of each element:
// not-null and check:
//   4 bytes   TableID, signed                       write 10219  read 10228
//   4 bytes   ReservedID, signed                    write 10220  read 10229
//   4 bytes   TargetID, signed                      write 10221  read 10230
//   then TableName, ReservedName, TargetName, each as
//   1 byte    L + 1                                 write 10222/10224/10226
//                                                   read  10231/10233/10235
//   L+1 bytes the byte L, then the L characters     write 10223/10225/10227
//                                                   read  10232/10234/10236
//   check only: MinValue, then MaxValue, in the typed value's stream form
//   A name of 255 characters cannot be written in this form (L + 1 would
//   not fit the byte): 10237 "Name '%s' is too long to be stored".
// unique and primary:
//   4 bytes   TableID, signed                       write 30303  read 30312
//   4 bytes   ReservedID, signed                    write 30304  read 30313
//   4 bytes   TargetID, signed                      write 30305  read 30314
//   then TableName, ReservedName, TargetName, each as
//   4 bytes   L + 1, signed, then L + 1 bytes: the byte L and the L
//             characters                            write 30306/30307/30308
//                                                   read  30315/30317/30318
//   4 bytes   column count, signed                  write 30309  read 30321
//   per column:
//   4 bytes   FieldID, signed                       write 30310  read 30322
//   4 bytes   L + 1, then L + 1 bytes of FieldName  write 30311  read 30323
//   (a count read outside 0..256 is refused with the read message)
//
// Not thread-safe: the owner's lock (table or cursor) covers its use.
#pragma once

#include "engine/foundation/types/zod_variant.h"
#include "engine/storage/metadata/meta_object_def.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zod {

enum TZODConstraintType : uint8_t {
    ctPrimary = 0,
    ctUnique = 2,
    ctNotNull = 3,
    ctCheck = 4,
};

class TZODConstraintDef : public TZODMetaObjectDef {
public:
    const char* ClassName() const override { return "TZODConstraintDef"; }

    // Copies the common part and, from a constraint, the type and the
    // three pairs.
    void Assign(const TZODMetaObjectDef& source) override;

    uint8_t ConstraintType = 0;
    std::string TableName;
    int32_t TableID = 0;
    std::string ReservedName;
    int32_t ReservedID = 0;
    // The field (not-null, check) or the index (unique, primary).
    std::string TargetName;
    int32_t TargetID = 0;

protected:
    explicit TZODConstraintDef(uint8_t type) : ConstraintType(type) {}
};

class TZODConstraintDefNotNull : public TZODConstraintDef {
public:
    TZODConstraintDefNotNull() : TZODConstraintDef(ctNotNull) {}
    const char* ClassName() const override { return "TZODConstraintDefNotNull"; }

    // The not-null form above; the check form adds the bounds.
    void SaveToStream(platform::TStream& stream) const override;
    void LoadFromStream(platform::TStream& stream) override;

protected:
    explicit TZODConstraintDefNotNull(uint8_t type) : TZODConstraintDef(type) {}
};

class TZODConstraintDefCheck : public TZODConstraintDefNotNull {
public:
    TZODConstraintDefCheck() : TZODConstraintDefNotNull(ctCheck) {}
    const char* ClassName() const override { return "TZODConstraintDefCheck"; }

    // Adds MinValue and MaxValue, copied by value.
    void Assign(const TZODMetaObjectDef& source) override;
    void SaveToStream(platform::TStream& stream) const override;
    void LoadFromStream(platform::TStream& stream) override;

    TZODVariant MinValue;
    TZODVariant MaxValue;
};

// One key field of a unique or primary constraint.
struct TZODConstraintColumn {
    std::string FieldName;
    int32_t FieldID = -1;
};

class TZODConstraintDefUnique : public TZODConstraintDef {
public:
    TZODConstraintDefUnique() : TZODConstraintDef(ctUnique) {}
    const char* ClassName() const override { return "TZODConstraintDefUnique"; }

    // Adds the columns.
    void Assign(const TZODMetaObjectDef& source) override;
    // The unique form above; a negative column count read from the stream
    // raises 30321 with the read message.
    void SaveToStream(platform::TStream& stream) const override;
    void LoadFromStream(platform::TStream& stream) override;

    std::vector<TZODConstraintColumn> Columns;

protected:
    explicit TZODConstraintDefUnique(uint8_t type) : TZODConstraintDef(type) {}
};

class TZODConstraintDefPrimary : public TZODConstraintDefUnique {
public:
    TZODConstraintDefPrimary() : TZODConstraintDefUnique(ctPrimary) {}
    const char* ClassName() const override { return "TZODConstraintDefPrimary"; }
};

} // namespace zod
