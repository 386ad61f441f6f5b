// TDBComboBox: a drop-down list of fixed item texts bound to a string field
// of a data set: the item whose text equals the field's value (without
// regard to case) is shown, none when no item matches or the field is
// Null. Picking an item first puts the data set into edit mode (through the
// source's AutoEdit), is refused when that is not possible, and writes the
// item's text into the field at once.
//
// The data source must outlive the box or be unbound first. Qt's
// user-interface thread only.
#pragma once

#include "platform/dataset/data_link.h"
#include "platform/dataset/field.h"
#include "platform/widgets/field_data_link.h"

#include <QComboBox>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class TDBComboBox : public QComboBox {
public:
    explicit TDBComboBox(QWidget* parent = nullptr);

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    const std::string& DataField() const noexcept { return link_.FieldName(); }
    // Raises EDatabaseError "Field 'X' not found" when the open data set has
    // no such field.
    void SetDataField(std::string_view name);
    TField* Field() const noexcept { return link_.Field(); }
    bool ReadOnly() const noexcept { return link_.ReadOnly(); }
    void SetReadOnly(bool value) { link_.SetReadOnly(value); }

    // Replaces the items, top to bottom, and shows the field again.
    void SetItems(std::span<const std::string_view> items);
    const std::vector<std::string>& Items() const noexcept { return items_; }
    // The text of the item shown; empty when none is.
    std::string Text() const;

    // Errors of a pick (the data set's Edit, the field's write); see
    // HandleControlError.
    std::function<void()> OnError;

private:
    void ShowField();
    void WriteField();
    void Pick(int index);

    TFieldDataLink link_;
    std::vector<std::string> items_;
};

} // namespace platform::ui
