// Arithmetic of typed values: Add, Multiply, Divide and Invert change the
// value in place on the common type of both operands (see zod_variant.h).
// Integer results wrap to the type's width, LARGEINT in 64 bits and the
// others in 32. DATETIME sums are taken on the instants (day number and time
// of day) and stored back with the time within one day; products and
// quotients work on the day and millisecond parts apart, carrying
// milliseconds beyond a day into days.
#include "engine/foundation/types/zod_variant.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/engine_date_time.h"
#include "engine/foundation/types/types_errors.h"
#include "engine/foundation/types/value_buffer.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/foundation/types/value_conversion.h"
#include "platform/base/exception.h"

#include <cmath>

namespace zod {
namespace {

constexpr int64_t kMsPerDay = 86400000;

enum class Op { Add, Multiply, Divide };

const char* OpName(Op op) { return op == Op::Add ? "+" : op == Op::Multiply ? "*" : "/"; }

int32_t OpCode(Op op) {
    return op == Op::Add ? kErrAddNotNumeric : op == Op::Multiply ? kErrMultiplyNotNumeric : kErrDivideNotNumeric;
}

// 32-bit arithmetic that wraps instead of overflowing.
int32_t Wrap32(Op op, int32_t a, int32_t b) {
    const auto ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    switch (op) {
    case Op::Add: return static_cast<int32_t>(ua + ub);
    case Op::Multiply: return static_cast<int32_t>(ua * ub);
    case Op::Divide:
        if (b == 0) throw platform::EDivByZero();
        if (a == INT32_MIN && b == -1) throw platform::EIntOverflow();
        return a / b;
    }
    return 0;
}

uint32_t WrapUnsigned32(Op op, uint32_t a, uint32_t b) {
    switch (op) {
    case Op::Add: return a + b;
    case Op::Multiply: return a * b;
    case Op::Divide:
        if (b == 0) throw platform::EDivByZero();
        return a / b;
    }
    return 0;
}

int64_t Wrap64(Op op, int64_t a, int64_t b) {
    const auto ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
    switch (op) {
    case Op::Add: return static_cast<int64_t>(ua + ub);
    case Op::Multiply: return static_cast<int64_t>(ua * ub);
    case Op::Divide:
        if (b == 0) throw platform::EDivByZero();
        if (a == INT64_MIN && b == -1) throw platform::EIntOverflow();
        return a / b;
    }
    return 0;
}

// Floating-point arithmetic with the platform's checks: division by zero,
// invalid operations and overflow raise instead of giving NaN or infinity.
long double FloatOp(Op op, long double a, long double b) {
    long double r = 0;
    switch (op) {
    case Op::Add: r = a + b; break;
    case Op::Multiply: r = a * b; break;
    case Op::Divide:
        if (b == 0) {
            if (a == 0 || std::isnan(a)) throw platform::EInvalidOp();
            throw platform::EZeroDivide();
        }
        r = a / b;
        break;
    }
    if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) throw platform::EOverflow();
    return r;
}

// The result narrowed to the operands' type, overflowing there as well.
template <typename T>
T Narrow(long double r) {
    const T v = static_cast<T>(r);
    if (std::isinf(v) && std::isfinite(r)) throw platform::EOverflow();
    return v;
}

// The sum of two DATETIME values, each an instant or an interval (a number
// of days converted to DATETIME). A dated value counts as its instant: its
// day number in days plus its time of day, whatever the time's sign; a value
// without a date (EmptyDate, from a TIME) counts as its time alone. The sum
// is stored in the engine's form, its time within one day; two values
// without a date add their times and stay without one.
TZODTimeStamp AddDateTimes(TZODTimeStamp a, TZODTimeStamp b) {
    if (a.Date == EmptyDate && b.Date == EmptyDate) return {EmptyDate, Wrap32(Op::Add, a.Time, b.Time)};
    const auto msecs = [](TZODTimeStamp v) {
        return v.Date == EmptyDate ? int64_t{v.Time} : EngineTimeStampToMSecs(v);
    };
    return MSecsToEngineTimeStamp(msecs(a) + msecs(b));
}

} // namespace

namespace {

// Applies `op` to `self` (already of the common type `type`) and `other`'s
// value in that type, writing the result into `self`'s own buffer.
void Apply(Op op, TZODVariant& self, const uint8_t* o, uint8_t type) {
    uint8_t* s = self.Data();
    switch (type) {
    case bdtShortInt: StoreValue(s, static_cast<int8_t>(Wrap32(op, LoadValue<int8_t>(s), LoadValue<int8_t>(o)))); break;
    case bdtSmallInt: StoreValue(s, static_cast<int16_t>(Wrap32(op, LoadValue<int16_t>(s), LoadValue<int16_t>(o)))); break;
    case bdtInteger: StoreValue(s, Wrap32(op, LoadValue<int32_t>(s), LoadValue<int32_t>(o))); break;
    case bdtLargeInt: StoreValue(s, Wrap64(op, LoadValue<int64_t>(s), LoadValue<int64_t>(o))); break;
    case bdtByte: StoreValue(s, static_cast<uint8_t>(WrapUnsigned32(op, LoadValue<uint8_t>(s), LoadValue<uint8_t>(o)))); break;
    case bdtWord: StoreValue(s, static_cast<uint16_t>(WrapUnsigned32(op, LoadValue<uint16_t>(s), LoadValue<uint16_t>(o)))); break;
    case bdtCardinal: StoreValue(s, WrapUnsigned32(op, LoadValue<uint32_t>(s), LoadValue<uint32_t>(o))); break;
    case bdtSingle: StoreValue(s, Narrow<float>(FloatOp(op, LoadValue<float>(s), LoadValue<float>(o)))); break;
    case bdtFloat:
    case bdtCurrency: StoreValue(s, Narrow<double>(FloatOp(op, LoadValue<double>(s), LoadValue<double>(o)))); break;
    case bdtExtended: StoreExtended(s, FloatOp(op, LoadExtended(s), LoadExtended(o))); break;
    case bdtDate:
    case bdtTime: StoreValue(s, Wrap32(op, LoadValue<int32_t>(s), LoadValue<int32_t>(o))); break;
    case bdtDateTime: {
        if (op == Op::Add) {
            StoreValue(s, AddDateTimes(LoadValue<TZODTimeStamp>(s), LoadValue<TZODTimeStamp>(o)));
            break;
        }
        int64_t days = Wrap32(op, LoadValue<int32_t>(s), LoadValue<int32_t>(o));
        int64_t ms = Wrap32(op, LoadValue<int32_t>(s + 4), LoadValue<int32_t>(o + 4));
        if (ms > kMsPerDay - 1) {
            days += ms / kMsPerDay;
            ms %= kMsPerDay;
        }
        StoreValue(s, static_cast<int32_t>(days));
        StoreValue(s + 4, static_cast<int32_t>(ms));
        break;
    }
    case bdtLogical:
        StoreValue(s, static_cast<uint16_t>(LoadValue<uint16_t>(s) != 0 || LoadValue<uint16_t>(o) != 0 ? 0xFFFF : 0));
        break;
    default: throw EZODException::CreateFmt(OpCode(op), "Not numeric argument in numeric operator '%s'", OpName(op));
    }
}

void Arithmetic(Op op, TZODVariant& self, const TZODVariant& other) {
    self.ConvertToType(GetTypeCompatibility(self.DataType(), other.DataType(), false));
    const uint8_t type = self.DataType();
    if (IsStringBaseType(type) || IsBlobBaseType(type) || type == bdtBytes || type == bdtVarBytes || type == 0)
        throw EZODException::CreateFmt(OpCode(op), "Not numeric argument in numeric operator '%s'", OpName(op));
    // The result is written in place: never into a borrowed buffer.
    if (self.BufferBorrowed()) self.SetBuffer(self.Data(), self.DataSize(), true, type);
    ZODBuffer holder;
    const uint8_t* o = other.Data();
    if (other.DataType() != type) {
        holder = ConvertBufferAlloc(other.Data(), other.DataSize(), other.DataType(), type);
        o = holder.get();
    }
    Apply(op, self, o, type);
}

} // namespace

void TZODVariant::Add(const TZODVariant& other) {
    if (other.IsNull()) {
        if (!IsStringBaseType(dataType_)) SetNull();
        return;
    }
    if (IsNull()) {
        if (IsStringBaseType(dataType_)) Assign(other, true);
        return;
    }
    ConvertToType(GetTypeCompatibility(dataType_, other.DataType(), false));
    if (IsWideStringBaseType(dataType_)) {
        const std::u16string text = GetAsWideString() + other.GetAsWideString();
        const uint8_t type = dataType_;
        Clear(type);
        SetAsWideString(text);
        return;
    }
    if (IsStringBaseType(dataType_)) {
        const std::string text = GetAsString() + other.GetAsString();
        const uint8_t type = dataType_;
        Clear(type);
        SetData(text.data(), static_cast<int32_t>(text.size()), type == bdtChar ? bdtChar : bdtString);
        return;
    }
    Arithmetic(Op::Add, *this, other);
}

void TZODVariant::Multiply(const TZODVariant& other) {
    if (other.IsNull()) {
        SetNull();
        return;
    }
    if (IsNull()) return;
    Arithmetic(Op::Multiply, *this, other);
}

void TZODVariant::Divide(const TZODVariant& other) {
    if (other.IsNull()) {
        SetNull();
        return;
    }
    if (IsNull()) return;
    try {
        Arithmetic(Op::Divide, *this, other);
    } catch (const EZODException&) {
        throw;
    } catch (const platform::Exception& e) {
        throw EZODException::CreateFmt(kErrDivision, "Division error: %s", e.Message());
    }
}

void TZODVariant::Invert() {
    if (IsNull()) return;
    if (bufferBorrowed_) SetBuffer(data_, dataSize_, true, dataType_);
    uint8_t* s = data_;
    switch (dataType_) {
    case bdtShortInt: StoreValue(s, static_cast<int8_t>(-LoadValue<int8_t>(s))); break;
    case bdtSmallInt: StoreValue(s, static_cast<int16_t>(-LoadValue<int16_t>(s))); break;
    case bdtInteger: {
        const int32_t v = LoadValue<int32_t>(s);
        if (v == INT32_MIN) throw platform::EIntOverflow();
        StoreValue(s, -v);
        break;
    }
    case bdtLargeInt: {
        const int64_t v = LoadValue<int64_t>(s);
        if (v == INT64_MIN) throw platform::EIntOverflow();
        StoreValue(s, -v);
        break;
    }
    case bdtByte: SetAsShortInt(static_cast<int8_t>(-static_cast<int>(LoadValue<uint8_t>(s)))); break;
    case bdtWord: SetAsSmallInt(static_cast<int16_t>(-static_cast<int>(LoadValue<uint16_t>(s)))); break;
    case bdtCardinal:
        if (LoadValue<uint32_t>(s) != 0) throw platform::EIntOverflow();
        break;
    case bdtSingle: StoreValue(s, -LoadValue<float>(s)); break;
    case bdtFloat:
    case bdtCurrency: StoreValue(s, -LoadValue<double>(s)); break;
    case bdtExtended: StoreExtended(s, -LoadExtended(s)); break;
    case bdtDate: StoreValue(s, static_cast<int32_t>(0u - static_cast<uint32_t>(LoadValue<int32_t>(s)))); break;
    case bdtLogical: StoreValue(s, static_cast<uint16_t>(LoadValue<uint16_t>(s) != 0 ? 0 : 0xFFFF)); break;
    default:
        throw EZODException::CreateFmt(kErrInvertNotNumeric, "Cannot invert value with not numeric type '%s'",
                                       GetBaseTypeName(dataType_));
    }
}

} // namespace zod
