// Variant: the platform's self-describing value (the OLE variant): empty,
// null, or one value of a fixed set of types, each with its type code.
// Currency is held as a 64-bit count of ten-thousandths, dates as the
// platform date-time (days since 1899-12-30), wide strings as UTF-16 and
// ANSI strings as Windows-1252 bytes. A value object; not shared.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace platform {

enum TVarType : uint16_t {
    varEmpty = 0x0000,
    varNull = 0x0001,
    varSmallint = 0x0002,
    varInteger = 0x0003,
    varSingle = 0x0004,
    varDouble = 0x0005,
    varCurrency = 0x0006,
    varDate = 0x0007,
    varOleStr = 0x0008,
    varDispatch = 0x0009,
    varError = 0x000A,
    varBoolean = 0x000B,
    varVariant = 0x000C,
    varUnknown = 0x000D,
    varShortInt = 0x0010,
    varByte = 0x0011,
    varWord = 0x0012,
    varLongWord = 0x0013,
    varInt64 = 0x0014,
    varString = 0x0100,
};

class Variant {
public:
    Variant() = default; // empty

    static Variant Null() { return Variant(varNull, std::monostate{}); }
    static Variant FromShortInt(int8_t v) { return Variant(varShortInt, int64_t{v}); }
    static Variant FromSmallint(int16_t v) { return Variant(varSmallint, int64_t{v}); }
    static Variant FromInteger(int32_t v) { return Variant(varInteger, int64_t{v}); }
    static Variant FromInt64(int64_t v) { return Variant(varInt64, v); }
    static Variant FromByte(uint8_t v) { return Variant(varByte, int64_t{v}); }
    static Variant FromWord(uint16_t v) { return Variant(varWord, int64_t{v}); }
    static Variant FromLongWord(uint32_t v) { return Variant(varLongWord, int64_t{v}); }
    static Variant FromSingle(float v) { return Variant(varSingle, double{v}); }
    static Variant FromDouble(double v) { return Variant(varDouble, v); }
    static Variant FromCurrency(int64_t tenThousandths) { return Variant(varCurrency, tenThousandths); }
    static Variant FromDate(double dateTime) { return Variant(varDate, dateTime); }
    static Variant FromBoolean(bool v) { return Variant(varBoolean, v); }
    static Variant FromOleStr(std::u16string v) { return Variant(varOleStr, std::move(v)); }
    static Variant FromString(std::string v) { return Variant(varString, std::move(v)); }
    // A value of a type this layer does not model (dispatch, error ...):
    // only its type code is kept.
    static Variant OfUnsupportedType(TVarType type) { return Variant(type, std::monostate{}); }

    TVarType VarType() const { return type_; }
    bool IsEmpty() const { return type_ == varEmpty; }
    bool IsNull() const { return type_ == varNull; }

    // The stored payload; each getter is valid only for its own types:
    // integers (all integer types and currency), floats (single, double,
    // date), booleans, wide text, ANSI text.
    int64_t Integer() const { return std::get<int64_t>(value_); }
    double Float() const { return std::get<double>(value_); }
    bool Boolean() const { return std::get<bool>(value_); }
    const std::u16string& OleStr() const { return std::get<std::u16string>(value_); }
    const std::string& String() const { return std::get<std::string>(value_); }

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    using Payload = std::variant<std::monostate, int64_t, double, bool, std::u16string, std::string>;
    Variant(TVarType type, Payload value) : type_(type), value_(std::move(value)) {}

    TVarType type_ = varEmpty;
    Payload value_;
};

} // namespace platform
