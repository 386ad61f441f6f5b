// TZODVariant: one value of any base data type, or NULL. Expressions
// evaluate to typed values, SQL parameters are typed values with a name,
// field defaults and index keys pass through them. A typed value owns a
// buffer from the engine memory manager holding the value in its base
// type's buffer form (text zero-terminated), or borrows someone else's.
//
// Invariants:
//  1. The value is NULL when NullFlag is non-zero or there is no buffer.
//  2. An owned buffer came from MemoryManager() and is freed with it when
//     the value is cleared, replaced or destroyed; a borrowed one never is.
//  3. A text value's DataSize counts its terminator (1 byte ANSI, 2 UTF-16);
//     a BLOB value is DataSize - 1 bytes followed by one zero byte.
//  4. An empty text is never stored as a value: setting one leaves the
//     value NULL, so the engine does not tell an empty string from NULL.
//  5. Setters keep the value's own type (setting an integer into a STRING
//     value stores its decimal text); only Clear, Assign, SetBuffer,
//     ConvertToType, CastTo and LoadFromStream change the type.
//
// Stream form (little-endian, no padding):
//   offset 0  1 byte   base data type
//   offset 1  1 byte   null flag: 0 = a value follows, non-zero = NULL (end)
//   offset 2  4 bytes  DataSize (only when not NULL)
//   offset 6  n bytes  the buffer (only when not NULL)
//
// Not thread-safe: one thread uses a value at a time.
#pragma once

#include "engine/foundation/core/memory_manager.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/engine_date_time.h"
#include "platform/base/stream.h"
#include "platform/datetime/date_time.h"
#include "platform/variant/variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zod {

class TZODVariant {
public:
    // A NULL value of `dataType` without a buffer.
    explicit TZODVariant(uint8_t dataType = bdtUnknown) : dataType_(dataType) {}
    ~TZODVariant() { FreeBuffer(); }
    TZODVariant(const TZODVariant&) = delete;
    TZODVariant& operator=(const TZODVariant&) = delete;
    TZODVariant(TZODVariant&& other) noexcept;
    TZODVariant& operator=(TZODVariant&& other) noexcept;

    uint8_t DataType() const { return dataType_; }
    int32_t DataSize() const { return dataSize_; }
    const uint8_t* Data() const { return data_; }
    uint8_t* Data() { return data_; }
    bool BufferBorrowed() const { return bufferBorrowed_; }
    uint8_t NullFlag() const { return nullFlag_; }

    // Frees an owned buffer (and a spare kept aside) and leaves a NULL value
    // of `newType`.
    void Clear(uint8_t newType);
    // As Clear, but an owned buffer of at most kSpareBufferLimit bytes is
    // kept aside, outside the value, for the next setter whose buffer fits
    // in it: values refilled before every statement (SQL parameters) then
    // need no new block per run. The value itself is as after Clear.
    void ClearKeepingBuffer(uint8_t newType);
    static constexpr int64_t kSpareBufferLimit = 1024;
    // Marks the value NULL; type and buffer stay.
    void SetNull() { nullFlag_ = 0xFF; }
    bool IsNull() const { return nullFlag_ != 0 || data_ == nullptr; }
    // 30016 "Value is Null" when NULL.
    void CheckNotNull() const;

    // Takes `source`'s type, size and null flag; with copyData the buffer is
    // copied into an owned one, else borrowed from `source`.
    void Assign(const TZODVariant& source, bool copyData);
    // Points at (borrowed) or copies `size` bytes of `buffer` as a value of
    // `dataType`; the value is not NULL afterwards.
    void SetBuffer(const void* buffer, int32_t size, bool copyData, uint8_t dataType);
    // Copies the buffer into `buffer` and answers true; false for NULL and
    // for text that is only a terminator. bufferSize -1 means large enough;
    // a smaller buffer than DataSize raises 20056 "Buffer size exceeded".
    bool CopyToBuffer(void* buffer, int32_t bufferSize) const;
    // Characters of a text value; -1 when NULL or not text.
    int32_t GetStringLength() const;

    bool IsNumeric() const { return IsNumericBaseType(dataType_); }
    bool IsString() const { return IsStringBaseType(dataType_); }
    bool IsWideString() const { return IsWideStringBaseType(dataType_); }
    bool IsBlob() const { return IsBlobBaseType(dataType_); }
    bool IsDateTime() const { return IsDateTimeBaseType(dataType_); }

    // The stream form above; write codes 10179..10182, read codes
    // 10183..10186 (the checked stream routines' messages). Loading clears
    // first; a size that the stream cannot hold is refused with 10186, and
    // so are stored bytes that cannot be a value of the stored type
    // (10186 "Invalid value in stream. DataType = %d, DataSize = %d"): a
    // size other than a fixed-size type's, text without its terminator,
    // UTF-16 text of an odd size, a BLOB or byte string without its ending
    // zero byte, a type code beyond the known ones.
    void SaveToStream(platform::TStream& stream) const;
    void LoadFromStream(platform::TStream& stream);

    // Generic setter: `value` holds `valueSize` bytes in `valueType`'s form
    // (text without terminator; BLOB, MEMO and byte-string values whole,
    // all `valueSize` bytes). Converts to the value's own type (an untyped
    // value takes valueType); empty text or bytes leave the value NULL.
    // A failed conversion raises 30051/30052 and leaves the value NULL.
    void SetData(const void* value, int32_t valueSize, uint8_t valueType);

    // Typed setters and getters. Getters of a NULL value raise 30016, except
    // the text getters, which give the empty text. Conversions raise
    // 30051/30052 as ConvertValueBuffer does.
    void SetAsShortInt(int8_t v) { SetData(&v, 1, bdtShortInt); }
    void SetAsSmallInt(int16_t v) { SetData(&v, 2, bdtSmallInt); }
    void SetAsInteger(int32_t v) { SetData(&v, 4, bdtInteger); }
    void SetAsLargeInt(int64_t v) { SetData(&v, 8, bdtLargeInt); }
    void SetAsByte(uint8_t v) { SetData(&v, 1, bdtByte); }
    void SetAsWord(uint16_t v) { SetData(&v, 2, bdtWord); }
    void SetAsCardinal(uint32_t v) { SetData(&v, 4, bdtCardinal); }
    void SetAsString(std::string_view v) { SetData(v.data(), static_cast<int32_t>(v.size()), bdtString); }
    void SetAsWideString(std::u16string_view v) { SetData(v.data(), static_cast<int32_t>(v.size() * 2), bdtWideString); }
    void SetAsSingle(float v) { SetData(&v, 4, bdtSingle); }
    void SetAsDouble(double v) { SetData(&v, 8, bdtFloat); }
    void SetAsExtended(long double v);
    void SetAsDate(int32_t dayNumber) { SetData(&dayNumber, 4, bdtDate); }
    void SetAsTime(int32_t milliseconds) { SetData(&milliseconds, 4, bdtTime); }
    void SetAsDateTime(TZODTimeStamp v);
    void SetAsBoolean(bool v);
    void SetAsCurrency(double v) { SetData(&v, 8, bdtCurrency); }

    int8_t GetAsShortInt() const;
    int16_t GetAsSmallInt() const;
    int32_t GetAsInteger() const;
    int64_t GetAsLargeInt() const;
    uint8_t GetAsByte() const;
    uint16_t GetAsWord() const;
    uint32_t GetAsCardinal() const;
    std::string GetAsString() const;
    std::u16string GetAsWideString() const;
    float GetAsSingle() const;
    double GetAsDouble() const;
    long double GetAsExtended() const;
    int32_t GetAsDate() const;
    int32_t GetAsTime() const;
    TZODTimeStamp GetAsDateTime() const;
    bool GetAsBoolean() const;
    double GetAsCurrency() const;

    // The platform's floating-point date-time, through the engine's date
    // encodings.
    void SetAsTDate(platform::TDateTime v) { SetAsDate(DateTimeToEngineDate(v)); }
    void SetAsTTime(platform::TDateTime v) { SetAsTime(DateTimeToEngineTime(v)); }
    void SetAsTDateTime(platform::TDateTime v) { SetAsDateTime(DateTimeToEngineTimeStamp(v)); }
    platform::TDateTime GetAsTDate() const { return EngineDateToDateTime(GetAsDate()); }
    platform::TDateTime GetAsTTime() const { return EngineTimeToDateTime(GetAsTime()); }
    platform::TDateTime GetAsTDateTime() const { return EngineTimeStampToDateTime(GetAsDateTime()); }

    // Exchange with the platform's variant. 30113 "Unsupported Variant Type
    // %s" (the variant type number) for variant types without a base type;
    // 30114 "Unsupported Variant Type %s" (the type name) for MEMO,
    // WIDEMEMO, BYTES and VARBYTES values.
    void SetAsVariant(const platform::Variant& v);
    platform::Variant GetAsVariant() const;

    // Changes the type, converting a non-NULL value (30051/30052 on failure).
    void ConvertToType(uint8_t newType);
    // As ConvertToType, but a conversion that fails on the value leaves a
    // NULL of newType. Running out of memory still raises.
    void CastTo(uint8_t newType);

    // Compares this value (left) with `other` (right). With rawCodes the
    // code 0..5 of CompareValueBuffers; otherwise 0 equal, 1 less, 2 greater
    // with NULL before every value and two NULLs equal. usePartialLength
    // compares only as many characters as `other`'s text has.
    int Compare(const TZODVariant& other, bool rawCodes, bool usePartialLength, bool caseInsensitive) const;

    // Arithmetic in place, on the common type of both operands. A DATETIME
    // sum is the instant reached (a number added to a DATETIME counts days,
    // fractions included), stored with its time within one day; a sum whose
    // day number does not fit raises platform::EIntOverflow.
    void Add(const TZODVariant& other);
    void Multiply(const TZODVariant& other);
    void Divide(const TZODVariant& other);
    void Invert();

private:
    void FreeBuffer() noexcept;
    // Takes ownership of `buffer` as this value's buffer.
    void Adopt(ZODBuffer buffer, int32_t size);
    // Frees an owned buffer, keeping it aside as the spare when it is small
    // enough (see ClearKeepingBuffer).
    void FreeBufferKeepingSpare() noexcept;
    // A block of at least `size` bytes: the spare when it is large enough,
    // else a new one from the memory manager (the spare then goes).
    ZODBuffer NewBuffer(int32_t size);
    // SetData for a value without a buffer whose spare holds the new value
    // of the value's own type (or of valueType, for an untyped value);
    // false, changing nothing, otherwise.
    bool SetDataIntoSpare(const void* value, int32_t valueSize, uint8_t valueType);
    // The value's bytes in `type`'s buffer form: the own buffer when the
    // type matches, else a converted copy kept in `holder`.
    const uint8_t* ValueAs(uint8_t type, ZODBuffer& holder) const;

    uint8_t dataType_ = bdtUnknown;
    int32_t dataSize_ = 0;
    uint8_t* data_ = nullptr;
    bool bufferBorrowed_ = false;
    uint8_t nullFlag_ = 0xFF;
    // A block owned by this object that is not part of the value (never
    // read as one); reused by NewBuffer.
    ZODBuffer spare_;
};

} // namespace zod
