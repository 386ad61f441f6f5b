// The 1098-E, 1098-F and 1098-T forms on dot-matrix stationery: one form
// of each byte for byte against lines worked out by hand from the forms'
// line and column tables (22 lines, the four-line filer block, the 1098-T's
// amounts in eight digits), and their 1096 pages with the "X" on line 17 at
// columns 24, 29 and 37.
#include "formkit/printing/dot_matrix_job.h"
#include "formkit/printing/generic_printer.h"
#include "forms/mortgage/f1098eft_print_layouts.h"
#include "platform/datetime/date_time.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/forms/dot_matrix_test_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formkit::testing {
namespace f1098eft_dot_matrix_test {
namespace {

using forms::mortgage::k1098EDotMatrix;
using forms::mortgage::k1098FDotMatrix;
using forms::mortgage::k1098TDotMatrix;

using F1098EftDotMatrixTest = GenericPrinterJobTest;

// Every case prints this payee, so the cases differ in the form's own fields. The TIN is kept as
// bare digits and the street and apartment as separate fields; the expected lines show what
// printing makes of them: 412-34-5678 and 12 MAIN ST #4B.
const DotValues kJane{{"Name1", "JANE DOE"},   {"TINType", "SSN"},     {"TIN", "412345678"},
                      {"Street", "12 MAIN ST"}, {"Apartment", "4B"},    {"City", "HARTFORD"},
                      {"State", "CT"},          {"Zip", "06103"},       {"Account", "LN-77"}};

// The filer's lines 3 to 7 of every form (the four-line block: the empty
// second name line stays a line), `right` put after each line's filer text.
std::string FilerLines(const std::vector<std::vector<std::pair<int, std::string_view>>>& right) {
    const std::vector<std::pair<int, std::string_view>> filer[] = {
        {{7, "ACME PAYER INC"}}, {}, {{7, "1 MAIN ST"}}, {{7, "CHICAGO IL 60601"}}, {{7, "Telephone: 312-555-0100"}}};
    std::string lines;
    for (std::size_t i = 0; i < 5; ++i) {
        std::vector<std::pair<int, std::string_view>> parts = filer[i];
        // `right` may be shorter than the block: lines past its end keep the filer text alone, so
        // FilerLines({}) gives the bare block.
        if (i < right.size()) parts.insert(parts.end(), right[i].begin(), right[i].end());
        std::string line;
        for (const auto& [column, text] : parts) {
            // Columns count from 1, so the padding runs to column - 1 characters. "ACME PAYER INC"
            // at column 7 ends at length 20, and a part at column 40 then gets 39 - 20 = 19
            // spaces. Parts must come left to right without overlapping, because the subtraction
            // is unsigned and a negative gap would wrap to an enormous count.
            line.append(static_cast<std::size_t>(column - 1) - line.size(), ' ');
            line.append(text);
        }
        lines += line + "\r\n";
    }
    return lines;
}

TEST_F(F1098EftDotMatrixTest, OneFormOfEachIsTwentyTwoLinesAtTheirColumns) {
    // Three forms of 22 lines fill a 66-line sheet, yet each case prints a single form and expects
    // exactly 22 lines: nothing may be added to fill out the rest of the sheet.
    printer_->LinesPerPage = 22;
    printer_->FormsPerPage = 3;
    struct FormCase {
        const char* name;
        const DotMatrixForm& form;
        DotMatrixReturn values;
        std::string expected;
    };
    // The 1098-F return is built apart from the table because it also needs a Date hook, set after
    // construction. Amounts are in cents: 50000 prints as 500.00.
    DotMatrixReturn f = DotReturnOf(
        [] {
            // A copy, so the court's fields do not reach the other forms' cases.
            DotValues texts = kJane;
            texts["Court"] = "SUPERIOR COURT";
            texts["CaseNumber"] = "CV-17";
            texts["CaseName"] = "STATE V DOE";
            texts["Code"] = "AB";
            return texts;
        }(),
        {{"Total", 50000}, {"Violation", 20000}, {"Restitution", 15000}, {"Compliance", 15000}});
    // Dates are asked for by field name. OrderDate prints as 03/15/2024; any other field gets the
    // zero date.
    f.Date = [](std::string_view field) {
        return field == "OrderDate" ? platform::EncodeDate(2024, 3, 15) : platform::TDateTime{0};
    };
    // The trailing numbers are the form's lines and must add up to 22 in each case. An amount is
    // right-aligned in a fixed width, 13 characters on the 1098-E and 1098-F and 11 on the 1098-T,
    // so its leading spaces are part of what is checked.
    const std::vector<FormCase> cases = {
        // 1098-E: VOID and box 2 marked, box 1 in ten digits on the TIN line.
        {"1098-E", k1098EDotMatrix, DotReturnOf(kJane, {{"Box1", 123456}}, {"Void", "Box2"}),
         DotLine({{25, "X"}}) + DotLine() +                                              // 1-2
             FilerLines({}) + DotLine() +                                                // 3-8
             DotLine({{9, "36-1234567"}, {25, "412-34-5678"}, {41, "      1234.56"}}) +  // 9
             DotLine() + DotLine({{7, "JANE DOE"}}) + DotLine() + DotLine() +            // 10-13
             DotLine({{7, "12 MAIN ST #4B"}}) + DotLine() +                              // 14-15
             DotLine({{7, "HARTFORD CT 06103"}}) + DotLine() +                           // 16-17
             DotLine({{7, "LN-77"}, {66, "X"}}) + DotEmptyLines(4)},                     // 18-22
        // 1098-F: the amounts down the right, the year, the order date, the
        // court, case and code; no account.
        {"1098-F", k1098FDotMatrix, f,
         DotLine() + DotLine() +                                                            // 1-2
             FilerLines({{{40, "       500.00"}}, {}, {{40, "       200.00"}}, {}, {{57, "2024"}}}) +  // 3-7
             DotLine({{40, "       150.00"}}) +                                             // 8
             DotLine({{9, "36-1234567"}, {25, "412-34-5678"}}) +                            // 9
             DotLine({{40, "       150.00"}, {56, "03/15/2024"}}) +                         // 10
             DotLine({{7, "JANE DOE"}}) + DotLine({{41, "SUPERIOR COURT"}}) +               // 11-12
             DotLine({{7, "12 MAIN ST #4B"}}) + DotLine({{41, "CV-17"}}) + DotLine() +      // 13-15
             DotLine({{7, "HARTFORD CT 06103"}, {41, "STATE V DOE"}}) + DotLine() +         // 16-17
             DotLine({{42, "AB"}}) + DotEmptyLines(4)},                                     // 18-22
        // 1098-T: eight-digit amounts, the TIN indicator, box 7, half-time.
        {"1098-T", k1098TDotMatrix,
         DotReturnOf(kJane, {{"Box1", 900000}, {"Box4", 10000}, {"Box5", 250000}, {"Box6", 5000}, {"Box10", 7500}},
                     {"TINIndicator", "Box7", "Halftime"}),
         DotLine() + DotLine() +                                                           // 1-2
             FilerLines({{}, {{41, "    9000.00"}}}) + DotLine() +                         // 3-8
             DotLine({{9, "36-1234567"}, {26, "412-34-5678"}, {38, "X"}}) + DotLine() +    // 9-10
             DotLine({{7, "JANE DOE"}}) +                                                  // 11
             DotLine({{41, "     100.00"}, {55, "    2500.00"}}) + DotLine() +             // 12-13
             DotLine({{7, "12 MAIN ST #4B"}}) + DotLine() +                                // 14-15
             DotLine({{7, "HARTFORD CT 06103"}, {41, "      50.00"}, {66, "X"}}) +         // 16
             DotLine() +                                                                   // 17
             DotLine({{7, "LN-77"}, {38, "X"}, {55, "      75.00"}}) + DotEmptyLines(4)},  // 18-22
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        printer_->StartJob(c.name);
        PrintDotMatrixForm(*printer_, c.form, c.values);
        EXPECT_EQ(Bytes(), c.expected);
    }
}

// The 1096's filer and totals, shared by the three forms. Amounts are in cents, so 623450 has to
// print as 6234.50, and the EIN's digits come out as 36-1234567.
DotMatrixTransmittal Filer() {
    DotMatrixTransmittal values;
    values.Name1 = "ACME PAYER INC";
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

// The 1096 pages: no tax withheld, the "X" on line 17 in the form's box.
TEST_F(F1098EftDotMatrixTest, The1096PagesMarkTheFormsTypeBoxOnLine17) {
    printer_->LinesPerPage = 66;
    printer_->FormsPerPage = 1;
    const std::string top = DotLine({{8, "ACME PAYER INC"}}) + DotLine() + DotLine() +   // 1-3
                            DotLine({{8, "1 MAIN ST"}}) + DotLine() + DotLine() +        // 4-6
                            DotLine({{8, "CHICAGO IL 60601"}}) + DotLine() +             // 7-8
                            DotLine({{8, "PAT DOE"}, {35, "312-555-0100"}}) +            // 9
                            DotEmptyLines(3) +                                           // 10-12
                            DotLine({{7, "36-1234567"}, {38, "3"}, {63, "      6234.50"}}) +  // 13
                            DotEmptyLines(3);                                            // 14-16
    const struct {
        const char* name;
        const DotMatrixForm& form;
        int column;
    } cases[] = {{"1098-E", k1098EDotMatrix, 24}, {"1098-F", k1098FDotMatrix, 29}, {"1098-T", k1098TDotMatrix, 37}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        printer_->StartJob("1096");
        PrintDotMatrixTransmittal(*printer_, c.form, Filer());
        EXPECT_EQ(Bytes(), top + DotLine({{c.column, "X"}}) + DotEmptyLines(49));
    }
}

} // namespace
} // namespace f1098eft_dot_matrix_test
} // namespace formkit::testing
