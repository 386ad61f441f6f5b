// The text-import layouts of the W-2 and W-2c (see w2_text_import.h).
#include "forms/w2/w2_text_import.h"

#include <array>
#include <string_view>

namespace forms::w2 {
namespace w2_text_import_columns {
namespace {

using enum formkit::TextImportKind;
using Column = formkit::TextImportColumn;

// A column the W-2's merge places (w2_text_import_merge.cpp).
constexpr Column Merged(std::string_view field, formkit::TextImportKind kind) {
    return {.field = field, .kind = kind, .merged = true};
}

constexpr std::array<Column, 65> kW2Columns{{
    {"Control", Text},
    {"FirstName", Text},
    {"MiddleInitial", Text},
    {"LastName", Text},
    {"Suffix", Text},
    {"", Unread}, // the full name, parsed when the first or last name is missing
    {"Street", Text},
    {"Street2", Text},
    {"City", Text},
    {"State", Text},
    {"Zip", Text},
    {"ZipExt", Text},
    {"DeliveryPoint", Text},
    {"Foreign", Flag},
    {"ForeignState", Text},
    {"ForeignPostalCode", Text},
    {"CountryCode", Text},
    {"AppliedFor", Flag},
    {"TIN", Ssn},
    {"Wages", Amount},
    {"Federal", Amount},
    {"SSWages", Amount},
    {"SSTax", Amount},
    {"MDWages", Amount},
    {"MDTax", Amount},
    {"SSTips", Amount},
    {"AllTips", Amount},
    {"DepCare", Amount},
    {"NonqualNot457", Amount},
    {"Nonqual", Amount},
    Merged("B12Code1", Text),
    Merged("B12Amt1", Amount),
    Merged("B12Code2", Text),
    Merged("B12Amt2", Amount),
    Merged("B12Code3", Text),
    Merged("B12Amt3", Amount),
    Merged("B12Code4", Text),
    Merged("B12Amt4", Amount),
    Merged("StatutoryEmployee", Flag),
    Merged("RetirementPlan", Flag),
    Merged("ThirdPartySickPay", Flag),
    Merged("B14Line1", Text),
    Merged("B14Line2", Text),
    Merged("B14Line3", Text),
    Merged("B14Line4", Text),
    Merged("State1", Text),
    Merged("State1Wages", Amount),
    Merged("State1Tax", Amount),
    Merged("Local1Wages", Amount),
    Merged("Local1Tax", Amount),
    Merged("Local1", Text),
    Merged("Local1Type", Text),
    Merged("State2", Text),
    Merged("State2Wages", Amount),
    Merged("State2Tax", Amount),
    Merged("Local2Wages", Amount),
    Merged("Local2Tax", Amount),
    Merged("Local2", Text),
    Merged("Local2Type", Text),
    {"PaymentEntity", Text},
    Merged("NSF", Flag),
    {"Printed", Flag},
    // Set on a new W-2, replaced on rollup by a different text.
    {"EmployeeId", Email},
    {"Email", Email},
    {"", Client},
}};

constexpr std::array<Column, 100> kW2cColumns{{
    {"Year", ReportingYear},
    {"FirstName", Text},
    {"PFirstName", Text},
    {"MiddleInitial", Text},
    {"PMiddleInitial", Text},
    {"LastName", Text},
    {"PLastName", Text},
    {"Suffix", Text},
    {"Street", Text},
    {"Street2", Text},
    {"City", Text},
    {"State", Text},
    {"Zip", Text},
    {"ZipExt", Text},
    {"Foreign", AnyFlag},
    {"ForeignState", Text},
    {"ForeignPostalCode", Text},
    {"CountryCode", Text},
    {"SSN", Ssn},
    {"IncorrectSSN", Text},
    // Previously reported.
    {"PSTA", AnyFlag},
    {"PRET", AnyFlag},
    {"PTPS", AnyFlag},
    {"PWages", Amount},
    {"PFederal", Amount},
    {"PSSWages", Amount},
    {"PSSTax", Amount},
    {"PMDWages", Amount},
    {"PMDTax", Amount},
    {"PSSTips", Amount},
    {"PAllTips", Amount},
    {"", Unread}, // box 9
    {"PDepCare", Amount},
    {"PNonqual", Amount},
    {"PB12Code1", Text},
    {"PB12Amt1", Amount},
    {"PB12Code2", Text},
    {"PB12Amt2", Amount},
    {"PB12Code3", Text},
    {"PB12Amt3", Amount},
    {"PB12Code4", Text},
    {"PB12Amt4", Amount},
    {"PB14Line1", Text},
    {"PB14Line2", Text},
    {"PB14Line3", Text},
    {"PB14Line4", Text},
    // The locality before its amounts, as the file has it.
    {"PState1", Text},
    {"PState1ID", Text},
    {"PState1Wages", Amount},
    {"PState1Tax", Amount},
    {"PLocal1", Text},
    {"PLocal1Wages", Amount},
    {"PLocal1Tax", Amount},
    {"PState2", Text},
    {"PState2ID", Text},
    {"PState2Wages", Amount},
    {"PState2Tax", Amount},
    {"PLocal2", Text},
    {"PLocal2Wages", Amount},
    {"PLocal2Tax", Amount},
    // Correct.
    {"CSTA", AnyFlag},
    {"CRET", AnyFlag},
    {"CTPS", AnyFlag},
    {"CWages", Amount},
    {"CFederal", Amount},
    {"CSSWages", Amount},
    {"CSSTax", Amount},
    {"CMDWages", Amount},
    {"CMDTax", Amount},
    {"CSSTips", Amount},
    {"CAllTips", Amount},
    {"", Unread}, // box 9
    {"CDepCare", Amount},
    {"CNonqual", Amount},
    {"CB12Code1", Text},
    {"CB12Amt1", Amount},
    {"CB12Code2", Text},
    {"CB12Amt2", Amount},
    {"CB12Code3", Text},
    {"CB12Amt3", Amount},
    {"CB12Code4", Text},
    {"CB12Amt4", Amount},
    {"CB14Line1", Text},
    {"CB14Line2", Text},
    {"CB14Line3", Text},
    {"CB14Line4", Text},
    {"CState1", Text},
    {"CState1ID", Text},
    {"CState1Wages", Amount},
    {"CState1Tax", Amount},
    {"CLocal1", Text},
    {"CLocal1Wages", Amount},
    {"CLocal1Tax", Amount},
    {"CState2", Text},
    {"CState2ID", Text},
    {"CState2Wages", Amount},
    {"CState2Tax", Amount},
    {"CLocal2", Text},
    {"CLocal2Wages", Amount},
    {"CLocal2Tax", Amount},
}};

// Lines without an SSN meet their W-2 by control number, then by name.
constexpr std::string_view kControlKey[] = {"Control"};
constexpr std::string_view kNameKey[] = {"LastName", "FirstName", "MiddleInitial"};
constexpr formkit::TextImportRollupKey kW2FurtherKeys[] = {
    {.fields = kControlKey, .index = "IX_CONTROL"},
    {.fields = kNameKey, .index = "IX_NAME"},
};

// The warning log's footer after lines the rollup could not merge; "%s"
// the file that keeps them.
constexpr std::string_view kRejectedFooter[] = {
    "============= IMPORTANT - PLEASE READ =============", "", "THE EMPLOYEES SHOWN ABOVE WERE NOT IMPORTED BECAUSE",
    "EACH REQUIRES A SEPARATE W2, WHICH CANNOT BE CREATED", "BY THE ROLLUP PROCEDURE.", "",
    "QUILLORY HAS CREATED THE TEMPORARY TEXT FILE", "", "%s", "",
    "WHICH MUST ALSO BE IMPORTED TO COMPLETE THIS SESSION."};

} // namespace
} // namespace w2_text_import_columns

const formkit::TextImportLayout kW2TextImport{
    .columns = w2_text_import_columns::kW2Columns,
    .rollup = {.keyField = "TIN", .index = "IX_TIN", .thenBy = w2_text_import_columns::kW2FurtherKeys},
    .openFilter = "W2REPORT files|W2REPORT*.*|Text files (*.TXT)|*.TXT|All files (*.*)|*.*",
    .openFilterIndex = 2,
    .rejectsConflicts = true,
    .rejectedFooter = w2_text_import_columns::kRejectedFooter,
    .importedTray = "File Successfully Imported",
};

const formkit::TextImportLayout kW2cTextImport{
    .columns = w2_text_import_columns::kW2cColumns,
    .withoutClient = true,
    .openFilter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*",
    .openFilterIndex = 1,
    .appendsOnly = true,
};

} // namespace forms::w2
