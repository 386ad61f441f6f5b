// The 1099-R's preprinted and dot-matrix layouts (see r_print_layouts.h).
#include "forms/retirement/r_print_layouts.h"

#include "formkit/printing/dot_matrix_job.h"
#include "formkit/printing/preprinted_drawer.h"
#include "forms/retirement/distribution_codes.h"

#include <string_view>

namespace forms::retirement {
namespace r_print_layouts {
namespace {

// The amounts: boxes in nine digits, box 8 and the state and local
// distributions of the preprinted form in eight; box 10 of the dot-matrix
// form in ten, box 8 there in four and the state and local distributions
// in seven; the percentages in three.
constexpr std::string_view kMoney = "000000000.00;(00000000.00)";
constexpr std::string_view kMoney8 = "00000000.00;(0000000.00)";
constexpr std::string_view kDotRoth = "0000000000.00;(000000000.00)";
constexpr std::string_view kDotOther = "0000.00";
constexpr std::string_view kDotDistribution = "0000000.00;(000000.00)";
constexpr std::string_view kPercent = "000";
// The date of payment without its slashes and century.
constexpr std::string_view kPaymentDate = "mmddyy";

// Box 2a at zero: written for the codes that ask for it, else left out.
bool PreprintedTaxableZero(const formkit::PreprintedReturnValues& values) {
    return PrintZeroTaxable(values.Text("DistCode"), values.Amount("Gross").Scaled());
}
bool DotTaxableZero(const formkit::DotMatrixReturn& values) {
    return PrintZeroTaxable(values.Text("DistCode"), values.Amount("Gross").Scaled());
}

using formkit::PreprintedAmount;
using formkit::PreprintedCopy;
using formkit::PreprintedDate;
using formkit::PreprintedItem;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedText;
using formkit::PreprintedValue;

// A payer state number's line: state + "/" + number, cut to 15.
constexpr PreprintedItem PreprintedStateLine(float line, std::string_view number) {
    PreprintedItem item = formkit::PreprintedStateId(54.5F, line, number);
    item.maxLength = 15;
    return item;
}

constexpr PreprintedItem kPreprintedItems[] = {
    PreprintedMark(33, 3, "CorrectedG"),
    PreprintedOf(6.5F, 5.8F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.5F, 6.7F, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.5F, 7.6F, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.5F, 8.5F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 9.4F, PreprintedValue::FilerLine, 5),
    PreprintedOf(6.5F, 10.6F, PreprintedValue::FilerPhone),
    PreprintedOf(10, 14.9F, PreprintedValue::FilerTin),
    PreprintedOf(27, 14.9F, PreprintedValue::RecipientTin),
    PreprintedOf(6.5F, 17.5F, PreprintedValue::RecipientLine, 1, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 18.5F, PreprintedValue::RecipientLine, 2, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 19.5F, PreprintedValue::RecipientLine, 3, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 20.5F, PreprintedValue::RecipientLine, 4, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 21.5F, PreprintedValue::RecipientLine, 5, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 22.5F, PreprintedValue::RecipientLine, 6, PreprintedCopy::NotFedCopyA),
    PreprintedText(6.5F, 17.1F, "Name1", PreprintedCopy::FedCopyA),
    PreprintedText(6.5F, 18.1F, "Name2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 20.9F, PreprintedValue::StreetLine, 0, PreprintedCopy::FedCopyA),
    PreprintedText(6.5F, 21.9F, "Street2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 23.9F, PreprintedValue::CityLine, 0, PreprintedCopy::FedCopyA),
    PreprintedAmount(7, 26.75F, "InRothRollover", kMoney),
    PreprintedText(25, 26.75F, "RothDate"),
    PreprintedMark(35, 26.8F, "FATCA"),
    PreprintedText(7, 29.9F, "Account"),
    PreprintedDate(33, 29.9F, "DateOfPayment", kPaymentDate),
    PreprintedAmount(42, 5.5F, "Gross", kMoney),
    PreprintedItem{.column = 42, .line = 8.5F, .value = PreprintedValue::Amount, .field = "Taxable",
                   .format = kMoney, .showZero = &PreprintedTaxableZero},
    PreprintedMark(50.75F, 10.7F, "TaxableNotDetermined"),
    PreprintedMark(62.75F, 10.7F, "TotalDist"),
    PreprintedAmount(42, 14.9F, "Capital", kMoney),
    PreprintedAmount(56, 14.9F, "Federal", kMoney),
    PreprintedAmount(42, 18.9F, "Employee", kMoney),
    PreprintedAmount(56, 18.9F, "NetUnreal", kMoney),
    PreprintedText(44, 22, "DistCode"),
    PreprintedMark(51, 21.9F, "IRASEP"),
    PreprintedAmount(51, 21.9F, "Other", kMoney8),
    PreprintedAmount(62, 21.9F, "OtherPct", kPercent),
    PreprintedAmount(48.5F, 23.9F, "YourPct", kPercent),
    PreprintedAmount(56, 23.9F, "TotalEmployee", kMoney),
    PreprintedAmount(42, 25.9F, "State1Tax", kMoney),
    PreprintedStateLine(25.9F, "1"),
    PreprintedAmount(69, 25.9F, "State1Dist", kMoney8),
    PreprintedAmount(42, 26.95F, "State2Tax", kMoney),
    PreprintedStateLine(26.95F, "2"),
    PreprintedAmount(69, 26.95F, "State2Dist", kMoney8),
    PreprintedAmount(42, 28.9F, "Local1Tax", kMoney),
    PreprintedText(54.5F, 28.9F, "Local1"),
    PreprintedAmount(69, 28.9F, "Local1Dist", kMoney8),
    PreprintedAmount(42, 29.95F, "Local2Tax", kMoney),
    PreprintedText(54.5F, 29.95F, "Local2"),
    PreprintedAmount(69, 29.95F, "Local2Dist", kMoney8),
};

using formkit::DotMatrixItem;
using DotValue = formkit::DotValue;

// Names, streets and the city line cut to 32 characters; the payer state
// numbers to 13.
constexpr uint8_t kDotWidth = 32;
constexpr uint8_t kDotStateIdWidth = 13;

constexpr DotMatrixItem kDotItems[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 41, DotValue::Amount, "Gross", kMoney},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {.line = 7, .column = 41, .value = DotValue::Amount, .field = "Taxable", .format = kMoney,
     .showZero = &DotTaxableZero},
    {8, 7, DotValue::FilerLine, {}, {}, {}, 5},
    {9, 7, DotValue::FilerPhone},
    {9, 51, DotValue::Mark, "TaxableNotDetermined", {}, "X"},
    {9, 63, DotValue::Mark, "TotalDist", {}, "X"},
    {13, 9, DotValue::FilerTin},
    {13, 26, DotValue::RecipientTin},
    {13, 41, DotValue::Amount, "Capital", kMoney},
    {13, 55, DotValue::Amount, "Federal", kMoney},
    {16, 7, DotValue::Text, "Name1", {}, {}, kDotWidth},
    {17, 7, DotValue::Text, "Name2", {}, {}, kDotWidth},
    {17, 41, DotValue::Amount, "Employee", kMoney},
    {17, 55, DotValue::Amount, "NetUnreal", kMoney},
    {19, 7, DotValue::StreetLine, {}, {}, {}, kDotWidth},
    {20, 7, DotValue::Text, "Street2", {}, {}, kDotWidth},
    {20, 45, DotValue::Text, "DistCode"},
    {20, 51, DotValue::Mark, "IRASEP", {}, "X"},
    {20, 54, DotValue::Amount, "Other", kDotOther},
    {20, 62, DotValue::Amount, "OtherPct", kPercent},
    {22, 7, DotValue::CityLine, {}, {}, {}, kDotWidth},
    {22, 49, DotValue::Amount, "YourPct", kPercent},
    {22, 55, DotValue::Amount, "TotalEmployee", kMoney},
    {24, 41, DotValue::Amount, "State1Tax", kMoney},
    {24, 54, DotValue::StateId, "1", {}, {}, kDotStateIdWidth},
    {24, 69, DotValue::Amount, "State1Dist", kDotDistribution},
    {25, 7, DotValue::Amount, "InRothRollover", kDotRoth},
    {25, 25, DotValue::Text, "RothDate"},
    {25, 35, DotValue::Mark, "FATCA", {}, "X"},
    {25, 41, DotValue::Amount, "State2Tax", kMoney},
    {25, 54, DotValue::StateId, "2", {}, {}, kDotStateIdWidth},
    {25, 69, DotValue::Amount, "State2Dist", kDotDistribution},
    {27, 41, DotValue::Amount, "Local1Tax", kMoney},
    {27, 55, DotValue::Text, "Local1"},
    {27, 69, DotValue::Amount, "Local1Dist", kDotDistribution},
    {28, 8, DotValue::Text, "Account"},
    {28, 33, DotValue::Date, "DateOfPayment", kPaymentDate},
    {28, 41, DotValue::Amount, "Local2Tax", kMoney},
    {28, 55, DotValue::Text, "Local2"},
    {28, 69, DotValue::Amount, "Local2Dist", kDotDistribution},
};

// The alignment sample ticks box 2b's two boxes and IRA/SEP/SIMPLE and
// fills both percentages with 99.
constexpr std::string_view kAlignmentFlags[] = {"TotalDist", "TaxableNotDetermined", "IRASEP"};
constexpr formkit::DotSampleAmount kAlignmentAmounts[] = {{"OtherPct", 9900}, {"YourPct", 9900}};

} // namespace
} // namespace r_print_layouts

const formkit::PreprintedForm kRPreprinted{
    .slotHeight = 5.5,
    .formsPerSheet = 2,
    .fontSize = 10,
    .filerBlock = formkit::PreprintedFilerBlock::FiveLines,
    .items = r_print_layouts::kPreprintedItems,
};

const formkit::DotMatrixForm kRDotMatrix{
    .linesPerForm = 33,
    .formsPerPage = 2,
    .filerBlock = formkit::DotFilerBlock::FiveLines,
    .items = r_print_layouts::kDotItems,
    .alignmentFlags = r_print_layouts::kAlignmentFlags,
    .typeBoxLine = 21,
    .typeBoxColumn = 41,
    .withheldOn1096 = true,
    .alignmentAmounts = r_print_layouts::kAlignmentAmounts,
};

} // namespace forms::retirement
