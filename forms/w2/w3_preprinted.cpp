// The preprinted W-3 (see w3_preprinted.h).
#include "forms/w2/w3_preprinted.h"

#include <cstdint>

namespace forms::w2 {
namespace {

using formkit::PreprintedAmount;
using formkit::PreprintedItem;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedText;
using V = formkit::PreprintedValue;

constexpr std::string_view kB12 = "000000000000.00;(00000000000.00)";
constexpr std::string_view kB11 = "00000000000.00;(0000000000.00)";

// "X" in the box of the kind `code` of `field`.
constexpr PreprintedItem Kind(float column, float line, std::string_view field, std::string_view code) {
    return PreprintedItem{.column = column, .line = line, .value = V::IsCode, .field = field, .format = code};
}

// The employer's lines in the room of the employer's box.
constexpr uint8_t kFilerRoom = 36;

// Line `index` of the employer's block, cut to the box.
constexpr PreprintedItem FilerLine(float line, uint8_t index) {
    return PreprintedItem{
        .column = 7, .line = line, .value = formkit::PreprintedValue::FilerLine, .index = index, .maxLength = kFilerRoom};
}

constexpr std::string_view kPayer = "W2TypeOfEmployer";
constexpr std::string_view kEmployer = "W2KindOfEmployer";

constexpr PreprintedItem kW3PreprintedItems[] = {
    // Kind of payer and kind of employer.
    Kind(18, 7, kPayer, "R"),
    Kind(23, 7, kPayer, "M"),
    Kind(28, 7, kPayer, "A"),
    Kind(33, 7, kPayer, "F"),
    Kind(18, 9, kPayer, "X"),
    Kind(23, 9, kPayer, "H"),
    Kind(28, 9, kPayer, "Q"),
    Kind(52, 7, kEmployer, "N"),
    Kind(59, 7, kEmployer, "T"),
    Kind(52, 9, kEmployer, "S"),
    Kind(59, 9, kEmployer, "Y"),
    Kind(67, 9, kEmployer, "F"),
    PreprintedMark(76, 9, "W3ThirdPartySickPayPayer"),
    // The count, the establishment, the EIN, the employer's block and the
    // box totals beside it.
    PreprintedText(12, 10.9F, "FormCount"),
    PreprintedText(27, 10.9F, "W2EstablishmentNumber"),
    PreprintedAmount(42, 10.9F, "Wages", kB12),
    PreprintedAmount(65, 10.9F, "Federal", kB11),
    PreprintedOf(15, 12.9F, V::FilerTin),
    PreprintedAmount(42, 12.9F, "SSWages", kB12),
    PreprintedAmount(65, 12.9F, "SSTax", kB11),
    FilerLine(14.9F, 1),
    PreprintedAmount(42, 14.9F, "MDWages", kB12),
    PreprintedAmount(65, 14.9F, "MDTax", kB11),
    FilerLine(16.9F, 2),
    PreprintedAmount(42, 16.9F, "SSTips", kB12),
    PreprintedAmount(65, 16.9F, "AllTips", kB11),
    FilerLine(17.9F, 3),
    FilerLine(18.9F, 4),
    PreprintedAmount(65, 18.9F, "DepCare", kB11),
    FilerLine(19.9F, 5),
    PreprintedAmount(42, 20.9F, "NQPlans", kB12),
    PreprintedAmount(65, 20.9F, "DeferredComp", kB11),
    PreprintedItem{.column = 15, .line = 22.9F, .value = V::Tin, .field = "W3OtherEIN", .format = "EIN"},
    // Box 15, box 14 and boxes 16 to 19.
    PreprintedText(8, 24.9F, "W3State"),
    PreprintedText(16, 24.9F, "W3StateId"),
    PreprintedAmount(42, 24.9F, "W3ThirdPartySickPayWH", kB12),
    PreprintedAmount(7, 26.9F, "StateWages", kB12),
    PreprintedAmount(23, 26.9F, "StateTax", kB11),
    PreprintedAmount(42, 26.9F, "LocalWages", kB12),
    PreprintedAmount(65, 26.9F, "LocalTax", kB11),
    // The contact.
    PreprintedText(8, 28.9F, "Contact"),
    PreprintedText(40, 28.9F, "Telephone"),
    PreprintedText(8, 30.9F, "Fax"),
    PreprintedText(40, 30.9F, "EMail"),
};

} // namespace

const formkit::PreprintedForm kW3Preprinted{
    .slotHeight = 11,
    .formsPerSheet = 1,
    .fontSize = 10,
    .items = kW3PreprintedItems,
};

} // namespace forms::w2
