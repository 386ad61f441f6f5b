// The transmittal form 1096 of a form window's returns: the values it
// prints (the active client, the window's totals and return type), the
// line of its type-of-return "X" by form, and the drawing onto a
// preprinted 1096 at its columns and lines. TTaxChild::Print1096
// (transmittal_1096.cpp) chooses between that and the 1096 image.
//
// Qt's user-interface thread only (the printer and the data sets).
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/window/form_image_replay.h"
#include "formkit/description/form_image_tokens.h"

#include <string_view>

namespace datamodel {
struct TClientAddressRecord;
struct ProgramValues;
} // namespace datamodel

namespace platform {
class Clock;
class TDataSet;
} // namespace platform

namespace platform::print {
class PrinterCanvas;
} // namespace platform::print

namespace formkit {

class FormPrinter;
struct TaxChildFields;

// The line of the type-of-return "X" on a preprinted 1096 for a form whose
// box is on `row` of the type boxes: 24.75, 28.25 or 31.5.
float TransmittalTypeBoxLine(TransmittalTypeBoxRow row) noexcept;

// The 1096 values of the client row `client` (its current record), the
// filer block `filer` and the zero rules of `program`; the counts and
// amounts are 0 and the return type empty (the caller sets them). Today
// is `clock`'s date in the short date format.
TransmittalTokenValues TransmittalValuesOf(const platform::TDataSet& client, const datamodel::TClientAddressRecord& filer,
                                           const datamodel::ProgramValues& program, platform::Clock& clock);

// Draws `values` onto a preprinted 1096 (10-point font, form slot 0):
// the client's name, street and city lines, contact, telephone, e-mail,
// fax, TIN (column 22 for an "SSN", else 8; with dashes unless
// `suppressDashes`), the number of forms, the two amounts and the "X" at
// `typeBoxColumn` on the line of `row` (TransmittalTypeBoxLine).
void Print1096Preprinted(FormPrinter& printer, const TransmittalTokenValues& values, bool suppressDashes,
                         float typeBoxColumn, TransmittalTypeBoxRow row);

// Replays the 1096 image on the canvas's current page ("1096IRS", the
// substitute copy, when `substituteCopy`, else "1096"), loaded with
// `loader`, placed with the geometry of `fields` (form_image_placement.h)
// and filled from `values` (TransmittalTokenValue). Raises
// EFormImageError for an image that cannot be printed.
void Print1096FromImage(platform::print::PrinterCanvas& canvas, const FormImageLoader& loader,
                        const TaxChildFields& fields, const TransmittalTokenValues& values, bool substituteCopy);

} // namespace formkit
