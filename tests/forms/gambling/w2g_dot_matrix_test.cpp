// The W-2G on dot-matrix stationery: one form byte for byte against lines
// worked out by hand from the form's line and column table (a 38-character
// winner's name cut to 31, texts cut to their boxes, the year as its last
// two digits, the client's telephone as stored, a zero suppressed), a
// return without a date won, the alignment sample with today's date and
// its zeros written, and the 1096 page with its "X" on line 17.
#include "formkit/printing/dot_matrix_job.h"

#include "formkit/printing/generic_printer.h"
#include "forms/gambling/w2g_dot_matrix.h"
#include "platform/datetime/date_time.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/forms/dot_matrix_test_lines.h"

#include <string>
#include <string_view>

namespace formkit::testing {
namespace {

using forms::gambling::kW2gDotMatrix;

using W2gDotMatrixTest = GenericPrinterJobTest;

// Four texts besides the name are longer than their boxes and must come out cut: "SLOT MACHINES"
// stops after 12 characters, while Box5, Box11 and Box18 stop after 13. Street2 and Account appear
// nowhere in the expected lines, so the comparison of the whole form also checks that neither is
// printed.
const DotValues kWinner{
    {"Name1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJK"}, // 38 characters
    {"TINType", "SSN"},
    {"TIN", "412345678"},
    {"Street", "12 ELM ST"},
    {"Apartment", "4B"},
    {"City", "SPRINGFIELD"},
    {"State", "IL"},
    {"Zip", "62701"},
    {"Street2", "BUILDING 9"},
    {"Account", "ACC-1"},
    {"WagerDescription", "SLOT MACHINES"},
    {"Box5", "TRANSACTION12345"},
    {"Box6", "RACE 7"},
    {"Box8", "CASHIER 9"},
    {"Box10", "WINDOW 3"},
    {"Box11", "DL NY 1234567890"},
    {"Box13", "NY"},
    {"PayerStateID", "12-3456789"},
    {"Box18", "07 CLARK COUNTY"},
};

// Adds to the plain texts, cents and flags the two lookups a form uses: client columns by name and
// dates by field. A `won` of 0 builds a return without a date won.
DotMatrixReturn WinnerOf(DotValues texts, std::map<std::string, int64_t, std::less<>> cents,
                         std::vector<std::string> flags, platform::TDateTime won) {
    DotMatrixReturn values = DotReturnOf(std::move(texts), std::move(cents), std::move(flags));
    values.TaxYear = "Tax Year 2024"; // the dialog's text, which the W-2G does not print
    values.ClientText = [](std::string_view field) {
        if (field == "TaxYear") return std::string("2024");
        if (field == "TelephoneForQuestions") return std::string("312-555-0100");
        return std::string();
    };
    // `won` is captured by value because the lookup is called after WinnerOf has returned. Fields
    // other than Box2 get the zero date.
    values.Date = [won](std::string_view field) { return field == "Box2" ? won : platform::TDateTime{0}; };
    return values;
}

const std::map<std::string, int64_t, std::less<>> kAmounts{
    {"Box1", 125000}, {"Box4", 31250}, {"Box14", 125000}, {"Box15", 6250}, {"Box16", 50000}, {"Box17", 1000},
};

TEST_F(W2gDotMatrixTest, AFormIsThirtyThreeLinesAtTheTablesColumns) {
    // Two forms of 33 lines share a page of 66, so the expected text has to add up to exactly 33
    // lines. A line added or dropped anywhere would shift each later form on the stationery.
    printer_->LinesPerPage = 33;
    printer_->FormsPerPage = 2;
    const std::string expected =
        DotEmptyLines(3) +                                                                      // 1-3
        DotLine({{5, "ACME PAYER INC"}, {39, "    1250.00"}, {53, "03/15/2024"}}) +            // 4
        DotLine() +                                                                             // 5: filer 2 empty
        DotLine({{5, "1 MAIN ST"}, {39, "SLOT MACHINE"}, {53, "     312.50"}}) +               // 6: cut to 12
        DotLine({{5, "CHICAGO IL 60601"}}) +                                                    // 7
        DotLine({{39, "TRANSACTION12"}, {56, "RACE 7"}}) +                                      // 8: cut to 13
        DotLine({{73, "24"}}) +                                                                 // 9: client's year
        DotLine({{56, "CASHIER 9"}}) +                                                          // 10: box 7 zero
        DotLine() +                                                                             // 11
        DotLine({{5, "36-1234567"}, {22, "312-555-0100"}}) +                                    // 12
        DotLine({{39, "412-34-5678"}, {56, "WINDOW 3"}}) +                                      // 13
        DotLine() +                                                                             // 14
        DotLine({{5, "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCD"}}) +                                     // 15: 31 of 38
        DotLine({{39, "DL NY 1234567"}}) +                                                      // 16: no Name2
        DotLine() +                                                                             // 17
        DotLine({{39, "NY"}}) +                                                                 // 18
        DotLine({{5, "12 ELM ST #4B"}, {39, "12-3456789"}, {53, "    1250.00"}}) +             // 19
        DotEmptyLines(2) +                                                                      // 20-21
        DotLine({{5, "SPRINGFIELD IL 62701"}, {39, "      62.50"}, {53, "     500.00"}}) +     // 22
        DotEmptyLines(2) +                                                                      // 23-24
        DotLine({{39, "      10.00"}, {53, "07 CLARK COUN"}}) +                                // 25
        DotEmptyLines(8);                                                                       // 26-33
    PrintDotMatrixForm(*printer_, kW2gDotMatrix, WinnerOf(kWinner, kAmounts, {}, platform::EncodeDate(2024, 3, 15)));
    EXPECT_EQ(Bytes(), expected);
    // The form ends halfway down the page, and the line counter has to stay there so that the next
    // form starts on the second half. Compare the 1096 test, where a full page brings the counter
    // back to 0.
    EXPECT_EQ(printer_->Line, 33);
}

// Only Box1 has an amount here, so the 0.00 expected for box 4 can come only from the corrected
// flag: the test leaves SuppressZeros alone, and the first test shows a plain return dropping its
// zero box 7.
TEST_F(W2gDotMatrixTest, ACorrectedReturnWithoutDateWonMarksLineOneAndLeavesBoxTwoEmpty) {
    printer_->LinesPerPage = 33;
    printer_->FormsPerPage = 2;
    PrintDotMatrixForm(*printer_, kW2gDotMatrix, WinnerOf(kWinner, {{"Box1", 60000}}, {"CorrectedG"}, 0));
    const std::string bytes = Bytes();
    // Line 1: the CORRECTED box; line 4: box 1 and no date.
    EXPECT_EQ(bytes.substr(0, DotLine({{31, "X"}}).size()), DotLine({{31, "X"}}));
    // The line ends right after the amount. A date printed at column 53 would come before the line
    // end and make the search fail.
    const std::string line4 = DotLine({{5, "ACME PAYER INC"}, {39, "     600.00"}});
    EXPECT_NE(bytes.find(DotLine({{31, "X"}}) + DotEmptyLines(2) + line4), std::string::npos) << bytes;
    // A corrected return writes its zeros (box 4 on line 6).
    EXPECT_NE(bytes.find(DotLine({{5, "1 MAIN ST"}, {39, "SLOT MACHINE"}, {53, "       0.00"}})), std::string::npos)
        << bytes;
}

// The return passed in has no texts, amounts or date, so what appears in the winner's boxes is
// filled in by the sample. The year and telephone still come from the client lookup and print as
// on a real form.
TEST_F(W2gDotMatrixTest, TheAlignmentSamplePrintsTodayAndItsZeros) {
    printer_->LinesPerPage = 33;
    printer_->FormsPerPage = 2;
    printer_->SuppressZeros = false;
    // A fixed day is handed in as today, so the expected bytes do not depend on when the test
    // runs.
    const platform::TDateTime today = platform::EncodeDate(2025, 1, 20);
    const DotMatrixReturn sample =
        DotMatrixAlignmentSample(kW2gDotMatrix, WinnerOf({}, {}, {}, 0), today);
    PrintDotMatrixForm(*printer_, kW2gDotMatrix, sample);
    // The parentheses matter: with braces, 31 and 'X' would be taken as a list of two characters
    // instead of a count and a fill character.
    const std::string x31(31, 'X');
    const std::string expected =
        DotEmptyLines(3) +                                                                      // 1-3
        DotLine({{5, "ACME PAYER INC"}, {39, "       0.00"}, {53, "01/20/2025"}}) +            // 4
        DotLine() +                                                                             // 5
        DotLine({{5, "1 MAIN ST"}, {53, "       0.00"}}) +                                      // 6
        DotLine({{5, "CHICAGO IL 60601"}}) + DotLine() +                                        // 7-8
        DotLine({{73, "24"}}) +                                                                 // 9
        DotLine({{39, "       0.00"}}) +                                                        // 10
        DotLine() +                                                                             // 11
        DotLine({{5, "36-1234567"}, {22, "312-555-0100"}}) +                                    // 12
        DotLine() + DotLine() +                                                                 // 13-14: no TIN
        DotLine({{5, x31}}) + DotLine({{5, x31}}) +                                             // 15-16
        DotEmptyLines(2) +                                                                      // 17-18
        DotLine({{5, std::string(32, 'X')}, {53, "       0.00"}}) +                             // 19
        DotEmptyLines(2) +                                                                      // 20-21
        DotLine({{5, "XXXXXXXXXXXXXXX XX XXXXX-XXXX"}, {39, "       0.00"}, {53, "       0.00"}}) + // 22
        DotEmptyLines(2) +                                                                      // 23-24
        DotLine({{39, "       0.00"}}) +                                                        // 25
        DotEmptyLines(8);                                                                       // 26-33
    EXPECT_EQ(Bytes(), expected);
}

// The 1096 page: the filer's TIN at column 7 for an EIN and 20 for an SSN,
// the tax withheld at 46, the reported total at 63, the "X" of the W-2G
// box on line 17 at column 7, then the rest of the 66-line page.
TEST_F(W2gDotMatrixTest, The1096PageMarksTheW2gBoxOnLineSeventeen) {
    // A 1096 fills a page by itself. The lines add up as 12 at the top, the totals on 13, three
    // empty, the "X" on 17 and 49 more, which makes 66.
    printer_->LinesPerPage = 66;
    printer_->FormsPerPage = 1;
    const std::string top = DotLine({{8, "ACME PAYER INC"}}) + DotLine() + DotLine() + // 1-3
                            DotLine({{8, "1 MAIN ST"}}) + DotLine() + DotLine() +      // 4-6
                            DotLine({{8, "CHICAGO IL 60601"}}) + DotLine() +           // 7-8
                            DotLine({{8, "PAT DOE"}, {35, "312-555-0100"}}) +          // 9
                            DotEmptyLines(3);                                          // 10-12
    // The same nine digits are printed in both layouts: "36-1234567" for an EIN and "361-23-4567"
    // for an SSN, each at its own column. The total is 13 characters wide and the tax withheld 11,
    // so their padding differs.
    const struct {
        const char* TinType;
        std::string Expected;
    } cases[] = {
        {"EIN", top + DotLine({{7, "36-1234567"}, {38, "3"}, {46, "     100.00"}, {63, "      6234.50"}}) +
                    DotEmptyLines(3) + DotLine({{7, "X"}}) + DotEmptyLines(49)},
        {"SSN", top + DotLine({{20, "361-23-4567"}, {38, "3"}, {46, "     100.00"}, {63, "      6234.50"}}) +
                    DotEmptyLines(3) + DotLine({{7, "X"}}) + DotEmptyLines(49)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.TinType);
        // Each case is printed as a job of its own, because the bytes are compared with one single
        // page.
        printer_->StartJob("1096");
        PrintDotMatrixTransmittal(*printer_, kW2gDotMatrix, DotMatrixTestFiler(c.TinType));
        EXPECT_EQ(Bytes(), c.Expected);
        // After its 66th line the page is full and the counter is back at the top, ready for the
        // next form without a further feed.
        EXPECT_EQ(printer_->Line, 0);
    }
}

} // namespace
} // namespace formkit::testing
