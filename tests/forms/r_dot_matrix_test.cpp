// The 1099-R on dot-matrix stationery: one form of 33 lines byte for byte
// against lines worked out by hand from the form's line and column table
// (names and the payer's lines cut to 32, the payer state numbers to 13,
// the date of payment as "mmddyy"); box 2a's zero written for the codes
// that ask for it and for no other whatever the zero rules; the alignment
// sample's ticks and percentages of 99; and the 1096 page with the tax
// withheld and the type box's "X" at column 41 of line 21.
#include "formkit/printing/dot_matrix_job.h"

#include "formkit/printing/generic_printer.h"
#include "forms/retirement/r_print_layouts.h"
#include "platform/datetime/date_time.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/forms/dot_matrix_test_lines.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using forms::retirement::kRDotMatrix;

class RDotMatrixTest : public GenericPrinterJobTest {
protected:
    RDotMatrixTest() {
        printer_->LinesPerPage = 33;
        printer_->FormsPerPage = 2;
    }

    // The lines of the open job, each without its line end.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const std::string& bytes = Bytes();
        for (std::size_t from = 0; from < bytes.size();) {
            const std::size_t end = bytes.find("\r\n", from);
            if (end == std::string::npos) break;
            lines.push_back(bytes.substr(from, end - from));
            from = end + 2;
        }
        return lines;
    }
};

// The payer's five lines (the first longer than 32), a recipient with an
// apartment, and `more` texts, `cents` and `flags` over these.
DotMatrixReturn Distribution(DotValues more, std::map<std::string, int64_t, std::less<>> cents,
                             std::vector<std::string> flags) {
    DotValues texts{
        {"Name1", "JANE Q RECIPIENT WITH A VERY LONG NAME"},
        {"Name2", "TRUST BENEFICIARY"},
        {"TINType", "SSN"},
        {"TIN", "412345678"},
        {"Street", "12 ELM ST"},
        {"Apartment", "4B"},
        {"Street2", "BLDG 7"},
        {"City", "SPRINGFIELD"},
        {"State", "IL"},
        {"Zip", "62701"},
        {"Account", "AC-1"},
    };
    for (auto& [field, text] : more) texts[field] = text;
    DotMatrixReturn values = DotReturnOf(std::move(texts), std::move(cents), std::move(flags));
    values.Filer = {"ACME RETIREMENT PLAN TRUSTEES OF AMERICA", "C/O PLAN ADMIN", "1 MAIN ST", "SUITE 100",
                    "CHICAGO IL 60601"};
    values.Date = [](std::string_view field) {
        return field == "DateOfPayment" ? platform::EncodeDate(2024, 3, 15) : platform::TDateTime{0};
    };
    return values;
}

TEST_F(RDotMatrixTest, OneFormIsThirtyThreeLinesAtTheirColumns) {
    const DotMatrixReturn values = Distribution(
        {{"DistCode", "7"}, {"RothDate", "2015"}, {"State1", "CA"}, {"PayerState1Number", "123-4567-8901234"},
         {"State2", "IL"}, {"PayerState2Number", "IL-99"}, {"Local1", "SACRAMENTO"}, {"Local2", "CHICAGO"}},
        {{"Gross", 500000},       {"Taxable", 400000},   {"Capital", 10000},     {"Federal", 50000},
         {"Employee", 5000},      {"NetUnreal", 2500},   {"Other", 1000},        {"OtherPct", 500},
         {"YourPct", 9900},       {"TotalEmployee", 2000}, {"InRothRollover", 3000}, {"State1Tax", 10000},
         {"State1Dist", 400000},  {"State2Tax", 2000},   {"State2Dist", 100000}, {"Local1Tax", 1000},
         {"Local1Dist", 400000},  {"Local2Tax", 500},    {"Local2Dist", 50000}},
        {"TotalDist", "IRASEP", "FATCA"});
    const std::string expected =
        DotEmptyLines(3) +                                                                          // 1-3
        DotLine({{7, "ACME RETIREMENT PLAN TRUSTEES OF"}, {41, "     5000.00"}}) +                    // 4
        DotLine({{7, "C/O PLAN ADMIN"}}) + DotLine({{7, "1 MAIN ST"}}) +                              // 5-6
        DotLine({{7, "SUITE 100"}, {41, "     4000.00"}}) +                                           // 7
        DotLine({{7, "CHICAGO IL 60601"}}) +                                                          // 8
        DotLine({{7, "Telephone: 312-555-0100"}, {63, "X"}}) +                                        // 9
        DotEmptyLines(3) +                                                                            // 10-12
        DotLine({{9, "36-1234567"}, {26, "412-34-5678"}, {41, "      100.00"}, {55, "      500.00"}}) + // 13
        DotEmptyLines(2) +                                                                            // 14-15
        DotLine({{7, "JANE Q RECIPIENT WITH A VERY LON"}}) +                                          // 16
        DotLine({{7, "TRUST BENEFICIARY"}, {41, "       50.00"}, {55, "       25.00"}}) +              // 17
        DotLine() +                                                                                   // 18
        DotLine({{7, "12 ELM ST #4B"}}) +                                                             // 19
        DotLine({{7, "BLDG 7"}, {45, "7"}, {51, "X"}, {54, "  10.00"}, {62, "  5"}}) +                 // 20
        DotLine() +                                                                                   // 21
        DotLine({{7, "SPRINGFIELD IL 62701"}, {49, " 99"}, {55, "       20.00"}}) +                    // 22
        DotLine() +                                                                                   // 23
        DotLine({{41, "      100.00"}, {54, "CA/123-4567-8"}, {69, "   4000.00"}}) +                  // 24
        DotLine({{7, "        30.00"}, {25, "2015"}, {35, "X"}, {41, "       20.00"}, {54, "IL/IL-99"},
                 {69, "   1000.00"}}) +                                                               // 25
        DotLine() +                                                                                   // 26
        DotLine({{41, "       10.00"}, {55, "SACRAMENTO"}, {69, "   4000.00"}}) +                    // 27
        DotLine({{8, "AC-1"}, {33, "031524"}, {41, "        5.00"}, {55, "CHICAGO"}, {69, "    500.00"}}) + // 28
        DotEmptyLines(5);                                                                             // 29-33
    PrintDotMatrixForm(*printer_, kRDotMatrix, values);
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(printer_->Line, 33);
}

// Box 2a (line 7, column 41) at zero: written for a code that asks for it
// ("G", a direct rollover), left out for any other whatever the zero
// rules; a taxable amount prints either way.
TEST_F(RDotMatrixTest, BoxTwoAIsWrittenAsZeroOnlyForTheCodesThatAskForIt) {
    const struct {
        const char* code;
        int64_t taxable;
        bool suppressZeros;
        std::string line7;
    } cases[] = {
        {"G", 0, true, DotLine({{7, "SUITE 100"}, {41, "        0.00"}})},
        {"G", 0, false, DotLine({{7, "SUITE 100"}, {41, "        0.00"}})},
        {"7", 0, true, DotLine({{7, "SUITE 100"}})},
        {"7", 0, false, DotLine({{7, "SUITE 100"}})},
        {"7", 12345, true, DotLine({{7, "SUITE 100"}, {41, "      123.45"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.taxable) + " " + std::to_string(c.suppressZeros));
        printer_->SuppressZeros = c.suppressZeros;
        printer_->StartJob("1099-R");
        PrintDotMatrixForm(*printer_, kRDotMatrix,
                           Distribution({{"DistCode", c.code}}, {{"Gross", 100000}, {"Taxable", c.taxable}}, {}));
        const std::vector<std::string> lines = Lines();
        ASSERT_EQ(lines.size(), 33U);
        EXPECT_EQ(lines[6] + "\r\n", c.line7);
    }
}

// The alignment sample: VOID marked, both boxes of 2b and IRA/SEP/SIMPLE
// ticked, both percentages 99, the amounts printed as zero.
TEST_F(RDotMatrixTest, TheAlignmentSampleTicksItsBoxesAndFillsThePercentages) {
    printer_->SuppressZeros = false;
    const DotMatrixReturn sample = DotMatrixAlignmentSample(kRDotMatrix, Distribution({}, {}, {}), 0);
    PrintDotMatrixForm(*printer_, kRDotMatrix, sample);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 33U);
    const std::string name(32, 'X');
    EXPECT_EQ(lines[0] + "\r\n", DotLine({{25, "X"}}));
    EXPECT_EQ(lines[8] + "\r\n", DotLine({{7, "Telephone: 312-555-0100"}, {51, "X"}, {63, "X"}}));
    EXPECT_EQ(lines[19] + "\r\n", DotLine({{7, name}, {51, "X"}, {54, "   0.00"}, {62, " 99"}}));
    EXPECT_EQ(lines[21] + "\r\n",
              DotLine({{7, "XXXXXXXXXXXXXXX XX XXXXX-XXXX"}, {49, " 99"}, {55, "        0.00"}}));
}

// The 1096 page: the tax withheld at column 46 of line 13, the "X" of
// the 1099-R's type box at column 41 of line 21.
TEST_F(RDotMatrixTest, The1096PageCarriesTheTaxWithheldAndMarksTheTypeBox) {
    printer_->LinesPerPage = 66;
    printer_->FormsPerPage = 1;
    printer_->StartJob("1096");
    PrintDotMatrixTransmittal(*printer_, kRDotMatrix, DotMatrixTestFiler("SSN"));
    const std::string expected = DotLine({{8, "ACME PAYER INC"}}) + DotLine() + DotLine() +    // 1-3
                                 DotLine({{8, "1 MAIN ST"}}) + DotLine() + DotLine() +         // 4-6
                                 DotLine({{8, "CHICAGO IL 60601"}}) + DotLine() +              // 7-8
                                 DotLine({{8, "PAT DOE"}, {35, "312-555-0100"}}) +             // 9
                                 DotEmptyLines(3) +                                            // 10-12
                                 DotLine({{20, "361-23-4567"}, {38, "3"}, {46, "     100.00"},
                                          {63, "      6234.50"}}) +                            // 13
                                 DotEmptyLines(7) +                                            // 14-20
                                 DotLine({{41, "X"}}) + DotEmptyLines(45);                     // 21-66
    EXPECT_EQ(Bytes(), expected);
}

} // namespace
} // namespace formkit::testing
