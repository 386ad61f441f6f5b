// One value a printed form places, as constant data: what it prints (a
// column's text or amount, a mark, a line of the filer's or the return's
// address block, a TIN...) and where (a column and a row whose units are
// the printing path's: PCL places, or dot-matrix character columns and
// lines). The PCL forms (pcl_form_layout.h) and the dot-matrix line forms
// (dot_matrix_lines.h) are lists of items; FormItemText gives the text an
// item prints for a return's values.
//
// Constant data and a pure function; any thread.
#pragma once

#include "platform/base/currency.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

// What one item prints.
enum class ItemValue : uint8_t {
    Text,          // the text of column `field` cut to `width` (0: whole);
                   // `text` in its place when it reads `match`
    Amount,        // the amount of column `field` (plus column `plus`) in
                   // the picture `format`
    AmountNonZero, // the same, nothing when the amount is 0
    Mark,          // `text` when the Boolean column `field` is set
    Equals,        // `text` when the trimmed text of `field` reads `match`
    FilerLine,     // line `line` (1 to 5) of the filer's block, cut to
                   // `width` (0: whole)
    FilerTin,      // the filer's TIN, formatted
    RecipientTin,  // the return's SSN: truncated when the dialog truncates
    EinOf,         // the text of column `field` formatted as an EIN
    Name,          // the columns of `parts` joined by blanks, blanks left
                   // out; the first cut to `width` (0: whole)
    AddressLine,   // line `line` (1 to 4) of the return's street block
    Notice,        // while column `field` is blank (or no `field`):
                   // `match` when the Boolean column parts[0] is set (a
                   // corrected return), else `text` when parts[1] is (a
                   // reissued one)
    FilerBlock,    // the filer's name, second name, street, second street
                   // and city line, one row apart, the empty second lines
                   // left out; a block of five starts one row higher
    RightText,     // the text of column `field` right-aligned in `width`
                   // columns (its last `width` characters when longer);
                   // nothing for an empty text
    LongText,      // the text of column `field`, placed one column further
                   // left when it is `width` characters or longer
    JoinedName,    // the columns of `parts` joined by blanks, blanks left
                   // out, the whole cut to `width` (0: whole)
    ClientText,    // the text of the filer's column `field` cut to `width`
    ClientCityLine // the filer's city line: `width` 32 the 32-character
                   // line without the ZIP extension, else the 40-character
                   // one with it; a foreign filer's from Street3 (cut to
                   // 20), MMREFForeignState and MMREFPostalCode
};

struct FormItem {
    float column = 0;
    float row = 0;
    ItemValue value = ItemValue::Text;
    std::string_view field = {};
    // The second amount column of an Amount item.
    std::string_view plus = {};
    std::string_view format = {};
    std::string_view text = {};
    std::string_view match = {};
    std::span<const std::string_view> parts = {};
    // The cut of a text; the line of a FilerLine or AddressLine item.
    uint8_t width = 0;
    uint8_t line = 0;
};

// The values a form's items print.
struct FormItemValues {
    // The text, amount and Boolean columns (an unknown column reads empty,
    // 0, false).
    std::function<std::string(std::string_view field)> Text;
    std::function<platform::Currency(std::string_view field)> Amount;
    std::function<bool(std::string_view field)> Flag;
    // The filer's five-line block, its lines for the 4-up sheet (name,
    // second name, street, second street, city line; the empty second
    // lines left out) and its formatted TIN.
    std::array<std::string, 5> Filer;
    std::vector<std::string> FilerBlock;
    std::string FilerTin;
    // The return's street block, lines 1 to 4.
    std::array<std::string, 4> Address;
    // PrefSuppressDashes; the print dialog's truncation of the SSNs.
    bool SuppressDashes = false;
    bool TruncateTins = false;
    // The filer's (the client's) text columns; may be empty on a form
    // without ClientText and ClientCityLine items.
    std::function<std::string(std::string_view field)> ClientText = {};
    // The filer's Boolean columns; may be empty as ClientText.
    std::function<bool(std::string_view field)> ClientFlag = {};
};

// The text `item` prints for `values` (amounts excepted: they go through
// the printer's amount picture); empty prints nothing. A FilerBlock item
// answers its first line.
std::string FormItemText(const FormItem& item, const FormItemValues& values);

// The amount an Amount or AmountNonZero item prints: its column plus its
// `plus` column.
platform::Currency FormItemAmount(const FormItem& item, const FormItemValues& values);

} // namespace formkit
