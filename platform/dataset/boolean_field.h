// TBooleanField: a 16-bit flag (0 false, 1 true when written, any other
// value read as true) whose text is "True" / "False" by default or the pair
// given in DisplayValues ("Yes;No").
#pragma once

#include "platform/dataset/field.h"

namespace platform {

class TBooleanField : public TField {
public:
    TBooleanField() : TField(ftBoolean, 0) {}

    bool AsBoolean() const override;
    void SetAsBoolean(bool value) override;
    // The true or false text; null reads "".
    std::string AsString() const override;
    // Empty text clears; otherwise a prefix (any case) of the true or the
    // false text, else EDatabaseError "'x' is not a valid boolean value for
    // field 'X'".
    void SetAsString(std::string_view value) override;
    int32_t AsInteger() const override;
    void SetAsInteger(int32_t value) override;
    Variant AsVariant() const override;
    void SetAsVariant(const Variant& value) override;

    // "TrueText;FalseText"; empty restores "True;False".
    const std::string& DisplayValues() const { return displayValues_; }
    void SetDisplayValues(std::string values);

protected:
    int GetDataSize() const override { return 2; }
    int DefaultDisplayWidth() const override { return 5; }

private:
    bool GetValue(bool& value) const;

    std::string displayValues_;
    std::string trueText_ = "True";
    std::string falseText_ = "False";
};

} // namespace platform
