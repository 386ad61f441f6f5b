// The preprinted copies A of the 1099-A, 1099-C and 1099-S forms (see
// acs_preprinted.h).
#include "forms/acs/acs_preprinted.h"

#include "formkit/printing/preprinted_recipient_block.h"

#include <string_view>

namespace forms::acs {
namespace {

using formkit::PreprintedAmount;
using formkit::PreprintedDate;
using formkit::PreprintedItem;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedText;
using formkit::PreprintedValue;

constexpr std::string_view kPreprinted9 = "000000000.00;(00000000.00)";
constexpr std::string_view kPreprinted10 = "0000000000.00;(000000000.00)";

constexpr PreprintedItem kAOwnItems[] = {
    PreprintedMark(33, 2.9F, "CorrectedG"),
    PreprintedOf(6.5F, 5.2F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.5F, 6.1F, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.5F, 7, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.5F, 7.9F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 8.9F, PreprintedValue::FilerPhone),
    PreprintedOf(58, 7.8F, PreprintedValue::TaxYear),
    PreprintedOf(10, 10.8F, PreprintedValue::FilerTin),
    PreprintedOf(26, 10.8F, PreprintedValue::RecipientTin),
    PreprintedText(7.5F, 19.8F, "Account"),
    PreprintedDate(43, 10.8F, "Acquired"),
    PreprintedAmount(55, 10.8F, "Balance", kPreprinted10),
    PreprintedAmount(55, 13.8F, "FairMarket", kPreprinted10),
    PreprintedMark(66, 15.8F, "Responsible"),
    PreprintedText(43, 18.5F, "Description1"),
    PreprintedText(43, 19.5F, "Description2"),
};
constexpr auto kAPreprintedItems = formkit::WithPreprintedRecipient(kAOwnItems);

constexpr PreprintedItem kCOwnItems[] = {
    PreprintedMark(32.75F, 2.9F, "CorrectedG"),
    PreprintedOf(6.5F, 5.2F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.5F, 6.1F, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.5F, 7, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.5F, 7.9F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 8.8F, PreprintedValue::FilerPhone),
    PreprintedOf(56.5F, 8.8F, PreprintedValue::TaxYear),
    PreprintedOf(10, 10.8F, PreprintedValue::FilerTin),
    PreprintedOf(27, 10.8F, PreprintedValue::RecipientTin),
    PreprintedText(7, 19.9F, "Account"),
    PreprintedDate(43, 4.9F, "Canceled"),
    PreprintedAmount(42, 6.9F, "Amount", kPreprinted9),
    PreprintedAmount(42, 8.9F, "Interest", kPreprinted9),
    PreprintedText(43, 11.3F, "Description1"),
    PreprintedText(43, 12.3F, "Description2"),
    PreprintedText(43, 13.3F, "Description3"),
    PreprintedMark(65.5F, 15.5F, "Liable"),
    PreprintedText(46.5F, 19.9F, "ECode"),
    PreprintedAmount(56, 19.9F, "FairMarket", kPreprinted9),
};
constexpr auto kCPreprintedItems = formkit::WithPreprintedRecipient(kCOwnItems);

constexpr PreprintedItem kSOwnItems[] = {
    PreprintedMark(32.1F, 3, "CorrectedG"),
    PreprintedOf(6.5F, 5.4F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.5F, 6.2F, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.5F, 7, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.5F, 7.8F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 8.8F, PreprintedValue::FilerPhone),
    PreprintedOf(57, 8.8F, PreprintedValue::TaxYear),
    PreprintedOf(10, 10.8F, PreprintedValue::FilerTin),
    PreprintedOf(27, 10.8F, PreprintedValue::RecipientTin),
    PreprintedText(7, 19.8F, "Account"),
    PreprintedDate(42, 5.8F, "Closing"),
    PreprintedAmount(41, 8.8F, "Gross", kPreprinted10),
    PreprintedText(43, 10.9F, "Description1"),
    PreprintedText(43, 11.9F, "Description2"),
    PreprintedText(43, 12.9F, "Description3"),
    PreprintedMark(65.3F, 14.7F, "Receive"),
    PreprintedMark(65.3F, 17.5F, "ForeignTransferor"),
    PreprintedAmount(41, 19.8F, "Tax", kPreprinted10),
};
constexpr auto kSPreprintedItems = formkit::WithPreprintedRecipient(kSOwnItems);

} // namespace

const formkit::PreprintedForm kAPreprinted{
    .slotHeight = 11.0 / 3.0,
    .formsPerSheet = 3,
    .fontSize = 10,
    .filerBlock = formkit::PreprintedFilerBlock::FourLines,
    .items = kAPreprintedItems,
};

const formkit::PreprintedForm kCPreprinted{
    .slotHeight = 11.0 / 3.0,
    .formsPerSheet = 3,
    .fontSize = 10,
    .filerBlock = formkit::PreprintedFilerBlock::FourLines,
    .items = kCPreprintedItems,
};

const formkit::PreprintedForm kSPreprinted{
    .slotHeight = 11.0 / 3.0,
    .formsPerSheet = 3,
    .fontSize = 10,
    .filerBlock = formkit::PreprintedFilerBlock::FourLines,
    .items = kSPreprintedItems,
};

} // namespace forms::acs
