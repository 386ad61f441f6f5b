// The values of a 1099-MISC return on the preprinted copy A: two forms a
// sheet, 5.5 inches each, in 10 points; the state's ID in 9 points.
#include "forms/misc_nec/misc_nec_preprinted.h"

#include <string_view>

namespace forms::misc_nec {
namespace {

using formkit::PreprintedAmount;
using formkit::PreprintedCopy;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedStateId;
using formkit::PreprintedText;
using formkit::PreprintedValue;

// The money boxes, and the state income.
constexpr std::string_view kMiscPreprintedMoney = "000000000.00;(00000000.00)";
// One digit shorter than the money picture, for the state income at column 69, the rightmost
// values of the form. A negative gives up a digit for its opening parenthesis, so both halves have
// eight characters before the decimal point.
constexpr std::string_view kMiscPreprintedStateIncome = "00000000.00;(0000000.00)";
// The state's ID is drawn smaller, and half a column further left when the
// payer's number fills its 15 characters.
constexpr uint8_t kMiscPreprintedIdFont = 9;
// Serves as the size of the whole form in kMiscPreprinted and is also passed to the two state
// incomes, which each follow a state ID drawn in 9 points. Changing it here keeps those in step.
constexpr uint8_t kMiscPreprintedFont = 10;
// A column, like the 55 it replaces: an ID of 14 characters starts at 55, one of 15 at 54.5. Move
// both numbers together.
constexpr float kMiscPreprintedLongIdColumn = 54.5F;

constexpr formkit::PreprintedItem kMiscPreprintedItems[] = {
    PreprintedMark(32.6F, 2.9F, "CorrectedG"),
    PreprintedOf(6.5F, 5.5F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.5F, 6.5F, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.5F, 7.5F, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.5F, 8.5F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 9.5F, PreprintedValue::FilerLine, 5),
    PreprintedOf(6.5F, 10.8F, PreprintedValue::FilerPhone),
    PreprintedOf(10, 14.8F, PreprintedValue::FilerTin),
    PreprintedOf(27, 14.8F, PreprintedValue::RecipientTin),
    // The recipient: the address block, or on the federal copy its own
    // lines.
    PreprintedOf(6.5F, 17.5F, PreprintedValue::RecipientLine, 1, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 18.5F, PreprintedValue::RecipientLine, 2, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 19.5F, PreprintedValue::RecipientLine, 3, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 20.5F, PreprintedValue::RecipientLine, 4, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 21.5F, PreprintedValue::RecipientLine, 5, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 22.5F, PreprintedValue::RecipientLine, 6, PreprintedCopy::NotFedCopyA),
    PreprintedText(6.5F, 16.5F, "Name1", PreprintedCopy::FedCopyA),
    PreprintedText(6.5F, 17.5F, "Name2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 19.8F, PreprintedValue::StreetLine, 0, PreprintedCopy::FedCopyA),
    PreprintedText(6.5F, 20.8F, "Street2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 23, PreprintedValue::CityLine, 0, PreprintedCopy::FedCopyA),
    PreprintedMark(36, 26.6F, "SecondTINNotice"),
    PreprintedText(7, 26.7F, "Account"),
    PreprintedMark(30, 26.6F, "FATCA"),
    PreprintedAmount(42, 5.5F, "Rents", kMiscPreprintedMoney),
    PreprintedOf(56.75F, 8.6F, PreprintedValue::TaxYear),
    PreprintedAmount(42, 8.5F, "Royalties", kMiscPreprintedMoney),
    PreprintedAmount(42, 10.8F, "Other", kMiscPreprintedMoney),
    PreprintedAmount(56, 10.8F, "Federal", kMiscPreprintedMoney),
    PreprintedAmount(42, 14.8F, "Fishing", kMiscPreprintedMoney),
    PreprintedAmount(56, 14.8F, "Medical", kMiscPreprintedMoney),
    PreprintedMark(51, 18, "DirectSalesIndicator"),
    PreprintedAmount(56, 17.8F, "Substitute", kMiscPreprintedMoney),
    PreprintedAmount(42, 20.8F, "CropInsurance", kMiscPreprintedMoney),
    PreprintedAmount(56, 20.8F, "AttorneyFees", kMiscPreprintedMoney),
    PreprintedAmount(42, 23.8F, "FishPurchased", kMiscPreprintedMoney),
    PreprintedAmount(56, 23.8F, "Sec409A", kMiscPreprintedMoney),
    PreprintedAmount(42, 26.8F, "ExcessGoldenParachute", kMiscPreprintedMoney),
    PreprintedAmount(56, 26.8F, "Nonqual", kMiscPreprintedMoney),
    // The two state lines.
    PreprintedAmount(42, 28.9F, "State1IncomeTax", kMiscPreprintedMoney),
    PreprintedStateId(55, 28.9F, "1", kMiscPreprintedIdFont, kMiscPreprintedLongIdColumn),
    PreprintedAmount(69, 28.9F, "State1Income", kMiscPreprintedStateIncome, kMiscPreprintedFont),
    PreprintedAmount(42, 30, "State2IncomeTax", kMiscPreprintedMoney),
    PreprintedStateId(55, 30, "2", kMiscPreprintedIdFont, kMiscPreprintedLongIdColumn),
    PreprintedAmount(69, 30, "State2Income", kMiscPreprintedStateIncome, kMiscPreprintedFont),
};

} // namespace

// Two slots of 5.5 inches make up an 11-inch sheet, and item positions count within one slot. The
// five filer lines in the items must match FiveLines.
const formkit::PreprintedForm kMiscPreprinted{
    .slotHeight = 5.5,
    .formsPerSheet = 2,
    .fontSize = kMiscPreprintedFont,
    .filerBlock = formkit::PreprintedFilerBlock::FiveLines,
    .items = kMiscPreprintedItems,
};

} // namespace forms::misc_nec
