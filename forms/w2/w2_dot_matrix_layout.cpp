// The W-2's dot-matrix lines (see w2_dot_matrix_layout.h). The layouts are
// built at compile time from one list of the W-2's lines: the left copy's
// items are kept two wide only, the full copy's are moved 54 columns right
// two wide and take the pictures and locality cut of the offset.
#include "forms/w2/w2_dot_matrix_layout.h"

#include "forms/w2/w2_print_texts.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace forms::w2 {
namespace {

using formkit::FormItem;
using V = formkit::ItemValue;

using namespace print_texts;

constexpr std::string_view kReissued = "** REISSUED **";

// The full copy's main amount picture, its box 12 amount picture and the
// cut of its localities.
struct FullCopyFormats {
    std::string_view main;
    std::string_view box12;
    uint8_t locality;
};

constexpr FullCopyFormats kOneWideFormats{"000000000000.00;(00000000000.00)", "00000000.00;(0000000.00)", 7};
constexpr FullCopyFormats kTwoWideFormats[] = {
    {"00000000000.00;(0000000000.00)", "000000.00;(00000.00)", 4},
    {"000000000000.00;(00000000000.00)", "0000000.00;(000000.00)", 5},
    {"0000000000000.00;(000000000000.00)", "00000000.00;(0000000.00)", 6},
    {"0000000000000.00;(000000000000.00)", "00000000.00;(0000000.00)", 7},
};

// Room for the items of one layout.
struct W2DotItems {
    std::array<FormItem, 112> items{};
    std::size_t size = 0;
    constexpr std::span<const FormItem> View() const { return {items.data(), size}; }
};

consteval W2DotItems W2DotLayout(bool twoWide, FullCopyFormats f) {
    W2DotItems out;
    const float w = twoWide ? 54 : 0;
    const auto left = [&out, twoWide](FormItem item) {
        if (twoWide) out.items[out.size++] = item;
    };
    const auto full = [&out, w](FormItem item) {
        item.column += w;
        out.items[out.size++] = item;
    };
    const auto state = [](float column, float row, std::string_view field) {
        return FormItem{.column = column, .row = row, .value = V::Text, .field = field, .text = "NJ", .match = "99"};
    };
    // Line 0.
    left({.column = 12, .row = 0, .value = V::RecipientTin});
    left({.column = 24, .row = 0, .value = V::Amount, .field = "Wages", .format = kF11});
    left({.column = 39, .row = 0, .value = V::Amount, .field = "Federal", .format = kF11});
    full({.column = 26, .row = 0, .value = V::RecipientTin});
    // Line 2.
    left({.column = 7, .row = 2, .value = V::FilerTin});
    left({.column = 24, .row = 2, .value = V::Amount, .field = "SSWages", .format = kF11});
    left({.column = 39, .row = 2, .value = V::Amount, .field = "SSTax", .format = kF11});
    full({.column = 20, .row = 2, .value = V::FilerTin});
    full({.column = 47, .row = 2, .value = V::Amount, .field = "Wages", .format = f.main});
    full({.column = 64, .row = 2, .value = V::Amount, .field = "Federal", .format = f.main});
    // Line 4.
    left({.column = 5, .row = 4, .value = V::Mark, .field = "StatutoryEmployee", .text = "X"});
    left({.column = 24, .row = 4, .value = V::Amount, .field = "MDWages", .format = kF11});
    left({.column = 39, .row = 4, .value = V::Amount, .field = "MDTax", .format = kF11});
    full({.column = 7, .row = 4, .value = V::FilerLine, .line = 1});
    full({.column = 47, .row = 4, .value = V::Amount, .field = "SSWages", .format = f.main});
    full({.column = 64, .row = 4, .value = V::Amount, .field = "SSTax", .format = f.main});
    // Line 5.
    full({.column = 7, .row = 5, .value = V::FilerLine, .line = 2});
    // Line 6.
    left({.column = 4, .row = 6, .value = V::Mark, .field = "RetirementPlan", .text = "X"});
    left({.column = 7, .row = 6, .value = V::Mark, .field = "ThirdPartySickPay", .text = "X"});
    left({.column = 9, .row = 6, .value = V::Amount, .field = "Nonqual", .plus = "NonqualNot457", .format = kF11});
    left({.column = 24, .row = 6, .value = V::Amount, .field = "SSTips", .format = kF11});
    left({.column = 39, .row = 6, .value = V::Amount, .field = "AllTips", .format = kF11});
    full({.column = 7, .row = 6, .value = V::FilerLine, .line = 3});
    full({.column = 47, .row = 6, .value = V::Amount, .field = "MDWages", .format = f.main});
    full({.column = 64, .row = 6, .value = V::Amount, .field = "MDTax", .format = f.main});
    // Line 7.
    full({.column = 7, .row = 7, .value = V::FilerLine, .line = 4});
    // Line 8.
    left({.column = 4, .row = 8, .value = V::ClientText, .field = "Name1", .width = 35});
    left({.column = 39, .row = 8, .value = V::Amount, .field = "DepCare", .format = kF11});
    full({.column = 7, .row = 8, .value = V::FilerLine, .line = 5});
    full({.column = 47, .row = 8, .value = V::Amount, .field = "SSTips", .format = f.main});
    full({.column = 64, .row = 8, .value = V::Amount, .field = "AllTips", .format = f.main});
    // Line 9.
    left({.column = 4, .row = 9, .value = V::ClientText, .field = "Street1", .width = 35});
    // Line 10.
    left({.column = 4, .row = 10, .value = V::ClientCityLine, .width = 40});
    left({.column = 40, .row = 10, .value = V::RightText, .field = "B12Code1", .width = 2});
    left({.column = 42, .row = 10, .value = V::AmountNonZero, .field = "B12Amt1", .format = kF8});
    full({.column = 20, .row = 10, .value = V::Text, .field = "Control"});
    full({.column = 64, .row = 10, .value = V::Amount, .field = "DepCare", .format = f.main});
    // Line 12.
    left({.column = 15, .row = 12, .value = V::Text, .field = "Control"});
    left({.column = 40, .row = 12, .value = V::RightText, .field = "B12Code2", .width = 2});
    left({.column = 42, .row = 12, .value = V::AmountNonZero, .field = "B12Amt2", .format = kF8});
    full({.column = 7, .row = 12, .value = V::JoinedName, .parts = kFirstAndMiddle, .width = 17});
    full({.column = 26, .row = 12, .value = V::JoinedName, .parts = {&kFullName[2], 1}, .width = 17});
    full({.column = 44, .row = 12, .value = V::Text, .field = "Suffix"});
    full({.column = 47, .row = 12, .value = V::Amount, .field = "Nonqual", .plus = "NonqualNot457", .format = f.main});
    full({.column = 66, .row = 12, .value = V::Text, .field = "B12Code1"});
    full({.column = 69, .row = 12, .value = V::AmountNonZero, .field = "B12Amt1", .format = f.box12});
    // Line 14.
    left({.column = 4, .row = 14, .value = V::JoinedName, .parts = kFullName, .width = 34});
    left({.column = 40, .row = 14, .value = V::RightText, .field = "B12Code3", .width = 2});
    left({.column = 42, .row = 14, .value = V::AmountNonZero, .field = "B12Amt3", .format = kF8});
    full({.column = 7, .row = 14, .value = V::AddressLine, .line = 1});
    full({.column = 49, .row = 14, .value = V::Mark, .field = "StatutoryEmployee", .text = "X"});
    full({.column = 54, .row = 14, .value = V::Mark, .field = "RetirementPlan", .text = "X"});
    full({.column = 59, .row = 14, .value = V::Mark, .field = "ThirdPartySickPay", .text = "X"});
    full({.column = 66, .row = 14, .value = V::Text, .field = "B12Code2"});
    full({.column = 69, .row = 14, .value = V::AmountNonZero, .field = "B12Amt2", .format = f.box12});
    // Line 15.
    left({.column = 4, .row = 15, .value = V::AddressLine, .width = 34, .line = 1});
    full({.column = 7, .row = 15, .value = V::AddressLine, .line = 2});
    // Line 16.
    left({.column = 4, .row = 16, .value = V::AddressLine, .width = 34, .line = 2});
    left({.column = 40, .row = 16, .value = V::RightText, .field = "B12Code4", .width = 2});
    left({.column = 42, .row = 16, .value = V::AmountNonZero, .field = "B12Amt4", .format = kF8});
    full({.column = 7, .row = 16, .value = V::AddressLine, .line = 3});
    full({.column = 47, .row = 16, .value = V::Text, .field = "B14Line1"});
    full({.column = 66, .row = 16, .value = V::Text, .field = "B12Code3"});
    full({.column = 69, .row = 16, .value = V::AmountNonZero, .field = "B12Amt3", .format = f.box12});
    // Line 17.
    left({.column = 4, .row = 17, .value = V::AddressLine, .line = 3});
    full({.column = 7, .row = 17, .value = V::AddressLine, .line = 4});
    full({.column = 47, .row = 17, .value = V::Text, .field = "B14Line2"});
    // Line 18.
    left({.column = 40, .row = 18, .value = V::LongText, .field = "B14Line1", .width = 15});
    full({.column = 47, .row = 18, .value = V::Text, .field = "B14Line3"});
    full({.column = 66, .row = 18, .value = V::Text, .field = "B12Code4"});
    full({.column = 69, .row = 18, .value = V::AmountNonZero, .field = "B12Amt4", .format = f.box12});
    // Line 19.
    left(state(4, 19, "State1"));
    left({.column = 9, .row = 19, .value = V::Text, .field = "PayerState1Number"});
    left({.column = 25, .row = 19, .value = V::Amount, .field = "State1Wages", .format = kF10});
    left({.column = 40, .row = 19, .value = V::LongText, .field = "B14Line2", .width = 15});
    full({.column = 48, .row = 19, .value = V::Notice, .field = "B14Line4", .text = kReissued, .match = kCorrected,
          .parts = kNoticeFlags});
    full({.column = 47, .row = 19, .value = V::Text, .field = "B14Line4"});
    // Line 20.
    left({.column = 40, .row = 20, .value = V::LongText, .field = "B14Line3", .width = 15});
    // Line 21.
    left(state(4, 21, "State2"));
    left({.column = 9, .row = 21, .value = V::Text, .field = "PayerState2Number"});
    left({.column = 25, .row = 21, .value = V::Amount, .field = "State2Wages", .format = kF10});
    left({.column = 40, .row = 21, .value = V::Notice, .field = "B14Line4", .text = kReissued, .match = kCorrected,
          .parts = kNoticeFlags});
    left({.column = 40, .row = 21, .value = V::LongText, .field = "B14Line4", .width = 15});
    full(state(7, 21, "State1"));
    full({.column = 12, .row = 21, .value = V::Text, .field = "PayerState1Number"});
    full({.column = 28, .row = 21, .value = V::Amount, .field = "State1Wages", .format = kF8});
    full({.column = 40, .row = 21, .value = V::Amount, .field = "State1Tax", .format = kF7});
    full({.column = 51, .row = 21, .value = V::Amount, .field = "Local1Wages", .format = kF8});
    full({.column = 63, .row = 21, .value = V::Amount, .field = "Local1Tax", .format = kF7});
    full({.column = 74, .row = 21, .value = V::Text, .field = "Local1", .width = f.locality});
    // Line 23.
    left({.column = 4, .row = 23, .value = V::Amount, .field = "State1Tax", .format = kF7});
    left({.column = 15, .row = 23, .value = V::Amount, .field = "Local1Wages", .format = kF11});
    left({.column = 30, .row = 23, .value = V::Amount, .field = "Local1Tax", .format = kF9});
    left({.column = 45, .row = 23, .value = V::Text, .field = "Local1"});
    full(state(7, 23, "State2"));
    full({.column = 12, .row = 23, .value = V::Text, .field = "PayerState2Number"});
    full({.column = 28, .row = 23, .value = V::Amount, .field = "State2Wages", .format = kF8});
    full({.column = 40, .row = 23, .value = V::Amount, .field = "State2Tax", .format = kF7});
    full({.column = 51, .row = 23, .value = V::Amount, .field = "Local2Wages", .format = kF8});
    full({.column = 63, .row = 23, .value = V::Amount, .field = "Local2Tax", .format = kF7});
    full({.column = 74, .row = 23, .value = V::Text, .field = "Local2", .width = f.locality});
    // Line 25.
    left({.column = 4, .row = 25, .value = V::Amount, .field = "State2Tax", .format = kF7});
    left({.column = 15, .row = 25, .value = V::Amount, .field = "Local2Wages", .format = kF11});
    left({.column = 30, .row = 25, .value = V::Amount, .field = "Local2Tax", .format = kF9});
    left({.column = 45, .row = 25, .value = V::Text, .field = "Local2"});
    return out;
}

constexpr W2DotItems kOneWide = W2DotLayout(false, kOneWideFormats);
constexpr W2DotItems kTwoWide0 = W2DotLayout(true, kTwoWideFormats[0]);
constexpr W2DotItems kTwoWide1 = W2DotLayout(true, kTwoWideFormats[1]);
constexpr W2DotItems kTwoWide2 = W2DotLayout(true, kTwoWideFormats[2]);
constexpr W2DotItems kTwoWide3 = W2DotLayout(true, kTwoWideFormats[3]);

constexpr formkit::DotLinesLayout kW2DotLayouts[] = {
    {.width = 1, .offset = -1, .items = kOneWide.View()},
    {.width = 2, .offset = 0, .items = kTwoWide0.View()},
    {.width = 2, .offset = 1, .items = kTwoWide1.View()},
    {.width = 2, .offset = 2, .items = kTwoWide2.View()},
    {.width = 2, .offset = 3, .items = kTwoWide3.View()},
};

// The W-3 page from the W-3 totals record (w3_totals_record.h), lines from
// the top of the sheet.
constexpr FormItem kW3DotItems[] = {
    {.column = 18, .row = 2, .value = V::Equals, .field = "W2TypeOfEmployer", .text = "X", .match = "R"},
    {.column = 23, .row = 2, .value = V::Equals, .field = "W2TypeOfEmployer", .text = "X", .match = "M"},
    {.column = 28, .row = 2, .value = V::Equals, .field = "W2TypeOfEmployer", .text = "X", .match = "A"},
    {.column = 33, .row = 2, .value = V::Equals, .field = "W2TypeOfEmployer", .text = "X", .match = "F"},
    {.column = 52, .row = 2, .value = V::Equals, .field = "W2KindOfEmployer", .text = "X", .match = "N"},
    {.column = 59, .row = 2, .value = V::Equals, .field = "W2KindOfEmployer", .text = "X", .match = "T"},
    {.column = 18, .row = 4, .value = V::Equals, .field = "W2TypeOfEmployer", .text = "X", .match = "X"},
    {.column = 23, .row = 4, .value = V::Equals, .field = "W2TypeOfEmployer", .text = "X", .match = "H"},
    {.column = 28, .row = 4, .value = V::Equals, .field = "W2TypeOfEmployer", .text = "X", .match = "Q"},
    {.column = 52, .row = 4, .value = V::Equals, .field = "W2KindOfEmployer", .text = "X", .match = "S"},
    {.column = 59, .row = 4, .value = V::Equals, .field = "W2KindOfEmployer", .text = "X", .match = "Y"},
    {.column = 67, .row = 4, .value = V::Equals, .field = "W2KindOfEmployer", .text = "X", .match = "F"},
    {.column = 76, .row = 4, .value = V::Mark, .field = "W3ThirdPartySickPayPayer", .text = "X"},
    {.column = 12, .row = 6, .value = V::Text, .field = "FormCount"},
    {.column = 27, .row = 6, .value = V::Text, .field = "W2EstablishmentNumber"},
    {.column = 42, .row = 6, .value = V::Amount, .field = "Wages", .format = kF11},
    {.column = 64, .row = 6, .value = V::Amount, .field = "Federal", .format = kF11},
    {.column = 15, .row = 8, .value = V::FilerTin},
    {.column = 42, .row = 8, .value = V::Amount, .field = "SSWages", .format = kF11},
    {.column = 64, .row = 8, .value = V::Amount, .field = "SSTax", .format = kF11},
    {.column = 7, .row = 10, .value = V::Text, .field = "Name1", .width = 30},
    {.column = 42, .row = 10, .value = V::Amount, .field = "MDWages", .format = kF11},
    {.column = 64, .row = 10, .value = V::Amount, .field = "MDTax", .format = kF11},
    {.column = 7, .row = 12, .value = V::Text, .field = "Name2", .width = 30},
    {.column = 42, .row = 12, .value = V::Amount, .field = "SSTips", .format = kF11},
    {.column = 64, .row = 12, .value = V::Amount, .field = "AllTips", .format = kF11},
    {.column = 7, .row = 13, .value = V::Text, .field = "Street1", .width = 30},
    {.column = 7, .row = 14, .value = V::Text, .field = "Street2", .width = 30},
    {.column = 64, .row = 14, .value = V::Amount, .field = "DepCare", .format = kF11},
    {.column = 7, .row = 15, .value = V::ClientCityLine, .width = 32},
    {.column = 42, .row = 16, .value = V::Amount, .field = "NQPlans", .format = kF11},
    {.column = 64, .row = 16, .value = V::Amount, .field = "DeferredComp", .format = kF11},
    {.column = 15, .row = 18, .value = V::EinOf, .field = "W3OtherEIN"},
    {.column = 8, .row = 20, .value = V::Text, .field = "W3State"},
    {.column = 15, .row = 20, .value = V::Text, .field = "W3StateId"},
    {.column = 42, .row = 20, .value = V::Amount, .field = "W3ThirdPartySickPayWH", .format = kF11},
    {.column = 7, .row = 22, .value = V::Amount, .field = "StateWages", .format = kF10},
    {.column = 23, .row = 22, .value = V::Amount, .field = "StateTax", .format = kF10},
    {.column = 42, .row = 22, .value = V::Amount, .field = "LocalWages", .format = kF11},
    {.column = 64, .row = 22, .value = V::Amount, .field = "LocalTax", .format = kF11},
    {.column = 8, .row = 24, .value = V::Text, .field = "ContactForQuestions"},
    {.column = 40, .row = 24, .value = V::Text, .field = "TelephoneForQuestions"},
    {.column = 8, .row = 26, .value = V::Text, .field = "Fax"},
    {.column = 40, .row = 26, .value = V::Text, .field = "EMail"},
};

constexpr std::string_view kX15 = "XXXXXXXXXXXXXXX";
constexpr std::string_view kX16 = "XXXXXXXXXXXXXXXX";
constexpr std::string_view kX30 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";

// The alignment W-2: every box filled, made up, never stored.
constexpr formkit::DotSampleText kW2SampleTexts[] = {
    {"LastName", "XXXXXXXXXXXXXXXXXXXX"}, {"MiddleInitial", "X"}, {"FirstName", kX15},
    {"Street", kX30}, {"Street2", kX30}, {"City", "XXXXXXXXXXXXXXXXXXX"}, {"State", "XX"}, {"Zip", "XXXXX"},
    {"ZipExt", "XXXX"}, {"Control", "XXXXXXXXXX"}, {"TINType", "SSN"}, {"TIN", "000000000"},
    {"B12Code1", "X"}, {"B12Code2", "X"}, {"B12Code3", "X"}, {"B12Code4", "X"},
    {"B14Line1", kX16}, {"B14Line2", kX16}, {"B14Line3", kX16}, {"B14Line4", kX16},
    {"Local1", "XXXXXXX"}, {"Local2", "XXXXXXX"},
};
constexpr formkit::DotSampleText kW2SampleClientTexts[] = {{"State1", "State"}, {"State2", "State"}};
constexpr std::string_view kW2SampleFlags[] = {"Void", "StatutoryEmployee", "RetirementPlan", "ThirdPartySickPay"};
constexpr std::string_view kW2SampleZeros[] = {"NonqualNot457"};

// The alignment W-3: the test counts and totals in every box.
constexpr formkit::DotSampleText kW3SampleTexts[] = {
    {"FormCount", "9999999"}, {"W3State", "XX"}, {"W3StateId", kX15}};

} // namespace

const formkit::DotMatrixLinesForm kW2DotMatrixForm{
    .linesPerForm = 33,
    .formsPerPage = 2,
    .layouts = kW2DotLayouts,
    .widthRefused = "Invalid width specified for Form W-2",
    .statusName = kFullName,
    .transmittal = kW3DotItems,
    .transmittalName = "W-3",
    .sampleTexts = kW2SampleTexts,
    .sampleFlags = kW2SampleFlags,
    .sampleCents = 999999,
    .sampleZeros = kW2SampleZeros,
    .sampleClientTexts = kW2SampleClientTexts,
    .transmittalSampleTexts = kW3SampleTexts,
    .transmittalSampleCents = 9999999999,
};

} // namespace forms::w2
