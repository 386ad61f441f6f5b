// RangeValueModel: the grid model of the range selection dialog. It holds
// the distinct values of one field as the dialog retrieved them (row r is
// record r + 1 of the value list), each as the field's text and as the grid
// shows it, and paints the chosen range: the start row, the end row and,
// when both are set, every row between them in the highlight colour and
// bold. Qt's user-interface thread only.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>

#include <string>
#include <vector>

namespace formkit {

class RangeValueModel : public QAbstractTableModel {
public:
    struct Value {
        std::string Text;    // the field's value as text (the range's value)
        std::string Display; // as the grid shows it
    };

    // `highlight` is the colour of the rows of the range, `font` the grid's
    // font (the range shows in its bold face).
    RangeValueModel(QColor highlight, const QFont& font, QObject* parent = nullptr);

    // Replaces the values (an empty list: none retrieved); the range is
    // kept as it is.
    void SetValues(std::vector<Value> values);
    const std::vector<Value>& Values() const noexcept { return values_; }

    // The record numbers (1-based rows) of the range's start and end; 0 is
    // not set. Repaints the rows.
    void SetRange(int start, int end);
    bool InRange(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<Value> values_;
    QColor highlight_;
    QFont bold_;
    int start_ = 0;
    int end_ = 0;
};

} // namespace formkit
