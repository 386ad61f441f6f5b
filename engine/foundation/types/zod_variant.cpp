// TZODVariant: lifecycle, buffers, setters and getters, streaming, variant
// exchange and type changes (see zod_variant.h). Comparison is in
// value_compare.cpp and arithmetic in value_arithmetic.cpp.
#include "engine/foundation/types/zod_variant.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/stream_routines.h"
#include "engine/foundation/types/types_errors.h"
#include "engine/foundation/types/value_buffer.h"
#include "engine/foundation/types/value_conversion.h"
#include "engine/foundation/types/value_failures.h"
#include "platform/datetime/number_text.h"

#include <cstring>
#include <utility>

namespace zod {
namespace {

// Declared noreturn, so a getter that calls it needs no return value for the null case.
[[noreturn]] void RaiseNull() { throw EZODException(kErrValueNull, "Value is Null"); }

// Types whose buffer size depends on the value; they are never overwritten
// in place.
bool HasVariableSize(uint8_t t) {
    // Text is listed here too, so SetData sends it to the allocating path even when the type is
    // unchanged.
    return IsStringBaseType(t) || IsBlobBaseType(t) || t == bdtBytes || t == bdtVarBytes;
}

} // namespace

// Takes over the pointer together with the borrowed flag, so a borrowed buffer stays borrowed and
// is not released by its new holder. The source keeps its type but becomes null; its spare block
// stays with it.
TZODVariant::TZODVariant(TZODVariant&& other) noexcept
    : dataType_(other.dataType_), dataSize_(other.dataSize_), data_(other.data_),
      bufferBorrowed_(other.bufferBorrowed_), nullFlag_(other.nullFlag_) {
    other.data_ = nullptr;
    other.dataSize_ = 0;
    other.bufferBorrowed_ = false;
    other.nullFlag_ = 0xFF;
}

// The buffer held so far is let go before the pointer is overwritten, since an owned block would
// otherwise leak. The self-check matters for the same reason: freeing first would destroy the
// value being moved. The spare blocks of both sides stay where they are.
TZODVariant& TZODVariant::operator=(TZODVariant&& other) noexcept {
    if (this != &other) {
        FreeBuffer();
        dataType_ = other.dataType_;
        dataSize_ = other.dataSize_;
        data_ = other.data_;
        bufferBorrowed_ = other.bufferBorrowed_;
        nullFlag_ = other.nullFlag_;
        other.data_ = nullptr;
        other.dataSize_ = 0;
        other.bufferBorrowed_ = false;
        other.nullFlag_ = 0xFF;
    }
    return *this;
}

// Releases an owned block and merely forgets a borrowed one. Type and null flag are left alone, so
// a caller that does not store a new value must set the flag itself; the spare block is not
// touched either.
void TZODVariant::FreeBuffer() noexcept {
    if (data_ && !bufferBorrowed_) MemoryManager().Release(data_);
    data_ = nullptr;
    dataSize_ = 0;
    bufferBorrowed_ = false;
}

// Takes ownership of the block and marks the value non-null, but leaves dataType_ to the caller.
// `size` is the length of the value, which can be less than the block's capacity when the block
// came from the spare.
void TZODVariant::Adopt(ZODBuffer buffer, int32_t size) {
    FreeBuffer();
    data_ = buffer.release();
    dataSize_ = size;
    bufferBorrowed_ = false;
    nullFlag_ = 0;
}

// Gives up the spare as well as the buffer, so the next value needs a new block;
// ClearKeepingBuffer is the variant for values that are soon refilled.
void TZODVariant::Clear(uint8_t newType) {
    FreeBuffer();
    spare_.reset();
    dataType_ = newType;
    nullFlag_ = 0xFF;
}

void TZODVariant::ClearKeepingBuffer(uint8_t newType) {
    FreeBufferKeepingSpare();
    dataType_ = newType;
    nullFlag_ = 0xFF;
}

// Moves a small owned block into spare_, replacing an earlier spare. A borrowed or larger buffer
// goes the normal way through FreeBuffer, and an earlier spare then survives.
void TZODVariant::FreeBufferKeepingSpare() noexcept {
    if (data_ && !bufferBorrowed_ && dataSize_ <= kSpareBufferLimit) {
        // The block may be larger than the value it held (a reused spare).
        spare_.reset(data_);
        // The spare owns the block from here on; without this reset FreeBuffer would release it
        // while spare_ still points to it.
        data_ = nullptr;
    }
    FreeBuffer();
}

// Hands out the spare when its real capacity suffices, which leaves spare_ empty; otherwise the
// spare is released and a new block allocated. For example, a block allocated with 21 bytes for a
// 20-character text also serves a 5-character text, which needs 6. The contents are not cleared,
// so callers must fill every byte they count.
ZODBuffer TZODVariant::NewBuffer(int32_t size) {
    if (spare_ && size > 0 && MemoryManager().GetMemSize(spare_.get()) >= size) return std::move(spare_);
    spare_.reset();
    return ZODBuffer(static_cast<uint8_t*>(MemoryManager().GetMem(size)));
}

void TZODVariant::CheckNotNull() const {
    if (IsNull()) RaiseNull();
}

// Replaces type, null flag and data by those of the source, without conversion. With `copyData`
// false the value only points into the source's buffer, so that buffer must stay alive and in
// place for as long as this value refers to it.
void TZODVariant::Assign(const TZODVariant& source, bool copyData) {
    if (&source == this) return;
    // A copy into an owned buffer of the same size reuses it: expression
    // nodes assign a value of the same type on every record.
    if (copyData && source.data_ != nullptr && !source.IsNull() && data_ != nullptr && !bufferBorrowed_ &&
        dataSize_ == source.dataSize_) {
        // memmove rather than memcpy, because the source may be borrowing this very buffer, and
        // then both pointers are the same.
        std::memmove(data_, source.data_, static_cast<size_t>(source.dataSize_));
        dataType_ = source.dataType_;
        nullFlag_ = source.nullFlag_;
        return;
    }
    // The old buffer, when small, may hold the copy (NewBuffer below).
    FreeBufferKeepingSpare();
    dataType_ = source.dataType_;
    nullFlag_ = source.nullFlag_;
    // A null source passes on only its type and flag; the old buffer has already been given up
    // above.
    if (source.data_ == nullptr || source.IsNull()) return;
    if (copyData) {
        ZODBuffer copy = NewBuffer(source.dataSize_);
        std::memcpy(copy.get(), source.data_, static_cast<size_t>(source.dataSize_));
        Adopt(std::move(copy), source.dataSize_);
        // Adopt has just set the flag to 0, so the source's own flag is put back.
        nullFlag_ = source.nullFlag_;
    } else {
        data_ = source.data_;
        dataSize_ = source.dataSize_;
        bufferBorrowed_ = true;
    }
}

// Expects bytes already in buffer form, for text including the terminator: they are stored as
// given, without conversion or an added ending, unlike in SetData. The type becomes `dataType`
// whatever it was before.
void TZODVariant::SetBuffer(const void* buffer, int32_t size, bool copyData, uint8_t dataType) {
    if (!copyData) {
        Clear(dataType);
        // The const is cast away only to fit the member. The in-place paths of Assign, SetBuffer
        // and SetData test bufferBorrowed_ before writing, so they do not write to the caller's
        // bytes.
        data_ = static_cast<uint8_t*>(const_cast<void*>(buffer));
        dataSize_ = size;
        bufferBorrowed_ = true;
    } else {
        // An owned buffer of exactly this size is overwritten in place; in every other case the
        // old block first becomes the spare, so that NewBuffer can hand it straight back.
        if (!(data_ && !bufferBorrowed_ && dataSize_ == size)) {
            // A value refilled row after row with texts of other lengths
            // keeps using its block while the new bytes fit in it.
            FreeBufferKeepingSpare();
            Adopt(NewBuffer(size), size);
        }
        std::memcpy(data_, buffer, static_cast<size_t>(size));
        dataSize_ = size;
    }
    dataType_ = dataType;
    nullFlag_ = 0;
}

// Copies the buffer form, terminator included, and returns false with `buffer` untouched when
// there is nothing to copy. A `bufferSize` of -1 switches the size check off, and the caller must
// then provide dataSize_ bytes.
bool TZODVariant::CopyToBuffer(void* buffer, int32_t bufferSize) const {
    if (IsNull()) return false;
    // Text that consists of its terminator alone (1 byte, or 2 for wide text) counts as no value.
    // This is tested before the size, so empty text does not raise for a short buffer.
    if (IsStringBaseType(dataType_) && dataSize_ <= (IsWideStringBaseType(dataType_) ? 2 : 1)) return false;
    if (bufferSize != -1 && bufferSize < dataSize_)
        throw EZODException(kErrValueBufferTooSmall, "Buffer size exceeded");
    std::memcpy(buffer, data_, static_cast<size_t>(dataSize_));
    return true;
}

// Counts characters from the stored size, less the terminator, without scanning the text: "abc"
// occupies 4 bytes as ANSI text (4 - 1 = 3) and 8 as wide text (8 / 2 - 1 = 3). Null and non-text
// values give -1, which keeps them apart from empty text with 0.
int32_t TZODVariant::GetStringLength() const {
    if (IsNull() || !IsStringBaseType(dataType_)) return -1;
    return IsWideStringBaseType(dataType_) ? dataSize_ / 2 - 1 : dataSize_ - 1;
}

namespace {

// Whether `size` stored bytes can be a value of base type `type`: the fixed
// size of a fixed-size type, an ending terminator for text (and whole
// UTF-16 units), an ending zero byte for BLOBs and byte strings (whose
// buffer form is one byte longer than the value). The getters and the
// comparisons rely on it and read the buffer without further checks.
bool IsStoredSizeSound(uint8_t type, const uint8_t* bytes, int32_t size) {
    // `size` must be at least 1, because the last byte is read; LoadFromStream rejects smaller
    // sizes beforehand. As an example, wide text of 7 bytes fails for being odd, while 8 bytes
    // pass if the last two are zero.
    if (IsStringBaseType(type)) {
        if (!IsWideStringBaseType(type)) return bytes[size - 1] == 0;
        return size >= 2 && size % 2 == 0 && bytes[size - 1] == 0 && bytes[size - 2] == 0;
    }
    if (IsBlobBaseType(type) || type == bdtBytes || type == bdtVarBytes) return bytes[size - 1] == 0;
    if (type == bdtUnknown) return true;
    if (type > bdtVarBytes) return false;
    return size == GetDataBufferSize(type, 0);
}

} // namespace

// Writes one type byte, one null byte and, for a non-null value, a 4-byte size and the buffer
// form. A null value therefore takes 2 bytes and a value with 4 bytes of data takes 10.
// LoadFromStream reads the same order, so the two must change together.
void TZODVariant::SaveToStream(platform::TStream& stream) const {
    const uint8_t type = dataType_;
    const uint8_t null = IsNull() ? 0xFF : 0;
    SaveDataToStream(&type, 1, stream, kErrVariantWriteType);
    SaveDataToStream(&null, 1, stream, kErrVariantWriteNull);
    if (null) return;
    uint8_t size[4];
    StoreValue(size, dataSize_);
    SaveDataToStream(size, 4, stream, kErrVariantWriteSize);
    SaveDataToStream(data_, dataSize_, stream, kErrVariantWriteData);
}

// Reads what SaveToStream wrote. The value is cleared first and the buffer adopted last, so an
// exception on the way leaves it null, not half loaded.
void TZODVariant::LoadFromStream(platform::TStream& stream) {
    Clear(bdtUnknown);
    uint8_t type = 0;
    uint8_t null = 0;
    LoadDataFromStream(&type, 1, stream, kErrVariantReadType);
    LoadDataFromStream(&null, 1, stream, kErrVariantReadNull);
    dataType_ = type;
    // Any non-zero byte means null; the type read before it is kept, and no size or data follows.
    if (null != 0) return;
    uint8_t sizeBytes[4];
    LoadDataFromStream(sizeBytes, 4, stream, kErrVariantReadSize);
    const int32_t size = LoadValue<int32_t>(sizeBytes);
    const int64_t position = stream.GetPosition();
    const int64_t available = stream.GetSize() - position;
    // The size comes from the stream, so it is compared with the bytes that remain before a block
    // of that size is allocated.
    if (size <= 0 || size > available)
        throw EZODException::CreateFmt(
            kErrVariantReadData,
            "Cannot read from stream. Position = %d, Stream size = %d, Block size = %d, Bytes Read = %d",
            position, stream.GetSize(), size, 0);
    ZODBuffer buffer(static_cast<uint8_t*>(MemoryManager().GetMem(size)));
    LoadDataFromStream(buffer.get(), size, stream, kErrVariantReadData);
    // Checked before the buffer is adopted, since the getters later read it without testing its
    // length or terminator.
    if (!IsStoredSizeSound(type, buffer.get(), size))
        throw EZODException::CreateFmt(kErrVariantReadData, "Invalid value in stream. DataType = %d, DataSize = %d",
                                       type, size);
    Adopt(std::move(buffer), size);
}

// Fills the spare block directly when the value is empty and needs no conversion. Every refusal
// comes before the first change to the object, so after false SetData can go on with its general
// path from the same state.
bool TZODVariant::SetDataIntoSpare(const void* value, int32_t valueSize, uint8_t valueType) {
    // What the general path below does for a value of the type it already
    // has, without a buffer: the same bytes in the same buffer form.
    if (data_ != nullptr || !spare_ || value == nullptr || valueSize <= 0 || valueType == bdtUnknown ||
        valueType > bdtVarBytes || (dataType_ != valueType && dataType_ != bdtUnknown))
        return false;
    int32_t size = 0;
    int32_t copied = valueSize;
    // Works out the buffer form: 5 bytes of ANSI text need 6, 10 bytes of wide text need 12, and a
    // 5-byte BLOB needs 6. For fixed-size types `valueSize` is ignored and the size of the type
    // decides how much is read from `value`.
    if (IsStringBaseType(valueType))
        size = valueSize + (IsWideStringBaseType(valueType) ? 2 : 1);
    else if (HasVariableSize(valueType))
        size = valueSize + 1;
    else
        size = copied = GetDataBufferSize(valueType, 0);
    if (MemoryManager().GetMemSize(spare_.get()) < size) return false;
    dataType_ = valueType;
    data_ = spare_.release();
    std::memcpy(data_, value, static_cast<size_t>(copied));
    // Writes the terminator or the ending zero byte; for fixed-size types `size` equals `copied`
    // and nothing is filled.
    std::memset(data_ + copied, 0, static_cast<size_t>(size - copied));
    dataSize_ = size;
    bufferBorrowed_ = false;
    nullFlag_ = 0;
    return true;
}

// Stores a value of type `valueType` in the type this object already has, converting if they
// differ; only a value of type bdtUnknown takes over `valueType`. An owned fixed-size buffer of
// the same type is overwritten in place, and all other cases build a new buffer.
void TZODVariant::SetData(const void* value, int32_t valueSize, uint8_t valueType) {
    // A value cleared keeping its block (SQL parameters refilled before
    // every run) takes the new value of its type straight into that block.
    if (SetDataIntoSpare(value, valueSize, valueType)) return;
    if (dataType_ != valueType || data_ == nullptr || HasVariableSize(dataType_) || bufferBorrowed_) {
        // The old buffer, when small, serves the new value of the same type
        // (NewBuffer below) instead of a new block.
        FreeBufferKeepingSpare();
        // Set before any conversion: the old buffer is gone, so if the conversion raises, the
        // value is left null.
        nullFlag_ = 0xFF;
        if (dataType_ == bdtUnknown) dataType_ = valueType;
        // Empty text is stored as null; the type stays as set above.
        if (IsStringBaseType(valueType) && (value == nullptr || valueSize <= 0)) return;
        if (IsStringBaseType(valueType)) {
            // Text arrives without its terminator; give it one.
            const size_t term = IsWideStringBaseType(valueType) ? 2 : 1;
            ZODBuffer text = NewBuffer(valueSize + static_cast<int32_t>(term));
            std::memcpy(text.get(), value, static_cast<size_t>(valueSize));
            std::memset(text.get() + valueSize, 0, term);
            const int32_t textSize = valueSize + static_cast<int32_t>(term);
            if (dataType_ == valueType) {
                Adopt(std::move(text), textSize);
            } else {
                int32_t size = 0;
                // The conversion reads text up to its terminator, so it gets the terminated copy
                // rather than the caller's bytes.
                ZODBuffer converted = ConvertValueBuffer(text.get(), textSize, valueType, size, dataType_);
                Adopt(std::move(converted), size);
            }
            return;
        }
        if (HasVariableSize(valueType)) {
            // BLOBs and byte strings arrive as `valueSize` bytes; their buffer
            // form is those bytes and an ending zero byte. (The fixed-size
            // copy below would keep only GetDataBufferSize(type, 0) bytes.)
            if (value == nullptr || valueSize <= 0) return;
            const int32_t bufferSize = valueSize + 1;
            ZODBuffer bytes = NewBuffer(bufferSize);
            std::memcpy(bytes.get(), value, static_cast<size_t>(valueSize));
            bytes.get()[valueSize] = 0;
            if (dataType_ == valueType) {
                Adopt(std::move(bytes), bufferSize);
            } else {
                int32_t size = 0;
                ZODBuffer converted = ConvertValueBuffer(bytes.get(), bufferSize, valueType, size, dataType_);
                Adopt(std::move(converted), size);
            }
            return;
        }
        if (dataType_ == valueType) {
            // A fixed-size value (text and bytes were handled above): as
            // CopyValueToNewMemory, in the spare when it fits.
            const int32_t size = GetDataBufferSize(valueType, 0);
            ZODBuffer copy = NewBuffer(size);
            if (!value) throw EZODException(kErrCopyValueFailed, "Cannot copy data into new memory");
            std::memcpy(copy.get(), value, static_cast<size_t>(size));
            Adopt(std::move(copy), size);
        } else {
            int32_t size = 0;
            ZODBuffer converted = ConvertValueBuffer(value, valueSize, valueType, size, dataType_);
            Adopt(std::move(converted), size);
        }
        return;
    }
    // Reached only with an owned buffer of the same fixed-size type, so its size already fits.
    // `value` must supply the full size of the type; `valueSize` is not consulted here.
    std::memcpy(data_, value, static_cast<size_t>(GetDataBufferSize(valueType, 0)));
    nullFlag_ = 0;
}

void TZODVariant::SetAsExtended(long double v) {
    // The stored form is 10 bytes, whereas sizeof(long double) depends on the platform, so the
    // value goes through StoreExtended instead of being copied directly.
    uint8_t bytes[10];
    StoreExtended(bytes, v);
    SetData(bytes, 10, bdtExtended);
}

void TZODVariant::SetAsDateTime(TZODTimeStamp v) {
    uint8_t bytes[8];
    // Date in the first 4 bytes, time in the next 4; GetAsDateTime reads the same layout.
    StoreValue(bytes, v.Date);
    StoreValue(bytes + 4, v.Time);
    SetData(bytes, 8, bdtDateTime);
}

void TZODVariant::SetAsBoolean(bool v) {
    // True is written as all bits set in 16 bits, while GetAsBoolean accepts any non-zero pattern
    // as true.
    const uint16_t bits = v ? 0xFFFF : 0;
    SetData(&bits, 2, bdtLogical);
}

// Returns the value's bytes in the buffer form of `type`: the object's own buffer if the type
// matches, otherwise a converted one kept alive by `holder`. The pointer is valid only while
// `holder` exists and this value is unchanged, which is why callers declare the holder themselves.
// Null raises.
const uint8_t* TZODVariant::ValueAs(uint8_t type, ZODBuffer& holder) const {
    if (IsNull()) RaiseNull();
    if (type == dataType_) return data_;
    holder = ConvertBufferAlloc(data_, dataSize_, dataType_, type);
    return holder.get();
}

// Each generated getter reads a C++ type from the buffer form of its base type, so the two
// arguments must agree in size and layout. Null raises, and so does a failed conversion.
#define ZOD_FIXED_GETTER(Name, Type, Base)  \
    Type TZODVariant::Name() const {        \
        ZODBuffer holder;                   \
        return LoadValue<Type>(ValueAs(Base, holder)); \
    }
ZOD_FIXED_GETTER(GetAsShortInt, int8_t, bdtShortInt)
ZOD_FIXED_GETTER(GetAsSmallInt, int16_t, bdtSmallInt)
ZOD_FIXED_GETTER(GetAsInteger, int32_t, bdtInteger)
ZOD_FIXED_GETTER(GetAsByte, uint8_t, bdtByte)
ZOD_FIXED_GETTER(GetAsWord, uint16_t, bdtWord)
ZOD_FIXED_GETTER(GetAsCardinal, uint32_t, bdtCardinal)
ZOD_FIXED_GETTER(GetAsSingle, float, bdtSingle)
ZOD_FIXED_GETTER(GetAsDate, int32_t, bdtDate)
ZOD_FIXED_GETTER(GetAsTime, int32_t, bdtTime)
ZOD_FIXED_GETTER(GetAsCurrency, double, bdtCurrency)
#undef ZOD_FIXED_GETTER

namespace {


} // namespace

// LARGEINT and FLOAT are read from the integer types (and FLOAT from
// SINGLE and CURRENCY) without the conversion buffer: expressions read them
// once per record.
int64_t TZODVariant::GetAsLargeInt() const {
    if (IsNull()) RaiseNull();
    int64_t value = 0;
    // False here means the stored type is not an integer type; the value then goes through the
    // general conversion.
    if (LoadIntegerValue(data_, dataType_, value)) return value;
    ZODBuffer holder;
    return LoadValue<int64_t>(ValueAs(bdtLargeInt, holder));
}

double TZODVariant::GetAsDouble() const {
    if (IsNull()) RaiseNull();
    // CURRENCY holds the double itself (the conversion gives it unchanged).
    if (dataType_ == bdtFloat || dataType_ == bdtCurrency) return LoadValue<double>(data_);
    if (dataType_ == bdtSingle) return LoadValue<float>(data_);
    int64_t value = 0;
    // Integers beyond 53 significant bits are rounded to what a double can hold: 9007199254740993
    // is returned as 9007199254740992.
    if (LoadIntegerValue(data_, dataType_, value)) return static_cast<double>(static_cast<long double>(value));
    ZODBuffer holder;
    return LoadValue<double>(ValueAs(bdtFloat, holder));
}

long double TZODVariant::GetAsExtended() const {
    ZODBuffer holder;
    return LoadExtended(ValueAs(bdtExtended, holder));
}

TZODTimeStamp TZODVariant::GetAsDateTime() const {
    ZODBuffer holder;
    const uint8_t* p = ValueAs(bdtDateTime, holder);
    return {LoadValue<int32_t>(p), LoadValue<int32_t>(p + 4)};
}

bool TZODVariant::GetAsBoolean() const {
    ZODBuffer holder;
    return LoadValue<uint16_t>(ValueAs(bdtLogical, holder)) != 0;
}

// Null gives empty text instead of raising as the numeric getters do, so a caller that must tell
// the two apart has to test IsNull first.
std::string TZODVariant::GetAsString() const {
    if (IsNull()) return {};
    if (dataType_ == bdtString) return std::string(reinterpret_cast<const char*>(data_), AnsiTextLength(data_, dataSize_));
    // A BLOB is returned by its size less the ending zero byte, so zero bytes inside it are kept;
    // text types are cut at AnsiTextLength.
    if (dataType_ == bdtBlob)
        return std::string(reinterpret_cast<const char*>(data_), static_cast<size_t>(dataSize_ > 0 ? dataSize_ - 1 : 0));
    int32_t size = 0;
    ZODBuffer converted = ConvertValueBuffer(data_, dataSize_, dataType_, size, bdtString);
    return std::string(reinterpret_cast<const char*>(converted.get()), AnsiTextLength(converted.get(), size));
}

std::u16string TZODVariant::GetAsWideString() const {
    if (IsNull()) return {};
    const uint8_t* p = data_;
    int32_t size = dataSize_;
    // Declared outside the branch because `p` may point into it until the text has been copied.
    ZODBuffer converted;
    if (dataType_ != bdtWideString) {
        converted = ConvertValueBuffer(data_, dataSize_, dataType_, size, bdtWideString);
        p = converted.get();
    }
    std::u16string text(WideTextLength(p, size), u'\0');
    if (!text.empty()) std::memcpy(text.data(), p, text.size() * 2);
    return text;
}

// Picks the setter that matches the kind of the variant. Empty and null variants both make the
// value null, and a kind not listed raises with its number in the message.
void TZODVariant::SetAsVariant(const platform::Variant& v) {
    using namespace platform;
    switch (v.VarType()) {
    case varEmpty:
    case varNull: SetNull(); break;
    case varSmallint: SetAsSmallInt(static_cast<int16_t>(v.Integer())); break;
    case varInteger: SetAsInteger(static_cast<int32_t>(v.Integer())); break;
    case varSingle: SetAsSingle(static_cast<float>(v.Float())); break;
    case varDouble: SetAsDouble(v.Float()); break;
    // The currency payload is an integer counted in ten-thousandths: 123456 becomes 12.3456.
    case varCurrency: SetAsCurrency(static_cast<double>(v.Integer()) / 10000.0); break;
    case varDate: SetAsTDateTime(v.Float()); break;
    case varOleStr: SetAsWideString(v.OleStr()); break;
    case varBoolean: SetAsBoolean(v.Boolean()); break;
    case varShortInt: SetAsShortInt(static_cast<int8_t>(v.Integer())); break;
    case varByte: SetAsByte(static_cast<uint8_t>(v.Integer())); break;
    case varWord: SetAsWord(static_cast<uint16_t>(v.Integer())); break;
    case varLongWord: SetAsCardinal(static_cast<uint32_t>(v.Integer())); break;
    case varInt64: SetAsLargeInt(v.Integer()); break;
    case varString: SetAsString(v.String()); break;
    default:
        throw EZODException::CreateFmt(kErrVariantTypeUnsupported, "Unsupported Variant Type %s",
                                       platform::IntToStr(static_cast<int>(v.VarType())));
    }
}

// The stored type decides the kind of variant. All four non-integer number types come back as a
// double, so extended values lose precision beyond a double and currency does not return as a
// currency variant. Types without a case, such as bdtBytes, raise unless the value is null.
platform::Variant TZODVariant::GetAsVariant() const {
    using platform::Variant;
    if (IsNull()) return Variant::Null();
    switch (dataType_) {
    case bdtChar:
    case bdtString: return Variant::FromString(GetAsString());
    case bdtWideChar:
    case bdtWideString: return Variant::FromOleStr(GetAsWideString());
    case bdtShortInt: return Variant::FromShortInt(GetAsShortInt());
    case bdtSmallInt: return Variant::FromSmallint(GetAsSmallInt());
    case bdtInteger: return Variant::FromInteger(GetAsInteger());
    case bdtByte: return Variant::FromByte(GetAsByte());
    case bdtWord: return Variant::FromWord(GetAsWord());
    case bdtCardinal: return Variant::FromLongWord(GetAsCardinal());
    case bdtLargeInt: return Variant::FromInt64(GetAsLargeInt());
    case bdtSingle:
    case bdtFloat:
    case bdtExtended:
    case bdtCurrency: return Variant::FromDouble(static_cast<double>(GetAsExtended()));
    case bdtDate: return Variant::FromDate(GetAsTDate());
    case bdtTime: return Variant::FromDate(GetAsTTime());
    case bdtDateTime: return Variant::FromDate(GetAsTDateTime());
    case bdtBlob: return Variant::FromString(GetAsString());
    case bdtLogical: return Variant::FromBoolean(GetAsBoolean());
    default: throw EZODException::CreateFmt(kErrVariantTypeNotMapped, "Unsupported Variant Type %s",
                                            GetBaseTypeName(dataType_));
    }
}

// Changes the type and carries the value over. A null value merely takes the new type. If the
// conversion raises, type and data are unchanged, because the result is adopted only once it is
// complete.
void TZODVariant::ConvertToType(uint8_t newType) {
    if (newType == dataType_) return;
    if (IsNull()) {
        Clear(newType);
        return;
    }
    // This pair bypasses ConvertValueBuffer: the bytes are copied whole and a zero is added, so
    // the buffer grows by one byte.
    if (dataType_ == bdtMemo && newType == bdtString) {
        ZODBuffer text(static_cast<uint8_t*>(MemoryManager().GetMem(dataSize_ + 1)));
        std::memcpy(text.get(), data_, static_cast<size_t>(dataSize_));
        text.get()[dataSize_] = 0;
        const int32_t size = dataSize_ + 1;
        Adopt(std::move(text), size);
        dataType_ = newType;
        return;
    }
    int32_t size = 0;
    ZODBuffer converted = ConvertValueBuffer(data_, dataSize_, dataType_, size, newType);
    Adopt(std::move(converted), size);
    dataType_ = newType;
}

// The forgiving form of ConvertToType: a value that does not convert, such as the text "abc" cast
// to an integer, becomes null of the new type. Exceptions that are not value failures, such as
// running out of memory, still reach the caller.
void TZODVariant::CastTo(uint8_t newType) {
    if (IsNull() || !RunUnlessValueFailure([&] { ConvertToType(newType); })) Clear(newType);
}

} // namespace zod
