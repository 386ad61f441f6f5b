// The field definition: data type, sizes, default and stream form (see
// field_def.h).
#include "engine/storage/metadata/field_def.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/metadata_errors.h"
#include "engine/storage/metadata/metadata_stream_internal.h"

#include <typeinfo>

namespace zod {

namespace ms = metadata_stream;

namespace {

// The largest declared size whose buffer still fits a signed 32-bit size
// for every sized type (wide text takes (Size + 1) x 2 bytes).
constexpr int32_t kMaxDeclaredSize = std::numeric_limits<int32_t>::max() / 2 - 1;

// Tells which base types have their declared Size range-checked; for the others CalculateSizes
// accepts a Size of any value, negative included.
bool SizeMatters(uint8_t base) { return IsStringBaseType(base) || base == bdtBytes || base == bdtVarBytes; }

} // namespace

void TZODFieldDef::SetDataType(uint8_t advancedType, int32_t size) {
    AdvancedType = advancedType;
    Size = size;
    BaseType = AdvancedTypeToBaseType(advancedType);
    // The check comes after the assignments, so when it raises, the new types and Size are in
    // place while DataSize and MemoryDataSize still belong to the previous type.
    if (BaseType == bdtUnknown)
        throw EZODException::CreateFmt(kErrUnsupportedDataType, "Unsupported data type '%s'",
                                       GetAdvancedTypeName(advancedType));
    CalculateSizes();
}

void TZODFieldDef::CalculateSizes() {
    // Checked before the buffer size is computed, because that result must fit an int32_t. The
    // limit is 2147483647 / 2 - 1 = 1073741822; wide text of that size takes (1073741822 + 1) x 2
    // = 2147483646 bytes, which still fits.
    if (SizeMatters(BaseType) && (Size < 0 || Size > kMaxDeclaredSize))
        throw EZODException::CreateFmt(kErrInvalidFieldSize, "Invalid size %d of field '%s'", Size, Name);
    MemoryDataSize = GetDataBufferSize(BaseType, Size);
    // This is where the two record layouts part: after a BLOB field, DataOffset and MemoryOffset
    // of the following fields advance by different amounts. Changing Size or BaseType directly
    // leaves both sizes stale until this method runs again.
    DataSize = IsBlobBaseType(BaseType) ? kBlobDataSize : MemoryDataSize;
}

// The old expression goes first, so none survives from an earlier default when the new one is
// NULL, is not text, or makes Parse raise. Code that writes DefaultValue directly has to call this
// afterwards.
void TZODFieldDef::PrepareDefaultExpression() {
    DefaultExpression.reset();
    if (DefaultExpressionParser == nullptr || DefaultValue.IsNull() || !DefaultValue.IsString()) return;
    DefaultExpression = DefaultExpressionParser->Parse(DefaultValue);
}

void TZODFieldDef::Assign(const TZODMetaObjectDef& source) {
    if (&source == this) return;
    TZODMetaObjectDef::Assign(source);
    // Cursor opens copy whole lists of plain field definitions: those skip
    // the cross-cast.
    const auto* field = typeid(source) == typeid(TZODFieldDef) ? static_cast<const TZODFieldDef*>(&source)
                                                                : dynamic_cast<const TZODFieldDef*>(&source);
    // A source of another kind has only given its common part by now; everything specific to
    // fields stays as it was.
    if (field == nullptr) return;
    BaseType = field->BaseType;
    AdvancedType = field->AdvancedType;
    Size = field->Size;
    DataSize = field->DataSize;
    MemoryDataSize = field->MemoryDataSize;
    DataOffset = field->DataOffset;
    MemoryOffset = field->MemoryOffset;
    DefaultValue.Assign(field->DefaultValue, true);
    BlobCompressionAlgorithm = field->BlobCompressionAlgorithm;
    BlobCompressionMode = field->BlobCompressionMode;
    BlobBlockSize = field->BlobBlockSize;
    AutoincIncrement = field->AutoincIncrement;
    AutoincInitialValue = field->AutoincInitialValue;
    AutoincMinValue = field->AutoincMinValue;
    AutoincMaxValue = field->AutoincMaxValue;
    AutoincCycled = field->AutoincCycled;
    // The parser has to be settled before the next call, which uses it. The expression has a
    // single owner and cannot be shared with the source, so it is parsed anew from the copied
    // DefaultValue.
    if (DefaultExpressionParser == nullptr) DefaultExpressionParser = field->DefaultExpressionParser;
    PrepareDefaultExpression();
}

// The order and widths here must match LoadFromStream exactly, since the stream carries no field
// tags. Each write passes its own error code, so a failure tells which member was being written.
void TZODFieldDef::SaveToStream(platform::TStream& stream) const {
    TZODMetaObjectDef::SaveToStream(stream);
    ms::WriteUInt8(stream, BaseType, kErrFieldDefWriteBaseType);
    ms::WriteUInt8(stream, AdvancedType, kErrFieldDefWriteAdvancedType);
    ms::WriteInt32(stream, Size, kErrFieldDefWriteSize);
    // The BLOB settings take 6 bytes (1 + 1 + 4) and exist only for BLOB types. A reader can tell
    // because BaseType was written earlier.
    if (IsBlobBaseType(BaseType)) {
        ms::WriteUInt8(stream, BlobCompressionAlgorithm, kErrFieldDefWriteBlobCompressionAlgorithm);
        ms::WriteUInt8(stream, BlobCompressionMode, kErrFieldDefWriteBlobCompressionMode);
        ms::WriteInt32(stream, BlobBlockSize, kErrFieldDefWriteBlobBlockSize);
    }
    ms::WriteInt64(stream, AutoincIncrement, kErrFieldDefWriteAutoincIncrement);
    ms::WriteInt64(stream, AutoincInitialValue, kErrFieldDefWriteAutoincInitialValue);
    ms::WriteInt64(stream, AutoincMinValue, kErrFieldDefWriteAutoincMinValue);
    ms::WriteInt64(stream, AutoincMaxValue, kErrFieldDefWriteAutoincMaxValue);
    ms::WriteBool(stream, AutoincCycled, kErrFieldDefWriteAutoincCycled);
    DefaultValue.SaveToStream(stream);
}

void TZODFieldDef::LoadFromStream(platform::TStream& stream) {
    TZODMetaObjectDef::LoadFromStream(stream);
    BaseType = ms::ReadUInt8(stream, kErrFieldDefReadBaseType);
    AdvancedType = ms::ReadUInt8(stream, kErrFieldDefReadAdvancedType);
    Size = ms::ReadInt32(stream, kErrFieldDefReadSize);
    // Decided by the BaseType just read, not by the one the definition had before; testing it
    // earlier would misalign all later reads.
    if (IsBlobBaseType(BaseType)) {
        BlobCompressionAlgorithm = ms::ReadUInt8(stream, kErrFieldDefReadBlobCompressionAlgorithm);
        BlobCompressionMode = ms::ReadUInt8(stream, kErrFieldDefReadBlobCompressionMode);
        BlobBlockSize = ms::ReadInt32(stream, kErrFieldDefReadBlobBlockSize);
    }
    AutoincIncrement = ms::ReadInt64(stream, kErrFieldDefReadAutoincIncrement);
    AutoincInitialValue = ms::ReadInt64(stream, kErrFieldDefReadAutoincInitialValue);
    AutoincMinValue = ms::ReadInt64(stream, kErrFieldDefReadAutoincMinValue);
    AutoincMaxValue = ms::ReadInt64(stream, kErrFieldDefReadAutoincMaxValue);
    AutoincCycled = ms::ReadBool(stream, kErrFieldDefReadAutoincCycled);
    DefaultValue.LoadFromStream(stream);
    // Needs DefaultValue, so it follows that read. The sizes come last: a Size out of range raises
    // only once the whole definition has been consumed from the stream.
    PrepareDefaultExpression();
    CalculateSizes();
}

} // namespace zod
