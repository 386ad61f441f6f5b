// The preprinted copies A of the four investment-income forms (see
// investment_preprinted.h). Amounts end at the same column whatever their
// size (the picture keeps its width in the fixed-pitch font); a payer state
// number longer than its box's 12 characters is drawn in 8 points.
#include "forms/investment/investment_preprinted.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace forms::investment {
namespace {

using formkit::PreprintedAmount;
using formkit::PreprintedClientText;
using formkit::PreprintedCopy;
using formkit::PreprintedDate;
using formkit::PreprintedItem;
using formkit::PreprintedLongText;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedText;
using formkit::PreprintedValue;

constexpr std::string_view kA8 = "00000000.00;(0000000.00)";
constexpr std::string_view kA9 = "000000000.00;(00000000.00)";
constexpr std::string_view kA10 = "0000000000.00;(000000000.00)";

// A payer state number: 8 points beyond 12 characters.
constexpr uint8_t kStateNumberRoom = 12;
constexpr uint8_t kStateNumberSmallFont = 8;
constexpr PreprintedItem StateNumber(float column, float line, std::string_view field) {
    return PreprintedLongText(column, line, field, kStateNumberRoom, kStateNumberSmallFont);
}

// Line `index` of the filer's block and of the recipient's, and the
// federal copy's own recipient lines.
constexpr PreprintedItem FilerLine(uint8_t index, float line) {
    return PreprintedOf(6.5F, line, PreprintedValue::FilerLine, index);
}
constexpr PreprintedItem RecipientLine(uint8_t index, float line) {
    return PreprintedOf(6.5F, line, PreprintedValue::RecipientLine, index, PreprintedCopy::NotFedCopyA);
}
constexpr PreprintedItem FedText(float line, std::string_view field) {
    return PreprintedText(6.5F, line, field, PreprintedCopy::FedCopyA);
}
constexpr PreprintedItem FedOf(float line, PreprintedValue value) {
    return PreprintedOf(6.5F, line, value, 0, PreprintedCopy::FedCopyA);
}
constexpr PreprintedItem TinOf(float column, float line, PreprintedValue value, PreprintedCopy copy) {
    return PreprintedOf(column, line, value, 0, copy);
}

constexpr PreprintedItem kBItems[] = {
    PreprintedMark(32, 3, "CorrectedG"),
    FilerLine(1, 5.6F), FilerLine(2, 6.6F), FilerLine(3, 7.6F), FilerLine(4, 8.6F), FilerLine(5, 9.6F),
    PreprintedOf(6.5F, 10.8F, PreprintedValue::FilerPhone),
    TinOf(10, 14, PreprintedValue::FilerTin, PreprintedCopy::NotFedCopyA),
    TinOf(10, 15, PreprintedValue::FilerTin, PreprintedCopy::FedCopyA),
    TinOf(27, 14, PreprintedValue::RecipientTin, PreprintedCopy::NotFedCopyA),
    TinOf(27, 15, PreprintedValue::RecipientTin, PreprintedCopy::FedCopyA),
    PreprintedText(47.9F, 4.8F, "CB8949A", PreprintedCopy::NotFedCopyA),
    PreprintedText(40.9F, 5.8F, "CB8949B", PreprintedCopy::NotFedCopyA),
    PreprintedText(40.9F, 6.8F, "CB8949C", PreprintedCopy::NotFedCopyA),
    RecipientLine(1, 17.1F), RecipientLine(2, 18.1F), RecipientLine(3, 19.1F),
    RecipientLine(4, 20.1F), RecipientLine(5, 21.1F), RecipientLine(6, 22.1F),
    PreprintedText(47.9F, 5.6F, "CB8949A", PreprintedCopy::FedCopyA),
    FedText(16.9F, "Name1"), FedText(17.9F, "Name2"),
    FedOf(19.8F, PreprintedValue::StreetLine), FedText(20.8F, "Street2"),
    FedOf(23, PreprintedValue::CityLine),
    PreprintedText(7, 25.8F, "Account"),
    PreprintedMark(35.5F, 25.9F, "SecondTINNotice"),
    PreprintedText(7, 27.8F, "Cusip"),
    PreprintedMark(36.6F, 27.9F, "FATCA"),
    PreprintedText(40.9F, 8.8F, "Description"),
    PreprintedDate(42, 10.8F, "Acquisition"),
    PreprintedDate(56, 10.8F, "Disposition"),
    PreprintedAmount(41, 12.8F, "Proceeds", kA10),
    PreprintedAmount(55, 12.8F, "Cost", kA10),
    PreprintedAmount(41, 14.8F, "Accrued", kA10),
    PreprintedAmount(55, 14.8F, "WashSaleLoss", kA10),
    PreprintedMark(51, 16, "ShortTerm"),
    PreprintedMark(51, 17, "LongTerm"),
    PreprintedMark(51, 18, "Ordinary"),
    PreprintedMark(65, 17, "Collectibles"),
    PreprintedMark(65, 18, "QOF"),
    PreprintedAmount(41, 19.8F, "Federal", kA10),
    PreprintedMark(64.1F, 20, "Noncovered"),
    PreprintedMark(51, 22, "Gp"),
    PreprintedMark(51, 23, "Gplc"),
    PreprintedMark(64.1F, 23, "LossNotAllowed"),
    PreprintedAmount(41, 25.8F, "Profit", kA10),
    PreprintedAmount(55, 25.8F, "UnrealLastYear", kA10),
    PreprintedAmount(41, 28.8F, "UnrealThisYear", kA10),
    PreprintedAmount(55, 28.8F, "Aggregate", kA10),
    PreprintedMark(50.1F, 30.85F, "BasisReported"),
    PreprintedAmount(55.1F, 30.95F, "Bartering", kA10),
    PreprintedText(9, 29.8F, "State1"), StateNumber(16, 29.8F, "PayerState1Number"),
    PreprintedAmount(27.5F, 29.8F, "State1Tax", kA9),
    PreprintedText(9, 30.9F, "State2"), StateNumber(16, 30.9F, "PayerState2Number"),
    PreprintedAmount(27.5F, 30.9F, "State2Tax", kA9),
};

constexpr PreprintedItem kDivItems[] = {
    PreprintedMark(32.5F, 2.9F, "CorrectedG"),
    FilerLine(1, 5.5F), FilerLine(2, 6.5F), FilerLine(3, 7.5F), FilerLine(4, 8.5F), FilerLine(5, 9.5F),
    PreprintedOf(6.5F, 10.5F, PreprintedValue::FilerPhone),
    PreprintedOf(10, 14.85F, PreprintedValue::FilerTin),
    PreprintedOf(27, 14.85F, PreprintedValue::RecipientTin),
    RecipientLine(1, 18), RecipientLine(2, 19), RecipientLine(3, 20),
    RecipientLine(4, 21), RecipientLine(5, 22), RecipientLine(6, 23),
    FedText(16.8F, "Name1"), FedText(17.8F, "Name2"),
    FedOf(19.8F, PreprintedValue::StreetLine), FedText(20.8F, "Street2"),
    FedOf(23.5F, PreprintedValue::CityLine),
    PreprintedText(7.5F, 29.5F, "Account"),
    PreprintedOf(57, 8.75F, PreprintedValue::TaxYear),
    PreprintedMark(35.5F, 26.8F, "FATCA"),
    PreprintedMark(35.5F, 28.95F, "SecondTINNotice"),
    PreprintedAmount(42, 5.5F, "Ordinary", kA9),
    PreprintedAmount(42, 8.5F, "QualifiedDividends", kA9),
    PreprintedAmount(42, 10.85F, "Capital", kA9), PreprintedAmount(56, 10.85F, "S1250", kA9),
    PreprintedAmount(42, 12.85F, "S1202", kA9), PreprintedAmount(56, 12.85F, "Collectibles", kA9),
    PreprintedAmount(42, 14.85F, "S897ordinary", kA9), PreprintedAmount(56, 14.85F, "S897capital", kA9),
    PreprintedAmount(42, 16.85F, "Nondividend", kA9), PreprintedAmount(56, 16.85F, "Federal", kA9),
    PreprintedAmount(42, 18.85F, "S199A", kA9), PreprintedAmount(56, 18.85F, "Investment", kA9),
    PreprintedAmount(42, 21.5F, "ForeignTax", kA9), PreprintedText(57, 21.5F, "ForeignCountry"),
    PreprintedAmount(42, 23.85F, "Cash", kA9), PreprintedAmount(56, 23.85F, "NonCash", kA9),
    PreprintedAmount(42, 26.85F, "Exempt", kA9), PreprintedAmount(56, 26.85F, "Private", kA9),
    PreprintedText(41, 29, "State1"), StateNumber(45, 29, "PayerState1Number"),
    PreprintedAmount(56, 29, "State1Tax", kA9),
    PreprintedText(41, 30, "State2"), StateNumber(45, 30, "PayerState2Number"),
    PreprintedAmount(56, 30, "State2Tax", kA9),
};

constexpr PreprintedItem kIntItems[] = {
    PreprintedMark(32.5F, 2.9F, "CorrectedG"),
    FilerLine(1, 5.3F), FilerLine(2, 6.3F), FilerLine(3, 7.3F), FilerLine(4, 8.3F), FilerLine(5, 9.3F),
    PreprintedOf(6.5F, 10.8F, PreprintedValue::FilerPhone),
    TinOf(10, 14.35F, PreprintedValue::FilerTin, PreprintedCopy::NotFedCopyA),
    TinOf(10, 14.85F, PreprintedValue::FilerTin, PreprintedCopy::FedCopyA),
    TinOf(27, 14.35F, PreprintedValue::RecipientTin, PreprintedCopy::NotFedCopyA),
    TinOf(27, 14.85F, PreprintedValue::RecipientTin, PreprintedCopy::FedCopyA),
    RecipientLine(1, 16.8F), RecipientLine(2, 17.8F), RecipientLine(3, 18.8F),
    RecipientLine(4, 19.8F), RecipientLine(5, 20.8F), RecipientLine(6, 21.8F),
    FedText(16.8F, "Name1"), FedText(17.8F, "Name2"),
    FedOf(19.8F, PreprintedValue::StreetLine), FedText(20.8F, "Street2"),
    FedOf(23.5F, PreprintedValue::CityLine),
    PreprintedText(7.5F, 29.5F, "Account"),
    PreprintedMark(36, 26.85F, "FATCA"),
    PreprintedMark(36, 28.85F, "SecondTINNotice"),
    PreprintedClientText(43, 5.3F, "RTN"),
    PreprintedAmount(42, 8.8F, "InterestIncome", kA9),
    PreprintedOf(59, 8.8F, PreprintedValue::TaxYear),
    PreprintedAmount(42, 11.8F, "Early", kA9),
    PreprintedAmount(42, 14.8F, "InterestOnBonds", kA9),
    PreprintedAmount(42, 16.8F, "Federal", kA9), PreprintedAmount(56, 16.8F, "Investment", kA9),
    PreprintedAmount(42, 18.8F, "ForeignTax", kA9), PreprintedText(55.5F, 18.8F, "ForeignCountry"),
    PreprintedAmount(42, 21.8F, "TaxExempt", kA9), PreprintedAmount(56, 21.8F, "PrivateActivity", kA9),
    PreprintedAmount(42, 24.8F, "MarketDiscount", kA9), PreprintedAmount(56, 24.8F, "BondPremium", kA9),
    PreprintedAmount(42, 26.8F, "BondPremiumOnTreasury", kA9),
    PreprintedAmount(56, 26.8F, "BondPremiumOnExemptBond", kA9),
    PreprintedText(41, 29.4F, "CUSIP"),
    PreprintedText(55, 28.8F, "State1"), StateNumber(58, 28.8F, "PayerState1Number"),
    PreprintedAmount(69, 28.8F, "State1Tax", kA8),
    PreprintedText(55, 29.8F, "State2"), StateNumber(58, 29.8F, "PayerState2Number"),
    PreprintedAmount(69, 29.8F, "State2Tax", kA8),
};

constexpr PreprintedItem kOidItems[] = {
    PreprintedMark(33, 3, "CorrectedG"),
    FilerLine(1, 5.9F), FilerLine(2, 6.8F), FilerLine(3, 7.7F), FilerLine(4, 8.6F), FilerLine(5, 9.5F),
    PreprintedOf(6.5F, 10.8F, PreprintedValue::FilerPhone),
    PreprintedOf(57, 10.9F, PreprintedValue::TaxYear),
    PreprintedOf(10, 15.1F, PreprintedValue::FilerTin),
    PreprintedOf(27, 15.1F, PreprintedValue::RecipientTin),
    FedText(16.975F, "Name1"), FedText(17.975F, "Name2"),
    FedOf(19.975F, PreprintedValue::StreetLine), FedText(20.975F, "Street2"),
    FedOf(23.8F, PreprintedValue::CityLine),
    RecipientLine(1, 16.9F), RecipientLine(2, 17.9F), RecipientLine(3, 18.9F),
    RecipientLine(4, 19.9F), RecipientLine(5, 20.9F), RecipientLine(6, 21.9F),
    PreprintedText(7, 29.6F, "Account"),
    PreprintedMark(36, 27, "FATCA"),
    PreprintedMark(36, 29, "SecondTINNotice"),
    PreprintedAmount(42, 6.1F, "Original", kA9),
    PreprintedAmount(42, 11.1F, "Other", kA9),
    PreprintedAmount(42, 13.1F, "Early", kA9), PreprintedAmount(56, 13.1F, "Federal", kA9),
    PreprintedAmount(42, 16.1F, "MarketDiscount", kA9), PreprintedAmount(56, 16.1F, "AcquisitionPremium", kA9),
    PreprintedText(43, 18.5F, "Description1"), PreprintedText(43, 19.5F, "Description2"),
    PreprintedText(43, 20.5F, "Description3"),
    PreprintedAmount(42, 24.1F, "OriginalUS", kA9), PreprintedAmount(56, 24.1F, "Investment", kA9),
    PreprintedAmount(42, 27.1F, "BondPremium", kA9), PreprintedAmount(56, 27.1F, "TaxExemptOID", kA9),
    PreprintedText(41, 29.1F, "State1"), StateNumber(44.45F, 29.1F, "PayerState1Number"),
    PreprintedAmount(56, 29.1F, "State1Tax", kA9),
    PreprintedText(41, 30.1F, "State2"), StateNumber(44.45F, 30.1F, "PayerState2Number"),
    PreprintedAmount(56, 30.1F, "State2Tax", kA9),
};

// Two forms to a sheet, 5.5 inches apart, in 10 points.
constexpr formkit::PreprintedForm TwoToASheet(std::span<const PreprintedItem> items) {
    return {.slotHeight = 5.5, .formsPerSheet = 2, .fontSize = 10, .items = items};
}

} // namespace

const formkit::PreprintedForm kBPreprinted = TwoToASheet(kBItems);
const formkit::PreprintedForm kDivPreprinted = TwoToASheet(kDivItems);
const formkit::PreprintedForm kIntPreprinted = TwoToASheet(kIntItems);
const formkit::PreprintedForm kOidPreprinted = TwoToASheet(kOidItems);

} // namespace forms::investment
