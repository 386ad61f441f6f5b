// Parameters of SQL texts and the parameter parser.
#include "platform/dataset/params.h"

#include "platform/base/format.h"
#include "platform/dataset/database_error.h"
#include "platform/dataset/field.h"
#include "platform/dataset/variant_values.h"
#include "platform/text/ansi_case.h"

namespace platform {

namespace {

// Rewrites named SQL parameters to "?" and keeps a typed value for each name. ParseSQL scans the
// text and, on request, fills the list through FindParam and CreateParam. Values arrive later
// through the TParam setters or are copied from fields or another list; each is held as a variant
// beside a separate data type, and the As readers convert it on demand. The function below chooses
// that data type when none is set: unsigned 32-bit values go to ftLargeint because they may exceed
// a signed integer, and null gives ftUnknown, leaving the choice to a later value.
TFieldType FieldTypeOfVariant(const Variant& value) {
    switch (value.VarType()) {
    case varSmallint: case varShortInt: case varByte: return ftSmallint;
    case varInteger: return ftInteger;
    case varWord: return ftWord;
    case varLongWord: case varInt64: return ftLargeint;
    case varSingle: case varDouble: return ftFloat;
    case varCurrency: return ftCurrency;
    case varDate: return ftDateTime;
    case varBoolean: return ftBoolean;
    case varOleStr: return ftWideString;
    case varString: return ftString;
    default: return ftUnknown;
    }
}

// Tests the unsigned value because plain char may be signed, and bytes from 0x80 would then
// compare as negative. The dot counts as a name character, so ":old.id" is one parameter named
// "old.id".
bool IsParamNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_' || c == '$' ||
           c == '#' || c == '@' || c == '.' || u >= 0x80;
}

} // namespace

// ---- TParam -----------------------------------------------------------------

void TParam::Set(TFieldType type, Variant value) {
    // Unlike SetValue, replaces whatever data type was there before.
    dataType_ = type;
    value_ = std::move(value);
    bound_ = true;
}

void TParam::SetValue(const Variant& value) {
    // An existing type wins over the variant's own: an ftInteger parameter given the text "12"
    // stays ftInteger and holds a string, which AsInteger parses when read.
    if (dataType_ == ftUnknown) dataType_ = FieldTypeOfVariant(value);
    // Empty is stored as Null, so comparisons and readers meet one form of "no value".
    value_ = value.IsEmpty() ? Variant::Null() : value;
    bound_ = true;
}

void TParam::SetAsString(std::string value) { Set(ftString, Variant::FromString(std::move(value))); }
// String, memo and blob values are all held as the same kind of string variant; only the data type
// tells them apart. The same goes for date, time and date-time, which share the date variant.
void TParam::SetAsMemo(std::string value) { Set(ftMemo, Variant::FromString(std::move(value))); }
void TParam::SetAsBlob(std::string bytes) { Set(ftBlob, Variant::FromString(std::move(bytes))); }
void TParam::SetAsInteger(int32_t value) { Set(ftInteger, Variant::FromInteger(value)); }
void TParam::SetAsSmallInt(int16_t value) { Set(ftSmallint, Variant::FromSmallint(value)); }
void TParam::SetAsLargeInt(int64_t value) { Set(ftLargeint, Variant::FromInt64(value)); }
void TParam::SetAsFloat(double value) { Set(ftFloat, Variant::FromDouble(value)); }
void TParam::SetAsCurrency(TCurrency value) { Set(ftCurrency, Variant::FromCurrency(value)); }
void TParam::SetAsDate(TDateTime value) { Set(ftDate, Variant::FromDate(value)); }
void TParam::SetAsTime(TDateTime value) { Set(ftTime, Variant::FromDate(value)); }
void TParam::SetAsDateTime(TDateTime value) { Set(ftDateTime, Variant::FromDate(value)); }
void TParam::SetAsBoolean(bool value) { Set(ftBoolean, Variant::FromBoolean(value)); }

std::string TParam::AsString() const { return VarToText(value_); }
// Reads through 64 bits so that the range can be checked before narrowing: 2147483648 raises
// EIntOverflow instead of wrapping to a negative number.
int32_t TParam::AsInteger() const {
    const int64_t v = VarToInt64(value_);
    if (v < INT32_MIN || v > INT32_MAX) throw EIntOverflow();
    return static_cast<int32_t>(v);
}
int64_t TParam::AsLargeInt() const { return VarToInt64(value_); }
double TParam::AsFloat() const { return VarToDouble(value_); }
TCurrency TParam::AsCurrency() const { return VarToCurrency(value_); }
TDateTime TParam::AsDateTime() const { return VarToDateTime(value_); }
bool TParam::AsBoolean() const { return VarToBool(value_); }

void TParam::AssignField(const TField& field) {
    name_ = field.FieldName();
    AssignFieldValue(field, field.AsVariant());
}

void TParam::AssignFieldValue(const TField& field, const Variant& value) {
    // An auto-increment field becomes a plain integer parameter; other field types are taken over
    // unchanged, even when the value is null.
    dataType_ = field.DataType() == ftAutoInc ? ftInteger : field.DataType();
    value_ = value.IsEmpty() ? Variant::Null() : value;
    bound_ = true;
}

// ---- TParams ----------------------------------------------------------------

TParam& TParams::CreateParam(TFieldType dataType, std::string name, TParamType paramType) {
    // Each parameter has its own heap object, so references handed out earlier stay valid when the
    // vector grows. Names are not checked for duplicates; FindParam answers the first match.
    items_.push_back(std::make_unique<TParam>(std::move(name), dataType, paramType));
    return *items_.back();
}

TParam* TParams::FindParam(std::string_view name) const {
    for (const auto& p : items_)
        if (AnsiSameText(p->Name(), name)) return p.get();
    return nullptr;
}

TParam& TParams::ParamByName(std::string_view name) const {
    TParam* p = FindParam(name);
    // DatabaseError has to throw here, because the next line dereferences the pointer.
    if (p == nullptr) DatabaseError(Format(db_text::kParameterNotFound, name), owner_);
    return *p;
}

void TParams::Assign(const TParams& source) {
    // Without this test, clearing the list would destroy the source before it is copied.
    if (&source == this) return;
    items_.clear();
    // Copies the whole parameter, direction and bound flag included. The owner stays as it was,
    // and pointers to the former parameters are no longer valid.
    for (const auto& p : source.items_) items_.push_back(std::make_unique<TParam>(*p));
}

void TParams::AssignValues(const TParams& source) {
    for (const auto& from : source.items_) {
        TParam* to = FindParam(from->Name());
        if (to == nullptr || to == from.get()) continue;
        // The type goes first, so that SetValue keeps it; if it is ftUnknown, SetValue derives one
        // from the value. The parameter's direction is left alone.
        to->SetDataType(from->DataType());
        to->SetValue(from->Value());
        // Must follow SetValue, which sets the flag to true whatever the source had.
        to->SetBound(from->Bound());
    }
}

// Names are compared exactly here, so "ID" and "id" differ although FindParam treats them as one.
// Directions count too, but the bound flag does not.
bool TParams::IsEqual(const TParams& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i) {
        const TParam& a = (*this)[i];
        const TParam& b = other[i];
        if (a.Name() != b.Name() || a.DataType() != b.DataType() || a.ParamType() != b.ParamType() ||
            !(a.Value() == b.Value()))
            return false;
    }
    return true;
}

std::string TParams::ParseSQL(std::string_view sql, bool doCreate) {
    if (doCreate) items_.clear();
    std::string out;
    // The result never outgrows the input: a parameter takes at least two characters and leaves
    // one, and "::" shrinks to ":".
    out.reserve(sql.size());
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            // Quoted text, a doubled quote staying inside; copied unread.
            size_t j = i + 1;
            // Finds the closing quote. In 'it''s' the quotes at 3 and 4 are skipped as a pair and
            // the one at 6 ends the text.
            for (;;) {
                if (j >= sql.size()) break;
                if (sql[j] == c) {
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // For an unclosed quote j is already at the end, so the limit keeps the slice within
            // the text and the rest is copied as it stands.
            const size_t end = std::min(j + 1, sql.size());
            out.append(sql.substr(i, end - i));
            i = end;
            continue;
        }
        if (c != ':') {
            out += c;
            ++i;
            continue;
        }
        // Tested before names, so ":::x" gives ":?": the first two colons make one, the third
        // starts a parameter.
        if (i + 1 < sql.size() && sql[i + 1] == ':') {
            out += ':';
            i += 2;
            continue;
        }
        std::string name;
        size_t next = i + 1;
        if (next < sql.size() && sql[next] == '"') {
            const size_t close = sql.find('"', next + 1);
            if (close != std::string_view::npos) {
                name.assign(sql.substr(next + 1, close - next - 1));
                next = close + 1;
            }
        } else {
            while (next < sql.size() && IsParamNameChar(sql[next])) ++next;
            name.assign(sql.substr(i + 1, next - i - 1));
        }
        // A colon without a name stays in the text. Only the colon is consumed, so after an
        // unclosed or empty quoted name the next round handles the quote as ordinary quoted text.
        if (name.empty()) {
            out += ':';
            ++i;
            continue;
        }
        out += '?';
        // A repeated name adds no second entry but still gets its own "?": "a=:id or b=:ID"
        // becomes "a=? or b=?" with one parameter, so markers can outnumber the list.
        if (doCreate && FindParam(name) == nullptr) CreateParam(ftUnknown, std::move(name), ptInput);
        i = next;
    }
    return out;
}

} // namespace platform
