// Variant: the platform's self-describing value (the OLE variant): empty,
// null, or one value of a fixed set of types, each with its type code.
// Currency is held as a 64-bit count of ten-thousandths, dates as the
// platform date-time (days since 1899-12-30), wide strings as UTF-16 and
// ANSI strings as Windows-1252 bytes. A value object; not shared.
#pragma once

#include <cstdint>
#include <string>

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

    static Variant Null() { return Variant(varNull); }
    static Variant FromShortInt(int8_t v) { return WithInteger(varShortInt, v); }
    static Variant FromSmallint(int16_t v) { return WithInteger(varSmallint, v); }
    static Variant FromInteger(int32_t v) { return WithInteger(varInteger, v); }
    static Variant FromInt64(int64_t v) { return WithInteger(varInt64, v); }
    static Variant FromByte(uint8_t v) { return WithInteger(varByte, v); }
    static Variant FromWord(uint16_t v) { return WithInteger(varWord, v); }
    static Variant FromLongWord(uint32_t v) { return WithInteger(varLongWord, v); }
    static Variant FromSingle(float v) { return WithFloat(varSingle, v); }
    static Variant FromDouble(double v) { return WithFloat(varDouble, v); }
    static Variant FromCurrency(int64_t tenThousandths) { return WithInteger(varCurrency, tenThousandths); }
    static Variant FromDate(double dateTime) { return WithFloat(varDate, dateTime); }
    static Variant FromBoolean(bool v) {
        Variant r(varBoolean);
        r.boolean_ = v;
        return r;
    }
    static Variant FromOleStr(std::u16string v) {
        Variant r(varOleStr);
        r.oleStr_ = std::move(v);
        return r;
    }
    static Variant FromString(std::string v) {
        Variant r(varString);
        r.string_ = std::move(v);
        return r;
    }
    // A value of a type this layer does not model (dispatch, error ...):
    // only its type code is kept.
    static Variant OfUnsupportedType(TVarType type) { return Variant(type); }

    TVarType VarType() const { return type_; }
    bool IsEmpty() const { return type_ == varEmpty; }
    bool IsNull() const { return type_ == varNull; }

    // The stored payload; each getter is valid only for its own types:
    // integers (all integer types and currency), floats (single, double,
    // date), booleans, wide text, ANSI text.
    int64_t Integer() const { return integer_; }
    double Float() const { return float_; }
    bool Boolean() const { return boolean_; }
    const std::u16string& OleStr() const { return oleStr_; }
    const std::string& String() const { return string_; }

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    explicit Variant(TVarType type) : type_(type) {}
    static Variant WithInteger(TVarType type, int64_t v) {
        Variant r(type);
        r.integer_ = v;
        return r;
    }
    static Variant WithFloat(TVarType type, double v) {
        Variant r(type);
        r.float_ = v;
        return r;
    }

    // One payload is meaningful per type; the others stay at their zero
    // values so that equality compares like with like.
    TVarType type_ = varEmpty;
    int64_t integer_ = 0;
    double float_ = 0;
    bool boolean_ = false;
    std::u16string oleStr_;
    std::string string_;
};

} // namespace platform
