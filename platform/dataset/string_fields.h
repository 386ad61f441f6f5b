// The text fields: TStringField (Windows-1252, fixed maximum length),
// TWideStringField (UTF-16) and TGuidField (a braced GUID text of 38
// characters). See field.h for their stored forms.
#pragma once

#include "platform/dataset/field.h"

namespace platform {

class TStringField : public TField {
public:
    explicit TStringField(int size = 20) : TStringField(ftString, size) {}

    // Text longer than Size is cut to Size characters; the empty text is
    // stored as such (the data set may keep it as null).
    std::string AsString() const override;
    void SetAsString(std::string_view value) override;
    // Parsed as integer / number / date-time text; null reads 0. Bad text
    // raises EConvertError ("'x' is not a valid integer value").
    int32_t AsInteger() const override;
    void SetAsInteger(int32_t value) override;
    int64_t AsLargeInt() const override;
    void SetAsLargeInt(int64_t value) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    TCurrency AsCurrency() const override;
    void SetAsCurrency(TCurrency value) override;
    TDateTime AsDateTime() const override;
    void SetAsDateTime(TDateTime value) override;
    // "T", "Y" (any case, first letter) read true, "F", "N" and "" false;
    // other text raises EDatabaseError "'x' is not a valid boolean value
    // for field 'X'". Writes "True" / "False".
    bool AsBoolean() const override;
    void SetAsBoolean(bool value) override;
    Variant AsVariant() const override;
    void SetAsVariant(const Variant& value) override;

protected:
    TStringField(TFieldType type, int size) : TField(type, size) {}
    int GetDataSize() const override { return Size() + 1; }
    int DefaultDisplayWidth() const override { return Size(); }
    // 1 .. 8192 characters.
    void CheckSize(int size) const override;
    // The stored text, or nullopt-like false for null.
    bool GetValue(std::string& value) const;
};

// A GUID as text "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"; always size 38.
class TGuidField : public TStringField {
public:
    TGuidField() : TStringField(ftGuid, 38) {}

protected:
    void CheckSize(int size) const override;
};

class TWideStringField : public TField {
public:
    explicit TWideStringField(int size = 20) : TField(ftWideString, size) {}

    std::u16string AsWideString() const;
    void SetAsWideString(std::u16string_view value);
    // Through Windows-1252 (characters without a 1252 byte read as '?').
    std::string AsString() const override;
    void SetAsString(std::string_view value) override;
    Variant AsVariant() const override;
    void SetAsVariant(const Variant& value) override;

protected:
    int GetDataSize() const override { return (Size() + 1) * 2; }
    int DefaultDisplayWidth() const override { return Size(); }
    void CheckSize(int size) const override;
};

} // namespace platform
