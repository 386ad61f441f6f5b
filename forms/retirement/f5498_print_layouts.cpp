// The preprinted and dot-matrix layouts of the 5498 family (see
// f5498_print_layouts.h).
#include "forms/retirement/f5498_print_layouts.h"

#include <string_view>

namespace forms::retirement {
namespace f5498_print_layouts {
namespace {

using formkit::PreprintedAmount;
using formkit::PreprintedCopy;
using formkit::PreprintedDate;
using formkit::PreprintedMark;
using formkit::PreprintedOf;
using formkit::PreprintedText;
using formkit::PreprintedValue;
using formkit::DotMatrixItem;
using DotValue = formkit::DotValue;

// The amounts on the preprinted forms, and on the dot-matrix forms.
constexpr std::string_view kMoney = "000000000.00;(00000000.00)";
constexpr std::string_view kDotEsaMoney = "00000000.00;(0000000.00)";

// ---- 5498: two forms a sheet, 5.5 inches each.
constexpr formkit::PreprintedItem k5498Items[] = {
    PreprintedMark(32.9F, 3, "CorrectedG"),
    PreprintedOf(6.5F, 5.5F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.5F, 6.5F, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.5F, 7.5F, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.5F, 8.5F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 9.5F, PreprintedValue::FilerLine, 5),
    PreprintedOf(6.5F, 10.9F, PreprintedValue::FilerPhone),
    PreprintedOf(10, 14.8F, PreprintedValue::FilerTin),
    PreprintedOf(27, 14.8F, PreprintedValue::RecipientTin),
    PreprintedOf(6.5F, 17.5F, PreprintedValue::RecipientLine, 1, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 18.5F, PreprintedValue::RecipientLine, 2, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 19.5F, PreprintedValue::RecipientLine, 3, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 20.5F, PreprintedValue::RecipientLine, 4, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 21.5F, PreprintedValue::RecipientLine, 5, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 22.5F, PreprintedValue::RecipientLine, 6, PreprintedCopy::NotFedCopyA),
    PreprintedText(6.5F, 16.8F, "Name1", PreprintedCopy::FedCopyA),
    PreprintedText(6.5F, 17.8F, "Name2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 20, PreprintedValue::StreetLine, 0, PreprintedCopy::FedCopyA),
    PreprintedText(6.5F, 21, "Street2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 23.8F, PreprintedValue::CityLine, 0, PreprintedCopy::FedCopyA),
    PreprintedText(7, 29.8F, "Account"),
    PreprintedAmount(42, 6.7F, "IRA", kMoney),
    PreprintedAmount(42, 8.8F, "Rollover", kMoney),
    PreprintedAmount(42, 11.7F, "RothIRAConversion", kMoney),
    PreprintedAmount(56, 11.7F, "Rechar", kMoney),
    PreprintedAmount(42, 14.8F, "FairMarket", kMoney),
    PreprintedAmount(56, 14.8F, "LifeInsurance", kMoney),
    PreprintedMark(44.4F, 16, "IRAInd"),
    PreprintedMark(50.4F, 16, "SEPInd"),
    PreprintedMark(58.3F, 16, "SIMPLEInd"),
    PreprintedMark(66, 16, "RothIRAInd"),
    PreprintedAmount(42, 17.85F, "SEP", kMoney),
    PreprintedAmount(56, 17.85F, "SIMPLE", kMoney),
    PreprintedAmount(42, 19.85F, "RothIRA", kMoney),
    PreprintedMark(66, 20, "RMDInd"),
    PreprintedDate(43, 21.801F, "Box12a"),
    PreprintedAmount(56, 21.801F, "Box12b", kMoney),
    PreprintedAmount(42, 23.785F, "Box13a", kMoney),
    PreprintedText(54.5F, 23.785F, "Box13b"),
    PreprintedText(60, 23.785F, "Box13c"),
    PreprintedAmount(42, 26.7F, "Box14a", kMoney),
    PreprintedText(60, 26.7F, "Box14b"),
    PreprintedAmount(42, 29.7F, "Box15a", kMoney),
    PreprintedText(60, 29.7F, "Box15b"),
};

// ---- 5498-ESA: three forms a sheet, the filer in four lines.
constexpr formkit::PreprintedItem kEsaItems[] = {
    PreprintedMark(33, 3, "CorrectedG"),
    PreprintedOf(6.5F, 5.4F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.5F, 6.2F, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.5F, 7, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.5F, 7.8F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 8.8F, PreprintedValue::FilerPhone),
    PreprintedOf(10, 11, PreprintedValue::FilerTin),
    PreprintedOf(26, 11, PreprintedValue::RecipientTin),
    PreprintedOf(6.5F, 12.5F, PreprintedValue::RecipientLine, 1, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 13.5F, PreprintedValue::RecipientLine, 2, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 14.5F, PreprintedValue::RecipientLine, 3, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 15.5F, PreprintedValue::RecipientLine, 4, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 16.5F, PreprintedValue::RecipientLine, 5, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 17.5F, PreprintedValue::RecipientLine, 6, PreprintedCopy::NotFedCopyA),
    PreprintedText(6.5F, 13, "Name1", PreprintedCopy::FedCopyA),
    PreprintedText(6.5F, 14, "Name2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 16, PreprintedValue::StreetLine, 0, PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 18, PreprintedValue::CityLine, 0, PreprintedCopy::FedCopyA),
    PreprintedText(7, 20, "Account"),
    PreprintedAmount(42, 6, "Box1", kMoney),
    PreprintedAmount(42, 8.8F, "Box2", kMoney),
};

// ---- 5498-SA: three forms a sheet, the filer in four lines, an "X" for
// each kind of account of box 6.
constexpr formkit::PreprintedItem kSaItems[] = {
    PreprintedMark(33, 2.9F, "CorrectedG"),
    PreprintedOf(6.5F, 5.2F, PreprintedValue::FilerLine, 1),
    PreprintedOf(6.5F, 6, PreprintedValue::FilerLine, 2),
    PreprintedOf(6.5F, 6.8F, PreprintedValue::FilerLine, 3),
    PreprintedOf(6.5F, 7.6F, PreprintedValue::FilerLine, 4),
    PreprintedOf(6.5F, 8.7F, PreprintedValue::FilerPhone),
    PreprintedOf(10, 10.7F, PreprintedValue::FilerTin),
    PreprintedOf(26, 10.7F, PreprintedValue::RecipientTin),
    PreprintedOf(6.5F, 12.7F, PreprintedValue::RecipientLine, 1, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 13.7F, PreprintedValue::RecipientLine, 2, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 14.7F, PreprintedValue::RecipientLine, 3, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 15.7F, PreprintedValue::RecipientLine, 4, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 16.7F, PreprintedValue::RecipientLine, 5, PreprintedCopy::NotFedCopyA),
    PreprintedOf(6.5F, 17.7F, PreprintedValue::RecipientLine, 6, PreprintedCopy::NotFedCopyA),
    PreprintedText(6.5F, 12.7F, "Name1", PreprintedCopy::FedCopyA),
    PreprintedText(6.5F, 13.7F, "Name2", PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 15.7F, PreprintedValue::StreetLine, 0, PreprintedCopy::FedCopyA),
    PreprintedOf(6.5F, 17.7F, PreprintedValue::CityLine, 0, PreprintedCopy::FedCopyA),
    PreprintedText(7, 19.7F, "Account"),
    PreprintedAmount(42, 6.7F, "Box1", kMoney),
    PreprintedAmount(42, 8.7F, "Box2", kMoney),
    PreprintedAmount(42, 10.7F, "Box3", kMoney),
    PreprintedAmount(42, 13.7F, "Box4", kMoney),
    PreprintedAmount(56, 13.7F, "Box5", kMoney),
    PreprintedMark(48, 14.9F, "Box6HSA"),
    PreprintedMark(48, 15.9F, "Box6Archer"),
    PreprintedMark(48, 17.4F, "Box6MSA"),
};

// ---- Dot matrix. The 5498: 33 lines, two forms a page, the filer's
// name, street and city lines.
constexpr DotMatrixItem k5498Dots[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {5, 41, DotValue::Amount, "IRA", kMoney},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 41, DotValue::Amount, "Rollover", kMoney},
    {9, 7, DotValue::FilerPhone},
    {10, 41, DotValue::Amount, "RothIRAConversion", kMoney},
    {10, 55, DotValue::Amount, "Rechar", kMoney},
    {13, 9, DotValue::FilerTin},
    {13, 26, DotValue::RecipientTin},
    {13, 41, DotValue::Amount, "FairMarket", kMoney},
    {13, 55, DotValue::Amount, "LifeInsurance", kMoney},
    {14, 44, DotValue::Mark, "IRAInd", {}, "X"},
    {14, 50, DotValue::Mark, "SEPInd", {}, "X"},
    {14, 58, DotValue::Mark, "SIMPLEInd", {}, "X"},
    {14, 66, DotValue::Mark, "RothIRAInd", {}, "X"},
    {15, 7, DotValue::Text, "Name1", {}, {}, 32},
    {16, 7, DotValue::Text, "Name2", {}, {}, 32},
    {16, 41, DotValue::Amount, "SEP", kMoney},
    {16, 55, DotValue::Amount, "SIMPLE", kMoney},
    {18, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {18, 41, DotValue::Amount, "RothIRA", kMoney},
    {18, 66, DotValue::Mark, "RMDInd", {}, "X"},
    {19, 7, DotValue::Text, "Street2", {}, {}, 32},
    {20, 42, DotValue::Date, "Box12a"},
    {20, 55, DotValue::Amount, "Box12b", kMoney},
    {22, 7, DotValue::CityLine},
    {22, 41, DotValue::Amount, "Box13a", kMoney},
    {22, 54, DotValue::Text, "Box13b"},
    {22, 59, DotValue::Text, "Box13c"},
    {25, 41, DotValue::Amount, "Box14a", kMoney},
    {25, 60, DotValue::Text, "Box14b"},
    {28, 7, DotValue::Text, "Account"},
    {28, 41, DotValue::Amount, "Box15a", kMoney},
    {28, 60, DotValue::Text, "Box15b"},
};
constexpr std::string_view k5498AlignmentFlags[] = {"IRAInd", "SEPInd", "SIMPLEInd", "RothIRAInd", "RMDInd"};

// The 5498-ESA: 22 lines, three forms a page.
constexpr DotMatrixItem kEsaDots[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {4, 41, DotValue::Amount, "Box1", kDotEsaMoney},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerPhone},
    {7, 41, DotValue::Amount, "Box2", kDotEsaMoney},
    {9, 9, DotValue::FilerTin},
    {9, 26, DotValue::RecipientTin},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {12, 7, DotValue::Text, "Name2", {}, {}, 32},
    {14, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {16, 7, DotValue::CityLine},
    {18, 7, DotValue::Text, "Account"},
};

// The 5498-SA: 22 lines, three forms a page, "XX" for each kind of
// account of box 6.
constexpr DotMatrixItem kSaDots[] = {
    {1, 25, DotValue::Mark, "Void", {}, "X"},
    {1, 33, DotValue::Mark, "CorrectedG", {}, "X"},
    {4, 7, DotValue::FilerLine, {}, {}, {}, 1},
    {5, 7, DotValue::FilerLine, {}, {}, {}, 2},
    {5, 41, DotValue::Amount, "Box1", kDotEsaMoney},
    {6, 7, DotValue::FilerLine, {}, {}, {}, 3},
    {7, 7, DotValue::FilerPhone},
    {7, 41, DotValue::Amount, "Box2", kDotEsaMoney},
    {9, 9, DotValue::FilerTin},
    {9, 26, DotValue::RecipientTin},
    {9, 41, DotValue::Amount, "Box3", kDotEsaMoney},
    {11, 7, DotValue::Text, "Name1", {}, {}, 32},
    {12, 7, DotValue::Text, "Name2", {}, {}, 32},
    {12, 41, DotValue::Amount, "Box4", kDotEsaMoney},
    {12, 55, DotValue::Amount, "Box5", kDotEsaMoney},
    {13, 48, DotValue::Mark, "Box6HSA", {}, "XX"},
    {14, 7, DotValue::StreetLine, {}, {}, {}, 32},
    {14, 48, DotValue::Mark, "Box6Archer", {}, "XX"},
    {16, 7, DotValue::CityLine},
    {16, 48, DotValue::Mark, "Box6MSA", {}, "XX"},
    {18, 7, DotValue::Text, "Account"},
};

} // namespace
} // namespace f5498_print_layouts

const formkit::PreprintedForm kF5498Preprinted{
    .slotHeight = 5.5, .formsPerSheet = 2, .fontSize = 10, .items = f5498_print_layouts::k5498Items};
const formkit::PreprintedForm kF5498EsaPreprinted{.slotHeight = 11.0 / 3.0,
                                                   .formsPerSheet = 3,
                                                   .fontSize = 10,
                                                   .filerBlock = formkit::PreprintedFilerBlock::FourLines,
                                                   .items = f5498_print_layouts::kEsaItems};
const formkit::PreprintedForm kF5498SaPreprinted{.slotHeight = 11.0 / 3.0,
                                                  .formsPerSheet = 3,
                                                  .fontSize = 10,
                                                  .filerBlock = formkit::PreprintedFilerBlock::FourLines,
                                                  .items = f5498_print_layouts::kSaItems};

const formkit::DotMatrixForm kF5498DotMatrix{
    .linesPerForm = 33,
    .formsPerPage = 2,
    .filerBlock = formkit::DotFilerBlock::ThreeLines,
    .items = f5498_print_layouts::k5498Dots,
    .alignmentFlags = f5498_print_layouts::k5498AlignmentFlags,
    .typeBoxLine = 21,
    .typeBoxColumn = 67,
};
const formkit::DotMatrixForm kF5498EsaDotMatrix{
    .linesPerForm = 22,
    .formsPerPage = 3,
    .filerBlock = formkit::DotFilerBlock::ThreeLines,
    .items = f5498_print_layouts::kEsaDots,
    .typeBoxLine = 21,
    .typeBoxColumn = 72,
};
const formkit::DotMatrixForm kF5498SaDotMatrix{
    .linesPerForm = 22,
    .formsPerPage = 3,
    .filerBlock = formkit::DotFilerBlock::ThreeLines,
    .items = f5498_print_layouts::kSaDots,
    .typeBoxLine = 24,
    .typeBoxColumn = 7,
};

} // namespace forms::retirement
