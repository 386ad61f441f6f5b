// The column layout of a form's text import (File > Import > ASCII Text
// File...): one comma-separated line per return, a fixed number of
// columns, each column naming the return's field it fills and how its text
// becomes that field's value. The forms describe their layouts as constant
// data (FormDescription::textImport); the import reads nothing else of a
// form, so a new layout needs no code as long as its columns are of these
// kinds.
//
// Constant data; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace formkit {

// How a column's text becomes its field's value.
enum class TextImportKind : uint8_t {
    Text,    // stored as read (trimmed by the splitter; cut to the field's width)
    TinType, // "SSN", "EIN" or "N/A", exactly so; anything else refuses the line
    Tin,     // blanks and dashes removed, zero-padded on the left to nine
             // digits; anything but nine digits refuses the line (an empty
             // TIN only with "N/A", which takes no other)
    Zip,     // the ZIP code and its extension (`field` and "ZipExt"); a short
             // domestic code gains leading zeros
    Flag,    // set exactly when the column holds "X"
    Cfsp,    // stored only when it is a state of the combined federal/state
             // filing program
    State,   // a state's postal code
    Amount,  // a number with "." as its decimal point, added to the field
             // (never empty)
    Email,   // set on a new return; replaces a different one on rollup
    Client,  // the client id the line belongs to: never stored
};

struct TextImportColumn {
    std::string_view field = {};
    TextImportKind kind = TextImportKind::Text;
};

// The columns in file order: column 1 first. The layout holds exactly one
// TinType, one Tin and one Client column; the Client column is the last.
struct TextImportLayout {
    std::span<const TextImportColumn> columns = {};
};

} // namespace formkit
