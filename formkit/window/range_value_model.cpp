// The range selection dialog's grid model (see range_value_model.h).
#include "formkit/window/range_value_model.h"

#include "platform/widgets/qt_text.h"

#include <QFont>

#include <utility>

namespace formkit {

// Serves the value list to a Qt view as a one-column table and marks the rows of the chosen range.
// SetValues and SetRange replace the shared state and signal the view, which then asks data for
// text, colour and font; InRange decides the last two.
RangeValueModel::RangeValueModel(QColor highlight, const QFont& font, QObject* parent)
    : QAbstractTableModel(parent), highlight_(highlight), bold_(font) {
    bold_.setBold(true);
}

void RangeValueModel::SetValues(std::vector<Value> values) {
    beginResetModel();
    values_ = std::move(values);
    endResetModel();
}

void RangeValueModel::SetRange(int start, int end) {
    start_ = start;
    end_ = end;
    // An empty list has no last row to name, so nothing is signalled.
    if (!values_.empty()) emit dataChanged(index(0, 0), index(static_cast<int>(values_.size()) - 1, 0));
}

bool RangeValueModel::InRange(int row) const {
    const int record = row + 1;
    if (record == start_ || record == end_) return true;
    // Start 2 and end 5 mark rows 1 to 4; with end 0 only row 1 is marked. A start after the end
    // marks just those two rows.
    return start_ > 0 && end_ > 0 && record > start_ && record < end_;
}

int RangeValueModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(values_.size());
}

int RangeValueModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant RangeValueModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(values_.size())) return {};
    switch (role) {
    case Qt::DisplayRole:
        return platform::ui::ToQString(values_[static_cast<size_t>(index.row())].Display);
    case Qt::BackgroundRole:
        return InRange(index.row()) ? QVariant(highlight_) : QVariant();
    case Qt::FontRole:
        return InRange(index.row()) ? QVariant(bold_) : QVariant();
    default:
        return {};
    }
}

QVariant RangeValueModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole && orientation == Qt::Vertical) return section + 1;
    return {};
}

Qt::ItemFlags RangeValueModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace formkit
