// The rules a value meets to stand in a box of a form, read from the box's
// description alone: a picture mask's digits and separators (a TIN, a
// year), a code box's list of codes and its pattern, a list box's items,
// a number box's bounds, and the exclusive groups of check boxes of which
// at most one may be checked. The window's editors refuse typed text
// through these functions, and every import refuses a return whose values
// one of its boxes would not take through FirstBoxValueFault, so that a
// rule is written once, in the description, and met on every way in.
//
// What a box's editor shows or does beyond them (upper-casing as it is
// typed, the state combos' look-up tables, the latest date of a date box)
// is the editor's own.
//
// Pure functions (the patterns are Qt's regular expressions, as the
// editors' validators read them); any thread.
#pragma once

#include "formkit/description/form_description.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

class RecordView;

// Whether `text` fills the picture mask `mask` (Qt's input-mask letters:
// "9" a digit, "0" a digit or nothing, "A"/"a" a letter, "N"/"n" a letter
// or digit, "X"/"x" any character, "D"/"d" a digit 1-9, "#" a digit or
// sign or nothing, "H"/"h" a hexadecimal digit, "B"/"b" a binary digit,
// the lower-case letters optional; "\" makes the next character a
// separator; ">", "<" and "!" change no rule; a ";" ends the mask).
// Every other character is a separator, which the text may write or leave
// out (the edit shows it either way). An empty text fills any mask.
bool MaskTakes(std::string_view mask, std::string_view text);

// Whether `text` (upper-cased) is one of `codes`; an empty text is.
bool CodeListTakes(std::span<const std::string_view> codes, std::string_view text);

// Whether the whole of `text` matches the regular expression `pattern`
// (the expressions of Box::pattern); an empty text matches when the
// expression takes it.
bool PatternTakes(std::string_view pattern, std::string_view text);

// Whether `value` lies in [low, high]; bounds both 0 mean none.
bool NumberWithin(double value, int32_t low, int32_t high) noexcept;

// The bounds of a number box's values: a YearRange box's years counted
// from the program's tax year, the others' as written.
struct BoxNumberBounds {
    int32_t low = 0;
    int32_t high = 0;
};
BoxNumberBounds BoxNumberBoundsOf(const Box& box) noexcept;

// What `box` expects of a stored `value` it does not take, in words ("9
// digits", "one of SSN, EIN, N/A"); std::nullopt when it takes it. An
// empty value (blanks alone) is taken by every box, as an editor left
// empty is; so is a YearRange box's "0" (no year). Boxes of other kinds
// take any value.
std::optional<std::string> BoxValueExpectation(const Box& box, std::string_view value);

// The columns of the exclusive group of the check box on `field` in
// `form`: the box's own column first, then each partner in turn
// (Box::exclusiveWith) until the chain comes back; empty for a box of no
// group.
std::vector<std::string_view> ExclusiveGroupOf(const FormDescription& form, std::string_view field);

// A value a box does not take: the box as its caption's first line names
// it (the captions of a group's boxes joined), the value as stored and
// what the box expects instead.
struct BoxValueFault {
    std::string box;
    std::string value;
    std::string expected;

    friend bool operator==(const BoxValueFault&, const BoxValueFault&) = default;
};

// `box "<box>" takes <expected>, not "<value>"`.
std::string BoxValueFaultText(const BoxValueFault& fault);

// The first box of `form` shown in the client tax year `taxYear` (0: in
// any year), in the order of the boxes, whose column's value in `record`
// the box does not take (BoxValueExpectation), then the first exclusive
// group with more than one box checked; std::nullopt when every box takes
// its value. A column the record lacks reads as empty.
std::optional<BoxValueFault> FirstBoxValueFault(const FormDescription& form, const RecordView& record,
                                                int32_t taxYear);

} // namespace formkit
