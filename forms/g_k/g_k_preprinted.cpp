// The preprinted copies A of the 1099-G and 1099-K (see g_k_preprinted.h).
// Amounts end at the same column whatever their size (the picture keeps
// its width in the fixed-pitch font). On the federal copy A the recipient's
// name and address go on the form's own lines, the 1099-G's without its
// second street line and without the filer's-use text.
#include "forms/g_k/g_k_preprinted.h"

#include <cstdint>
#include <string_view>

namespace forms::g_k {
namespace {

using formkit::PreprintedAmount;
using formkit::PreprintedCopy;
using formkit::PreprintedItem;
using formkit::PreprintedLongText;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedText;
using formkit::PreprintedToken;
using formkit::PreprintedValue;

constexpr std::string_view kMoney = "000000000.00;(00000000.00)";
constexpr std::string_view kStateMoney = "00000000.00;(0000000.00)";
constexpr std::string_view kCount = "000000000";
constexpr std::string_view kMark = "X";

// The 1099-G payer state number: 8 points beyond 11 characters.
constexpr uint8_t kGStateNumberRoom = 11;
constexpr uint8_t kStateNumberSmallFont = 8;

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

constexpr PreprintedItem kGItems[] = {
    PreprintedMark(32.75F, 2.9F, "CorrectedG"),
    FilerLine(1, 5.1F),
    FilerLine(2, 6.0F),
    FilerLine(3, 6.9F),
    FilerLine(4, 7.8F),
    PreprintedOf(6.5F, 8.8F, PreprintedValue::FilerPhone),
    PreprintedOf(10, 10.8F, PreprintedValue::FilerTin),
    PreprintedOf(27, 10.8F, PreprintedValue::RecipientTin),
    RecipientLine(1, 12.8F),
    RecipientLine(2, 13.8F),
    RecipientLine(3, 14.8F),
    RecipientLine(4, 15.8F),
    RecipientLine(5, 16.8F),
    RecipientLine(6, 17.8F),
    FedText(12.8F, "Name1"),
    FedText(13.8F, "Name2"),
    FedOf(15.8F, PreprintedValue::StreetLine),
    FedOf(17.8F, PreprintedValue::CityLine),
    PreprintedText(7, 19.8F, "Account"),
    PreprintedMark(36, 19.8F, "SecondTINNotice"),
    PreprintedAmount(42, 5.8F, "Box1", kMoney),
    PreprintedAmount(42, 8.8F, "Box2", kMoney),
    PreprintedOf(56.75F, 8.8F, PreprintedValue::TaxYear),
    PreprintedText(45.5F, 10.8F, "Box3"),
    PreprintedAmount(56, 10.8F, "Box4", kMoney),
    PreprintedAmount(42, 12.8F, "Box5", kMoney),
    PreprintedAmount(56, 12.8F, "Box6", kMoney),
    PreprintedAmount(42, 14.8F, "Box7", kMoney),
    PreprintedMark(65.5F, 14.95F, "Box8"),
    PreprintedAmount(42, 16.8F, "Box9", kMoney),
    PreprintedText(54.5F, 16.8F, "PMailBlankBox", PreprintedCopy::NotFedCopyA),
    PreprintedText(42.5F, 18.8F, "State1"),
    PreprintedLongText(46.5F, 18.8F, "PayerState1Number", kGStateNumberRoom, kStateNumberSmallFont),
    PreprintedAmount(57, 18.8F, "State1Tax", kMoney),
    PreprintedText(42.5F, 19.9F, "State2"),
    PreprintedLongText(46.5F, 19.9F, "PayerState2Number", kGStateNumberRoom, kStateNumberSmallFont),
    PreprintedAmount(57, 19.9F, "State2Tax", kMoney),
};

// The months of box 5, two a line: January and February first.
constexpr PreprintedItem Month(int index, std::string_view field) {
    const float line = 16.75F + static_cast<float>(index / 2) * 2.0F;
    return PreprintedAmount(index % 2 == 0 ? 42.0F : 56.0F, line, field, kMoney);
}

constexpr PreprintedItem kKItems[] = {
    PreprintedMark(32.5F, 2.85F, "CorrectedG"),
    FilerLine(1, 5.5F),
    FilerLine(2, 6.5F),
    FilerLine(3, 7.5F),
    FilerLine(4, 8.5F),
    FilerLine(5, 9.5F),
    PreprintedOf(6.5F, 11.15F, PreprintedValue::FilerPhone),
    PreprintedOf(43, 4.75F, PreprintedValue::FilerTin),
    PreprintedOf(43, 6.75F, PreprintedValue::RecipientTin),
    PreprintedToken(20.8F, 13.25F, "~P", kMark),
    PreprintedToken(20.8F, 14.75F, "~E", kMark),
    PreprintedMark(37.8F, 13.25F, "TypePC"),
    PreprintedMark(37.8F, 14.75F, "TypeTP"),
    FedText(16.5F, "Name1"),
    FedText(17.5F, "Name2"),
    FedOf(20, PreprintedValue::StreetLine),
    FedText(21, "Street2"),
    FedOf(23.75F, PreprintedValue::CityLine),
    RecipientLine(1, 16.5F),
    RecipientLine(2, 17.5F),
    RecipientLine(3, 18.5F),
    RecipientLine(4, 19.5F),
    RecipientLine(5, 20.5F),
    RecipientLine(6, 21.5F),
    PreprintedToken(6.5F, 25.6F, "~PSENAME"),
    PreprintedToken(6.5F, 26.6F, "~PSEPHONE"),
    PreprintedText(7.5F, 29, "Account"),
    PreprintedMark(36, 29, "SecondTINNotice"),
    PreprintedOf(56.75F, 9.7F, PreprintedValue::TaxYear),
    PreprintedAmount(42, 9.75F, "Gross", kMoney),
    PreprintedAmount(42, 12.25F, "CardNotPresent", kMoney),
    PreprintedText(59, 12.25F, "MCC"),
    PreprintedAmount(42, 14.75F, "NumTrx", kCount),
    PreprintedAmount(56, 14.75F, "Federal", kMoney),
    Month(0, "Jan"),
    Month(1, "Feb"),
    Month(2, "Mar"),
    Month(3, "Apr"),
    Month(4, "May"),
    Month(5, "Jun"),
    Month(6, "Jul"),
    Month(7, "Aug"),
    Month(8, "Sep"),
    Month(9, "Oct"),
    Month(10, "Nov"),
    Month(11, "Dec"),
    PreprintedText(45.5F, 28.8F, "State1"),
    PreprintedText(54, 28.8F, "PayerState1Number"),
    PreprintedAmount(69, 28.8F, "State1Tax", kStateMoney),
    PreprintedText(45.5F, 29.8F, "State2"),
    PreprintedText(54, 29.8F, "PayerState2Number"),
    PreprintedAmount(69, 29.8F, "State2Tax", kStateMoney),
};

} // namespace

const formkit::PreprintedForm kGPreprinted{
    .slotHeight = 11.0 / 3.0,
    .formsPerSheet = 3,
    .fontSize = 10,
    .filerBlock = formkit::PreprintedFilerBlock::FourLines,
    .items = kGItems,
};

const formkit::PreprintedForm kKPreprinted{
    .slotHeight = 5.5,
    .formsPerSheet = 2,
    .fontSize = 10,
    .filerBlock = formkit::PreprintedFilerBlock::FiveLines,
    .items = kKItems,
};

} // namespace forms::g_k
