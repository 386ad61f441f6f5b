// TDBCheckBox: the field-bound check box (see db_check_box.h).
#include "platform/widgets/db_check_box.h"

#include "platform/text/ansi_case.h"

namespace platform::ui {

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent) {
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] { WriteField(); };
}

void TDBCheckBox::SetDataSource(TDataSource* source) {
    link_.SetDataSource(source);
    ShowField();
}

void TDBCheckBox::SetDataField(std::string_view name) { link_.SetFieldName(name); }

void TDBCheckBox::SetValueChecked(std::string_view value) {
    valueChecked_ = std::string(value);
    ShowField();
}

void TDBCheckBox::SetValueUnchecked(std::string_view value) {
    valueUnchecked_ = std::string(value);
    ShowField();
}

void TDBCheckBox::ShowField() {
    const TField* field = link_.Field();
    bool checked = false;
    if (field != nullptr && !field->IsNull()) {
        if (field->DataType() == ftBoolean)
            checked = field->AsBoolean();
        else
            checked = AnsiSameText(field->AsString(), valueChecked_);
    }
    setChecked(checked);
}

void TDBCheckBox::WriteField() {
    TField& field = *link_.Field();
    if (field.DataType() == ftBoolean)
        field.SetAsBoolean(isChecked());
    else
        field.SetAsString(isChecked() ? valueChecked_ : valueUnchecked_);
}

void TDBCheckBox::nextCheckState() {
    try {
        if (!link_.Edit()) return;
        QCheckBox::nextCheckState();
        link_.Modified();
        link_.UpdateRecord();
    } catch (...) {
        link_.Reset();
        HandleControlError(OnError);
    }
}

} // namespace platform::ui
