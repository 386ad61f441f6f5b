// One tax form as constant data: what the shared form window TTaxChild needs
// to run a form (its identity, its row of the form registry, its boxes with
// their captions, columns, kinds, grid cells, help, hints and tab stops) and
// the named room that the form's printing, e-filing, importing and reports
// fill in later. No Qt and no engine headers: a description is read by the
// window, by the catalog checks (one executable without windows) and by the
// output code alike.
//
// Adding a form: write its description (identity first, then the boxes in
// tab order), give it to FormDescriptionByType (form_catalog.h), and run the
// catalog test; the few things that cannot be data go into a FormHooks
// object (form_hooks.h) that the description points at.
//
// Constant data; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace formkit {

class FormHooks;

// What a box holds, which decides the editor the window gives it.
enum class BoxKind : uint8_t {
    Amount, // a currency column: right-aligned amount edit
    Text,   // a string column: one-line edit
    Masked, // a string column typed through an edit mask (`Box::accept`)
    List,   // a string column chosen from `Box::items` ("SSN|EIN|N/A")
    Flag,   // a Boolean column: a check box
    Label,  // a caption without data
    Empty,  // a box of the paper form that this program leaves blank
};

// The cells of the paper form's grid a box covers (not pixels).
struct Cell {
    uint8_t row = 0;
    uint8_t col = 0;
    uint8_t rows = 1;
    uint8_t cols = 1;
};

struct Box {
    // The box caption, letter for letter as the form prints it.
    std::string_view caption = {};
    // The column of the return table; empty: the box holds no data.
    std::string_view field = {};
    BoxKind kind = BoxKind::Empty;
    Cell at;
    // The help context of the box.
    uint16_t help = 0;
    // The hint of the box's editor ("short|long"); the list items
    // ("SSN|EIN|N/A") and the edit mask ("000000000") of List and Masked
    // boxes.
    std::string_view hint = {};
    std::string_view items = {};
    std::string_view accept = {};
    // The client tax years that show the box.
    int16_t fromYear = 0;
    int16_t toYear = 9999;
    // Whether the box's editor is a tab stop before the user changes it;
    // the tab order is the order of the boxes.
    bool tabStop = true;
};

// ---- Room for what the output and import code adds to a form. Each is a
// span that stays empty until that code describes the form.

// A "~" token of the form image and the column that fills it.
enum class TokenFormat : uint8_t { Amount, Amount9, CheckBox, Text };
struct Token {
    std::string_view name;
    std::string_view field;
    TokenFormat format = TokenFormat::Text;
};
// A copy of the printed form and its image id.
struct CopyLayout {
    std::string_view label;
    std::string_view imageId;
};
// A column and line of the preprinted or dot-matrix form.
struct PrintPosition {
    std::string_view field;
    uint16_t column = 0;
    uint16_t line = 0;
};
// A FIRE payment amount code and its column; a B-record position and the
// character a set Boolean column writes there.
struct FireAmount {
    char code = ' ';
    std::string_view field;
};
struct FireFlag {
    uint16_t at = 0;
    std::string_view field;
    char whenSet = ' ';
};
// A column of the text import and of the export, 1-based.
struct ImportColumn {
    uint8_t column = 0;
    std::string_view field;
};
// A report the form offers, by its layout id.
struct ReportLayout {
    std::string_view name;
    std::string_view layoutId;
};

struct FormDescription {
    // The row of datamodel::FormTypes; also the window's "Tag".
    int formType = 0;
    // The window class ("TqlNEC"): its settings are kept under this name.
    std::string_view className = {};
    // What one record is called ("recipient", "borrower" ...).
    std::string_view recordNoun = {};
    // The IRS type-of-return code ("NE", "A", "4" ...).
    std::string_view returnTypeCode = {};
    // The boxes in tab order.
    std::span<const Box> boxes = {};
    std::span<const Token> tokens = {};
    std::span<const CopyLayout> copies = {};
    std::span<const PrintPosition> positions = {};
    std::span<const FireAmount> fireAmounts = {};
    std::span<const FireFlag> fireFlags = {};
    std::span<const ImportColumn> importColumns = {};
    std::span<const ReportLayout> reports = {};
    // Totals: the amount columns added up and shown in the form's own boxes;
    // the columns whose sums make the 1096 "total reported" amount; the
    // column whose sum is the 1096 "tax withheld" amount (empty: zero).
    std::span<const std::string_view> summedAmounts = {};
    std::span<const std::string_view> reported1096 = {};
    std::string_view withheld1096 = {};
    // What cannot be data; nullptr for a form that needs nothing of its own.
    const FormHooks* hooks = nullptr;
};

// Whether two boxes of `boxes` cover a common cell of the grid.
constexpr bool CellsOverlap(const Cell& a, const Cell& b) {
    return a.row < b.row + b.rows && b.row < a.row + a.rows && a.col < b.col + b.cols && b.col < a.col + a.cols;
}
constexpr bool CellsAreDistinct(std::span<const Box> boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (CellsOverlap(boxes[i].at, boxes[j].at)) return false;
    return true;
}

} // namespace formkit
