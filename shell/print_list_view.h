// PrintListView: prints the rows and columns of a list (the item model of a
// report-style list view) as a table on a printer, over as many pages as it
// takes: a title over the table, a silver band of column captions, the
// rows with optional lines between them and between the columns, and a
// black frame round each page's part of the table. A table too wide for a
// portrait page is printed in landscape; the printer's orientation is as it
// was afterwards.
//
// Everything is measured in the printer's device pixels with the printer
// canvas's font (its default font); only the title is bold and one point
// larger. Texts are the model's display texts (column 0 the row's caption),
// column captions its horizontal header texts, and a column's alignment
// its header's text alignment (left unless it says right or centred).
//
// Qt's user-interface thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class QAbstractItemModel;
class QAbstractItemView;

namespace platform::print {
class Printer;
} // namespace platform::print

namespace shell {

struct ListViewPrintOptions {
    // A line under every row but the last.
    bool RowLines = true;
    // A line between every two visible columns.
    bool ColumnLines = true;
    // The room beside a column's text: the width of Gap + 1 letters "W".
    int32_t Gap = 0;
    // Column 0 centred whatever its alignment.
    bool CentreFirstColumn = false;
};

// Prints the rows of `model` as a table in a job titled `title` on
// `printer`'s selection, written to `file` (a PDF). `columnWidths` holds the
// list view's width of each of the model's columns: a column of width 0 (or
// beyond the span) is hidden, is not printed and takes no room. An empty
// title prints none; from page 2 on the title is followed by " (" + the
// page number + ")". Raises EPrintError when the file cannot be written
// (nothing is then left of the job); the printer's orientation is restored
// either way.
void PrintListView(platform::print::Printer& printer, const std::string& file, std::string_view title,
                   const QAbstractItemModel& model, std::span<const int> columnWidths,
                   const ListViewPrintOptions& options);

// The same for a list view: its model, and its header's section widths
// (a hidden section has width 0).
void PrintListView(platform::print::Printer& printer, const std::string& file, std::string_view title,
                   const QAbstractItemView& listView, const ListViewPrintOptions& options);

} // namespace shell
