// A form on continuous stationery for dot-matrix printers, as constant
// data: how many lines one form takes and how many forms share a 66-line
// page, how the filer's block is laid out, what the alignment sample sets,
// where the 1096 marks the form's type, and each value's line and column.
// The dot-matrix job (dot_matrix_job.h) prints a return by walking the
// items in order.
//
// Lines count from 1 at the top of the form, columns from 1 at the left.
// The items of a form are sorted by line, then by column.
//
// Constant data; any thread.
#pragma once

#include "formkit/printing/dot_matrix_lines.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace formkit {

struct DotMatrixReturn;

// What one item prints.
enum class DotValue : uint8_t {
    Text,         // the text of column `field`, cut to `width` (0: whole)
    Amount,       // the amount of column `field` in the picture `format`
    Mark,         // `text` when the Boolean column `field` is set
    FilerLine,    // line `width` (1 to 5) of the filer's block
    FilerPhone,   // the filer's telephone line
    FilerTin,     // the client's TIN, formatted
    RecipientTin, // the return's TIN, formatted
    TaxYear,      // the tax-year text of the print dialog
    StreetLine,   // Street, with " #" + Apartment when there is one
    CityLine,     // foreign: Street3; else City, State, ZIP and extension
                  // in 32 characters
    StateId,      // state line `field` ("1", "2") of the form: its state +
                  // "/" + payer state ID number cut to `width`, nothing
                  // while the state is blank
    Date,         // the date of column `field`, "mm/dd/yyyy" (the picture
                  // `format` "mmddyyyy": without its slashes, "mmddyy":
                  // without the century either), nothing without a date
    RightText,    // the text of column `field` right-aligned in `width`
                  // columns (its last `width` characters when longer)
    ClientText,   // the text of the client's column `field`; its last
                  // `width` characters when `width` is set (the year's
                  // "24")
    // ---- Share counts and boxes printed only when used.
    Quantity,     // the number of column `field` in the picture `format`
                  // when it is whole, else in the picture `text`
    AmountIfAny,  // as Amount, nothing at all for 0 (even on a corrected
                  // return)
    MovedUpLine,  // line `width` of the columns named in `field` ("A,B"),
                  // blank lines left out (moved_up_lines.h)
    MarkUnset,    // `text` when the Boolean column `field` is clear (the
                  // "No" of a yes-or-no pair of boxes)
    // ---- Values the form's own image tokens give (the filer's role and
    // what the client supplies in place of the return's own columns).
    Token,        // the value of the form's own image token `field`
                  // ("~PSENAME") cut to `width`; with a `text` ("X"), that
                  // text when the token is a ticked check box, else nothing
};

struct DotMatrixItem {
    uint16_t line = 0;
    uint16_t column = 0;
    DotValue value = DotValue::Text;
    std::string_view field = {};
    // The amount picture of an Amount item.
    std::string_view format = {};
    // The text of a Mark item ("X", "XX").
    std::string_view text = {};
    // The cut of a Text or StateId item; the line of a FilerLine item.
    uint8_t width = 0;
    // The item prints only for a return this says so of (nullptr: always):
    // one of several places or pictures of a value, chosen by the return's
    // own values.
    bool (*when)(const DotMatrixReturn& values) = nullptr;
    // A fixed word printed in place of the item's value, only when that
    // value is there: a non-zero amount (Amount, AmountIfAny, Quantity) or
    // a text that prints something ("(FMV)" beside a market value, the
    // words before a distribution code); nothing otherwise, whatever the
    // zero rules. Empty: the value itself prints.
    std::string_view literal = {};
    // An Amount item prints its zero when this says so of the return, and
    // nothing at all for a zero when it does not, whatever the zero rules
    // (a box written as zero only for some of a form's codes);
    // nullptr: the printer's zero rules.
    bool (*showZero)(const DotMatrixReturn& values) = nullptr;
};

// An amount the alignment sample holds in place of zero: column `field`
// reads `cents`.
struct DotSampleAmount {
    std::string_view field;
    int64_t cents = 0;
};

// How the filer's block is filled.
enum class DotFilerBlock : uint8_t {
    FiveLines, // the five-line block, city line in 32 characters
    FourLines, // the same in four lines (name line 2 dropped when all five
               // are used)
    ThreeLines // name, street and city line
};

struct DotMatrixForm {
    // Lines of one form and forms on one 66-line page.
    uint16_t linesPerForm = 33;
    uint16_t formsPerPage = 2;
    DotFilerBlock filerBlock = DotFilerBlock::FiveLines;
    std::span<const DotMatrixItem> items = {};
    // The Boolean columns the alignment sample sets, beyond the VOID column,
    // and the date column it sets to the day it prints (empty: none).
    std::span<const std::string_view> alignmentFlags = {};
    std::string_view alignmentDate = {};
    // The 1096 page: the line and column of the "X" in the form's type
    // box, and whether the page prints the federal tax withheld.
    uint16_t typeBoxLine = 0;
    uint16_t typeBoxColumn = 0;
    bool withheldOn1096 = false;
    // The 1096 page's line 13: the column of the tax withheld, and of the
    // filer's TIN for an EIN and for any other TIN type.
    uint16_t withheldColumn = 46;
    uint16_t einTinColumn = 7;
    uint16_t otherTinColumn = 20;
    // The 1096 page's line 11: the column of the filer's e-mail address.
    uint16_t emailColumn = 6;
    // The texts the alignment sample holds beyond the fixed ones: of a
    // column (box 10's descriptions of the 1098, which its tokens read), or
    // of one of the form's own hook tokens ("~...") its items print (a box
    // 12 type of "XXXXX", and the token that prints it).
    std::span<const DotSampleText> alignmentTexts = {};
    // The amounts the alignment sample holds beyond its zeros (percentages
    // of 99).
    std::span<const DotSampleAmount> alignmentAmounts = {};
};

} // namespace formkit
