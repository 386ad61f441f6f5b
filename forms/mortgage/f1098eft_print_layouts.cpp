// The 1098-E, 1098-F and 1098-T preprinted and dot-matrix layouts (see
// f1098eft_print_layouts.h). The 1098-F's box 9 code starts at column 40.
#include "forms/mortgage/f1098eft_print_layouts.h"

#include <string_view>

namespace forms::mortgage {
namespace f1098eft_print_layouts {
namespace {

using formkit::DotMatrixItem;
using DotValue = formkit::DotValue;
using formkit::PreprintedAmount;
using formkit::PreprintedCopy;
using formkit::PreprintedDate;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedText;
using formkit::PreprintedValue;

// The pictures of the amounts: ten digits, the 1098-T's dot-matrix eight.
constexpr std::string_view kTen = "0000000000.00;(000000000.00)";
// Two amounts share a line on the 1098-T's dot-matrix form, Box4 at column 41 and Box5 at 55. The
// longer, negative picture has 12 characters and ends at column 52; the one of kTen has 14 and
// would end at 54, leaving no blank before Box5.
constexpr std::string_view kEight = "00000000.00;(0000000.00)";

// ---- Dot matrix: lines 1 to 18 of the 22; 19 to 22 stay empty.

constexpr DotMatrixItem kEDotItems[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {3, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {7, 7, DotValue::FilerPhone},
    {9, 9, DotValue::FilerTin},
    {9, 25, DotValue::RecipientTin},
    {9, 41, DotValue::Amount, "Box1", kTen},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {12, 7, DotValue::Text, "Name2", {}, {}, 32},
    {14, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {16, 7, DotValue::CityLine},
    {18, 7, DotValue::Text, "Account"},
    {18, 66, DotValue::Mark, "Box2", {}, "X"},
};

constexpr DotMatrixItem kFDotItems[] = {
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {3, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {3, 40, DotValue::Amount, "Total", kTen},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {5, 40, DotValue::Amount, "Violation", kTen},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {7, 7, DotValue::FilerPhone},
    {7, 57, DotValue::TaxYear},
    {8, 40, DotValue::Amount, "Restitution", kTen},
    {9, 9, DotValue::FilerTin},
    {9, 25, DotValue::RecipientTin},
    {10, 40, DotValue::Amount, "Compliance", kTen},
    {10, 56, DotValue::Date, "OrderDate"},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {12, 41, DotValue::Text, "Court"},
    {13, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {14, 41, DotValue::Text, "CaseNumber"},
    {16, 7, DotValue::CityLine},
    {16, 41, DotValue::Text, "CaseName"},
    {18, 42, DotValue::Text, "Code"},
};

constexpr DotMatrixItem kTDotItems[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {3, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {4, 41, DotValue::Amount, "Box1", kEight},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 4},
    {7, 7, DotValue::FilerPhone},
    {9, 9, DotValue::FilerTin},
    {9, 26, DotValue::RecipientTin},
    {9, 38, DotValue::Mark, "TINIndicator", {}, "X"},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {12, 7, DotValue::Text, "Name2", {}, {}, 32},
    {12, 41, DotValue::Amount, "Box4", kEight},
    {12, 55, DotValue::Amount, "Box5", kEight},
    {14, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {16, 7, DotValue::CityLine},
    {16, 41, DotValue::Amount, "Box6", kEight},
    {16, 66, DotValue::Mark, "Box7", {}, "X"},
    {18, 7, DotValue::Text, "Account"},
    {18, 38, DotValue::Mark, "Halftime", {}, "X"},
    {18, 52, DotValue::Mark, "Graduate", {}, "X"},
    {18, 55, DotValue::Amount, "Box10", kEight},
};

// The names must be those of mark items in the same form's list above, spelt alike, since they are
// plain text that the compiler cannot check.
constexpr std::string_view kEAlignment[] = {"Box2"};
// Only the two student flags are listed; the form's other marks, such as Box7 and TINIndicator,
// are not.
constexpr std::string_view kTAlignment[] = {"Halftime", "Graduate"};

// ---- Preprinted copy A.

// The filer, the TINs and the recipient, the same on the three forms but
// for the 1098-T's filer lines and student TIN.
#define QY_F1098EFT_RECIPIENT                                                                       \
    PreprintedOf(6.5F, 12.8F, PreprintedValue::RecipientLine, 1, PreprintedCopy::NotFedCopyA),      \
        PreprintedOf(6.5F, 13.8F, PreprintedValue::RecipientLine, 2, PreprintedCopy::NotFedCopyA),  \
        PreprintedOf(6.5F, 14.8F, PreprintedValue::RecipientLine, 3, PreprintedCopy::NotFedCopyA),  \
        PreprintedOf(6.5F, 15.8F, PreprintedValue::RecipientLine, 4, PreprintedCopy::NotFedCopyA),  \
        PreprintedOf(6.5F, 16.8F, PreprintedValue::RecipientLine, 5, PreprintedCopy::NotFedCopyA),  \
        PreprintedOf(6.5F, 17.8F, PreprintedValue::RecipientLine, 6, PreprintedCopy::NotFedCopyA),  \
        PreprintedText(6.5F, 12.8F, "Name1", PreprintedCopy::FedCopyA),                            \
        PreprintedOf(6.5F, 17.8F, PreprintedValue::CityLine, 0, PreprintedCopy::FedCopyA)

// The recipient's block is described twice, and the copy decides which set applies. On the federal
// copy A the names, the street and the city each have a place of their own; on the others six
// recipient lines run from 12.8 to 17.8, one line apart. The shared macro holds only what is equal
// on the three forms, so Name2 and the federal street line are added here.
constexpr formkit::PreprintedItem kEPreprintedItems[] = {
    PreprintedMark(33, 2.9F, "CorrectedG"),
    PreprintedOf(6.5F, 5.25F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.5F, 6.1F, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.5F, 6.95F, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.5F, 7.8F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 8.8F, PreprintedValue::FilerPhone),
    PreprintedOf(10, 10.8F, PreprintedValue::FilerTin),
    PreprintedOf(26, 10.8F, PreprintedValue::RecipientTin),
    QY_F1098EFT_RECIPIENT,
    PreprintedText(6.5F, 13.8F, "Name2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 15.8F, PreprintedValue::StreetLine, 0, PreprintedCopy::FedCopyA),
    PreprintedText(7.5F, 19.8F, "Account"),
    PreprintedAmount(42, 10.8F, "Box1", kTen),
    PreprintedMark(66, 20, "Box2"),
};

// The federal street line stands at 14.8 instead of 15.8, and there is no Name2, which is why
// neither is in the shared macro. Box 9's code is centred over columns 40 to 53: a code of two
// letters leaves 12 columns free, six on each side.
constexpr formkit::PreprintedItem kFPreprintedItems[] = {
    PreprintedMark(33, 2.9F, "CorrectedG"),
    PreprintedAmount(42, 4.8F, "Total", kTen),
    PreprintedOf(6.5F, 5.25F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.5F, 6.1F, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.5F, 6.95F, PreprintedValue::FilerLine, 3),
    PreprintedAmount(42, 7.5F, "Violation", kTen),
    PreprintedOf(6.5F, 7.8F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 8.8F, PreprintedValue::FilerPhone),
    PreprintedOf(56.5F, 8.8F, PreprintedValue::TaxYear),
    PreprintedAmount(42, 9.8F, "Restitution", kTen),
    PreprintedOf(10, 10.8F, PreprintedValue::FilerTin),
    PreprintedOf(26, 10.8F, PreprintedValue::RecipientTin),
    PreprintedAmount(42, 11.8F, "Compliance", kTen),
    PreprintedDate(56.5F, 11.8F, "OrderDate"),
    QY_F1098EFT_RECIPIENT,
    PreprintedOf(6.5F, 14.8F, PreprintedValue::StreetLine, 0, PreprintedCopy::FedCopyA),
    PreprintedText(41, 13.8F, "Court"),
    PreprintedText(41, 15.8F, "CaseNumber"),
    PreprintedText(41, 17.8F, "CaseName"),
    // Box 9's code centred in its 14 columns.
    formkit::PreprintedItem{.column = 40, .line = 19.8F, .value = PreprintedValue::Text, .field = "Code",
                            .centredIn = 14},
};

// The filer's lines are 0.9 apart from 5.1, against 0.85 from 5.25 on the other forms; both series
// end at 7.8, above the phone at 8.8. The amounts use the ten-digit picture here, unlike on the
// dot-matrix form: Box4 at 42 and Box5 at 56 are 14 columns apart, just the length of the negative
// picture, so there is no room for a longer one.
constexpr formkit::PreprintedItem kTPreprintedItems[] = {
    PreprintedMark(33, 2.9F, "CorrectedG"),
    PreprintedOf(6.5F, 5.1F, PreprintedValue::FilerLine, 1),
    PreprintedAmount(42, 5.9F, "Box1", kTen),
    PreprintedOf(6.5F, 6, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.5F, 6.9F, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.5F, 7.8F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 8.8F, PreprintedValue::FilerPhone),
    PreprintedOf(10, 10.8F, PreprintedValue::FilerTin),
    PreprintedOf(27, 10.8F, PreprintedValue::RecipientTin),
    PreprintedMark(38, 10.8F, "TINIndicator"),
    QY_F1098EFT_RECIPIENT,
    PreprintedText(6.5F, 13.8F, "Name2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 15.8F, PreprintedValue::StreetLine, 0, PreprintedCopy::FedCopyA),
    PreprintedAmount(42, 13.9F, "Box4", kTen),
    PreprintedAmount(56, 13.9F, "Box5", kTen),
    PreprintedAmount(42, 17.9F, "Box6", kTen),
    PreprintedMark(66, 17.9F, "Box7"),
    PreprintedText(6.5F, 19.8F, "Account"),
    PreprintedMark(38, 19.8F, "Halftime"),
    PreprintedMark(52, 19.8F, "Graduate"),
    PreprintedAmount(56, 20, "Box10", kTen),
};

#undef QY_F1098EFT_RECIPIENT

// The spans only refer to the item and flag arrays and copy nothing, so the arrays passed in must
// live as long as the layout. Those above are static constants and do.
constexpr formkit::DotMatrixForm DotForm(std::span<const DotMatrixItem> items, std::span<const std::string_view> flags,
                                         uint16_t typeBoxColumn) {
    return {.linesPerForm = 22,
            .formsPerPage = 3,
            .filerBlock = formkit::DotFilerBlock::FourLines,
            .items = items,
            .alignmentFlags = flags,
            .typeBoxLine = 17,
            .typeBoxColumn = typeBoxColumn};
}
// The item list is the only thing that differs between the three forms; sheet, font and filer
// block are common, and a change here affects them all. The items are referred to, not copied.
constexpr formkit::PreprintedForm Preprinted(std::span<const formkit::PreprintedItem> items) {
    // The decimals matter: 11 / 3 in whole numbers would be 3, while the slot is about 3.667
    // inches, which puts the top of the third form at about 7.333.
    return {.slotHeight = 11.0 / 3.0,
            .formsPerSheet = 3,
            .fontSize = 10,
            .filerBlock = formkit::PreprintedFilerBlock::FourLines,
            .items = items};
}

} // namespace
} // namespace f1098eft_print_layouts

namespace layouts = f1098eft_print_layouts;

// The header declares these objects extern; without that, a const at namespace scope would be
// visible in this file only. The last argument is the column of the mark on the 1096.
const formkit::DotMatrixForm k1098EDotMatrix = layouts::DotForm(layouts::kEDotItems, layouts::kEAlignment, 24);
// The flag list is empty because CorrectedG is the only mark this form prints.
const formkit::DotMatrixForm k1098FDotMatrix = layouts::DotForm(layouts::kFDotItems, {}, 29);
// Both student flags go in, and the 1096 column is the rightmost of the three: 37, against 24 and
// 29.
const formkit::DotMatrixForm k1098TDotMatrix = layouts::DotForm(layouts::kTDotItems, layouts::kTAlignment, 37);
// Each form must get the item list of its own letter. The three lists have the same element type,
// so a mix-up would compile and print values in the wrong boxes.
const formkit::PreprintedForm k1098EPreprinted = layouts::Preprinted(layouts::kEPreprintedItems);
const formkit::PreprintedForm k1098FPreprinted = layouts::Preprinted(layouts::kFPreprintedItems);
const formkit::PreprintedForm k1098TPreprinted = layouts::Preprinted(layouts::kTPreprintedItems);

} // namespace forms::mortgage
