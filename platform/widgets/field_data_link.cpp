// TFieldDataLink: finding the bound field and passing the data set's
// notifications on to the control (see field_data_link.h).
#include "platform/widgets/field_data_link.h"

#include "platform/dataset/data_set.h"

namespace platform::ui {

// When the lookup raises, the new name is kept, no field is bound and neither callback runs.
void TFieldDataLink::SetFieldName(std::string_view name) {
    fieldName_ = std::string(name);
    FindBoundField();
    Call(OnActiveChange);
    RecordChanged(nullptr);
}

void TFieldDataLink::FindBoundField() {
    TDataSet* ds = DataSet();
    // Cleared before the lookup, so that a FieldByName that raises leaves no pointer to the
    // earlier field.
    field_ = nullptr;
    if (Active() && ds != nullptr && !fieldName_.empty()) field_ = &ds->FieldByName(fieldName_);
}

bool TFieldDataLink::CanModify() const { return !ReadOnly() && field_ != nullptr && field_->CanModify(); }

bool TFieldDataLink::Edit() {
    if (!CanModify()) return false;
    return TDataLink::Edit();
}

void TFieldDataLink::Reset() { RecordChanged(nullptr); }

// The field is looked up first because the callbacks read it through Field().
void TFieldDataLink::ActiveChanged() {
    FindBoundField();
    modified_ = false;
    Call(OnActiveChange);
    Call(OnDataChange);
}

void TFieldDataLink::EditingChanged() { Call(OnEditingChange); }

void TFieldDataLink::LayoutChanged() {
    FindBoundField();
    Call(OnActiveChange);
    TDataLink::LayoutChanged();
}

void TFieldDataLink::RecordChanged(TField* field) {
    // Null stands for the whole record. A change to another field returns here, so it does not
    // drop what the user has typed in this control.
    if (field != nullptr && field != field_) return;
    modified_ = false;
    Call(OnDataChange);
}

void TFieldDataLink::UpdateData() {
    if (!modified_) return;
    if (field_ != nullptr) Call(OnUpdateData);
    // Comes after the callback, so a write that raises skips it. Without a bound field the change
    // is simply dropped.
    modified_ = false;
}

void PickInBoundControl(TFieldDataLink& link, const std::function<void()>& showField,
                        const std::function<void()>& select, const std::function<void()>& onError) {
    try {
        if (!link.Edit()) {
            showField();
            return;
        }
        select();
        link.Modified();
        link.UpdateRecord();
    } catch (...) {
        // Resets before the error is handed on, because HandleControlError may rethrow and the
        // control would otherwise keep showing the failed pick.
        link.Reset();
        HandleControlError(onError);
    }
}

void StoreChosenText(TField& field, std::string_view text) {
    if (text.empty())
        field.Clear();
    else
        field.SetAsString(text);
}

} // namespace platform::ui
