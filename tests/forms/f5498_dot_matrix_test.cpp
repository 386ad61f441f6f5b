// The 5498 family on dot-matrix stationery: a 5498-SA form byte for byte
// against lines worked out by hand from its line and column table ("XX"
// for each kind of account of box 6 checked, amounts in the eight-digit
// picture), a 5498 form's box 7 and box 11 marks, RMD date and codes at
// their places, and the three 1096 pages with the type box's "X" at
// column 67, 72 and 7 (the last on line 24) and no tax withheld.
#include "formkit/printing/dot_matrix_job.h"

#include "formkit/printing/generic_printer.h"
#include "forms/retirement/f5498_print_layouts.h"
#include "platform/datetime/date_time.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/forms/dot_matrix_test_lines.h"

#include <string>
#include <vector>

namespace formkit::testing {
namespace f5498_dot_matrix_test {
namespace {

using forms::retirement::kF5498DotMatrix;
using forms::retirement::kF5498EsaDotMatrix;
using forms::retirement::kF5498SaDotMatrix;

using F5498DotMatrixTest = GenericPrinterJobTest;

// This is the base that both form tests copy. The printer joins some of these values: the SSN
// comes out as 412-34-5678, street and apartment as "12 ELM ST #4B", and city, state and ZIP share
// one line.
const DotValues kParticipant{
    {"Name1", "JANE Q PARTICIPANT"}, {"TINType", "SSN"}, {"TIN", "412345678"}, {"Street", "12 ELM ST"},
    {"Apartment", "4B"}, {"City", "SPRINGFIELD"}, {"State", "IL"}, {"Zip", "62701"}, {"Account", "AC-1"},
};

TEST_F(F5498DotMatrixTest, A5498SaFormMarksEachKindOfAccount) {
    // Three forms of 22 lines fill a 66-line page.
    printer_->LinesPerPage = 22;
    printer_->FormsPerPage = 3;
    printer_->StartJob("5498-SA");
    // Amounts are given in cents: 385000 prints as 3850.00, padded on the left to eleven
    // characters, which is eight digits, the point and two decimals. The last list names the boxes
    // that are checked; a box left out of it prints no mark.
    PrintDotMatrixForm(*printer_, kF5498SaDotMatrix,
                       DotReturnOf(kParticipant, {{"Box1", 385000}, {"Box2", 770000}, {"Box5", 1200000}},
                                   {"Box6HSA", "Box6MSA"}));
    // Line and column numbers count from 1. The blocks must add up to the form's full length, 3 +
    // 15 + 4 = 22 lines, because a value that is zero or empty still has to leave its line in
    // place. One line too few would shift everything printed on the forms below.
    const std::string expected =
        DotEmptyLines(3) +                                                           // 1-3
        DotLine({{7, "ACME PAYER INC"}}) +                                           // 4
        DotLine({{41, "    3850.00"}}) +                                             // 5: filer 2 empty
        DotLine({{7, "1 MAIN ST"}}) +                                                // 6
        DotLine({{7, "Telephone: 312-555-0100"}, {41, "    7700.00"}}) +             // 7
        DotLine() +                                                                  // 8
        DotLine({{9, "36-1234567"}, {26, "412-34-5678"}}) +                          // 9: box 3 zero
        DotLine() +                                                                  // 10
        DotLine({{7, "JANE Q PARTICIPANT"}}) +                                       // 11
        DotLine({{55, "   12000.00"}}) +                                             // 12: box 4 zero
        DotLine({{48, "XX"}}) +                                                      // 13: HSA
        DotLine({{7, "12 ELM ST #4B"}}) +                                            // 14: no Archer MSA
        DotLine() +                                                                  // 15
        DotLine({{7, "SPRINGFIELD IL 62701"}, {48, "XX"}}) +                         // 16: MA MSA
        DotLine() +                                                                  // 17
        DotLine({{7, "AC-1"}}) +                                                     // 18
        DotEmptyLines(4);                                                            // 19-22
    EXPECT_EQ(Bytes(), expected);
    // The position stands at the end of the first of three forms, so the page is not finished and
    // the count has not gone back to zero.
    EXPECT_EQ(printer_->Line, 22);
}

// This form is checked place by place instead of byte for byte, so a failure points to the one
// value that moved. Two forms of 33 lines make up the page.
TEST_F(F5498DotMatrixTest, A5498FormPutsItsMarksDateAndCodesInTheirPlaces) {
    printer_->LinesPerPage = 33;
    printer_->FormsPerPage = 2;
    printer_->StartJob("5498");
    // kParticipant is const and shared, so the lambda copies it, adds the codes of this form and
    // is called on the spot.
    DotMatrixReturn values = DotReturnOf(
        [] {
            DotValues texts = kParticipant;
            texts["Box13b"] = "2023";
            texts["Box13c"] = "PO";
            texts["Box15b"] = "BK";
            return texts;
        }(),
        {{"IRA", 600000}, {"Box13a", 50000}}, {"SEPInd", "RothIRAInd", "RMDInd"});
    // Dates are asked for by field name. Only Box12a has one; other fields get zero, which stands
    // for no date.
    values.Date = [](std::string_view field) {
        return field == "Box12a" ? platform::EncodeDate(2025, 4, 1) : platform::TDateTime{0};
    };
    PrintDotMatrixForm(*printer_, kF5498DotMatrix, values);
    const std::string bytes = Bytes();
    // The lines as printed, to find each value's line and column.
    std::vector<std::string> lines;
    // The split relies on each printed line ending in CR LF, the last one included; the two
    // characters are skipped and do not become part of a line.
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    // The lambda below indexes the list without a range check of its own, so the number of lines
    // has to be right before it is used.
    ASSERT_EQ(lines.size(), 33U);
    const auto at = [&lines](int line, int column, std::string_view text) {
        const std::string& printed = lines[static_cast<std::size_t>(line - 1)];
        return printed.size() >= static_cast<std::size_t>(column - 1) + text.size() &&
               printed.compare(static_cast<std::size_t>(column - 1), text.size(), text) == 0;
    };
    // Amounts on this form take twelve characters from column 41, so 6000.00 and 500.00 both end
    // in column 52.
    EXPECT_TRUE(at(5, 41, "     6000.00")) << lines[4];
    EXPECT_TRUE(at(14, 50, "X")) << lines[13];
    EXPECT_TRUE(at(14, 66, "X")) << lines[13];
    // The first X of the line must be the one in column 50, index 49; a further mark to its left
    // would be found instead.
    EXPECT_EQ(lines[13].find('X'), 49U) << "no IRA mark before SEP";
    EXPECT_TRUE(at(18, 66, "X")) << lines[17];
    EXPECT_TRUE(at(20, 42, "04/01/2025")) << lines[19];
    EXPECT_TRUE(at(22, 41, "      500.00")) << lines[21];
    EXPECT_TRUE(at(22, 54, "2023")) << lines[21];
    EXPECT_TRUE(at(22, 59, "PO")) << lines[21];
    EXPECT_TRUE(at(28, 7, "AC-1")) << lines[27];
    EXPECT_TRUE(at(28, 60, "BK")) << lines[27];
}

// The tax withheld is set to 100.00 on purpose: with zero, a page without the figure would prove
// nothing. The reported total of 623450 cents must print as 6234.50.
DotMatrixTransmittal Filer() {
    DotMatrixTransmittal values;
    values.Name1 = "ACME TRUST CO";
    values.Street1 = "1 MAIN ST";
    values.City = "CHICAGO";
    values.State = "IL";
    values.Zip = "60601";
    values.Contact = "PAT DOE";
    values.Telephone = "312-555-0100";
    values.TINType = "EIN";
    values.TIN = "361234567";
    values.FormCount = 3;
    values.TaxWithheld = platform::Currency::FromCents(10000);
    values.TotalReported = platform::Currency::FromCents(623450);
    return values;
}

// The three 1096 pages: no tax withheld whatever the figure; the "X" of
// the type box at the form's column and line, then the rest of the
// 66-line page.
TEST_F(F5498DotMatrixTest, TheThree1096PagesPutTheirTypeBoxInItsPlace) {
    printer_->LinesPerPage = 66;
    printer_->FormsPerPage = 1;
    const std::string top = DotLine({{8, "ACME TRUST CO"}}) + DotLine() + DotLine() +    // 1-3
                            DotLine({{8, "1 MAIN ST"}}) + DotLine() + DotLine() +        // 4-6
                            DotLine({{8, "CHICAGO IL 60601"}}) + DotLine() +             // 7-8
                            DotLine({{8, "PAT DOE"}, {35, "312-555-0100"}}) +            // 9
                            DotEmptyLines(3) +                                           // 10-12
                            DotLine({{7, "36-1234567"}, {38, "3"}, {63, "      6234.50"}}); // 13
    const struct {
        const char* name;
        const DotMatrixForm& form;
        std::string expected;
    } cases[] = {
        {"5498", kF5498DotMatrix, top + DotEmptyLines(7) + DotLine({{67, "X"}}) + DotEmptyLines(45)},
        {"5498-ESA", kF5498EsaDotMatrix, top + DotEmptyLines(7) + DotLine({{72, "X"}}) + DotEmptyLines(45)},
        {"5498-SA", kF5498SaDotMatrix, top + DotEmptyLines(10) + DotLine({{7, "X"}}) + DotEmptyLines(42)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each page is a job of its own, and the expected bytes cover that one page only.
        printer_->StartJob("1096");
        PrintDotMatrixTransmittal(*printer_, c.form, Filer());
        EXPECT_EQ(Bytes(), c.expected);
        // After 66 lines the page is full and the position is back at the top, unlike the 5498-SA
        // form above, which stops at 22.
        EXPECT_EQ(printer_->Line, 0);
    }
}

} // namespace
} // namespace f5498_dot_matrix_test
} // namespace formkit::testing
