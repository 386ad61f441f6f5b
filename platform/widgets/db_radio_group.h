// TDBRadioGroup: a group box of radio buttons bound to a string or integer
// field of a data set. Each item has a caption and the value it stands for
// (the caption when the value is empty); the button whose value equals the
// field's text (without regard to case) is checked, none when no item
// matches. Picking a button first puts the data set into edit mode
// (through the source's AutoEdit), is refused when that is not possible,
// and writes the item's value at once.
//
// The data source must outlive the group or be unbound first. Qt's
// user-interface thread only.
#pragma once

#include "platform/dataset/data_link.h"
#include "platform/dataset/field.h"
#include "platform/widgets/field_data_link.h"

#include <QGroupBox>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace platform::ui {

struct TRadioItem {
    std::string Caption;
    std::string Value; // empty: the caption
};

class TDBRadioGroup : public QGroupBox {
public:
    explicit TDBRadioGroup(QWidget* parent = nullptr);

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    const std::string& DataField() const noexcept { return link_.FieldName(); }
    // Raises EDatabaseError "Field 'X' not found" when the open data set has
    // no such field.
    void SetDataField(std::string_view name);
    TField* Field() const noexcept { return link_.Field(); }
    bool ReadOnly() const noexcept { return link_.ReadOnly(); }
    void SetReadOnly(bool value) { link_.SetReadOnly(value); }

    // Replaces the buttons, one per item, top to bottom.
    void SetItems(std::vector<TRadioItem> items);
    const std::vector<TRadioItem>& Items() const noexcept { return items_; }
    // The checked item, -1 for none.
    int ItemIndex() const noexcept { return itemIndex_; }
    QRadioButton* Button(int index) const;

    // Errors of a pick (the data set's Edit, the field's write); see
    // HandleControlError.
    std::function<void()> OnError;

private:
    const std::string& ItemValue(int index) const;
    void ShowField();
    void ShowIndex(int index);
    void WriteField();
    void Pick(int index);

    TFieldDataLink link_;
    QButtonGroup* buttons_;
    std::vector<QRadioButton*> buttonList_;
    std::vector<TRadioItem> items_;
    int itemIndex_ = -1;
};

} // namespace platform::ui
