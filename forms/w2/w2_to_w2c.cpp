// The W-2 to W-2c column maps and the W-2c swap pairs (see w2_to_w2c.h).
#include "forms/w2/w2_to_w2c.h"

#include <iterator>

namespace forms::w2 {
namespace {

using formkit::ColumnCopy;
using formkit::ColumnPair;
using Kind = formkit::ColumnValueKind;

constexpr ColumnCopy kEmployee[] = {
    {"FirstName", "FirstName"},
    {"MiddleInitial", "MiddleInitial"},
    {"LastName", "LastName"},
    {"Suffix", "Suffix"},
    {"Street", "Street"},
    {"Street2", "Street2"},
    {"City", "City"},
    {"State", "State"},
    {"Zip", "Zip"},
    {"ZipExt", "ZipExt"},
    {"Foreign", "Foreign", Kind::Flag},
    {"ForeignState", "ForeignState"},
    {"ForeignPostalCode", "ForeignPostalCode"},
    {"CountryCode", "CountryCode"},
    {"TIN", "SSN"},
    {"Email", "Email"},
    {"StatutoryEmployee", "PSTA", Kind::Flag},
    {"StatutoryEmployee", "CSTA", Kind::Flag},
    {"RetirementPlan", "PRET", Kind::Flag},
    {"RetirementPlan", "CRET", Kind::Flag},
    {"ThirdPartySickPay", "PTPS", Kind::Flag},
    {"ThirdPartySickPay", "CTPS", Kind::Flag},
};

constexpr ColumnCopy kAmounts[] = {
    {"Wages", "PWages", Kind::Amount},
    {"Federal", "PFederal", Kind::Amount},
    {"SSWages", "PSSWages", Kind::Amount},
    {"SSTax", "PSSTax", Kind::Amount},
    {"MDWages", "PMDWages", Kind::Amount},
    {"MDTax", "PMDTax", Kind::Amount},
    {"SSTips", "PSSTips", Kind::Amount},
    {"AllTips", "PAllTips", Kind::Amount},
    {"DepCare", "PDepCare", Kind::Amount},
    // Box 11 as the W-2 showed it: its two parts together.
    {"Nonqual", "PNonqual", Kind::Amount, "NonqualNot457"},
    {"B12Code1", "PB12Code1"},
    {"B12Amt1", "PB12Amt1", Kind::Amount},
    {"B12Code2", "PB12Code2"},
    {"B12Amt2", "PB12Amt2", Kind::Amount},
    {"B12Code3", "PB12Code3"},
    {"B12Amt3", "PB12Amt3", Kind::Amount},
    {"B12Code4", "PB12Code4"},
    {"B12Amt4", "PB12Amt4", Kind::Amount},
    {"B14Line1", "PB14Line1"},
    {"B14Line2", "PB14Line2"},
    {"B14Line3", "PB14Line3"},
    {"B14Line4", "PB14Line4"},
    {"State1", "PState1"},
    {"State1Wages", "PState1Wages", Kind::Amount},
    {"State1Tax", "PState1Tax", Kind::Amount},
    {"Local1Wages", "PLocal1Wages", Kind::Amount},
    {"Local1Tax", "PLocal1Tax", Kind::Amount},
    {"Local1", "PLocal1"},
    {"State2", "PState2"},
    {"State2Wages", "PState2Wages", Kind::Amount},
    {"State2Tax", "PState2Tax", Kind::Amount},
    {"Local2Wages", "PLocal2Wages", Kind::Amount},
    {"Local2Tax", "PLocal2Tax", Kind::Amount},
    {"Local2", "PLocal2"},
};

constexpr ColumnPair kSwap[] = {
    {"PWages", "CWages"},
    {"PFederal", "CFederal"},
    {"PSSWages", "CSSWages"},
    {"PSSTax", "CSSTax"},
    {"PMDWages", "CMDWages"},
    {"PMDTax", "CMDTax"},
    {"PSSTips", "CSSTips"},
    {"PAllTips", "CAllTips"},
    {"PDepCare", "CDepCare"},
    {"PNonqual", "CNonqual"},
    {"PB12Amt1", "CB12Amt1"},
    {"PB12Amt2", "CB12Amt2"},
    {"PB12Amt3", "CB12Amt3"},
    {"PB12Amt4", "CB12Amt4"},
    {"PState1Wages", "CState1Wages"},
    {"PState1Tax", "CState1Tax"},
    {"PLocal1Wages", "CLocal1Wages"},
    {"PLocal1Tax", "CLocal1Tax"},
    {"PState2Wages", "CState2Wages"},
    {"PState2Tax", "CState2Tax"},
    {"PLocal2Wages", "CLocal2Wages"},
    {"PLocal2Tax", "CLocal2Tax"},
    {"PSTA", "CSTA", Kind::Flag},
    {"PRET", "CRET", Kind::Flag},
    {"PTPS", "CTPS", Kind::Flag},
    {"PB12Code1", "CB12Code1", Kind::Text},
    {"PB12Code2", "CB12Code2", Kind::Text},
    {"PB12Code3", "CB12Code3", Kind::Text},
    {"PB12Code4", "CB12Code4", Kind::Text},
    {"PB14Line1", "CB14Line1", Kind::Text},
    {"PB14Line2", "CB14Line2", Kind::Text},
    {"PB14Line3", "CB14Line3", Kind::Text},
    {"PB14Line4", "CB14Line4", Kind::Text},
    {"PState1", "CState1", Kind::Text},
    {"PState1ID", "CState1ID", Kind::Text},
    {"PLocal1", "CLocal1", Kind::Text},
    {"PState2", "CState2", Kind::Text},
    {"PState2ID", "CState2ID", Kind::Text},
    {"PLocal2", "CLocal2", Kind::Text},
};

} // namespace

const std::span<const ColumnCopy> kW2EmployeeToW2c = kEmployee;
const std::span<const ColumnCopy> kW2AmountsToW2c = kAmounts;
const std::span<const ColumnPair> kW2cSwapPairs = kSwap;

std::vector<formkit::ColumnValue> W2cValuesFromW2(const formkit::RecordView& w2, bool withWages) {
    std::vector<formkit::ColumnValue> values = formkit::CopiedColumns(w2, kEmployee);
    if (withWages) {
        std::vector<formkit::ColumnValue> amounts = formkit::CopiedColumns(w2, kAmounts);
        values.insert(values.end(), std::make_move_iterator(amounts.begin()), std::make_move_iterator(amounts.end()));
    }
    return values;
}

} // namespace forms::w2
