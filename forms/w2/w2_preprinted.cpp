// The preprinted W-2 (see w2_preprinted.h).
#include "forms/w2/w2_preprinted.h"

#include <cstdint>

namespace forms::w2 {
namespace {

using formkit::PreprintedAmount;
using formkit::PreprintedItem;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedText;
using formkit::PreprintedToken;
using V = formkit::PreprintedValue;

constexpr std::string_view kA10 = "0000000000.00;(000000000.00)";
constexpr std::string_view kA7 = "0000000.00;(000000.00)";
constexpr std::string_view kA6 = "000000.00;(00000.00)";

// A box 12 amount: printed only when not zero.
constexpr PreprintedItem Box12Amount(float line, std::string_view field) {
    return PreprintedItem{.column = 69, .line = line, .value = V::AmountIfAny, .field = field, .format = kA7};
}

// The first name and middle initial in the room of the name box.
constexpr uint8_t kFirstNameRoom = 16;

constexpr PreprintedItem kW2PreprintedItems[] = {
    // The corrected or reissued notice above the form.
    PreprintedToken(61, 2.5F, "~RE"),
    // The employee's SSN as box a of the images prints it (truncated as
    // the copy asks, "APPLIED FOR" or zeros without one), the employer's
    // EIN, boxes 1 and 2.
    PreprintedToken(26, 4.85F, "~A"),
    PreprintedOf(20, 6.9F, V::FilerTin),
    PreprintedAmount(49, 6.9F, "Wages", kA10),
    PreprintedAmount(66, 6.9F, "Federal", kA10),
    // The employer's block beside boxes 3 to 8.
    PreprintedOf(7, 8.9F, V::FilerLine, 1),
    PreprintedOf(7, 9.9F, V::FilerLine, 2),
    PreprintedOf(7, 10.9F, V::FilerLine, 3),
    PreprintedOf(7, 11.9F, V::FilerLine, 4),
    PreprintedOf(7, 12.9F, V::FilerLine, 5),
    PreprintedAmount(49, 8.9F, "SSWages", kA10),
    PreprintedAmount(66, 8.9F, "SSTax", kA10),
    PreprintedAmount(49, 10.9F, "MDWages", kA10),
    PreprintedAmount(66, 10.9F, "MDTax", kA10),
    PreprintedAmount(49, 12.9F, "SSTips", kA10),
    PreprintedAmount(66, 12.9F, "AllTips", kA10),
    // Control number, box 10, the employee's name, box 11, box 12a.
    PreprintedText(20, 14.8F, "Control"),
    PreprintedAmount(66, 14.9F, "DepCare", kA10),
    PreprintedItem{.column = 7, .line = 16.85F, .value = V::Token, .field = "~E.1", .maxLength = kFirstNameRoom},
    PreprintedText(26, 16.85F, "LastName"),
    PreprintedText(44, 16.85F, "Suffix"),
    PreprintedItem{.column = 49, .line = 16.9F, .value = V::AmountSum, .field = "Nonqual,NonqualNot457", .format = kA10},
    PreprintedText(65.5F, 16.9F, "B12Code1"),
    Box12Amount(16.9F, "B12Amt1"),
    // The employee's whole name above the address, unless the employer
    // keeps it off.
    PreprintedItem{.column = 7, .line = 19, .value = V::Token, .field = "~F.0", .unlessClientFlag = "W2SuppressFullName"},
    // Box 13's marks, box 12b.
    PreprintedMark(50, 18.95F, "StatutoryEmployee"),
    PreprintedMark(55, 18.95F, "RetirementPlan"),
    PreprintedMark(60, 18.95F, "ThirdPartySickPay"),
    PreprintedText(65.5F, 18.9F, "B12Code2"),
    Box12Amount(18.9F, "B12Amt2"),
    // The employee's address block, box 14, boxes 12c and 12d.
    PreprintedOf(7, 20, V::RecipientLine, 1),
    PreprintedOf(7, 21, V::RecipientLine, 2),
    PreprintedOf(7, 22, V::RecipientLine, 3),
    PreprintedOf(7, 23, V::RecipientLine, 4),
    PreprintedText(47.3F, 21, "B14Line1"),
    PreprintedText(47.3F, 22, "B14Line2"),
    PreprintedText(47.3F, 23, "B14Line3"),
    PreprintedText(47.3F, 24, "B14Line4"),
    PreprintedText(65.5F, 20.9F, "B12Code3"),
    Box12Amount(20.9F, "B12Amt3"),
    PreprintedText(65.5F, 22.9F, "B12Code4"),
    Box12Amount(22.9F, "B12Amt4"),
    // The two state lines; the New Jersey private plan "99" prints as NJ.
    PreprintedToken(7, 25.8F, "~S1"),
    PreprintedText(11, 25.8F, "PayerState1Number"),
    PreprintedAmount(29, 25.8F, "State1Wages", kA7),
    PreprintedAmount(41, 25.8F, "State1Tax", kA6),
    PreprintedAmount(52, 25.8F, "Local1Wages", kA7),
    PreprintedAmount(64, 25.8F, "Local1Tax", kA6),
    PreprintedText(74.08F, 25.8F, "Local1"),
    PreprintedToken(7, 27.7F, "~S2"),
    PreprintedText(11, 27.7F, "PayerState2Number"),
    PreprintedAmount(29, 27.7F, "State2Wages", kA7),
    PreprintedAmount(41, 27.7F, "State2Tax", kA6),
    PreprintedAmount(52, 27.7F, "Local2Wages", kA7),
    PreprintedAmount(64, 27.7F, "Local2Tax", kA6),
    PreprintedText(74.08F, 27.7F, "Local2"),
};

} // namespace

const formkit::PreprintedForm kW2Preprinted{
    .slotHeight = 5.5,
    .formsPerSheet = 2,
    .fontSize = 12,
    .items = kW2PreprintedItems,
};

} // namespace forms::w2
