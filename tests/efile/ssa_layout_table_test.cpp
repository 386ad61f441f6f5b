// Tests of the SSA layout tables themselves (tests/efile/layouts): each
// record type covers its positions exactly once, amounts and counts have
// the widths the published layouts give them, every source is a writer
// input the layouts name, and the money formatting of the checkers.
#include "efile/ssa_vendor.h"
#include "tests/efile/efw2_golden_inputs.h"
#include "tests/efile/efw2c_golden_inputs.h"
#include "tests/efile/ssa_field_format.h"
#include "tests/efile/ssa_layout_table.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace efile::testing::ssa_layout_table_test {
namespace {

// The writer inputs of the EFW2 writer, typed from its input lists.
const std::set<std::string, std::less<>>& Efw2InputNames() {
    // The transparent comparison std::less<> lets the tests look up a std::string_view without
    // building a std::string. A name used by the table or the golden records must also be listed
    // here, or EverySourceIsAWriterInput or TheGoldenInputsUseTheWritersNames fails.
    static const std::set<std::string, std::less<>> names{
        // RA
        "SubmitterEIN", "UserId", "Resubmission", "ResubWFID", "CompanyName", "CompanyLocationAddress",
        "CompanyDeliveryAddress", "CompanyCity", "CompanyState", "CompanyZip", "CompanyZipExt", "CompanyForeign",
        "CompanyForeignState", "CompanyForeignPostalCode", "CompanyCountry", "SubmitterName",
        "SubmitterLocationAddress", "SubmitterDeliveryAddress", "SubmitterCity", "SubmitterState", "SubmitterZip",
        "SubmitterZipExt", "SubmitterForeign", "SubmitterForeignState", "SubmitterForeignPostalCode",
        "SubmitterCountry", "ContactName", "ContactPhone", "ContactPhoneExt", "ContactEmail", "ContactFax",
        "PreparerCode",
        // RE
        "TaxYear", "AgentIndicator", "EmployerEIN", "AgentEIN", "AgentForEIN", "TerminatingBusiness",
        "EstablishmentNumber", "OtherEIN", "EmployerName", "EmployerLocationAddress", "EmployerDeliveryAddress",
        "EmployerCity", "EmployerState", "EmployerZip", "EmployerZipExt", "EmployerForeign", "EmployerForeignState",
        "EmployerForeignPostalCode", "EmployerCountry", "EmploymentCode", "KindOfEmployer", "TaxJurisdiction",
        "ThirdPartySickPay", "EmployerContactName", "EmployerContactPhone", "EmployerContactPhoneExt",
        "EmployerContactFax", "EmployerContactEmail", "ThirdPartyTaxWithheld",
        // RW and RS
        "EmployeeSSN", "EmployeeFirstName", "EmployeeMiddleName", "EmployeeLastName", "EmployeeSuffix",
        "EmployeeLocationAddress", "EmployeeDeliveryAddress", "EmployeeCity", "EmployeeState", "EmployeeStateFIPS",
        "EmployeeZip", "EmployeeZipExt", "EmployeeForeign", "EmployeeForeignState", "EmployeeForeignPostalCode",
        "EmployeeCountry", "StatutoryEmployee", "RetirementPlan", "ThirdPartySickPayEmployee",
        // RW amounts
        "Wages", "FederalTax", "SSWages", "SSTax", "MedicareWages", "MedicareTax", "SSTips", "DependentCare",
        "CodeC", "CodeD", "CodeE", "CodeF", "CodeG", "CodeH", "CodeQ", "CodeV", "CodeW", "CodeY", "CodeAA",
        "CodeBB", "CodeDD", "CodeFF", "Nonqual457", "NonqualNot457",
        // RO amounts
        "AllocatedTips", "CodeA", "CodeB", "CodeM", "CodeN", "CodeR", "CodeS", "CodeT", "CodeZ", "CodeEE",
        "CodeGG", "CodeHH", "CodeII", "PRWages", "PRCommissions", "PRAllowances", "PRTips", "PRTaxWithheld",
        "PRRetirement", "TerritoryWages", "TerritoryTax",
        // RS
        "StateFIPS", "TaxingEntity", "OptionalCode", "ReportingPeriod", "StateUIWages", "StateUITaxableWages",
        "StateAccountNumber", "StateWages", "StateTax", "LocalName", "LocalTaxType", "LocalWages", "LocalTax",
        "StateControlNumber", "SupplementalData1", "SupplementalData2",
    };
    return names;
}

// The writer inputs of the EFW2C writer; a pair X is "X.orig" and "X.correct".
const std::set<std::string, std::less<>>& Efw2cInputNames() {
    // The lambda lets the set be filled by a loop and still be const afterwards; it runs once, at
    // the first call.
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> all{
            // RCA
            "SubmitterEIN", "UserId", "CompanyName", "CompanyLocationAddress", "CompanyDeliveryAddress",
            "CompanyCity", "CompanyState", "CompanyZip", "CompanyZipExt", "CompanyForeign", "CompanyForeignState",
            "CompanyForeignPostalCode", "CompanyCountry", "ContactName", "ContactPhone", "ContactPhoneExt",
            "ContactEmail", "ContactFax", "PreparerCode", "Resubmission", "ResubWFID",
            // RCE
            "TaxYear", "OrigEmployerEIN", "EmployerEIN", "AgentIndicator", "AgentForEIN", "OrigEstablishmentNumber",
            "EstablishmentNumber", "EmployerName", "EmployerLocationAddress", "EmployerDeliveryAddress",
            "EmployerCity", "EmployerState", "EmployerZip", "EmployerZipExt", "EmployerForeign",
            "EmployerForeignState", "EmployerForeignPostalCode", "EmployerCountry", "OrigEmploymentCode",
            "EmploymentCode", "OrigThirdPartySickPay", "ThirdPartySickPay", "OrigKindOfEmployer", "KindOfEmployer",
            "EmployerContactName", "EmployerContactPhone", "EmployerContactPhoneExt", "EmployerContactFax",
            "EmployerContactEmail",
            // RCW and RCS
            "OrigEmployeeSSN", "EmployeeSSN", "OrigFirstName", "OrigMiddleName", "OrigLastName",
            "EmployeeFirstName", "EmployeeMiddleName", "EmployeeLastName", "EmployeeLocationAddress",
            "EmployeeDeliveryAddress", "EmployeeCity", "EmployeeState", "EmployeeZip", "EmployeeZipExt",
            "EmployeeForeign", "EmployeeForeignState", "EmployeeForeignPostalCode", "EmployeeCountry",
            "SocialSecurityChanged", "StateCode", "OrigTaxingEntity", "TaxingEntity", "OrigStateAccount",
            "StateAccount"};
        // These names enter the set with their suffixes only: "Wages.orig" and "Wages.correct" are
        // known, plain "Wages" is not. EverySourceIsAWriterInput relies on this when it meets a
        // condition that names a pair by its bare name.
        for (const char* pair :
             {"StatutoryEmployee", "RetirementPlan", "ThirdPartySickPayEmployee", "Wages", "FederalTax", "SSWages",
              "SSTax", "MedicareWages", "MedicareTax", "SSTips", "DependentCare", "CodeD", "CodeE", "CodeF", "CodeG",
              "CodeH", "CodeW", "Nonqual", "CodeQ", "CodeC", "CodeV", "CodeY", "CodeAA", "CodeBB", "CodeDD",
              "CodeFF", "AllocatedTips", "CodeA", "CodeB", "CodeR", "CodeS", "CodeT", "CodeM", "CodeN", "CodeZ",
              "CodeCC", "CodeEE", "CodeGG", "CodeHH", "CodeII", "StateWages", "StateTax", "LocalWages"}) {
            all.insert(std::string(pair) + ".orig");
            all.insert(std::string(pair) + ".correct");
        }
        return all;
    }();
    return names;
}

// The layout and the names are held as functions, so a table is read when a test asks for it and
// not during static initialization, where an exception from the loader would end the program
// before the first test. The `inputs` pointer also serves to tell the two tables apart.
struct TableCase {
    const char* name;
    const SsaLayout& (*layout)();
    const std::set<std::string, std::less<>>& (*inputs)();
};

const TableCase kTableCases[] = {
    {"EFW2", &Efw2Layout, &Efw2InputNames},
    {"EFW2C", &Efw2cLayout, &Efw2cInputNames},
};

// The terms are views into `text`. Two separators in a row give an empty term, which the callers
// must expect.
std::vector<std::string_view> SplitTerms(std::string_view text, char separator) {
    std::vector<std::string_view> terms;
    for (;;) {
        const auto at = text.find(separator);
        terms.push_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return terms;
}

TEST(SsaLayoutTable, EveryRecordTypeCoversItsPositionsExactlyOnce) {
    for (const auto& c : kTableCases) {
        SCOPED_TRACE(c.name);
        const SsaLayout& layout = c.layout();
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the problems themselves.
        EXPECT_EQ(CheckSsaLayoutConsistency(layout), std::vector<std::string>{});
        const auto& roles = layout.roles;
        // RecordTypes gives the types in order of first appearance, so this checks the order of
        // the table as well as its contents.
        std::vector<std::string> expectedTypes{roles.submitter, roles.employer, roles.employee, roles.optional,
                                               roles.state, roles.employerTotal, roles.optionalTotal};
        // EFW2 has no state total record; without this test the empty role would be expected as a
        // record type of its own. The final record follows either way.
        if (!roles.stateTotal.empty()) expectedTypes.push_back(roles.stateTotal);
        expectedTypes.push_back(roles.final);
        EXPECT_EQ(layout.RecordTypes(), expectedTypes);
    }
}

TEST(SsaLayoutTable, TheConsistencyCheckFindsGapsOverlapsAndBadConstants) {
    // A small table with one mistake of each kind. Its record length of 10 lets the positions be
    // followed by hand.
    SsaLayout broken;
    broken.name = "T";
    broken.recordLength = 10;
    // RX covers 1-2, so the field at 4 leaves a gap at 3 and moves the next free position to 7.
    // The field at 6 then overlaps, and its three-letter constant does not fit two columns. The
    // field at 8 follows on correctly but names no source, and it ends at 9. RY covers all ten
    // positions and fails only in its sum.
    broken.fields = {
        {"RX", 1, 2, SsaFill::Const, "\"RX\"", "-", 1},
        {"RX", 4, 3, SsaFill::Text, "Name", "-", 2},   // 3 not covered
        {"RX", 6, 2, SsaFill::Const, "\"ABC\"", "-", 3}, // overlaps, constant too wide
        {"RX", 8, 2, SsaFill::Money, "-", "-", 4},     // no source; 10 not covered
        {"RY", 1, 10, SsaFill::Money, "sum Nothing", "-", 5}, // nothing to add up
    };
    const auto problems = CheckSsaLayoutConsistency(broken);
    // The fatal form stops the test here when the count is wrong, so the indexes below stay within
    // the list. The order is fixed too: the problems of RX's fields, then its coverage, then RY.
    ASSERT_EQ(problems.size(), 6u);
    EXPECT_NE(problems[0].find("positions 3-3 are not covered"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("overlaps"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("constant is 3 wide"), std::string::npos) << problems[2];
    EXPECT_NE(problems[3].find("no source"), std::string::npos) << problems[3];
    EXPECT_NE(problems[4].find("covers 1-9, not 1-10"), std::string::npos) << problems[4];
    EXPECT_NE(problems[5].find("no detail field holds Nothing"), std::string::npos) << problems[5];
}

// Employee amounts are 11 wide, employer totals 15, counts 7 in the totals
// records and 9 in the final record.
TEST(SsaLayoutTable, AmountsAndCountsHaveThePublishedWidths) {
    for (const auto& c : kTableCases) {
        SCOPED_TRACE(c.name);
        const SsaLayout& layout = c.layout();
        const auto& roles = layout.roles;
        for (const auto& field : layout.fields) {
            // Adds the record type and position to a failure message, which would otherwise show
            // only two widths.
            SCOPED_TRACE(field.record + " " + std::to_string(field.position));
            // Both kinds of totals records and, where the format has one, the state total share
            // the wider amounts.
            const bool total = field.record == roles.employerTotal || field.record == roles.optionalTotal ||
                               field.record == roles.stateTotal;
            // Only the Money fill is held to these widths; the Dollars and Whole fills are not
            // looked at.
            if (field.fill == SsaFill::Money) {
                EXPECT_EQ(field.width, total ? 15 : 11);
            }
            if (field.fill == SsaFill::Count) {
                EXPECT_EQ(field.width, field.record == roles.final ? 9 : 7);
            }
            // Nine columns are also what the zeros written for a blank number fill exactly.
            if (field.fill == SsaFill::Ssn) {
                EXPECT_EQ(field.width, 9);
            }
        }
    }
}

// Every source and every name of a condition is an input of the writer, a
// count of a record type, or a literal.
TEST(SsaLayoutTable, EverySourceIsAWriterInput) {
    for (const auto& c : kTableCases) {
        SCOPED_TRACE(c.name);
        const SsaLayout& layout = c.layout();
        const auto types = layout.RecordTypes();
        const auto& inputs = c.inputs();
        // An empty name, "-" and a quoted literal need no input and are passed over. The emptiness
        // test must come first, because front() needs at least one character.
        auto expectName = [&](std::string_view name, const SsaLayoutField& field) {
            if (name.empty() || name == "-" || name.front() == '"') return;
            EXPECT_TRUE(inputs.count(name) == 1) << field.record << " " << field.position << ": " << name;
        };
        for (const auto& field : layout.fields) {
            if (field.fill == SsaFill::Const || field.fill == SsaFill::Blank || field.fill == SsaFill::Vendor)
                continue;
            if (field.fill == SsaFill::Count) {
                std::string_view type = field.source;
                // A count source is taken apart to reach the record type: "FileRWCount" loses
                // "File" and then the five letters of "Count", which leaves "RW". That type must
                // occur in the table.
                if (type.substr(0, 4) == "File") type.remove_prefix(4);
                // Makes sure that something is left in front of the five letters, so remove_suffix
                // stays within the text. Being fatal, it ends the whole test and not just this
                // field.
                ASSERT_GT(type.size(), 5u);
                type.remove_suffix(5);
                EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << field.source;
                continue;
            }
            std::string_view source = field.source;
            // A sum is checked by the inputs it adds up, so "sum A+B" asks for A and for B.
            if (source.substr(0, 4) == "sum ") source.remove_prefix(4);
            for (const auto term : SplitTerms(source, '+')) expectName(term, field);
            for (const auto condition : SplitTerms(field.when, '|')) {
                // The names of a condition: drop its keywords and the
                // choices after "in"/"notin".
                std::string_view rest = condition;
                // Set after "in" or "notin" so that the one word behind it is skipped. With "X in
                // A,B" the name X is checked and "A,B" is not. A choice list is therefore a single
                // word, joined by commas without blanks.
                bool choices = false;
                for (auto word : SplitTerms(rest, ' ')) {
                    if (choices) {
                        choices = false;
                        continue;
                    }
                    if (word == "in" || word == "notin") {
                        choices = true;
                        continue;
                    }
                    if (word == "or" || word == "ne" || word == "sum" || word == "-" || word == "nonzero" ||
                        word == "differs" || word == "total-nonzero")
                        continue;
                    // The mark for "not set" belongs to the condition and not to the name.
                    if (!word.empty() && word.front() == '!') word.remove_prefix(1);
                    // The search for "nonzero " also finds "total-nonzero ", so the three pair
                    // conditions are covered by two tests.
                    const bool pairCondition = condition.find("nonzero ") != std::string_view::npos ||
                                               condition.find("differs ") != std::string_view::npos;
                    for (const auto name : SplitTerms(word, '+')) {
                        // A pair condition names the bare input, as in "differs Wages", while the
                        // set knows "Wages.orig" and "Wages.correct". Looking for one half is
                        // enough, because the set gains both together. A name that is an input by
                        // itself is still checked as it stands, and EFW2 has no pairs.
                        if (pairCondition && c.inputs == &Efw2cInputNames && inputs.count(name) == 0)
                            expectName(std::string(name) + ".orig", field);
                        else
                            expectName(name, field);
                    }
                }
            }
        }
    }
}

// The golden inputs use the writer's names only (a misspelt name would
// silently stand for an empty input).
TEST(SsaLayoutTable, TheGoldenInputsUseTheWritersNames) {
    // Each set of golden records is paired with the names of its own format. For EFW2C the pair
    // names must carry their suffix here, since the keys are looked up exactly as written.
    const struct {
        const char* name;
        SsaRecords records;
        const std::set<std::string, std::less<>>& inputs;
    } cases[] = {
        {"EFW2", Efw2GoldenRecords(), Efw2InputNames()},
        {"EFW2C five records", Efw2cGoldenFiveRecords(), Efw2cInputNames()},
        {"EFW2C with RCO", Efw2cGoldenRcoRecords(), Efw2cInputNames()},
    };
    for (const auto& c : cases)
        for (const auto& record : c.records)
            for (const auto& [name, value] : record.values)
                EXPECT_EQ(c.inputs.count(name), 1u) << c.name << " " << record.type << ": " << name;
}

// RA 20-23 and RCA 21-24 hold four digits.
TEST(SsaLayoutTable, TheVendorCodeIsFourDigits) {
    // SsaFieldText passes the code through SsaFormatFit, which would pad or cut a code of another
    // length without any sign of it, so the length is checked at the constant itself.
    ASSERT_EQ(kSsaVendorCode.size(), 4u);
    for (const char c : kSsaVendorCode) EXPECT_TRUE(c >= '0' && c <= '9') << kSsaVendorCode;
    for (const SsaLayout* layout : {&Efw2Layout(), &Efw2cLayout()})
        for (const auto& field : layout->fields)
            if (field.fill == SsaFill::Vendor) {
                // With the width equal to the length of the code, the fitting changes nothing.
                EXPECT_EQ(field.width, 4) << layout->name;
            }
}

TEST(SsaLayoutTable, MoneyIsZeroFilledWithALeadingMinus) {
    // The last two rows are the limits at width 11: eleven digits for a positive amount, but ten
    // for a negative one, because the minus takes the first column. The fourth row does the same
    // sum at width 15, with "-" and fourteen digits.
    const struct {
        std::int64_t cents;
        int width;
        const char* text;
    } cases[] = {
        {0, 11, "00000000000"},
        {1234, 11, "00000001234"},
        {-1234, 11, "-0000001234"},
        {-12345, 15, "-00000000012345"},
        {99999999999, 11, "99999999999"},
        {-9999999999, 11, "-9999999999"},
    };
    for (const auto& c : cases) EXPECT_EQ(SsaFormatCents(c.cents, c.width), c.text) << c.cents;
}

TEST(SsaLayoutTable, MoneyFieldsReadBack) {
    // The refused rows show that a letter is not skipped, that a minus counts only in the first
    // column, and that blanks are accepted only when they fill the whole field.
    const struct {
        const char* text;
        bool ok;
        std::int64_t cents;
    } cases[] = {
        {"           ", true, 0}, {"00000001234", true, 1234}, {"-0000001234", true, -1234},
        {"0000000123A", false, 0}, {"00000-01234", false, 0},   {" 0000001234", false, 0},
    };
    for (const auto& c : cases) {
        // None of the expected amounts is -1, so a parse that reported success without storing a
        // value would be noticed.
        std::int64_t cents = -1;
        EXPECT_EQ(SsaParseCents(c.text, cents), c.ok) << c.text;
        // SsaParseCents leaves its output untouched when it fails, so there is no amount to
        // compare in the refused rows.
        if (c.ok) {
            EXPECT_EQ(cents, c.cents) << c.text;
        }
    }
}

} // namespace
} // namespace efile::testing::ssa_layout_table_test
