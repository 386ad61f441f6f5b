// The values of a preprinted copy A as constant data: where each value of
// a return lands on the red-ink form bought with its boxes printed. The
// preprinted drawer (preprinted_drawer.h) draws a return by walking the
// items in order, each in the form's font unless the item names its own.
//
// Positions: the column in tenths of an inch counted from 1 at the left
// edge of the form, the line in sixths of an inch counted from 0 at the top
// of the form's slot; both may be fractions. A sheet holds `formsPerSheet`
// slots of `slotHeight` inches each, stacked from the top.
//
// Constant data; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace formkit {

class PreprintedReturnValues;

// What one item draws.
enum class PreprintedValue : uint8_t {
    Text,          // the trimmed text of column `field`
    Amount,        // the amount of column `field` in the picture `format`,
                   // nothing for a suppressed zero
    Mark,          // "X" when the Boolean column `field` is set
    FilerLine,     // line `index` (1 to 5) of the filer's block
    FilerPhone,    // the filer's telephone line
    FilerTin,      // the client's TIN, formatted
    RecipientTin,  // the return's TIN: truncated when the copy truncates
                   // recipient TINs, else formatted
    RecipientLine, // line `index` (1 to 6) of the recipient's address block
    StreetLine,    // Street, with " #" + Apartment when there is one, in 40
                   // characters
    CityLine,      // foreign: Street3; else City, State, ZIP and extension in
                   // 40 characters
    TaxYear,       // the tax-year text of the print dialog
    StateId,       // state line `field` ("1", "2") of the form: its state
                   // + "/" + payer state ID number, nothing while the
                   // state is blank
    Date,          // the date of column `field`, "mm/dd/yyyy" (the picture
                   // `format` "mmddyy": without its slashes and century),
                   // nothing without a date
    ClientText,    // the trimmed text of the active client's column `field`
    // ---- Share counts and boxes printed only when used.
    Quantity,      // the number of column `field` in the picture before the
                   // "|" of `format` when it is whole, else in the picture
                   // after it; nothing for a suppressed zero
    AmountIfAny,   // the amount of column `field` in the picture `format`,
                   // nothing for 0 whatever the zero rules say
    MovedUpLine,   // line `index` of the columns named in `field` ("A,B"),
                   // blank lines left out (moved_up_lines.h)
    // ---- Kinds of payer and employer.
    IsCode,        // "X" when the trimmed text of `field` is `format`
    // ---- Boxes of two columns.
    AmountSum,     // the amounts of the columns named in `field` ("A,B")
                   // added, in the picture `format`, nothing for a
                   // suppressed zero
    // ---- Values the form's own image tokens give (the filer's role and
    // what the client supplies in place of the return's own columns).
    Token,         // the value of the form's own image token `field`
                   // ("~PSENAME"); with a `format` ("X"), that text when
                   // the token is a ticked check box, else nothing
    // ---- A TIN column of the return other than its recipient's.
    Tin,           // the column `field` as a TIN of type `format` ("EIN"),
                   // without dashes under PrefSuppressDashes; nothing
                   // while blank
};

// On which copies A an item prints: the recipient's name and address go
// either as the address block or, on the federal copy A ("Fed Copy A"
// ticked), as their own lines.
enum class PreprintedCopy : uint8_t {
    Every,
    NotFedCopyA,
    FedCopyA,
};

struct PreprintedItem {
    float column = 0;
    float line = 0;
    PreprintedValue value = PreprintedValue::Text;
    // The column of a Text, Amount or Mark item; the state line of a
    // StateId item.
    std::string_view field = {};
    // The picture of an Amount item.
    std::string_view format = {};
    // The line of a FilerLine or RecipientLine item.
    uint8_t index = 0;
    PreprintedCopy copy = PreprintedCopy::Every;
    // The font size in points; 0: the form's.
    uint8_t fontSize = 0;
    // A StateId item whose payer state number is exactly 15 characters
    // long is drawn at this column; 0: at `column` like any other.
    float longIdColumn = 0;
    // A Text item longer than this many characters is drawn in
    // `longFontSize` points; 0: in the item's font whatever its length.
    uint8_t longTextLength = 0;
    uint8_t longFontSize = 0;
    // The item draws only for a return this says so of (nullptr: always):
    // one of several places of a value, chosen by the return's own values.
    bool (*when)(const PreprintedReturnValues& values) = nullptr;
    // The text is cut to this many characters; 0: whole.
    uint8_t maxLength = 0;
    // The item draws nothing while the active client's Boolean column of
    // this name is set; empty: whatever the client says.
    std::string_view unlessClientFlag = {};
    // A fixed word drawn in place of the item's value, only when that
    // value is there: a non-zero amount (Amount, AmountIfAny, AmountSum,
    // Quantity) or a text that draws something; nothing otherwise,
    // whatever the zero rules. Empty: the value itself is drawn.
    std::string_view literal = {};
    // A Text item centred in a field of this many columns from `column`:
    // drawn at `column` + (this - its length) / 2, toward zero (a code
    // centred in its box); 0: at `column`.
    uint8_t centredIn = 0;
    // An Amount item draws its zero when this says so of the return, and
    // nothing at all for a zero when it does not, whatever the zero rules
    // (a box written as zero only for some of a form's codes);
    // nullptr: the zero rules.
    bool (*showZero)(const PreprintedReturnValues& values) = nullptr;
};

// How the filer's block is filled: the five-line block the computer-drawn
// job builds, or the same block in four lines (name line 2 dropped when
// all five are used).
enum class PreprintedFilerBlock : uint8_t {
    FiveLines,
    FourLines,
};

struct PreprintedForm {
    // The height of one form's slot in inches and the slots of a sheet.
    double slotHeight = 5.5;
    int32_t formsPerSheet = 2;
    // The font, in points, the values are drawn in.
    uint8_t fontSize = 10;
    PreprintedFilerBlock filerBlock = PreprintedFilerBlock::FiveLines;
    std::span<const PreprintedItem> items = {};
};

// ---- Item makers for the form descriptions.

constexpr PreprintedItem PreprintedText(float column, float line, std::string_view field,
                                        PreprintedCopy copy = PreprintedCopy::Every) {
    return PreprintedItem{.column = column, .line = line, .value = PreprintedValue::Text, .field = field, .copy = copy};
}
constexpr PreprintedItem PreprintedAmount(float column, float line, std::string_view field, std::string_view format,
                                          uint8_t fontSize = 0) {
    return PreprintedItem{.column = column,
                          .line = line,
                          .value = PreprintedValue::Amount,
                          .field = field,
                          .format = format,
                          .fontSize = fontSize};
}
constexpr PreprintedItem PreprintedDate(float column, float line, std::string_view field,
                                        std::string_view picture = {}) {
    return PreprintedItem{
        .column = column, .line = line, .value = PreprintedValue::Date, .field = field, .format = picture};
}
constexpr PreprintedItem PreprintedMark(float column, float line, std::string_view field) {
    return PreprintedItem{.column = column, .line = line, .value = PreprintedValue::Mark, .field = field};
}
// An item without a column of its own (filer, TINs, tax year, street and
// city lines); `index` for the lines of the filer and recipient blocks.
constexpr PreprintedItem PreprintedOf(float column, float line, PreprintedValue value, uint8_t index = 0,
                                      PreprintedCopy copy = PreprintedCopy::Every) {
    return PreprintedItem{.column = column, .line = line, .value = value, .index = index, .copy = copy};
}
// A text that is drawn smaller when longer than `longLength` characters
// (a payer state number in a narrow box).
constexpr PreprintedItem PreprintedLongText(float column, float line, std::string_view field, uint8_t longLength,
                                            uint8_t longFontSize) {
    return PreprintedItem{.column = column,
                          .line = line,
                          .value = PreprintedValue::Text,
                          .field = field,
                          .longTextLength = longLength,
                          .longFontSize = longFontSize};
}
// The text of the active client's column `field`.
constexpr PreprintedItem PreprintedClientText(float column, float line, std::string_view field) {
    return PreprintedItem{.column = column, .line = line, .value = PreprintedValue::ClientText, .field = field};
}
// The value of the form's own image token `token`; `mark` ("X") for a
// check-box token draws that text when the box is ticked.
constexpr PreprintedItem PreprintedToken(float column, float line, std::string_view token,
                                         std::string_view mark = {}) {
    return PreprintedItem{
        .column = column, .line = line, .value = PreprintedValue::Token, .field = token, .format = mark};
}
constexpr PreprintedItem PreprintedStateId(float column, float line, std::string_view stateLine, uint8_t fontSize = 0,
                                           float longIdColumn = 0) {
    return PreprintedItem{.column = column,
                          .line = line,
                          .value = PreprintedValue::StateId,
                          .field = stateLine,
                          .fontSize = fontSize,
                          .longIdColumn = longIdColumn};
}

} // namespace formkit
