// The values of a 1099-NEC return on the preprinted copy A: three forms a
// sheet, 11/3 inches each, in 10 points, with the filer's block in four
// lines.
#include "forms/misc_nec/misc_nec_preprinted.h"

#include "formkit/printing/preprinted_recipient_block.h"

#include <string_view>

namespace forms::misc_nec {
namespace {

using formkit::PreprintedAmount;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedStateId;
using formkit::PreprintedText;
using formkit::PreprintedValue;

// The two money boxes, and the state lines.
constexpr std::string_view kNecPreprintedMoney = "000000000000.00;(00000000000.00)";
constexpr std::string_view kNecPreprintedState = "000000000.00;(00000000.00)";

constexpr formkit::PreprintedItem kNecOwnItems[] = {
    PreprintedMark(32.7F, 3, "CorrectedG"),
    PreprintedOf(6.5F, 5.2F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.5F, 6.1F, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.5F, 7, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.5F, 7.9F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 8.9F, PreprintedValue::FilerPhone),
    PreprintedOf(56.75F, 8.6F, PreprintedValue::TaxYear),
    PreprintedOf(10, 10.8F, PreprintedValue::FilerTin),
    PreprintedOf(26, 10.8F, PreprintedValue::RecipientTin),
    PreprintedText(7.5F, 19.8F, "Account"),
    PreprintedMark(36, 19.9F, "SecondTINNotice"),
    PreprintedAmount(45, 10.8F, "Nonemployee", kNecPreprintedMoney),
    PreprintedMark(65.5F, 12.6F, "DirectSalesIndicator"),
    PreprintedAmount(45, 16.8F, "Federal", kNecPreprintedMoney),
    // The two state lines.
    PreprintedAmount(39, 19, "State1IncomeTax", kNecPreprintedState),
    PreprintedStateId(51, 19, "1"),
    PreprintedAmount(68, 19, "State1Income", kNecPreprintedState),
    PreprintedAmount(39, 20.1F, "State2IncomeTax", kNecPreprintedState),
    PreprintedStateId(51, 20.1F, "2"),
    PreprintedAmount(68, 20.1F, "State2Income", kNecPreprintedState),
};
constexpr auto kNecPreprintedItems = formkit::WithPreprintedRecipient(kNecOwnItems);

} // namespace

const formkit::PreprintedForm kNecPreprinted{
    .slotHeight = 11.0 / 3.0,
    .formsPerSheet = 3,
    .fontSize = 10,
    .filerBlock = formkit::PreprintedFilerBlock::FourLines,
    .items = kNecPreprintedItems,
};

} // namespace forms::misc_nec
