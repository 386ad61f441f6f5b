// A list printed as a table on the printer canvas (see print_list_view.h).
//
// Layout, all in device pixels: the table starts 200 from the printable
// area's left edge and is centred when narrower than the page less 200 on
// each side; each page starts 200 from the top and breaks once a row ends
// more than 200 above the bottom. A page: the title, the caption band
// (line height + 2 spacings high), the rows (line height each, plus a
// spacing under a row line), a spacing, and the frame's bottom.
#include "shell/print_list_view.h"

#include "platform/print/printer.h"
#include "platform/print/printer_canvas.h"
#include "platform/widgets/qt_text.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <vector>

namespace shell {
namespace {

using platform::print::PrinterCanvas;

constexpr int32_t kListMargin = 200;
constexpr uint32_t kListBlack = 0x000000;
constexpr uint32_t kListSilver = 0xC0C0C0;
constexpr uint32_t kListWhite = 0xFFFFFF;

enum class ListAlignment { Left, Right, Centre };

struct ListColumn {
    bool Visible = false;
    int32_t Width = 0;
    int32_t Left = 0;
    ListAlignment Alignment = ListAlignment::Left;
};

// Puts the printer's orientation back as it was when the guard was made.
class ListOrientationGuard {
public:
    explicit ListOrientationGuard(platform::print::Printer& printer)
        : printer_(printer), saved_(printer.DeviceSettings().Orientation) {}
    ~ListOrientationGuard() { printer_.DeviceSettings().Orientation = saved_; }
    ListOrientationGuard(const ListOrientationGuard&) = delete;
    ListOrientationGuard& operator=(const ListOrientationGuard&) = delete;

private:
    platform::print::Printer& printer_;
    int16_t saved_;
};

std::string ListCellText(const QAbstractItemModel& model, int row, int column) {
    return platform::ui::FromQString(model.data(model.index(row, column), Qt::DisplayRole).toString());
}

std::string ListCaption(const QAbstractItemModel& model, int column) {
    return platform::ui::FromQString(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
}

ListAlignment ListColumnAlignment(const QAbstractItemModel& model, int column) {
    const QVariant value = model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
    if (!value.isValid()) return ListAlignment::Left;
    const int horizontal = value.toInt() & Qt::AlignHorizontal_Mask;
    if ((horizontal & Qt::AlignRight) != 0) return ListAlignment::Right;
    if ((horizontal & Qt::AlignHCenter) != 0) return ListAlignment::Centre;
    return ListAlignment::Left;
}

// One run of PrintListView on one canvas.
class ListViewPrinter {
public:
    ListViewPrinter(PrinterCanvas& canvas, std::string_view title, const QAbstractItemModel& model,
                    std::span<const int> columnWidths, const ListViewPrintOptions& options)
        : canvas_(canvas), title_(title), model_(model), options_(options) {
        gap_ = canvas_.TextWidth(std::string(static_cast<size_t>(std::max(options.Gap, 0)) + 1, 'W'));
        lineHeight_ = canvas_.TextHeight("N");
        spacing_ = lineHeight_ / 5;
        const int count = model_.columnCount();
        columns_.resize(static_cast<size_t>(count));
        // Widths: the caption's, widened to the widest cell, plus the gap.
        for (int c = 0; c < count; ++c) {
            ListColumn& column = columns_[static_cast<size_t>(c)];
            column.Visible = static_cast<size_t>(c) < columnWidths.size() && columnWidths[static_cast<size_t>(c)] > 0;
            column.Alignment = ListColumnAlignment(model_, c);
            if (!column.Visible) continue;
            column.Width = canvas_.TextWidth(ListCaption(model_, c));
            for (int r = 0; r < model_.rowCount(); ++r)
                column.Width = std::max(column.Width, canvas_.TextWidth(ListCellText(model_, r, c)));
            column.Width += gap_;
        }
        int32_t x = kListMargin;
        for (ListColumn& column : columns_) {
            column.Left = x;
            if (column.Visible) x += column.Width;
        }
        right_ = x;
    }

    // Whether the table is wider than the page allows.
    bool TooWide() const { return right_ > canvas_.PageWidth() - kListMargin; }

    void Print() {
        // Centred on the page when there is room to spare.
        const int32_t spare = canvas_.PageWidth() - kListMargin - right_;
        left_ = kListMargin;
        if (spare > 0) {
            for (ListColumn& column : columns_) column.Left += spare / 2;
            right_ += spare / 2;
            left_ += spare / 2;
        }
        canvas_.SetTextAlign(platform::print::TA_LEFT | platform::print::TA_TOP);
        page_ = 0;
        PageHeader();
        const int rows = model_.rowCount();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < static_cast<int>(columns_.size()); ++c) Cell(c, ListCellText(model_, r, c));
            y_ += lineHeight_;
            const bool last = r == rows - 1;
            if (options_.RowLines && !last) {
                canvas_.MoveTo(left_, y_);
                canvas_.LineTo(right_, y_);
                y_ += spacing_;
            }
            if (y_ > canvas_.PageHeight() - kListMargin && !last) {
                ClosePage();
                PageHeader();
            }
        }
        ClosePage();
        canvas_.EndDoc();
        canvas_.SetBrush(kListWhite);
        canvas_.SetPen(kListBlack);
    }

private:
    void PageHeader() {
        ++page_;
        y_ = kListMargin;
        if (page_ > 1) canvas_.NewPage();
        canvas_.SetBrush(kListWhite);
        canvas_.SetPen(kListBlack);
        if (!title_.empty()) {
            std::string title = title_;
            if (page_ > 1) title += " (" + std::to_string(page_) + ")";
            const platform::print::CanvasFont font = canvas_.Font();
            platform::print::CanvasFont titleFont = font;
            titleFont.Bold = true;
            titleFont.Size += 1;
            canvas_.SetFont(titleFont);
            canvas_.TextOut(left_ + (right_ - left_ - canvas_.TextWidth(title)) / 2, y_, title);
            canvas_.SetFont(font);
            y_ += lineHeight_ + spacing_;
        }
        // The caption band; the silver pen stays for the row and column
        // lines.
        bandTop_ = y_;
        canvas_.SetBrush(kListSilver);
        canvas_.SetPen(kListBlack);
        canvas_.Rectangle(left_, y_, right_, y_ + lineHeight_ + 2 * spacing_);
        canvas_.SetPen(kListSilver);
        y_ += spacing_;
        for (int c = 0; c < static_cast<int>(columns_.size()); ++c) Cell(c, ListCaption(model_, c));
        y_ += lineHeight_ + spacing_;
        canvas_.SetBrush(kListWhite);
    }

    void Cell(int column, const std::string& text) {
        const ListColumn& at = columns_[static_cast<size_t>(column)];
        if (!at.Visible) return;
        ListAlignment alignment = at.Alignment;
        if (column == 0 && options_.CentreFirstColumn) alignment = ListAlignment::Centre;
        int32_t x = at.Left + gap_;
        if (alignment == ListAlignment::Right) {
            const size_t next = static_cast<size_t>(column) + 1;
            const int32_t nextLeft = next < columns_.size() ? columns_[next].Left : right_;
            x = nextLeft - gap_ - canvas_.TextWidth(text);
        } else if (alignment == ListAlignment::Centre) {
            x = at.Left + (at.Width - canvas_.TextWidth(text)) / 2;
        }
        canvas_.TextOut(x, y_, text);
    }

    void ClosePage() {
        y_ += spacing_;
        canvas_.SetPen(kListBlack);
        canvas_.SetNullBrush();
        canvas_.Rectangle(left_, bandTop_, right_, y_);
        canvas_.SetBrush(kListWhite);
        canvas_.SetPen(kListSilver);
        if (!options_.ColumnLines) return;
        const auto lastVisible = std::find_if(columns_.rbegin(), columns_.rend(),
                                              [](const ListColumn& column) { return column.Visible; });
        for (auto it = columns_.begin(); it != columns_.end(); ++it) {
            if (!it->Visible || (lastVisible != columns_.rend() && &*it == &*lastVisible)) continue;
            const int32_t x = it->Left + it->Width;
            canvas_.MoveTo(x, bandTop_);
            canvas_.LineTo(x, y_);
        }
    }

    PrinterCanvas& canvas_;
    std::string title_;
    const QAbstractItemModel& model_;
    ListViewPrintOptions options_;
    std::vector<ListColumn> columns_;
    int32_t gap_ = 0;
    int32_t lineHeight_ = 0;
    int32_t spacing_ = 0;
    int32_t left_ = kListMargin;
    int32_t right_ = kListMargin;
    int32_t y_ = 0;
    int32_t page_ = 0;
    int32_t bandTop_ = 0;
};

} // namespace

void PrintListView(platform::print::Printer& printer, const std::string& file, std::string_view title,
                   const QAbstractItemModel& model, std::span<const int> columnWidths,
                   const ListViewPrintOptions& options) {
    const ListOrientationGuard orientation(printer);
    auto canvas = std::make_unique<PrinterCanvas>(printer, file, title);
    auto run = std::make_unique<ListViewPrinter>(*canvas, title, model, columnWidths, options);
    if (run->TooWide() && !canvas->Landscape()) {
        // The job measured in portrait is dropped (it leaves no file) and
        // begins again on the turned page.
        run.reset();
        canvas.reset();
        printer.DeviceSettings().Orientation = platform::print::DMORIENT_LANDSCAPE;
        canvas = std::make_unique<PrinterCanvas>(printer, file, title);
        run = std::make_unique<ListViewPrinter>(*canvas, title, model, columnWidths, options);
    }
    run->Print();
}

void PrintListView(platform::print::Printer& printer, const std::string& file, std::string_view title,
                   const QAbstractItemView& listView, const ListViewPrintOptions& options) {
    const QAbstractItemModel* model = listView.model();
    if (model == nullptr) return;
    const QHeaderView* header = nullptr;
    if (const auto* tree = qobject_cast<const QTreeView*>(&listView)) header = tree->header();
    else if (const auto* table = qobject_cast<const QTableView*>(&listView)) header = table->horizontalHeader();
    std::vector<int> widths(static_cast<size_t>(model->columnCount()), 0);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header != nullptr && !header->isSectionHidden(c)) widths[static_cast<size_t>(c)] = header->sectionSize(c);
    }
    PrintListView(printer, file, title, *model, widths, options);
}

} // namespace shell
