// TDBDateEdit: a one-line edit bound to a date field of a data set, as the
// program writes dates: "MM/DD/YYYY". An empty edit stores Null; a text
// that is not a date raises EConvertError when it is written (on the focus
// leaving, UpdateRecord or the data set's post). Everything else is as
// TDBEdit.
//
// Qt's user-interface thread only.
#pragma once

#include "platform/widgets/db_edit.h"

namespace platform::ui {

class TDBDateEdit : public TDBEdit {
public:
    explicit TDBDateEdit(QWidget* parent = nullptr) : TDBEdit(parent) {}

protected:
    std::string FieldText(const TField& field, bool display) const override;
    void StoreText(TField& field, std::string_view text) const override;
    int MaxTextLength(const TField* field) const override;
};

} // namespace platform::ui
