// TDataSet: its fields — persistent and default fields, binding them to
// FieldDefs, field data in stored and value form (DataConvert), the buffer
// each state reads, calculated and lookup fields.
#include "platform/dataset/data_set.h"

#include "platform/base/format.h"
#include "platform/dataset/field_factory.h"
#include "platform/dataset/variant_values.h"
#include "platform/datetime/number_text.h"
#include "platform/text/trim.h"

#include <array>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Days from 0001-01-01 (day 1) to 1899-12-30, the TDateTime origin.
constexpr int32_t kDateDelta = 693594;
constexpr double kMSecsPerDay = 86400000.0;

bool SameFieldFamily(TFieldType a, TFieldType b) {
    auto family = [](TFieldType t) {
        switch (t) {
        case ftString: case ftFixedChar: return 1;
        case ftBlob: case ftTypedBinary: case ftParadoxOle: case ftDBaseOle: case ftOraBlob: return 2;
        case ftMemo: case ftFmtMemo: case ftOraClob: return 3;
        default: return 100 + static_cast<int>(t);
        }
    };
    return family(a) == family(b);
}

// Splits `dt` into the stored day number and milliseconds since midnight,
// rounding to the millisecond (a time that rounds to 24:00 moves to the
// next day).
void SplitDateTime(double dt, int32_t& days, int32_t& msecs) {
    if (!std::isfinite(dt)) throw EConvertError(Format("'%s' is not a valid timestamp", FloatToStr(dt)));
    const double whole = std::trunc(dt);
    days = static_cast<int32_t>(whole) + kDateDelta;
    auto ms = static_cast<int64_t>(std::llround(std::fabs(dt - whole) * kMSecsPerDay));
    if (ms >= static_cast<int64_t>(kMSecsPerDay)) {
        ms -= static_cast<int64_t>(kMSecsPerDay);
        days += dt < 0 ? -1 : 1;
    }
    msecs = static_cast<int32_t>(ms);
}

double JoinDateTime(int32_t days, double msecs) {
    if (days < 1) throw EConvertError(Format("'%d.%s' is not a valid timestamp", days, FloatToStr(msecs)));
    const double date = static_cast<double>(days - kDateDelta);
    return date < 0 ? date - msecs / kMSecsPerDay : date + msecs / kMSecsPerDay;
}

} // namespace

// ---- The field list -------------------------------------------------------

TField& TDataSet::AddField(std::unique_ptr<TField> field) {
    CheckInactive();
    if (!field->FieldName().empty() && FindField(field->FieldName()) != nullptr)
        DatabaseError(Format(db_text::kDuplicateFieldName, field->FieldName()), this);
    field->dataSet_ = this;
    TField& ref = *field;
    fields_.Add(std::move(field));
    return ref;
}

void TDataSet::RemoveField(TField& field) {
    CheckInactive();
    std::unique_ptr<TField> taken = fields_.Remove(field);
    if (taken) taken->dataSet_ = nullptr;
}

TField& TDataSet::FieldByName(std::string_view name) const {
    TField* field = FindField(name);
    if (field == nullptr) DatabaseError(Format(db_text::kFieldNotFound, name), this);
    return *field;
}

std::vector<TField*> TDataSet::GetFieldList(std::string_view fieldNames) const {
    std::vector<TField*> list;
    size_t start = 0;
    while (start <= fieldNames.size()) {
        size_t end = fieldNames.find(';', start);
        if (end == std::string_view::npos) end = fieldNames.size();
        const std::string_view name = TrimView(fieldNames.substr(start, end - start), " ");
        if (!name.empty()) list.push_back(&FieldByName(name));
        start = end + 1;
    }
    return list;
}

std::vector<std::string> TDataSet::GetFieldNames() const {
    std::vector<std::string> names;
    for (const auto& field : fields_) names.push_back(field->FieldName());
    return names;
}

std::vector<Variant> TDataSet::FieldValues(std::string_view fieldNames) const {
    std::vector<Variant> values;
    for (TField* field : GetFieldList(fieldNames)) values.push_back(field->AsVariant());
    return values;
}

void TDataSet::CreateFields() {
    for (const auto& def : fieldDefs_) {
        std::unique_ptr<TField> field = CreateFieldForType(def->DataType, def->Size);
        field->fieldName_ = def->Name;
        field->required_ = def->Required;
        field->fieldKind_ = def->InternalCalcField ? fkInternalCalc : fkData;
        field->dataSet_ = this;
        fields_.Add(std::move(field));
    }
}

void TDataSet::DestroyFields() {
    for (const auto& field : fields_) field->dataSet_ = nullptr;
    fields_.Clear();
}

void TDataSet::OpenFields() {
    defaultFields_ = fields_.Count() == 0;
    if (defaultFields_) CreateFields();
    try {
        BindFields(true);
    } catch (...) {
        BindFields(false);
        if (defaultFields_) DestroyFields();
        throw;
    }
}

void TDataSet::CloseFields() {
    BindFields(false);
    if (defaultFields_) DestroyFields();
    defaultFields_ = false;
}

void TDataSet::BindFields(bool binding) {
    calcFieldsSize_ = 0;
    for (const auto& fieldPtr : fields_) {
        TField& field = *fieldPtr;
        if (!binding) {
            field.fieldNo_ = 0;
            field.offset_ = 0;
            continue;
        }
        if (field.FieldKind() == fkData) {
            const TFieldDef* def = fieldDefs_.FindDef(field.FieldName());
            if (def == nullptr) DatabaseError(Format(db_text::kFieldNotFound, field.FieldName()), this);
            if (!SameFieldFamily(field.DataType(), def->DataType))
                DatabaseError(Format("Type mismatch for field '%s', expecting: %s actual: %s", field.DisplayName(),
                                     FieldTypeName(field.DataType()), FieldTypeName(def->DataType)),
                              this);
            field.fieldNo_ = def->FieldNo();
            field.offset_ = 0;
        } else {
            if (field.FieldKind() == fkLookup &&
                (field.LookupDataSet() == nullptr || field.KeyFields().empty() ||
                 field.LookupKeyFields().empty() || field.LookupResultField().empty()))
                DatabaseError(Format(db_text::kLookupInfoError, field.DisplayName()), this);
            field.fieldNo_ = -1;
            field.offset_ = calcFieldsSize_;
            calcFieldsSize_ += field.DataSize() + 1;
        }
    }
}

// ---- Field data -------------------------------------------------------------

bool TDataSet::GetFieldData(TField& field, void* buffer, bool nativeFormat) {
    if (nativeFormat) return GetFieldData(field, buffer);
    const auto size = static_cast<size_t>(std::max(field.DataSize(), 8));
    std::array<uint8_t, 64> small{};
    std::vector<uint8_t> large;
    uint8_t* native = small.data();
    if (size > small.size()) {
        large.assign(size, 0);
        native = large.data();
    }
    if (!GetFieldData(field, native)) return false;
    if (buffer != nullptr) DataConvert(field, native, buffer, false);
    return true;
}

void TDataSet::SetFieldData(TField& field, const void* buffer, bool nativeFormat) {
    if (nativeFormat || buffer == nullptr) {
        SetFieldData(field, buffer);
        return;
    }
    std::vector<uint8_t> native(static_cast<size_t>(std::max(field.DataSize(), 8)), 0);
    DataConvert(field, buffer, native.data(), true);
    SetFieldData(field, native.data());
}

void TDataSet::DataConvert(TField& field, const void* source, void* dest, bool toNative) {
    switch (field.DataType()) {
    case ftDate:
    case ftTime:
    case ftDateTime: {
        if (toNative) {
            double dt = 0;
            std::memcpy(&dt, source, sizeof dt);
            int32_t days = 0;
            int32_t msecs = 0;
            SplitDateTime(dt, days, msecs);
            if (field.DataType() == ftDate) {
                std::memcpy(dest, &days, 4);
            } else if (field.DataType() == ftTime) {
                std::memcpy(dest, &msecs, 4);
            } else {
                const double stored = static_cast<double>(days) * kMSecsPerDay + msecs;
                std::memcpy(dest, &stored, 8);
            }
        } else {
            double dt = 0;
            if (field.DataType() == ftDate) {
                int32_t days = 0;
                std::memcpy(&days, source, 4);
                dt = JoinDateTime(days, 0);
            } else if (field.DataType() == ftTime) {
                int32_t msecs = 0;
                std::memcpy(&msecs, source, 4);
                dt = msecs / kMSecsPerDay;
            } else {
                double stored = 0;
                std::memcpy(&stored, source, 8);
                const double days = std::trunc(stored / kMSecsPerDay);
                if (!std::isfinite(days) || days > INT32_MAX || days < 1)
                    throw EConvertError(Format("'%s' is not a valid timestamp", FloatToStr(stored)));
                dt = JoinDateTime(static_cast<int32_t>(days), stored - days * kMSecsPerDay);
            }
            std::memcpy(dest, &dt, sizeof dt);
        }
        return;
    }
    case ftWideString: {
        const auto limit = static_cast<size_t>(field.Size());
        if (toNative) {
            const auto& text = *static_cast<const std::u16string*>(source);
            const size_t n = std::min(text.size(), limit);
            auto* out = static_cast<char16_t*>(dest);
            std::memcpy(out, text.data(), n * sizeof(char16_t));
            out[n] = u'\0';
        } else {
            const auto* in = static_cast<const char16_t*>(source);
            size_t n = 0;
            while (n < limit && in[n] != u'\0') ++n;
            static_cast<std::u16string*>(dest)->assign(in, n);
        }
        return;
    }
    default:
        std::memcpy(dest, source, static_cast<size_t>(field.DataSize()));
        return;
    }
}

TRecordBuffer TDataSet::GetActiveRecordBuffer() {
    switch (state_) {
    case dsBrowse:
    case dsEdit:
    case dsInsert:
    case dsNewValue:
    case dsCurValue:
    case dsOldValue:
        return ActiveBuffer();
    case dsCalcFields:
    case dsInternalCalc:
        return calcBuffer_;
    case dsFilter:
        return filterBuffer_;
    default:
        return nullptr;
    }
}

Variant TDataSet::GetStateFieldValue(TDataSetState state, TField& field) {
    const TDataSetState saved = SetTempState(state);
    Variant value;
    try {
        value = field.AsVariant();
    } catch (...) {
        RestoreState(saved);
        throw;
    }
    RestoreState(saved);
    return value;
}

bool TDataSet::GetCurrentRecord(TRecordBuffer buffer) {
    (void)buffer;
    return false;
}

std::unique_ptr<TStream> TDataSet::CreateBlobStream(TField& field, TBlobStreamMode mode) {
    (void)field;
    (void)mode;
    return nullptr;
}

void TDataSet::CheckFieldWrite(const TField& field) const {
    switch (state_) {
    case dsEdit: case dsInsert: case dsSetKey: case dsCalcFields: case dsFilter: case dsNewValue:
    case dsInternalCalc:
        break;
    default:
        DatabaseError(db_text::kNotEditing, this);
    }
    if (field.ReadOnly() && state_ != dsSetKey && state_ != dsCalcFields && state_ != dsFilter)
        DatabaseError(Format(db_text::kFieldReadOnly, field.DisplayName()), this);
}

// ---- Calculated and lookup fields -----------------------------------------------

void TDataSet::GetCalcFields(TRecordBuffer buffer) {
    if (calcFieldsSize_ == 0 || buffer == nullptr) return;
    const TDataSetState saved = SetTempState(dsCalcFields);
    TRecordBuffer savedBuffer = calcBuffer_;
    calcBuffer_ = buffer;
    try {
        CalculateFields(buffer);
    } catch (...) {
        calcBuffer_ = savedBuffer;
        RestoreState(saved);
        throw;
    }
    calcBuffer_ = savedBuffer;
    RestoreState(saved);
}

void TDataSet::CalculateFields(TRecordBuffer buffer) {
    ClearCalcFields(buffer);
    for (const auto& field : fields_)
        if (field->FieldKind() == fkLookup) CalcLookupValue(*field);
    DoOnCalcFields();
}

void TDataSet::CalcLookupValue(TField& field) {
    TDataSet* lookup = field.LookupDataSet();
    if (lookup == nullptr || !lookup->Active()) return;
    const std::vector<Variant> keys = FieldValues(field.KeyFields());
    for (const Variant& key : keys)
        if (VarIsNullOrEmpty(key)) return;
    field.SetAsVariant(lookup->Lookup(field.LookupKeyFields(), keys, field.LookupResultField()));
}

} // namespace platform
