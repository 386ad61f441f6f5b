// TDBCheckBox: a check box bound to one field of a data set. A Boolean
// field is checked when true; for a string field ValueChecked and
// ValueUnchecked name the texts that mean checked and unchecked (compared
// without regard to case; by default "True" and "False"). Any other value,
// or Null, shows unchecked. A click first puts the data set into edit mode
// (through the source's AutoEdit) and is refused when that is not
// possible; the new state is written at once.
//
// The data source must outlive the check box or be unbound first. Qt's
// user-interface thread only.
#pragma once

#include "platform/dataset/data_link.h"
#include "platform/dataset/field.h"
#include "platform/widgets/field_data_link.h"

#include <QCheckBox>

#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {

class TDBCheckBox : public QCheckBox {
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    const std::string& DataField() const noexcept { return link_.FieldName(); }
    // Raises EDatabaseError "Field 'X' not found" when the open data set has
    // no such field.
    void SetDataField(std::string_view name);
    TField* Field() const noexcept { return link_.Field(); }
    bool ReadOnly() const noexcept { return link_.ReadOnly(); }
    void SetReadOnly(bool value) { link_.SetReadOnly(value); }

    const std::string& ValueChecked() const noexcept { return valueChecked_; }
    void SetValueChecked(std::string_view value);
    const std::string& ValueUnchecked() const noexcept { return valueUnchecked_; }
    void SetValueUnchecked(std::string_view value);

    // Errors of a click (the data set's Edit, the field's write); see
    // HandleControlError.
    std::function<void()> OnError;

protected:
    void nextCheckState() override;

private:
    void ShowField();
    void WriteField();

    TFieldDataLink link_;
    std::string valueChecked_ = "True";
    std::string valueUnchecked_ = "False";
};

} // namespace platform::ui
