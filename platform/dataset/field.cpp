// TField: identity, raw data access through the data set, and the value
// conversions every field type shares.
#include "platform/dataset/field.h"

#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/database_error.h"
#include "platform/dataset/variant_values.h"

#include <cstring>

namespace platform {

// Carries a field's values between callers and the data set's active record, since the field
// stores none itself. Typed getters and setters of derived classes end in GetData and SetData,
// which hand over to the data set. While Validate runs, GetData answers from the pending value
// instead, so an OnValidate handler sees what is about to be stored. The base conversions either
// raise an access error or lean on a neighbouring type.
TField::TField(TFieldType dataType, int size) : dataType_(dataType), size_(size) {}

TField::~TField() = default;

void TField::CheckInactive() const {
    if (dataSet_ != nullptr) dataSet_->CheckInactive();
}

void TField::SetFieldName(std::string name) {
    CheckInactive();
    if (dataSet_ != nullptr) {
        const TField* other = dataSet_->FindField(name);
        // The lookup may find this very field, so setting a field's own name again is accepted.
        if (other != nullptr && other != this) DatabaseError(Format(db_text::kDuplicateFieldName, name), dataSet_);
    }
    fieldName_ = std::move(name);
}

void TField::SetFieldKind(TFieldKind kind) {
    CheckInactive();
    fieldKind_ = kind;
}

void TField::SetSize(int size) {
    CheckInactive();
    // Checked before the assignment, so a refused size leaves the old one in place.
    CheckSize(size);
    size_ = size;
}

void TField::CheckSize(int size) const {
    if (size != 0) DatabaseError(db_text::kInvalidFieldSize, dataSet_);
}

int TField::Index() const { return dataSet_ == nullptr ? -1 : dataSet_->Fields().IndexOf(*this); }

void TField::SetIndex(int index) {
    if (dataSet_ != nullptr) dataSet_->Fields().Move(*this, index);
}

bool TField::GetData(void* buffer, bool nativeFormat) const {
    if (dataSet_ == nullptr) DatabaseError(Format("Field '%s' has no dataset", DisplayName()));
    if (validating_) {
        // Here a null pointer means the pending value is itself null; the caller's buffer stays
        // untouched.
        if (validateBuffer_ == nullptr) return false;
        // IsNull passes no buffer and needs only the answer.
        if (buffer != nullptr) {
            if (nativeFormat)
                std::memcpy(buffer, validateBuffer_, static_cast<size_t>(DataSize()));
            else
                dataSet_->DataConvert(const_cast<TField&>(*this), validateBuffer_, buffer, false);
        }
        return true;
    }
    return dataSet_->GetFieldData(const_cast<TField&>(*this), buffer, nativeFormat);
}

void TField::SetData(const void* buffer, bool nativeFormat) {
    if (dataSet_ == nullptr) DatabaseError(Format("Field '%s' has no dataset", DisplayName()));
    dataSet_->SetFieldData(*this, buffer, nativeFormat);
}

void TField::Validate(const void* buffer) {
    if (!OnValidate) return;
    // The handler reads the field; while it runs the field answers with
    // the value about to be stored.
    validating_ = true;
    // Borrowed, not copied: the caller's buffer must outlive the handler.
    validateBuffer_ = buffer;
    try {
        OnValidate(*this);
    } catch (...) {
        // Reset before rethrowing, otherwise later reads would still be answered from the caller's
        // buffer instead of the record.
        validating_ = false;
        validateBuffer_ = nullptr;
        throw;
    }
    validating_ = false;
    validateBuffer_ = nullptr;
}

void TField::Change() {
    if (OnChange) OnChange(*this);
}

void TField::AccessError(std::string_view typeName) const {
    DatabaseError(Format(db_text::kFieldAccessError, DisplayName(), typeName), dataSet_);
}

void TField::CheckCanModify() const {
    if (!CanModify()) DatabaseError(Format(db_text::kFieldReadOnly, DisplayName()), dataSet_);
}

bool TField::CanModify() const {
    if (readOnly_ || dataSet_ == nullptr) return false;
    // A data field follows the data set, whereas an fkCalculated field is refused in dsBrowse and
    // accepted in dsCalcFields.
    if (fieldKind_ == fkData || fieldKind_ == fkInternalCalc) return dataSet_->CanModify();
    // Calculated and lookup fields are written only while calculating.
    return dataSet_->State() == dsCalcFields;
}

// ---- Default conversions: each type overrides what it offers ---------------

std::string TField::AsString() const { AccessError("String"); }
void TField::SetAsString(std::string_view) { AccessError("String"); }
int32_t TField::AsInteger() const { AccessError("Integer"); }
void TField::SetAsInteger(int32_t) { AccessError("Integer"); }
// A type that overrides only AsInteger gets this one too; one that overrides neither raises an
// error naming "Integer".
int64_t TField::AsLargeInt() const { return AsInteger(); }
void TField::SetAsLargeInt(int64_t value) {
    // 2147483647 passes and 2147483648 raises; AccessError does not return, so the cast below
    // cannot lose bits.
    if (value < INT32_MIN || value > INT32_MAX) AccessError("Largeint");
    SetAsInteger(static_cast<int32_t>(value));
}
double TField::AsFloat() const { AccessError("Float"); }
void TField::SetAsFloat(double) { AccessError("Float"); }
// Goes through the double: an AsFloat of 12.5 becomes 125000 ten-thousandths.
TCurrency TField::AsCurrency() const { return DoubleToCurrency(AsFloat()); }
void TField::SetAsCurrency(TCurrency value) { SetAsFloat(CurrencyToDouble(value)); }
TDateTime TField::AsDateTime() const { AccessError("DateTime"); }
void TField::SetAsDateTime(TDateTime) { AccessError("DateTime"); }
bool TField::AsBoolean() const { AccessError("Boolean"); }
void TField::SetAsBoolean(bool) { AccessError("Boolean"); }
Variant TField::AsVariant() const { AccessError("Variant"); }

void TField::SetAsVariant(const Variant& value) {
    if (VarIsNullOrEmpty(value)) {
        Clear();
        return;
    }
    // Other values travel as text, so a type that overrides only SetAsString can still take
    // variants.
    SetAsString(VarToText(value));
}

Variant TField::OldValue() const {
    // Without a data set this answers Null, where GetData would raise.
    return dataSet_ == nullptr ? Variant::Null()
                               : dataSet_->GetStateFieldValue(dsOldValue, const_cast<TField&>(*this));
}
Variant TField::NewValue() const {
    return dataSet_ == nullptr ? Variant::Null()
                               : dataSet_->GetStateFieldValue(dsNewValue, const_cast<TField&>(*this));
}
Variant TField::CurValue() const {
    return dataSet_ == nullptr ? Variant::Null()
                               : dataSet_->GetStateFieldValue(dsCurValue, const_cast<TField&>(*this));
}

std::string TField::GetText(bool displayText) const {
    (void)displayText;
    return AsString();
}

std::string TField::Text() const {
    std::string text = GetText(false);
    // The handler runs last and starts from the default text, so it may adjust or replace it.
    if (OnGetText) OnGetText(const_cast<TField&>(*this), text, false);
    return text;
}

std::string TField::DisplayText() const {
    std::string text = GetText(true);
    if (OnGetText) OnGetText(const_cast<TField&>(*this), text, true);
    return text;
}

void TField::SetText(std::string_view text) {
    // An assigned handler takes over completely: nothing is stored unless it does so itself.
    if (OnSetText)
        OnSetText(*this, text);
    else
        SetAsString(text);
}

} // namespace platform
