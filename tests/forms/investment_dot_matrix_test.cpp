// The 1099-B, 1099-DIV, 1099-INT and 1099-OID forms on dot-matrix
// stationery: one form of each and the four 1096 pages byte for byte
// against lines worked out by hand from the forms' line and column
// tables; the payer's state number cut to each form's room, the foreign
// country right-aligned, the marks of one or two X, the VOID box of the
// 1099-OID alone, and the client's RTN on the 1099-INT.
#include "formkit/printing/dot_matrix_job.h"

#include "formkit/printing/generic_printer.h"
#include "forms/investment/investment_dot_matrix.h"
#include "platform/datetime/date_time.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/forms/dot_matrix_test_lines.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using forms::investment::kBDotMatrix;
using forms::investment::kDivDotMatrix;
using forms::investment::kIntDotMatrix;
using forms::investment::kOidDotMatrix;

using InvestmentDotMatrixTest = GenericPrinterJobTest;

// A recipient with an apartment and a first state line whose payer's
// number is longer than every form's room for it.
const DotValues kRecipient{
    {"Name1", "JANE Q RECIPIENT"}, {"TINType", "SSN"}, {"TIN", "412345678"}, {"Street", "12 ELM ST"},
    {"Apartment", "4B"}, {"City", "SPRINGFIELD"}, {"State", "IL"}, {"Zip", "62701"}, {"Account", "AC-1"},
    {"State1", "CA"}, {"PayerState1Number", "1234567890ABCDEF"},
};

DotMatrixReturn RecipientWith(DotValues more, std::map<std::string, int64_t, std::less<>> cents,
                              std::vector<std::string> flags) {
    DotValues texts = kRecipient;
    for (auto& [field, text] : more) texts[field] = text;
    DotMatrixReturn values = DotReturnOf(std::move(texts), std::move(cents), std::move(flags));
    values.ClientText = [](std::string_view field) { return field == "RTN" ? std::string("021000021") : std::string(); };
    return values;
}

TEST_F(InvestmentDotMatrixTest, OneFormOfEachIsThirtyThreeLinesAtTheirColumns) {
    printer_->LinesPerPage = 33;
    printer_->FormsPerPage = 2;
    const platform::TDateTime march15 = platform::EncodeDate(2024, 3, 15);
    struct FormCase {
        const char* Name;
        const DotMatrixForm& Form;
        DotMatrixReturn Values;
        std::string Expected;
    };
    // 1099-B: nine-digit amounts, the 8949 text, the dates, the short-term
    // and second-TIN marks of one X, the state number cut to 11 and the
    // state tax in seven digits; a void return prints no VOID box.
    DotMatrixReturn b = RecipientWith({{"CB8949A", "X"}, {"Description", "100 SH XYZ"}, {"Cusip", "123456AB7"}},
                                      {{"Proceeds", 123450}, {"Cost", 100000}, {"State1Tax", 1500}},
                                      {"Void", "ShortTerm", "SecondTINNotice", "FATCA"});
    b.Date = [march15](std::string_view field) {
        return field == "Disposition" ? march15 : platform::TDateTime{0};
    };
    const std::vector<FormCase> cases = {
        {"1099-B", kBDotMatrix, b,
         DotEmptyLines(2) +                                                                // 1-2
             DotLine({{7, "ACME PAYER INC"}}) +                                             // 3
             DotLine({{48, "X"}}) +                                                          // 4: filer 2 empty
             DotLine({{7, "1 MAIN ST"}}) +                                                  // 5
             DotLine({{7, "CHICAGO IL 60601"}}) +                                           // 6
             DotLine({{42, "100 SH XYZ"}}) +                                                // 7
             DotLine() +                                                                    // 8
             DotLine({{7, "Telephone: 312-555-0100"}, {56, "03/15/2024"}}) +                // 9: no acquired date
             DotLine() +                                                                    // 10
             DotLine({{41, "     1234.50"}, {55, "     1000.00"}}) +                        // 11
             DotLine() +                                                                    // 12
             DotLine({{9, "36-1234567"}, {26, "412-34-5678"}}) +                            // 13
             DotLine({{52, "X"}}) +                                                         // 14: short term
             DotLine({{7, "JANE Q RECIPIENT"}}) +                                           // 15
             DotLine() + DotLine() +                                                        // 16-17
             DotLine({{7, "12 ELM ST #4B"}}) +                                              // 18
             DotLine() + DotLine() +                                                        // 19-20
             DotLine({{7, "SPRINGFIELD IL 62701"}}) +                                       // 21
             DotLine() + DotLine() +                                                        // 22-23
             DotLine({{7, "AC-1"}, {36, "X"}}) +                                            // 24
             DotLine() +                                                                    // 25
             DotLine({{7, "123456AB7"}, {37, "X"}}) +                                       // 26
             DotLine() +                                                                    // 27
             DotLine({{11, "CA"}, {17, "1234567890A"}, {29, "     15.00"}}) +              // 28
             DotEmptyLines(5)},                                                             // 29-33
        {"1099-DIV", kDivDotMatrix,
         RecipientWith({{"ForeignCountry", "CANADA"}}, {{"Ordinary", 50000}, {"ForeignTax", 1234}},
                       {"SecondTINNotice"}),
         DotEmptyLines(3) +                                                                 // 1-3
             DotLine({{7, "ACME PAYER INC"}, {41, "     500.00"}}) +                         // 4
             DotLine() + DotLine({{7, "1 MAIN ST"}}) +                                      // 5-6
             DotLine({{7, "CHICAGO IL 60601"}, {57, "2024"}}) +                             // 7
             DotLine() +                                                                    // 8
             DotLine({{7, "Telephone: 312-555-0100"}}) +                                    // 9
             DotEmptyLines(3) +                                                             // 10-12
             DotLine({{9, "36-1234567"}, {26, "412-34-5678"}}) +                            // 13
             DotLine() + DotLine({{7, "JANE Q RECIPIENT"}}) + DotLine() + DotLine() +       // 14-17
             DotLine({{7, "12 ELM ST #4B"}}) + DotLine() +                                  // 18-19
             DotLine({{41, "      12.34"}, {57, "CANADA"}}) +                               // 20
             DotLine() + DotLine({{7, "SPRINGFIELD IL 62701"}}) +                           // 21-22
             DotEmptyLines(4) +                                                             // 23-26
             DotLine({{36, "X"}, {41, "CA"}, {45, "12345678"}}) +                           // 27
             DotLine({{7, "AC-1"}}) +                                                       // 28
             DotEmptyLines(5)},                                                             // 29-33
        {"1099-INT", kIntDotMatrix,
         RecipientWith({{"ForeignCountry", "CANADA"}, {"CUSIP", "987654ZZ1"}},
                       {{"InterestIncome", 123450}, {"State1Tax", 2500}}, {"FATCA", "SecondTINNotice", "Void"}),
         DotEmptyLines(3) +                                                                 // 1-3
             DotLine({{7, "ACME PAYER INC"}, {43, "021000021"}}) +                          // 4: the RTN
             DotLine() + DotLine({{7, "1 MAIN ST"}}) +                                      // 5-6
             DotLine({{7, "CHICAGO IL 60601"}, {41, "    1234.50"}, {59, "2024"}}) +        // 7
             DotLine() +                                                                    // 8
             DotLine({{7, "Telephone: 312-555-0100"}}) +                                    // 9
             DotEmptyLines(3) +                                                             // 10-12
             DotLine({{9, "36-1234567"}, {26, "412-34-5678"}}) +                            // 13
             DotLine() + DotLine({{7, "JANE Q RECIPIENT"}}) + DotLine() +                   // 14-16
             DotLine({{55, "      CANADA"}}) +                                              // 17: right-aligned
             DotLine({{7, "12 ELM ST #4B"}}) + DotLine() + DotLine() +                      // 18-20
             DotLine() + DotLine({{7, "SPRINGFIELD IL 62701"}}) +                           // 21-22
             DotLine() + DotLine() +                                                        // 23-24
             DotLine({{36, "XX"}}) + DotLine() +                                            // 25-26
             DotLine({{36, "XX"}, {55, "CA"}, {58, "1234567890"}, {69, "     25.00"}}) +   // 27
             DotLine({{7, "AC-1"}, {41, "987654ZZ1"}}) +                                    // 28
             DotEmptyLines(5)},                                                             // 29-33
        {"1099-OID", kOidDotMatrix,
         RecipientWith({{"Description1", "5% NOTE 2030"}}, {{"Original", 77700}}, {"Void", "FATCA"}),
         DotLine({{25, "X"}}) + DotEmptyLines(2) +                                          // 1-3
             DotLine({{7, "ACME PAYER INC"}, {41, "     777.00"}}) +                         // 4
             DotLine() + DotLine({{7, "1 MAIN ST"}}) +                                      // 5-6
             DotLine({{7, "CHICAGO IL 60601"}}) + DotLine() +                               // 7-8
             DotLine({{7, "Telephone: 312-555-0100"}, {57, "2024"}}) +                      // 9
             DotEmptyLines(3) +                                                             // 10-12
             DotLine({{9, "36-1234567"}, {26, "412-34-5678"}}) +                            // 13
             DotLine() + DotLine({{7, "JANE Q RECIPIENT"}}) +                               // 14-15
             DotLine({{41, "5% NOTE 2030"}}) + DotLine() +                                  // 16-17
             DotLine({{7, "12 ELM ST #4B"}}) + DotLine() + DotLine() + DotLine() +          // 18-21
             DotLine({{7, "SPRINGFIELD IL 62701"}}) +                                       // 22
             DotLine() + DotLine() +                                                        // 23-24
             DotLine({{36, "XX"}}) + DotLine() +                                            // 25-26
             DotLine({{41, "CA"}, {44, "1234567890A"}}) +                                   // 27
             DotLine({{7, "AC-1"}}) +                                                       // 28
             DotEmptyLines(5)},                                                             // 29-33
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.Name);
        printer_->StartJob(c.Name);
        PrintDotMatrixForm(*printer_, c.Form, c.Values);
        EXPECT_EQ(Bytes(), c.Expected);
        EXPECT_EQ(printer_->Line, 33);
    }
}

TEST(InvestmentDotMatrixItemText, TheForeignCountryKeepsItsLastTwelveCharacters) {
    const DotMatrixItem item{17, 55, DotValue::RightText, "ForeignCountry", {}, {}, 12};
    const struct {
        const char* country;
        const char* printed;
    } cases[] = {{"", "            "}, {"FRANCE", "      FRANCE"}, {"UNITED KINGDOM", "ITED KINGDOM"}};
    for (const auto& c : cases)
        EXPECT_EQ(DotMatrixItemText(item, DotReturnOf({{"ForeignCountry", c.country}})), c.printed) << c.country;
    // A client column without the client's values prints nothing.
    EXPECT_EQ(DotMatrixItemText({4, 43, DotValue::ClientText, "RTN"}, DotReturnOf({{"RTN", "1"}})), "");
}

// The four 1096 pages: the filer's TIN at the form's tab column for its
// type, the tax withheld at column 46 (1099-DIV 47), the X in the type box
// at line 17 (1099-OID 21), then the rest of the 66-line page.
TEST_F(InvestmentDotMatrixTest, TheFour1096PagesPutTinWithheldAndTypeBoxInTheirColumns) {
    printer_->LinesPerPage = 66;
    printer_->FormsPerPage = 1;
    const std::string top = DotLine({{8, "ACME PAYER INC"}}) + DotLine() + DotLine() +   // 1-3
                            DotLine({{8, "1 MAIN ST"}}) + DotLine() + DotLine() +        // 4-6
                            DotLine({{8, "CHICAGO IL 60601"}}) + DotLine() +             // 7-8
                            DotLine({{8, "PAT DOE"}, {35, "312-555-0100"}}) +            // 9
                            DotEmptyLines(3);                                            // 10-12
    struct PageCase {
        const char* Name;
        const DotMatrixForm& Form;
        const char* TinType;
        std::string Expected;
    };
    const std::vector<PageCase> cases = {
        {"1099-B, EIN", kBDotMatrix, "EIN",
         top + DotLine({{7, "36-1234567"}, {38, "3"}, {46, "     100.00"}, {63, "      6234.50"}}) +
             DotEmptyLines(3) + DotLine({{46, "X"}}) + DotEmptyLines(49)},
        {"1099-DIV, SSN", kDivDotMatrix, "SSN",
         top + DotLine({{20, "361-23-4567"}, {38, "3"}, {47, "     100.00"}, {63, "      6234.50"}}) +
             DotEmptyLines(3) + DotLine({{63, "X"}}) + DotEmptyLines(49)},
        {"1099-INT, EIN", kIntDotMatrix, "EIN",
         top + DotLine({{8, "36-1234567"}, {38, "3"}, {46, "     100.00"}, {63, "      6234.50"}}) +
             DotEmptyLines(3) + DotLine({{72, "X"}}) + DotEmptyLines(49)},
        {"1099-INT, SSN", kIntDotMatrix, "SSN",
         top + DotLine({{22, "361-23-4567"}, {38, "3"}, {46, "     100.00"}, {63, "      6234.50"}}) +
             DotEmptyLines(3) + DotLine({{72, "X"}}) + DotEmptyLines(49)},
        {"1099-OID, EIN", kOidDotMatrix, "EIN",
         top + DotLine({{7, "36-1234567"}, {38, "3"}, {46, "     100.00"}, {63, "      6234.50"}}) +
             DotEmptyLines(7) + DotLine({{24, "X"}}) + DotEmptyLines(45)},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        printer_->StartJob("1096");
        PrintDotMatrixTransmittal(*printer_, c.Form, DotMatrixTestFiler(c.TinType));
        EXPECT_EQ(Bytes(), c.Expected);
        EXPECT_EQ(printer_->Line, 0);
    }
}

} // namespace
} // namespace formkit::testing
