// The 1099-PATR preprinted copy A (see cap_patr_ltc_preprinted.h).
#include "forms/cap_patr_ltc/cap_patr_ltc_preprinted.h"

#include "formkit/printing/preprinted_drawer.h"
#include "platform/text/trim.h"

namespace forms::cap_patr_ltc {
namespace {

using formkit::PreprintedAmount;
using formkit::PreprintedCopy;
using formkit::PreprintedItem;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedText;
using formkit::PreprintedToken;
using formkit::PreprintedValue;

constexpr std::string_view kPreprintedMoney = "000000000.00;(00000000.00)";

bool WithBox12Type(const formkit::PreprintedReturnValues& values) { return !values.Text("Box12Type").empty(); }
bool WithoutBox12Type(const formkit::PreprintedReturnValues& values) { return values.Text("Box12Type").empty(); }

// The box 12 amount at `column` while `when` says so.
constexpr PreprintedItem Box12Amount(float column, bool (*when)(const formkit::PreprintedReturnValues&)) {
    PreprintedItem item = PreprintedAmount(column, 19.8F, "Box12", kPreprintedMoney);
    item.when = when;
    return item;
}

constexpr PreprintedItem kPatrPreprintedItems[] = {
    PreprintedMark(33, 2.8F, "CorrectedG"),
    PreprintedAmount(42, 4.8F, "Patronage", kPreprintedMoney),
    PreprintedOf(6.5F, 5.2F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.5F, 6.0F, PreprintedValue::FilerLine, 2),
    PreprintedAmount(42, 6.8F, "NonPatronage", kPreprintedMoney),
    PreprintedOf(6.5F, 6.8F, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.5F, 7.6F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 8.8F, PreprintedValue::FilerPhone),
    PreprintedOf(56.5F, 8.8F, PreprintedValue::TaxYear),
    PreprintedAmount(42, 8.8F, "PerUnitRetain", kPreprintedMoney),
    PreprintedOf(10, 10.75F, PreprintedValue::FilerTin),
    PreprintedOf(26, 10.75F, PreprintedValue::RecipientTin),
    PreprintedAmount(42, 10.8F, "Federal", kPreprintedMoney),
    PreprintedAmount(56, 10.8F, "Redemption", kPreprintedMoney),
    PreprintedOf(6.5F, 12.8F, PreprintedValue::RecipientLine, 1, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 13.8F, PreprintedValue::RecipientLine, 2, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 14.8F, PreprintedValue::RecipientLine, 3, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 15.8F, PreprintedValue::RecipientLine, 4, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 16.8F, PreprintedValue::RecipientLine, 5, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 17.8F, PreprintedValue::RecipientLine, 6, PreprintedCopy::NotFedCopyA),
    PreprintedText(6.5F, 12.75F, "Name1", PreprintedCopy::FedCopyA),
    PreprintedText(6.5F, 13.75F, "Name2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 15.75F, PreprintedValue::StreetLine, 0, PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 17.75F, PreprintedValue::CityLine, 0, PreprintedCopy::FedCopyA),
    PreprintedAmount(42, 13.8F, "DomesticDeduction", kPreprintedMoney),
    PreprintedAmount(56, 13.8F, "QualifiedPayments", kPreprintedMoney),
    PreprintedAmount(42, 15.8F, "QualifiedItems", kPreprintedMoney),
    PreprintedAmount(56, 15.8F, "SSTBItems", kPreprintedMoney),
    PreprintedAmount(42, 17.8F, "InvestmentCredit", kPreprintedMoney),
    PreprintedAmount(56, 17.8F, "WorkOpportunityCredit", kPreprintedMoney),
    PreprintedText(7, 19.75F, "Account"),
    PreprintedMark(36, 19.8F, "SecondTINNotice"),
    Box12Amount(42, WithoutBox12Type),
    Box12Amount(40, WithBox12Type),
    PreprintedToken(50.5F, 19.8F, kPreprintedBox12TypeToken),
    PreprintedMark(63, 19.8F, "SpecCoop"),
};

} // namespace

std::string PreprintedBox12Type(std::string_view type) {
    const std::string trimmed = platform::TrimStr(type);
    if (trimmed.empty() || trimmed.size() >= 9) return trimmed;
    return (trimmed.size() == 8 ? "/" : "/ ") + trimmed;
}

const formkit::PreprintedForm kPatrPreprinted{
    .slotHeight = 11.0 / 3.0,
    .formsPerSheet = 3,
    .fontSize = 10,
    .filerBlock = formkit::PreprintedFilerBlock::FourLines,
    .items = kPatrPreprintedItems,
};

} // namespace forms::cap_patr_ltc
