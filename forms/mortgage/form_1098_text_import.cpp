// The 1098's text import layout (see form_1098_text_import.h).
#include "forms/mortgage/form_1098_text_import.h"

#include <array>

namespace forms::mortgage {
// A namespace of its own: the batched build puts the descriptions' names
// beside these.
namespace form_1098_text_import {
namespace {

using enum formkit::TextImportKind;
using Column = formkit::TextImportColumn;

// The conversion refusals of a number that is no number.
constexpr std::string_view kNotANumber = "'%s' is not a valid floating point value";
constexpr std::string_view kNotAWholeNumber = "'%s' is not a valid integer value";

constexpr std::array<Column, 41> kColumns = {{
    {"Name1", Text},
    {"Name2", Text},
    {"Street", Text},
    {"Street2", Text},
    {"City", Text},
    {"State", Text},
    {"Zip", Zip},
    {"DeliveryPoint", Text},
    {"Foreign", Flag},
    {"Street3", Text},
    {"Apartment", Text},
    {"TINType", TinType},
    {"TIN", Tin},
    {"NameControl", Text},
    {"Account", Text},
    // The period occupied: checked by the form's hooks first.
    {.field = "OwnedFrom", .kind = Date, .cutsEveryEightCharacters = true},
    {.field = "OwnedTo", .kind = Date, .cutsEveryEightCharacters = true},
    {.field = "TotalShares", .kind = Float, .required = true, .message = kNotANumber},
    {.field = "MntPaidPct", .kind = Float, .required = true, .message = kNotANumber},
    {"RETax", Amount},
    {"Amortization", Amount},
    {"CapitalReserve", Amount},
    {"Interest", Amount},
    {"Principal", Amount},
    {.field = "Origination", .kind = Date, .message = "Mortgage origination date, %s, is not valid. ",
     .cutsEveryEightCharacters = true},
    {"Refund", Amount},
    {"Insurance", Amount},
    {"PointsPaid", Amount},
    {"PropertyIndicator", Flag},
    {"PropertyAddress1", Text},
    {"PropertyAddress2", Text},
    {"PropertyAddress3", Text},
    {"PropertyAddress4", Text},
    {"PropertyAddress5", Text},
    {.field = "NumProperties", .kind = Integer, .message = kNotAWholeNumber},
    {"Desc1", Text},
    {"Desc2", Text},
    // A date outside the tax year is dropped by the form's hooks.
    {.field = "Acquisition", .kind = Date, .message = "Mortgage acquisition date, %s, is not valid. ",
     .cutsEveryEightCharacters = true},
    {"Printed", Flag},
    {"Email", Email},
    {"", Client},
}};

} // namespace
} // namespace form_1098_text_import

const formkit::TextImportLayout k1098TextImport{.columns = form_1098_text_import::kColumns,
                                                .rollup = formkit::kTextImportRollupByTin};

} // namespace forms::mortgage
