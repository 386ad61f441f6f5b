// The grid of the form window's search dialogs (see data_set_search_grid.h):
// its set-up, the column widths, the current row and the typed search.
#include "formkit/window/data_set_search_grid.h"

#include "engine/access/table.h"
#include "platform/text/ansi_case.h"
#include "platform/variant/variant.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_text.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace formkit {

namespace data_set_search_grid {
namespace {

// The grid's model: with editing allowed only the check-box columns take a
// value; every other column stays read-only.
class TickOnlyModel final : public platform::ui::TDataSetTableModel {
public:
    using TDataSetTableModel::TDataSetTableModel;

    // The base model decides first and this only takes the editable flag away, so a check-box
    // column keeps whatever the base allows, including nothing while editing is not allowed.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags result = TDataSetTableModel::flags(index);
        if (index.isValid() && !IsTick(index)) result &= ~Qt::ItemFlags(Qt::ItemIsEditable);
        return result;
    }
    // The second guard: flags only keeps the view from opening an editor, while a value handed
    // straight to the model comes through here and is refused with false.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || !IsTick(index)) return false;
        return TDataSetTableModel::setData(index, value, role);
    }

private:
    bool IsTick(const QModelIndex& index) const {
        // A negative column becomes a huge unsigned number and fails the bound check instead of
        // indexing before the first column.
        const auto column = static_cast<std::size_t>(index.column());
        return column < Columns().size() && Columns()[column].CheckBox;
    }
};

} // namespace
} // namespace data_set_search_grid

TDataSetSearchGrid::TDataSetSearchGrid(zod::TZODTable& table, std::vector<platform::ui::TDataSetColumn> columns,
                                       platform::ui::Dialogs& dialogs, QWidget& parent)
    : table_(table),
      // Each row's values are read when the grid first paints it: a table
      // of tens of thousands of returns opens at the cost of one walk.
      model_(std::make_unique<data_set_search_grid::TickOnlyModel>(
          table_, std::move(columns), dialogs, nullptr, platform::ui::TDataSetTableModel::TRead::OnDemand)) {
    grid_ = new QTableView(&parent);
    grid_->setObjectName(QStringLiteral("Grid"));
    // The view does not take ownership of the model, which is why the destructor has to detach it
    // before model_ is destroyed. The grid itself is deleted by its parent.
    grid_->setModel(model_.get());
    platform::ui::SetUpRecordGrid(*grid_);
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::Base, Qt::white);
    grid_->setPalette(palette);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setMaximumHeight(kGridHeight);
    SizeColumns();
}

TDataSetSearchGrid::~TDataSetSearchGrid() {
    // The grid goes on showing nothing: the model goes first.
    grid_->setModel(nullptr);
}

void TDataSetSearchGrid::SizeColumns() {
    // A column holds its width in characters and its title.
    const QFontMetrics metrics = grid_->fontMetrics();
    // The mean of the average character and the digit 0, rounded up: widths of 6 and 7 give (6 + 7
    // + 1) / 2 = 7.
    const int charWidth = (metrics.averageCharWidth() + metrics.horizontalAdvance(QLatin1Char('0')) + 1) / 2;
    const QFontMetrics titleMetrics = grid_->horizontalHeader()->fontMetrics();
    const std::vector<platform::ui::TDataSetColumn>& columns = model_->Columns();
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        const platform::ui::TDataSetColumn& spec = columns[static_cast<std::size_t>(column)];
        const int dataWidth = spec.Width * charWidth + 14;
        const int titleWidth = titleMetrics.horizontalAdvance(platform::ui::ToQString(spec.Title)) + 12;
        // The wider of the two wins. Ten characters of 7 pixels need 10 * 7 + 14 = 84; a title of
        // 90 pixels needs 102, so the column gets 102.
        grid_->setColumnWidth(column, std::max(dataWidth, titleWidth));
    }
}

void TDataSetSearchGrid::LayOutDialog(QWidget& dialog, QLayout* searchRow, QLayout* buttons) {
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(searchRow);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    int width = 0;
    for (int column = 0; column < model_->columnCount(); ++column) width += grid_->columnWidth(column);
    // Columns of 600 pixels in all give a dialog 640 wide; 1200 would give 1240 and is held at
    // 1000, where the grid has to scroll sideways. The height is 209 + 90 = 299.
    dialog.resize(std::min(width + 40, 1000), kGridHeight + 90);
}

void TDataSetSearchGrid::SelectCurrentRow() {
    const int row = model_->CurrentRow();
    if (row < 0) {
        grid_->clearSelection();
        return;
    }
    // Row numbers are those of the model, so after the table changed its index or rows the model
    // must be refreshed first, as Reload does.
    grid_->setCurrentIndex(model_->index(row, 0));
    grid_->scrollTo(model_->index(row, 0));
}

void TDataSetSearchGrid::Reload() {
    model_->Refresh();
    SelectCurrentRow();
}

void TDataSetSearchGrid::Search(std::string_view text) {
    if (text.empty() || table_.IsEmpty()) return;
    try {
        // The text goes in as a string whatever the type of the indexed field. If the table raises
        // on it, the catch returns before SelectCurrentRow, so typing on is not interrupted by a
        // message.
        const std::array<platform::Variant, 1> key = {platform::Variant::FromString(std::string(text))};
        table_.FindNearest(key);
    } catch (...) {
        // The grid simply stays where it was.
        return;
    }
    SelectCurrentRow();
}

bool TDataSetSearchGrid::PositionOnChoice() {
    if (model_->rowCount() == 0) return false;
    const QModelIndex current = grid_->currentIndex();
    // The user's choice is the grid's current index, and this carries it over to the table. A
    // dialog has to call it before it reads the chosen record from the table.
    model_->PositionDataSet(current.isValid() ? current.row() : 0);
    return true;
}

void TDataSetSearchGrid::AllowTicks(bool allow) {
    model_->SetEditingAllowed(allow);
    // Set for both values of `allow`; without editing there is nothing to post. With it no tick
    // stays pending when the user leaves the row or closes the dialog.
    model_->SetPostMode(platform::ui::TDataSetTableModel::TPostMode::Immediately);
}

std::string TypedSearchText(QLineEdit& edit, const QString& text, bool upperCase) {
    std::string typed = platform::ui::FromQString(text);
    if (!upperCase) return typed;
    typed = platform::AnsiUpperCase(typed);
    const QString shown = platform::ui::ToQString(typed);
    // Text that is already in capitals is not set again. setText emits textChanged, so a handler
    // of that signal that calls this function runs once more with the capitals and stops here.
    if (shown != text) {
        // setText puts the caret at the end, so its place is read before: typing "x" into the
        // middle of "AB" gives "AXB" with the caret still after the X.
        const int caret = edit.cursorPosition();
        edit.setText(shown);
        edit.setCursorPosition(caret);
    }
    return typed;
}

} // namespace formkit
