// TZODFieldDef: the definition of one table field: its declared and stored
// data types, its sizes and offsets in the two record layouts (the memory
// record buffer that cursors work on, the data record the storage engine
// stores), its default value, BLOB compression settings and the settings of
// its auto-increment sequence.
//
// Stream form (little-endian, no padding), after the common part of
// meta_object_def.h:
//   1 byte   BaseType                                  write 10164, read 10170
//   1 byte   AdvancedType                              write 10165, read 10171
//   4 bytes  Size, signed                              write 10166, read 10172
//   only when BaseType is a BLOB type (18..20):
//     1 byte   BlobCompressionAlgorithm                write 10167, read 10173
//     1 byte   BlobCompressionMode                     write 10168, read 10174
//     4 bytes  BlobBlockSize, signed                   write 10169, read 10175
//   8 bytes  AutoincIncrement, signed                  write 30407, read 30412
//   8 bytes  AutoincInitialValue, signed               write 30408, read 30413
//   8 bytes  AutoincMinValue, signed                   write 30409, read 30414
//   8 bytes  AutoincMaxValue, signed                   write 30410, read 30415
//   1 byte   AutoincCycled, 1 or 0                     write 30411, read 30416
//   DefaultValue in the typed value's stream form (zod_variant.h)
// Sizes, offsets, TableFieldNo and DefaultExpression are not stored: the
// sizes are computed after reading, the offsets by the list.
//
// Default expressions: a definition made with a default-expression parser
// (default_expression_parser.h, not owned; it must outlive the definition)
// keeps the parsed expression of a default value that is an expression. A
// definition made without one treats every default as a literal: storage
// tools and tests that never apply defaults need no SQL engine.
//
// Not thread-safe: the owner's lock (table or cursor) covers its use.
#pragma once

#include "engine/foundation/types/zod_variant.h"
#include "engine/storage/metadata/default_expression_parser.h"
#include "engine/storage/metadata/field_def_blocks.h"
#include "engine/storage/metadata/meta_object_def.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace zod {

class TZODFieldDef : public TZODMetaObjectDef {
public:
    static constexpr int32_t kDefaultBlobBlockSize = 102400;
    // Bytes of a BLOB field in the stored record: the BLOB reference.
    static constexpr int32_t kBlobDataSize = 6;

    // `parser` (may be nullptr) parses default expressions; not owned.
    explicit TZODFieldDef(const TZODDefaultExpressionParser* parser = nullptr) : DefaultExpressionParser(parser) {}

    const char* ClassName() const override { return "TZODFieldDef"; }

    // Definitions are made and freed by the dozen with every cursor: their
    // blocks are recycled per thread (field_def_blocks.h).
    static void* operator new(std::size_t size) { return field_def_blocks::Take(size, sizeof(TZODFieldDef)); }
    static void operator delete(void* block, std::size_t size) noexcept {
        field_def_blocks::Give(block, size, sizeof(TZODFieldDef));
    }

    // Stores `advancedType` and `size`, derives BaseType from the data-type
    // table and computes the sizes (CalculateSizes). An advanced type
    // without a base type raises EZODException 30007 "Unsupported data type
    // '%s'" with the type's name (both fields are stored all the same).
    void SetDataType(uint8_t advancedType, int32_t size);

    // MemoryDataSize from BaseType and Size (the data type's buffer size),
    // and DataSize: 6 for BLOB base types, otherwise MemoryDataSize.
    // Raises 30050 "Unknown DataType: '%s'" for an unknown base type and
    // 10593 "Invalid size %d of field '%s'" for a negative Size or one whose
    // buffer would not fit a signed 32-bit size.
    void CalculateSizes();

    // Drops DefaultExpression; then, when DefaultValue is a non-NULL text
    // and the definition has a parser, keeps the expression the parser makes
    // of it (nullptr for a literal).
    void PrepareDefaultExpression();

    // Copies the common part and, from a field definition, every field
    // except TableFieldNo; DefaultValue is copied by value and
    // DefaultExpression rebuilt from it. The definition keeps its own
    // parser; one made without a parser takes the source's.
    void Assign(const TZODMetaObjectDef& source) override;

    // The stream form above. Loading prepares DefaultExpression and
    // computes the sizes (their errors pass through).
    void SaveToStream(platform::TStream& stream) const override;
    void LoadFromStream(platform::TStream& stream) override;

    uint8_t BaseType = 0;
    uint8_t AdvancedType = 0;
    int32_t Size = 0;
    int32_t DataSize = 0;
    int32_t MemoryDataSize = 0;
    int32_t DataOffset = 0;
    int32_t MemoryOffset = 0;
    // In a cursor's visible field list: the number of the table field shown.
    int32_t TableFieldNo = 0;
    TZODVariant DefaultValue;
    TZODExpressionPtr DefaultExpression;
    // Parses DefaultValue into DefaultExpression; nullptr: defaults are
    // literals. Not owned.
    const TZODDefaultExpressionParser* DefaultExpressionParser = nullptr;
    uint8_t BlobCompressionAlgorithm = 0;
    uint8_t BlobCompressionMode = 0;
    int32_t BlobBlockSize = kDefaultBlobBlockSize;
    int64_t AutoincIncrement = 1;
    int64_t AutoincInitialValue = 0;
    int64_t AutoincMinValue = 0;
    int64_t AutoincMaxValue = std::numeric_limits<int64_t>::max();
    bool AutoincCycled = false;
};

} // namespace zod
