// The 1099-Q and 1099-SA on dot-matrix stationery: one form of each byte
// for byte against lines worked out by hand from the forms' line and
// column tables (the 1099-Q's "(FMV)" beside a market value and the words
// before its distribution code), a 1099-Q without either printing neither
// word even with zeros written, and the 1096 pages' type boxes on line 21.
#include "formkit/printing/dot_matrix_job.h"

#include "formkit/printing/generic_printer.h"
#include "forms/retirement/q_sa_print_layouts.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/forms/dot_matrix_test_lines.h"

#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using forms::retirement::kQDotMatrix;
using forms::retirement::kSaDotMatrix;

using QSaDotMatrixTest = GenericPrinterJobTest;

const DotValues kRecipient{
    {"Name1", "JANE Q RECIPIENT"}, {"TINType", "SSN"}, {"TIN", "412345678"}, {"Street", "12 ELM ST"},
    {"Apartment", "4B"},           {"City", "SPRINGFIELD"}, {"State", "IL"},  {"Zip", "62701"},
    {"Account", "AC-1"},
};

// The recipient with `more` columns, over the three-line filer block.
DotMatrixReturn RecipientWith(DotValues more, std::map<std::string, int64_t, std::less<>> cents,
                              std::vector<std::string> flags) {
    DotValues texts = kRecipient;
    for (auto& [field, text] : more) texts[field] = text;
    DotMatrixReturn values = DotReturnOf(std::move(texts), std::move(cents), std::move(flags));
    values.Filer = {"ACME PAYER INC", "1 MAIN ST", "CHICAGO IL 60601", "", ""};
    return values;
}

// The top of both forms: filer block, telephone and TINs.
std::string Top(std::string_view box1Q, std::string_view box2Q) {
    std::string top = DotEmptyLines(3);
    top += box1Q.empty() ? DotLine({{7, "ACME PAYER INC"}}) : DotLine({{7, "ACME PAYER INC"}, {41, box1Q}});
    top += DotLine({{7, "1 MAIN ST"}}) + DotLine({{7, "CHICAGO IL 60601"}});
    top += box2Q.empty() ? DotLine({{7, "Telephone: 312-555-0100"}, {57, "2024"}})
                         : DotLine({{7, "Telephone: 312-555-0100"}, {41, box2Q}, {57, "2024"}});
    return top + DotLine();
}

TEST_F(QSaDotMatrixTest, OneFormOfEachIsTwentyTwoLinesAtTheirColumns) {
    printer_->LinesPerPage = 22;
    printer_->FormsPerPage = 3;
    struct FormCase {
        const char* Name;
        const DotMatrixForm& Form;
        DotMatrixReturn Values;
        std::string Expected;
    };
    const std::vector<FormCase> cases = {
        {"1099-Q", kQDotMatrix,
         RecipientWith({{"DistCode", "2"}}, {{"Box1", 500000}, {"Box2", 120000}, {"Box3", 380000}, {"FMV", 1234567}},
                       {"Box4", "Box5P"}),
         Top("    5000.00", "    1200.00") +                                                       // 1-8
             DotLine({{9, "36-1234567"}, {26, "412-34-5678"}, {41, "    3800.00"}, {66, "X"}}) +  // 9
             DotLine() + DotLine({{7, "JANE Q RECIPIENT"}}) +                                  // 10-11
             DotLine({{45, "X"}}) + DotLine() +                                                // 12-13: private
             DotLine({{7, "12 ELM ST #4B"}}) + DotLine() +                                     // 14-15
             DotLine({{7, "SPRINGFIELD IL 62701"}, {41, "   12345.67"}, {55, "(FMV)"}}) +      // 16
             DotLine({{41, "DISTRIBUTION CODE "}, {59, "2"}}) +                                // 17
             DotLine({{7, "AC-1"}}) + DotEmptyLines(4)},                                       // 18-22
        {"1099-SA", kSaDotMatrix,
         RecipientWith({{"DistributionCode", "1"}}, {{"Box1", 75000}, {"Box4", 20000}}, {"Box5HSA", "CorrectedG"}),
         DotLine({{33, "X"}}) + DotEmptyLines(2) +                                             // 1-3
             DotLine({{7, "ACME PAYER INC"}}) +                                                // 4
             DotLine({{7, "1 MAIN ST"}}) + DotLine({{7, "CHICAGO IL 60601"}}) +                // 5-6
             DotLine({{7, "Telephone: 312-555-0100"}, {57, "2024"}}) + DotLine() +            // 7-8
             DotLine({{9, "36-1234567"}, {26, "412-34-5678"}, {41, "     750.00"}, {55, "       0.00"}}) + // 9
             DotLine() + DotLine({{7, "JANE Q RECIPIENT"}}) +                                  // 10-11
             DotLine({{46, "1"}, {55, "     200.00"}}) +                                       // 12
             DotLine({{46, "XX"}}) +                                                           // 13: HSA
             DotLine({{7, "12 ELM ST #4B"}}) + DotLine() +                                     // 14-15
             DotLine({{7, "SPRINGFIELD IL 62701"}}) + DotLine() +                              // 16-17
             DotLine({{7, "AC-1"}}) + DotEmptyLines(4)},                                       // 18-22
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.Name);
        printer_->StartJob(c.Name);
        PrintDotMatrixForm(*printer_, c.Form, c.Values);
        EXPECT_EQ(Bytes(), c.Expected);
        EXPECT_EQ(printer_->Line, 22);
    }
}

// Without a market value and a code the 1099-Q prints neither its value
// nor its words, with zeros written as well as suppressed.
TEST_F(QSaDotMatrixTest, The1099QWordsNeedTheirValues) {
    printer_->LinesPerPage = 22;
    printer_->FormsPerPage = 3;
    for (const bool suppressZeros : {true, false}) {
        SCOPED_TRACE(suppressZeros);
        printer_->SuppressZeros = suppressZeros;
        printer_->StartJob("1099-Q");
        PrintDotMatrixForm(*printer_, kQDotMatrix, RecipientWith({{"DistCode", ""}}, {{"Box1", 10000}}, {}));
        const std::string bytes = Bytes();
        EXPECT_EQ(bytes.find("FMV"), std::string::npos) << bytes;
        EXPECT_EQ(bytes.find("DISTRIBUTION"), std::string::npos) << bytes;
        // Line 16 holds the city line alone, line 17 nothing.
        EXPECT_NE(bytes.find(DotLine({{7, "12 ELM ST #4B"}}) + DotLine() + DotLine({{7, "SPRINGFIELD IL 62701"}}) +
                             DotLine() + DotLine({{7, "AC-1"}})),
                  std::string::npos)
            << bytes;
    }
}

// The 1096 pages: the type box on line 21, column 33 (1099-Q) and 50
// (1099-SA); no tax withheld.
TEST_F(QSaDotMatrixTest, The1096PagesMarkTheirTypeBoxOnLineTwentyOne) {
    printer_->LinesPerPage = 66;
    printer_->FormsPerPage = 1;
    const std::string top = DotLine({{8, "ACME PAYER INC"}}) + DotLine() + DotLine() + // 1-3
                            DotLine({{8, "1 MAIN ST"}}) + DotLine() + DotLine() +      // 4-6
                            DotLine({{8, "CHICAGO IL 60601"}}) + DotLine() +           // 7-8
                            DotLine({{8, "PAT DOE"}, {35, "312-555-0100"}}) +          // 9
                            DotEmptyLines(3) +                                         // 10-12
                            DotLine({{20, "361-23-4567"}, {38, "3"}, {63, "      6234.50"}}) + // 13: SSN
                            DotEmptyLines(7);                                          // 14-20
    const struct {
        const char* Name;
        const DotMatrixForm& Form;
        int Column;
    } cases[] = {{"1099-Q", kQDotMatrix, 33}, {"1099-SA", kSaDotMatrix, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        printer_->StartJob("1096");
        PrintDotMatrixTransmittal(*printer_, c.Form, DotMatrixTestFiler("SSN"));
        EXPECT_EQ(Bytes(), top + DotLine({{c.Column, "X"}}) + DotEmptyLines(45));
    }
}

} // namespace
} // namespace formkit::testing
