// The 1099-NEC description: the form's identity and the first of its boxes
// (the recipient's TIN type, TIN and name, box 1 and box 4), bound to the
// columns of its return table T0NE.
#include "formkit/form_catalog.h"

namespace formkit {
namespace {

using enum BoxKind;

constexpr Box kNecBoxes[] = {
    {.caption = "TIN Type", .field = "TINType", .kind = List, .at = {0, 0}, .help = 199,
     .hint = "SSN=Social Security~EIN=Employer ID~N/A=Not Available|", .items = "SSN|EIN|N/A"},
    {.caption = "RECIPIENT'S TIN", .field = "TIN", .kind = Masked, .at = {0, 1, 1, 2},
     .hint = "Recipient's taxpayer identification number|", .accept = "000000000"},
    {.caption = "RECIPIENT'S name", .field = "Name1", .kind = Text, .at = {1, 0, 1, 3},
     .hint = "Recipient's name|"},
    {.caption = "1 Nonemployee compensation", .field = "Nonemployee", .kind = Amount, .at = {0, 3, 1, 2},
     .hint = "Nonemployee compensation|"},
    {.caption = "4 Federal income tax withheld", .field = "Federal", .kind = Amount, .at = {1, 3, 1, 2},
     .hint = "Federal income tax withheld|"},
};
static_assert(CellsAreDistinct(kNecBoxes));

// Totals: every amount box; the 1096 reports box 1 and box 4.
constexpr std::string_view kNecSummed[] = {"Federal",     "Nonemployee",   "State1Income", "State1IncomeTax",
                                           "State2Income", "State2IncomeTax"};
constexpr std::string_view kNecReported1096[] = {"Nonemployee"};

} // namespace

const FormDescription kNecDescription{
    .formType = 1,
    .className = "TqlNEC",
    .recordNoun = "recipient",
    .returnTypeCode = "NE",
    .boxes = kNecBoxes,
    .summedAmounts = kNecSummed,
    .reported1096 = kNecReported1096,
    .withheld1096 = "Federal",
};

} // namespace formkit
