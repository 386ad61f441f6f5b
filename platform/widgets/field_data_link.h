// TFieldDataLink: the data link of a control bound to one field of a data
// set (the edit, check box, memo, radio group, date edit and lookup combo
// box of this directory). It finds the field by name whenever the data set
// opens or its layout changes, and tells its control through callbacks:
//   OnDataChange     the record or the field changed: show the field again
//                    (the control's own change is dropped);
//   OnEditingChange  the data set entered or left edit mode;
//   OnActiveChange   the data set opened or closed (or the field changed);
//   OnUpdateData     write the control's value into the field (only when
//                    the control marked itself Modified).
// The control calls Edit before it lets the user change anything, Modified
// after a change, and UpdateRecord when it loses the focus; the data set
// asks for the value itself before a post.
//
// Errors that start in a control's own Qt event handler go to the
// control's OnError (see HandleControlError); the rest pass on to the
// caller (UpdateRecord, the data set's Post).
//
// The link borrows its source; the data set and field are not owned. Qt's
// user-interface thread only.
#pragma once

#include "platform/dataset/data_link.h"
#include "platform/dataset/field.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {

class TFieldDataLink final : public TDataLink {
public:
    TFieldDataLink() = default;

    const std::string& FieldName() const noexcept { return fieldName_; }
    // Binds the link to the field `name`; raises EDatabaseError
    // "Field 'X' not found" when the data set is open and has no such field.
    void SetFieldName(std::string_view name);
    // The bound field; nullptr while the data set is closed or no field is
    // named.
    TField* Field() const noexcept { return field_; }

    // Whether the control may write now: the link is not read-only and the
    // field can be modified (field and data set both writable).
    bool CanModify() const;
    // Puts the data set into edit mode when it may (AutoEdit of the source,
    // a writable field); answers whether the field can now be written.
    // Errors of the data set's Edit pass on.
    bool Edit();
    // The control holds a value the field does not have yet.
    void Modified() noexcept { modified_ = true; }
    bool IsModified() const noexcept { return modified_; }
    // Drops the control's change and shows the field's value again.
    void Reset();

    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<void()> OnActiveChange;
    std::function<void()> OnUpdateData;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    void FindBoundField();
    void Call(const std::function<void()>& callback) const {
        if (callback) callback();
    }

    std::string fieldName_;
    TField* field_ = nullptr;
    bool modified_ = false;
};

// Whether `field` holds text of a fixed most length (its Size): the string
// types, whose controls limit what may be typed.
inline bool IsSizedTextField(const TField& field) {
    const TFieldType type = field.DataType();
    return type == ftString || type == ftFixedChar || type == ftWideString;
}

// For a control's Qt event handlers (a key, a click, the focus leaving),
// which must not let an exception unwind through Qt's frames: call inside a
// catch block. Hands the error being handled to `onError` when the control's
// owner set one (it may rethrow with `throw;` and show it, as
// ShowDataSetError does); otherwise rethrows it for the application's guard.
inline void HandleControlError(const std::function<void()>& onError) {
    if (!onError) throw;
    onError();
}

// The user's pick in a bound list control (a combo box item, a radio
// button): puts the data set into edit mode through `link` (a refusal shows
// the record again through `showField`, which drops the pick), then
// `select`s the pick, marks the link modified and writes the record. An
// error resets the link and goes to `onError` (HandleControlError).
void PickInBoundControl(TFieldDataLink& link, const std::function<void()>& showField,
                        const std::function<void()>& select, const std::function<void()>& onError);

// Stores a list control's chosen text: an empty text makes the field Null.
void StoreChosenText(TField& field, std::string_view text);

} // namespace platform::ui
