// The pieces of the Customize page's paper diagram: a letter-size sheet
// drawn to scale (8.5 by 11) whose captioned boxes stand at given heights
// of the page, and a label that runs an action when it is clicked (the
// boxes and the order-code labels open the forms shop). Only the Customize
// page's files use them.
//
// Qt's user-interface thread only.
#pragma once

#include <QFrame>
#include <QLabel>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

class QMouseEvent;
class QResizeEvent;

namespace clients {

// A label that runs OnClick when the left mouse button is released over
// it; an empty OnClick does nothing.
class FilerClickLabel final : public QLabel {
public:
    explicit FilerClickLabel(QWidget* parent = nullptr);

    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A sheet of letter paper, its height divided into kSheetRows equal rows.
// Each box covers the rows [top, top + rows) less a small gap, so that
// neighbouring boxes never touch.
class FilerPaperSheet final : public QFrame {
public:
    // The sheet's rows: a third of the page is 4 of them, a half 6.
    static constexpr int kSheetRows = 12;
    // The size on the screen, in the proportion of 8.5 by 11.
    static constexpr int kSheetWidth = 170;
    static constexpr int kSheetHeight = 220;

    explicit FilerPaperSheet(QWidget* parent = nullptr);

    // Adds a framed box reading `caption` over the rows [top, top + rows);
    // the sheet owns it. Precondition: 0 <= top, 0 < rows, top + rows <=
    // kSheetRows.
    FilerClickLabel& AddBox(std::string_view caption, std::string_view objectName, int top, int rows);
    // Moves `box` (one of this sheet's) to the rows [top, top + rows).
    void PlaceBox(QLabel& box, int top, int rows);
    // The rows of `box`: {top, rows}; {-1, 0} for a box of another sheet.
    std::pair<int, int> RowsOf(const QLabel& box) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placement {
        QLabel* Box;
        int Top;
        int Rows;
    };
    void Arrange(const Placement& placement);

    std::vector<Placement> boxes_;
};

} // namespace clients
