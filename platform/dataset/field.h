// TField: one column of a data set as code and data-aware controls see it.
// A field has no storage of its own: it reads and writes the active record
// buffer of its data set (GetData / SetData through TDataSet::GetFieldData
// and SetFieldData) and converts the stored form to the value types asked
// for (AsString, AsInteger, AsFloat, AsCurrency, AsDateTime, AsBoolean,
// AsVariant). The derived classes (string_fields.h, numeric_fields.h,
// date_time_fields.h, boolean_field.h, binary_fields.h) fix the stored form
// of each field type.
//
// Stored ("native") forms in a record buffer, and DataSize:
//   String          Size + 1 bytes, Windows-1252, zero-terminated
//   WideString      (Size + 1) * 2 bytes, UTF-16, zero-terminated
//   Smallint, Word  2 bytes;  Integer, AutoInc 4;  Largeint 8
//   Float, Currency 8-byte double (a currency amount as a double)
//   BCD             8-byte count of ten-thousandths
//   Boolean         16-bit: 0 false, 1 true (any non-zero reads true)
//   Date            32-bit days since 0001-01-01 (= TDateTime + 693594)
//   Time            32-bit milliseconds since midnight
//   DateTime        double of milliseconds: (TDateTime + 693594) * 86400000
//   Bytes           Size bytes;  VarBytes a 16-bit length then Size bytes
//   Guid            39 bytes: the 38-character braced text, zero-terminated
//   BLOB, Memo ...  nothing in the buffer; read through CreateBlobStream
// GetData/SetData with nativeFormat false exchange the value form instead
// for the types the data set converts (DataConvert): a TDateTime double for
// Date, Time and DateTime, a std::u16string object for WideString.
//
// Owned by its data set (TDataSet::AddField); used on the data set's thread.
#pragma once

#include "platform/base/component.h"
#include "platform/dataset/dataset_types.h"
#include "platform/dataset/field_type.h"
#include "platform/datetime/date_time.h"
#include "platform/variant/variant.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class TDataSet;
class TField;

using TFieldNotifyEvent = std::function<void(TField& sender)>;
// Replaces `text` with the text to show (displayText) or to edit.
using TFieldGetTextEvent = std::function<void(TField& sender, std::string& text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField& sender, std::string_view text)>;

class TField : public TComponent {
public:
    ~TField() override;

    TDataSet* DataSet() const { return dataSet_; }

    // Identity and layout. Setting them requires a closed data set
    // ("Cannot perform this operation on an open dataset").
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(std::string name);
    TFieldKind FieldKind() const { return fieldKind_; }
    void SetFieldKind(TFieldKind kind);
    TFieldType DataType() const { return dataType_; }
    int Size() const { return size_; }
    // Raises EDatabaseError "Invalid field size" for a size the type does
    // not take.
    void SetSize(int size);
    // Bytes of the stored form in a record buffer (see the table above).
    int DataSize() const { return GetDataSize(); }
    // 1-based number of the field's definition among the data set's
    // FieldDefs while the data set is open; -1 for calculated and lookup
    // fields, 0 while unbound.
    int FieldNo() const { return fieldNo_; }
    // Position in the data set's Fields; SetIndex moves the field there
    // (clamped to the list).
    int Index() const;
    void SetIndex(int index);
    // Offset of the value in the calculated-field area (calculated and
    // lookup fields; 1 flag byte then DataSize bytes).
    int Offset() const { return offset_; }
    bool Calculated() const { return fieldKind_ == fkCalculated || fieldKind_ == fkInternalCalc; }
    bool Lookup() const { return fieldKind_ == fkLookup; }
    virtual bool IsBlob() const { return false; }

    bool Required() const { return required_; }
    void SetRequired(bool value) { required_ = value; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }
    // The label shown for the field; the field name when none is set.
    const std::string& DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(std::string label) { displayLabel_ = std::move(label); }
    const std::string& DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : DefaultDisplayWidth(); }
    void SetDisplayWidth(int width) { displayWidth_ = width; }

    // Lookup definition: the record of LookupDataSet whose LookupKeyFields
    // equal this data set's KeyFields gives LookupResultField.
    TDataSet* LookupDataSet() const { return lookupDataSet_; }
    void SetLookupDataSet(TDataSet* dataSet) { lookupDataSet_ = dataSet; }
    const std::string& KeyFields() const { return keyFields_; }
    void SetKeyFields(std::string names) { keyFields_ = std::move(names); }
    const std::string& LookupKeyFields() const { return lookupKeyFields_; }
    void SetLookupKeyFields(std::string names) { lookupKeyFields_ = std::move(names); }
    const std::string& LookupResultField() const { return lookupResultField_; }
    void SetLookupResultField(std::string name) { lookupResultField_ = std::move(name); }

    // Raw access to the active record's stored value. GetData answers false
    // for null (buffer untouched); a null buffer only asks. SetData with a
    // null buffer makes the field null. Both raise EDatabaseError without a
    // data set; SetData raises the data set's refusals ("Dataset not in edit
    // or insert mode") and the field's validation errors.
    bool GetData(void* buffer, bool nativeFormat = true) const;
    void SetData(const void* buffer, bool nativeFormat = true);

    // Values. A null field reads as "", 0, 0.0, false, Null. Setters store
    // through SetData after converting; a conversion that the type does not
    // offer raises EDatabaseError "Cannot access field 'X' as type Y", bad
    // text raises EConvertError ("'x' is not a valid integer value").
    virtual std::string AsString() const;
    virtual void SetAsString(std::string_view value);
    virtual int32_t AsInteger() const;
    virtual void SetAsInteger(int32_t value);
    virtual int64_t AsLargeInt() const;
    virtual void SetAsLargeInt(int64_t value);
    virtual double AsFloat() const;
    virtual void SetAsFloat(double value);
    // Ten-thousandths.
    virtual TCurrency AsCurrency() const;
    virtual void SetAsCurrency(TCurrency value);
    virtual TDateTime AsDateTime() const;
    virtual void SetAsDateTime(TDateTime value);
    virtual bool AsBoolean() const;
    virtual void SetAsBoolean(bool value);
    // Null for a null field; setting Null or Empty clears the field.
    virtual Variant AsVariant() const;
    virtual void SetAsVariant(const Variant& value);
    Variant Value() const { return AsVariant(); }
    void SetValue(const Variant& value) { SetAsVariant(value); }

    bool IsNull() const { return !GetData(nullptr); }
    void Clear() { SetData(nullptr); }

    // The value before the edit, the value being edited, the value stored
    // now (the data set decides what each state reads).
    Variant OldValue() const;
    Variant NewValue() const;
    Variant CurValue() const;

    // Text for editing and for display, through OnGetText when assigned;
    // SetText goes through OnSetText when assigned, else SetAsString.
    std::string Text() const;
    std::string DisplayText() const;
    void SetText(std::string_view text);

    // Whether the field may be written now: not read-only, a data set that
    // can modify, and a data field (or any field while calculating).
    bool CanModify() const;

    // Runs OnValidate with `buffer` (the value about to be stored, stored
    // form) readable through the field's getters. Called by the data set's
    // SetFieldData before it stores a data field.
    void Validate(const void* buffer);
    // The field-change signal: OnChange. Sent by the data set after a store.
    virtual void Change();

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

protected:
    TField(TFieldType dataType, int size);

    virtual int GetDataSize() const = 0;
    virtual int DefaultDisplayWidth() const { return 10; }
    // Raises "Invalid field size" unless `size` suits the type; the base
    // accepts only 0.
    virtual void CheckSize(int size) const;
    // The text of GetText: the display or edit text of the value.
    virtual std::string GetText(bool displayText) const;
    // Name of the value type for the access error ("Integer", "Float" ...).
    [[noreturn]] void AccessError(std::string_view typeName) const;
    // Raises when the data set is open.
    void CheckInactive() const;
    // Raises EDatabaseError "Field 'X' cannot be modified" unless CanModify.
    void CheckCanModify() const;
    void SetDataType(TFieldType type) { dataType_ = type; }

private:
    friend class TDataSet;

    TDataSet* dataSet_ = nullptr;
    std::string fieldName_;
    TFieldKind fieldKind_ = fkData;
    TFieldType dataType_;
    int size_;
    int fieldNo_ = 0;
    int offset_ = 0;
    bool required_ = false;
    bool readOnly_ = false;
    bool visible_ = true;
    std::string displayLabel_;
    int displayWidth_ = 0;
    TDataSet* lookupDataSet_ = nullptr;
    std::string keyFields_;
    std::string lookupKeyFields_;
    std::string lookupResultField_;
    // While OnValidate runs: the value about to be stored (null for null).
    bool validating_ = false;
    const void* validateBuffer_ = nullptr;
};

} // namespace platform
