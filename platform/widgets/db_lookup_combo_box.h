// TDBLookupComboBox: a drop-down list bound to a key field of a data set
// whose items come from a second data set (the list): each list record
// gives an item showing its ListField and standing for its KeyField. The
// item whose key equals the bound field's value is shown, none when no
// record of the list has it. Picking an item first puts the data set into
// edit mode (through the source's AutoEdit), is refused when that is not
// possible, and writes the item's key into the field at once.
//
// The list is read again whenever the list data set opens, closes or
// changes its records; reading it leaves the list data set on the record it
// was on. Both data sources must outlive the box or be unbound first. Qt's
// user-interface thread only.
#pragma once

#include "platform/dataset/data_link.h"
#include "platform/dataset/field.h"
#include "platform/widgets/field_data_link.h"

#include <QComboBox>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class TDBLookupComboBox : public QComboBox {
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);
    ~TDBLookupComboBox() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    const std::string& DataField() const noexcept { return link_.FieldName(); }
    // Raises EDatabaseError "Field 'X' not found" when the open data set has
    // no such field.
    void SetDataField(std::string_view name);
    TField* Field() const noexcept { return link_.Field(); }
    bool ReadOnly() const noexcept { return link_.ReadOnly(); }
    void SetReadOnly(bool value) { link_.SetReadOnly(value); }

    // The list: its source and the names of its key and shown fields. Each
    // setter reads the list again; a field the open list data set lacks
    // raises EDatabaseError "Field 'X' not found".
    TDataSource* ListSource() const;
    void SetListSource(TDataSource* source);
    const std::string& KeyField() const noexcept { return keyField_; }
    void SetKeyField(std::string_view name);
    const std::string& ListField() const noexcept { return listField_; }
    void SetListField(std::string_view name);

    // The key of the item shown; empty when none is.
    std::string KeyValue() const;

    // Errors of a pick (the data set's Edit, the field's write); see
    // HandleControlError.
    std::function<void()> OnError;

private:
    class ListLink;

    void ReadList();
    void ShowField();
    void WriteField();
    void Pick(int index);

    TFieldDataLink link_;
    std::unique_ptr<ListLink> listLink_;
    std::string keyField_;
    std::string listField_;
    std::vector<std::string> keys_;
    bool reading_ = false;
};

} // namespace platform::ui
