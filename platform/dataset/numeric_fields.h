// The number fields: whole numbers (TSmallintField, TWordField,
// TIntegerField, TAutoIncField, TLargeintField), floating point
// (TFloatField, TCurrencyField) and the exact decimal TBCDField. Empty text
// clears a number field; text that is no number raises EConvertError.
// Values outside the field's range raise EDatabaseError "V is not a valid
// value for field 'X'. The allowed range is A to B". See field.h for the
// stored forms.
#pragma once

#include "platform/dataset/field.h"

namespace platform {

// Whole numbers of 16 or 32 bits; the width follows the data type.
class TIntegerField : public TField {
public:
    TIntegerField() : TIntegerField(ftInteger) {}

    std::string AsString() const override;
    void SetAsString(std::string_view value) override;
    int32_t AsInteger() const override;
    void SetAsInteger(int32_t value) override;
    int64_t AsLargeInt() const override;
    void SetAsLargeInt(int64_t value) override;
    double AsFloat() const override;
    // Rounds half to even.
    void SetAsFloat(double value) override;
    TCurrency AsCurrency() const override;
    // Rounds to whole units, half to even.
    void SetAsCurrency(TCurrency value) override;
    Variant AsVariant() const override;
    void SetAsVariant(const Variant& value) override;

    // A range of its own; when both are 0 only the type's range applies.
    int64_t MinValue() const { return minValue_; }
    int64_t MaxValue() const { return maxValue_; }
    void SetMinValue(int64_t value) { minValue_ = value; }
    void SetMaxValue(int64_t value) { maxValue_ = value; }

protected:
    explicit TIntegerField(TFieldType type) : TField(type, 0) {}
    int GetDataSize() const override;
    int DefaultDisplayWidth() const override { return 11; }
    bool GetValue(int64_t& value) const;
    void SetValue(int64_t value);

private:
    int64_t minValue_ = 0;
    int64_t maxValue_ = 0;
};

class TSmallintField : public TIntegerField {
public:
    TSmallintField() : TIntegerField(ftSmallint) {}
};

class TWordField : public TIntegerField {
public:
    TWordField() : TIntegerField(ftWord) {}
};

// Filled by the data set's cursor on insert; read-only to the program by
// custom, not enforced.
class TAutoIncField : public TIntegerField {
public:
    TAutoIncField() : TIntegerField(ftAutoInc) {}
};

class TLargeintField : public TIntegerField {
public:
    TLargeintField() : TIntegerField(ftLargeint) {}
    int DefaultDisplayWidth() const override { return 15; }
};

class TFloatField : public TField {
public:
    TFloatField() : TFloatField(ftFloat) {}

    // FloatToStr text; with Currency the display text is "$1,234.50"
    // ("($1,234.50)" when negative).
    std::string AsString() const override;
    void SetAsString(std::string_view value) override;
    int32_t AsInteger() const override;
    void SetAsInteger(int32_t value) override;
    int64_t AsLargeInt() const override;
    void SetAsLargeInt(int64_t value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    // Exact to the ten-thousandth: the stored double is rounded through its
    // decimal text, never truncated.
    TCurrency AsCurrency() const override;
    void SetAsCurrency(TCurrency value) override;
    Variant AsVariant() const override;
    void SetAsVariant(const Variant& value) override;

    bool Currency() const { return currency_; }
    void SetCurrency(bool value) { currency_ = value; }
    int Precision() const { return precision_; }
    void SetPrecision(int value) { precision_ = value; }
    double MinValue() const { return minValue_; }
    double MaxValue() const { return maxValue_; }
    void SetMinValue(double value) { minValue_ = value; }
    void SetMaxValue(double value) { maxValue_ = value; }

protected:
    explicit TFloatField(TFieldType type) : TField(type, 0), currency_(type == ftCurrency) {}
    int GetDataSize() const override { return 8; }
    int DefaultDisplayWidth() const override { return 10; }
    std::string GetText(bool displayText) const override;
    bool GetValue(double& value) const;

private:
    bool currency_;
    int precision_ = 15;
    double minValue_ = 0;
    double maxValue_ = 0;
};

// A money amount kept as a double; Currency is set.
class TCurrencyField : public TFloatField {
public:
    TCurrencyField() : TFloatField(ftCurrency) {}
};

// An exact decimal kept as ten-thousandths; Size is the number of decimals
// (0..4), Precision the total digits.
class TBCDField : public TField {
public:
    explicit TBCDField(int size = 4) : TField(ftBCD, size) {}

    std::string AsString() const override;
    void SetAsString(std::string_view value) override;
    int32_t AsInteger() const override;
    void SetAsInteger(int32_t value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    TCurrency AsCurrency() const override;
    void SetAsCurrency(TCurrency value) override;
    Variant AsVariant() const override;
    void SetAsVariant(const Variant& value) override;

    int Precision() const { return precision_; }
    void SetPrecision(int value) { precision_ = value; }

protected:
    int GetDataSize() const override { return 8; }
    void CheckSize(int size) const override;
    bool GetValue(TCurrency& value) const;
    // Stores `value` rounded to Size decimals, halves away from zero.
    void SetValue(TCurrency value);

private:
    int precision_ = 18;
};

} // namespace platform
