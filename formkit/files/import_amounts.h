// The amounts the imports bring in: the delimited text imports of every
// form (their checking pass, the sums of a rolled-up return, the W-2's own
// merge, the 1095-C costs) and the money fields of the RIRIDE and EFW2
// files. Three pieces, each the only one of its kind:
//   - ImportAmountOfText: an amount's text to ten-thousandths, refusing a
//     value beyond the range of an amount (±922,337,203,685,477.5807);
//   - ImportFixedCents: a fixed-width money field read as whole cents,
//     digits only (a "-" first only where the layout takes one);
//   - AddImportAmount / SetImportAmount: an amount added to (or put into) a
//     return's currency field, the sum checked against the range of an
//     amount and against what the field holds and gives back.
// Every refusal names the line and the column the amount came from. The
// imports write inside one transaction (all or nothing), so a refusal in
// the import pass leaves none of the file.
//
// Pure functions but the last two, which write the field of the record
// its data set is editing; any thread that owns that data set.
#pragma once

#include "platform/base/currency.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class TField;
} // namespace platform

namespace formkit {

// Where an amount stands in its file: its line, and its column from 1 (a
// delimited line's column, or a fixed-width field's first position).
struct ImportAmountPlace {
    // From 1; 0 for a record read on its own (the column alone is named).
    uint32_t Line = 0;
    uint32_t Column = 0;
    // What the file's lines are called: "record" in a file of fixed-length
    // records that line breaks need not separate.
    std::string_view LineWord = "line";
};

// "line 3, column 17" (or "record 3, column 188"); "column 17" without a
// line.
std::string ImportPlaceText(const ImportAmountPlace& place);

// The amount `text` writes (blanks, a sign, digits with at most one ".",
// an exponent: the form platform::StrToCurr reads) in ten-thousandths,
// rounded to four places, halves away from zero. Raises
// platform::EConvertError "'<text>' is not a valid floating point value"
// for a text that is no number, and platform::ECurrencyOverflow "The
// amount <text> of <place> is beyond the range of an amount" for a number
// beyond ±922,337,203,685,477.5807.
int64_t ImportAmountOfText(std::string_view text, const ImportAmountPlace& place);

// Whether a fixed-width money field may hold a negative amount, written
// with a "-" in its first place.
enum class ImportFieldSign : uint8_t { Unsigned, MinusFirst };

// The money field of `width` characters at position `place.Column` (from
// 1) of `record`, as whole cents; positions past the record's end read as
// blanks. A field of blanks only is 0; any other must be digits in every
// place, the first excepted where `sign` takes a "-" there. Raises
// platform::EConvertError "The amount "<field>" of <place> is not a whole
// number of cents" for anything else: a point, an exponent, a "+", a sign
// where none is taken, blanks among the digits, a letter.
platform::Currency ImportFixedCents(std::string_view record, int width, ImportFieldSign sign,
                                    const ImportAmountPlace& place);

// The amount `text` (ImportAmountOfText's form) of `place` added to the
// currency field `field` of the record its data set is writing. Raises
// platform::ECurrencyOverflow "The amount <text> of <place> takes <field>
// of <the return> beyond the range of an amount; nothing was imported"
// when the amount or the sum is beyond the range of an amount, or beyond
// what the field (a double) holds and gives back; the field is then left
// as it was. Raises platform::EConvertError for a text that is no number.
void AddImportAmount(platform::TField& field, std::string_view text, const ImportAmountPlace& place);

// As AddImportAmount, the field's value replaced by the amount.
void SetImportAmount(platform::TField& field, std::string_view text, const ImportAmountPlace& place);

} // namespace formkit
