// The ALE Group page's grid model (see filer_ale_group_grid_model.h).
#include "clients/filer/filer_ale_group_grid_model.h"

#include "datamodel/text_routines.h"
#include "platform/widgets/qt_text.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <vector>

namespace clients {

namespace filer_ale_group_grid {
namespace {

// Feeds the ALE Group grid from a data set and marks the filer's own row. The column list must
// keep the order of the Column enum, because the TIN is looked up by its enum position.
// SetFilerTIN stores the trimmed TIN and has the cells drawn again; data then asks IsFilerRow for
// the font and colour roles and leaves the other roles to the base class.
std::vector<platform::ui::TDataSetColumn> AleGroupGridColumns() {
    return {{"Name1", 30, "Member Name", false},     {"EIN", 11, "EIN", false},
            {"Name2", 24, "Member Name Line 2", false}, {"NameControl", 5, "NAME", false},
            {"MFTE", 7, "Ave Emp", false},           {"TIN", 9, "TIN", false}};
}

} // namespace
} // namespace filer_ale_group_grid

AleGroupGridModel::AleGroupGridModel(platform::TDataSet& aleGroup, platform::ui::Dialogs& dialogs)
    : TDataSetTableModel(aleGroup, filer_ale_group_grid::AleGroupGridColumns(), dialogs) {}

void AleGroupGridModel::SetFilerTIN(std::string_view tin) {
    const std::string trimmed = datamodel::TrimStr(std::string(tin));
    if (trimmed == filerTIN_) return;
    filerTIN_ = trimmed;
    // An empty grid has no valid corner cells to report, so the signal is left out.
    if (rowCount() > 0) dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool AleGroupGridModel::IsFilerRow(int row) const {
    // Without the test for an empty filer TIN, members with a blank TIN would compare equal and be
    // marked.
    if (filerTIN_.empty() || row < 0 || row >= rowCount()) return false;
    const std::string tin = platform::ui::FromQString(TDataSetTableModel::data(index(row, TinColumn)).toString());
    return datamodel::TrimStr(tin) == filerTIN_;
}

QVariant AleGroupGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::FontRole:
        if (IsFilerRow(index.row())) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        // An empty value leaves the view's own font in place.
        return {};
    case Qt::ForegroundRole:
        if (IsFilerRow(index.row())) return QBrush(QColor(Qt::white));
        return {};
    case Qt::BackgroundRole:
        if (IsFilerRow(index.row())) return QBrush(QColor(Qt::red));
        return {};
    default: return TDataSetTableModel::data(index, role);
    }
}

} // namespace clients
