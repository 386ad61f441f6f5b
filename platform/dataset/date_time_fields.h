// The date and time fields: TDateTimeField and its TDateField (the day
// only) and TTimeField (the time of day only). Values are TDateTime; the
// stored forms are those of field.h, converted by the data set's
// DataConvert. Text follows the process's format settings, or
// DisplayFormat (FormatDateTime) for display when set.
#pragma once

#include "platform/dataset/field.h"

namespace platform {

class TDateTimeField : public TField {
public:
    TDateTimeField() : TDateTimeField(ftDateTime) {}

    TDateTime AsDateTime() const override;
    void SetAsDateTime(TDateTime value) override;
    double AsFloat() const override { return AsDateTime(); }
    void SetAsFloat(double value) override { SetAsDateTime(value); }
    std::string AsString() const override;
    // Empty text clears; otherwise StrToDate / StrToTime / StrToDateTime by
    // type (EConvertError "'x' is not a valid date" ...).
    void SetAsString(std::string_view value) override;
    Variant AsVariant() const override;
    void SetAsVariant(const Variant& value) override;

    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string format) { displayFormat_ = std::move(format); }

protected:
    explicit TDateTimeField(TFieldType type) : TField(type, 0) {}
    int GetDataSize() const override { return DataType() == ftDateTime ? 8 : 4; }
    int DefaultDisplayWidth() const override { return DataType() == ftDateTime ? 18 : 10; }
    std::string GetText(bool displayText) const override;
    bool GetValue(TDateTime& value) const { return GetData(&value, false); }

private:
    std::string displayFormat_;
};

class TDateField : public TDateTimeField {
public:
    TDateField() : TDateTimeField(ftDate) {}
};

class TTimeField : public TDateTimeField {
public:
    TTimeField() : TDateTimeField(ftTime) {}
};

} // namespace platform
