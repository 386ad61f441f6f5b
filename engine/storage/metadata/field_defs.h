// TZODFieldDefs: the field definitions of one table in table order, and the
// two record layouts they imply. Both layouts start with the null flags,
// one bit per field (field n in byte n div 8, mask 1 shl (n mod 8), set
// means NULL), ceil(Count / 8) bytes; the fields follow in list order, each
// at its MemoryOffset (record buffer, MemoryDataSize bytes) or its
// DataOffset (stored record, DataSize bytes; 6 for BLOB fields).
//
// Stream form: the list form of meta_object_defs.h with every field in the
// form of field_def.h.
//
// The definitions the list creates (AddFieldDef, loading, Assign) get the
// list's default-expression parser (field_def.h), when it has one.
//
// Not thread-safe: the owner's lock (table or cursor) covers its use.
#pragma once

#include "engine/storage/metadata/field_def.h"
#include "engine/storage/metadata/meta_object_defs.h"

#include <cstdint>
#include <memory>

namespace zod {

class TZODFieldDefs : public TZODMetaObjectDefList<TZODFieldDef> {
public:
    // `parser` (may be nullptr) parses the default expressions of the
    // definitions the list creates; not owned, it must outlive the list.
    explicit TZODFieldDefs(const TZODDefaultExpressionParser* parser = nullptr) : parser_(parser) {}

    const char* ClassName() const override { return "TZODFieldDefs"; }

    // Bytes of null flags for `fieldCount` fields: ceil(fieldCount / 8).
    static constexpr int32_t NullFlagsSizeFor(int32_t fieldCount) { return (fieldCount + 7) / 8; }
    int32_t GetNullFlagsSize() const { return NullFlagsSizeFor(Count()); }

    // Creates a default field definition (with the list's parser), appends
    // it and answers it.
    TZODFieldDef& AddFieldDef();
    // The parser the list gives the definitions it creates (may be nullptr).
    const TZODDefaultExpressionParser* Parser() const { return parser_; }
    // A frozen copy of the field definitions `frozen` (a field list's
    // frozen copy) with TableFieldNo set to each one's position: what a
    // cursor showing every field shows.
    static FrozenPtr NumberedFrozenCopy(const FrozenItems& frozen);

    // Definition `index` (GetItem); 10592 outside the list.
    TZODFieldDef& GetFieldDef(int32_t index) { return GetItem(index); }
    const TZODFieldDef& GetFieldDef(int32_t index) const { return GetItem(index); }
    // The same without the bounds check. Precondition: 0 <= index < Count().
    TZODFieldDef& FieldDefAt(int32_t index) { return GetItemUnchecked(index); }
    const TZODFieldDef& FieldDefAt(int32_t index) const { return GetItemUnchecked(index); }

    // Lays both layouts out: MemoryOffset and DataOffset of the first field
    // are the null-flag size, each further field follows the previous one's
    // MemoryDataSize and DataSize. Definitions whose offsets are right
    // already are not touched (a list borrowing a frozen copy keeps
    // borrowing it when every offset is right). Raises 10594 "Record size
    // exceeds %d bytes" with the limit when a layout would not fit a signed
    // 32-bit size (less the 7 bytes a cursor adds after the record); the
    // offsets are then left as they were.
    void CalculateOffsets();

    // Null-flag bytes plus every MemoryDataSize: the record buffer's data
    // part (a cursor's RecordDataSize). 10594 as CalculateOffsets.
    int32_t GetRecordBufferSize() const;
    // Null-flag bytes plus every DataSize: the stored record. 10594 as
    // CalculateOffsets.
    int32_t GetRecordDataSize() const;

protected:
    TZODMetaObjectDef& InternalAddCreated() override { return AddFieldDef(); }
    // Every field copied, TableFieldNo and the definition's parser too.
    std::unique_ptr<TZODMetaObjectDef> CloneItem(const TZODMetaObjectDef& item) const override;

private:
    const TZODDefaultExpressionParser* parser_ = nullptr;
};

} // namespace zod
