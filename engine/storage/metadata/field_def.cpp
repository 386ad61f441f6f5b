// The field definition: data type, sizes, default and stream form (see
// field_def.h).
#include "engine/storage/metadata/field_def.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/metadata_stream_internal.h"

namespace zod {

namespace ms = metadata_stream;

namespace {

// The largest declared size whose buffer still fits a signed 32-bit size
// for every sized type (wide text takes (Size + 1) x 2 bytes).
constexpr int32_t kMaxDeclaredSize = std::numeric_limits<int32_t>::max() / 2 - 1;

bool SizeMatters(uint8_t base) { return IsStringBaseType(base) || base == bdtBytes || base == bdtVarBytes; }

} // namespace

void TZODFieldDef::SetDataType(uint8_t advancedType, int32_t size) {
    AdvancedType = advancedType;
    Size = size;
    BaseType = AdvancedTypeToBaseType(advancedType);
    if (BaseType == bdtUnknown)
        throw EZODException::CreateFmt(30007, "Unsupported data type '%s'", GetAdvancedTypeName(advancedType));
    CalculateSizes();
}

void TZODFieldDef::CalculateSizes() {
    if (SizeMatters(BaseType) && (Size < 0 || Size > kMaxDeclaredSize))
        throw EZODException::CreateFmt(10593, "Invalid size %d of field '%s'", Size, Name);
    MemoryDataSize = GetDataBufferSize(BaseType, Size);
    DataSize = IsBlobBaseType(BaseType) ? kBlobDataSize : MemoryDataSize;
}

void TZODFieldDef::PrepareDefaultExpression() {
    DefaultExpression.reset();
    if (DefaultExpressionParser == nullptr || DefaultValue.IsNull() || !DefaultValue.IsString()) return;
    DefaultExpression = DefaultExpressionParser->Parse(DefaultValue);
}

void TZODFieldDef::Assign(const TZODMetaObjectDef& source) {
    if (&source == this) return;
    TZODMetaObjectDef::Assign(source);
    const auto* field = dynamic_cast<const TZODFieldDef*>(&source);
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
    if (DefaultExpressionParser == nullptr) DefaultExpressionParser = field->DefaultExpressionParser;
    PrepareDefaultExpression();
}

void TZODFieldDef::SaveToStream(platform::TStream& stream) const {
    TZODMetaObjectDef::SaveToStream(stream);
    ms::WriteUInt8(stream, BaseType, 10164);
    ms::WriteUInt8(stream, AdvancedType, 10165);
    ms::WriteInt32(stream, Size, 10166);
    if (IsBlobBaseType(BaseType)) {
        ms::WriteUInt8(stream, BlobCompressionAlgorithm, 10167);
        ms::WriteUInt8(stream, BlobCompressionMode, 10168);
        ms::WriteInt32(stream, BlobBlockSize, 10169);
    }
    ms::WriteInt64(stream, AutoincIncrement, 30407);
    ms::WriteInt64(stream, AutoincInitialValue, 30408);
    ms::WriteInt64(stream, AutoincMinValue, 30409);
    ms::WriteInt64(stream, AutoincMaxValue, 30410);
    ms::WriteBool(stream, AutoincCycled, 30411);
    DefaultValue.SaveToStream(stream);
}

void TZODFieldDef::LoadFromStream(platform::TStream& stream) {
    TZODMetaObjectDef::LoadFromStream(stream);
    BaseType = ms::ReadUInt8(stream, 10170);
    AdvancedType = ms::ReadUInt8(stream, 10171);
    Size = ms::ReadInt32(stream, 10172);
    if (IsBlobBaseType(BaseType)) {
        BlobCompressionAlgorithm = ms::ReadUInt8(stream, 10173);
        BlobCompressionMode = ms::ReadUInt8(stream, 10174);
        BlobBlockSize = ms::ReadInt32(stream, 10175);
    }
    AutoincIncrement = ms::ReadInt64(stream, 30412);
    AutoincInitialValue = ms::ReadInt64(stream, 30413);
    AutoincMinValue = ms::ReadInt64(stream, 30414);
    AutoincMaxValue = ms::ReadInt64(stream, 30415);
    AutoincCycled = ms::ReadBool(stream, 30416);
    DefaultValue.LoadFromStream(stream);
    PrepareDefaultExpression();
    CalculateSizes();
}

} // namespace zod
