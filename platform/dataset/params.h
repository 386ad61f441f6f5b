// TParams / TParam: the named parameters of an SQL text (":name"), with
// their field types, directions and values, and the parser that finds them
// in the text. A query owns its TParams. One thread.
#pragma once

#include "platform/dataset/dataset_types.h"
#include "platform/dataset/field_type.h"
#include "platform/datetime/date_time.h"
#include "platform/variant/variant.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TComponent;
class TField;

enum TParamType : uint8_t { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

class TParam {
public:
    TParam() = default;
    TParam(std::string name, TFieldType dataType, TParamType paramType)
        : name_(std::move(name)), dataType_(dataType), paramType_(paramType) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TFieldType DataType() const { return dataType_; }
    void SetDataType(TFieldType type) { dataType_ = type; }
    TParamType ParamType() const { return paramType_; }
    void SetParamType(TParamType type) { paramType_ = type; }
    // Set by every value assignment; a caller-bound parameter is not taken
    // from a master data set.
    bool Bound() const { return bound_; }
    void SetBound(bool value) { bound_ = value; }

    // The value; Null until assigned. SetValue keeps the data type unless
    // it is ftUnknown, when the value's type chooses it.
    const Variant& Value() const { return value_; }
    void SetValue(const Variant& value);
    bool IsNull() const { return value_.IsNull() || value_.IsEmpty(); }
    // Null, keeping the data type.
    void Clear() { value_ = Variant::Null(); }

    // Typed setters also set the data type.
    void SetAsString(std::string value);
    void SetAsMemo(std::string value);
    void SetAsBlob(std::string bytes);
    void SetAsInteger(int32_t value);
    void SetAsSmallInt(int16_t value);
    void SetAsLargeInt(int64_t value);
    void SetAsFloat(double value);
    // Ten-thousandths.
    void SetAsCurrency(TCurrency value);
    void SetAsDate(TDateTime value);
    void SetAsTime(TDateTime value);
    void SetAsDateTime(TDateTime value);
    void SetAsBoolean(bool value);
    // Conversions of the value (variant rules of variant_values.h); null
    // reads "", and raises EVariantError for the numeric readers.
    std::string AsString() const;
    int32_t AsInteger() const;
    int64_t AsLargeInt() const;
    double AsFloat() const;
    TCurrency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;

    // Name, type and value of a field (the active record's value).
    void AssignField(const TField& field);
    // Type and value of a field, keeping the name.
    void AssignFieldValue(const TField& field, const Variant& value);

private:
    void Set(TFieldType type, Variant value);

    std::string name_;
    TFieldType dataType_ = ftUnknown;
    TParamType paramType_ = ptUnknown;
    Variant value_ = Variant::Null();
    bool bound_ = false;
};

class TParams {
public:
    // `owner` names the component in error messages (may be null).
    explicit TParams(const TComponent* owner = nullptr) : owner_(owner) {}
    TParams(const TParams&) = delete;
    TParams& operator=(const TParams&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TParam& operator[](int index) const { return *items_.at(static_cast<size_t>(index)); }
    TParam& CreateParam(TFieldType dataType, std::string name, TParamType paramType = ptUnknown);
    // Case-insensitive; null when absent.
    TParam* FindParam(std::string_view name) const;
    // Raises EDatabaseError "Parameter 'X' not found".
    TParam& ParamByName(std::string_view name) const;
    void Clear() { items_.clear(); }
    // A copy of every parameter of `source`.
    void Assign(const TParams& source);
    // Copies value, type and bound flag of each parameter of `source` into
    // the parameter of the same name here, if any.
    void AssignValues(const TParams& source);
    // Same names, types and values in the same order.
    bool IsEqual(const TParams& other) const;

    // Finds the parameters of an SQL text: a ":" followed by a name
    // (letters, digits, "_", "$", "#", "@", "." and bytes from 0x80) or by
    // a double-quoted name (":"my name""). Text in single, double or back
    // quotes is skipped, "::" stands for one ":" and is no parameter.
    // Answers the text with each parameter replaced by "?". With `doCreate`
    // the list is cleared and gets one input parameter of unknown type per
    // distinct name (case-insensitive), in order of first appearance.
    std::string ParseSQL(std::string_view sql, bool doCreate);

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    const TComponent* owner_;
    std::vector<std::unique_ptr<TParam>> items_;
};

} // namespace platform
