// AleGroupGridModel: the model of the ALE Group page's grid, a read-only
// TDataSetTableModel over the data module's ALEGroup table with the
// visible columns "Member Name" (Name1), "EIN" (the calculated EIN),
// "Member Name Line 2" (Name2), "NAME" (NameControl) and "Ave Emp" (MFTE),
// and the member's TIN in a hidden column after them. Text is regular; the
// member whose TIN equals the filer's own TIN is drawn bold, white on red
// (the font, foreground and background roles).
//
// Qt's user-interface thread only.
#pragma once

#include "platform/widgets/data_set_table_model.h"

#include <string>
#include <string_view>

namespace clients {

class AleGroupGridModel : public platform::ui::TDataSetTableModel {
public:
    enum Column { Name1Column, EinColumn, Name2Column, NameControlColumn, MfteColumn, TinColumn, ColumnCount };
    static constexpr int kVisibleColumns = TinColumn;

    AleGroupGridModel(platform::TDataSet& aleGroup, platform::ui::Dialogs& dialogs);

    // The filer's own TIN (trimmed); a blank TIN marks no member.
    void SetFilerTIN(std::string_view tin);
    const std::string& FilerTIN() const noexcept { return filerTIN_; }
    // Whether `row` is the filer itself (its TIN is the filer's).
    bool IsFilerRow(int row) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::string filerTIN_;
};

} // namespace clients
