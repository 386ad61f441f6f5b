// The 1098-C on dot-matrix stationery: one return printed byte for byte
// against the 66 lines worked out by hand from the form's line and column
// table (the make cut to 8, the model to 9, box 6a's "No" marked when box
// 6a is clear, box 6c's two lines, 23 line ends after line 43, no page
// ejected), and box
// 6a's "Yes" in place of its "No" when set.
#include "formkit/printing/dot_matrix_job.h"

#include "formkit/printing/generic_printer.h"
#include "forms/mortgage/f1098c_dot_matrix.h"
#include "platform/datetime/date_time.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/forms/dot_matrix_test_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace formkit::testing::f1098c_dot_matrix_test {
namespace {

using forms::mortgage::k1098CDotMatrix;
using F1098cDotMatrixTest = GenericPrinterJobTest;

// Builds one complete return that the tests vary through `flags` alone, so the texts, amounts and
// dates stay the same while check boxes change. Some values exist to be cut or ignored:
// "KESTRELXYZ1" has 11 characters and prints as "KESTRELX", "LONGMODELXY" prints as "LONGMODEL",
// and the Account and Name2 texts must not show up at all.
DotMatrixReturn Donation(std::vector<std::string> flags) {
    // Amounts are whole cents: 250000 prints as "2500.00" and 15000 as "150.00", each padded on
    // the left to 13 characters.
    DotMatrixReturn values =
        DotReturnOf({{"Name1", "JANE DOE"}, {"TINType", "SSN"}, {"TIN", "412345678"}, {"Street", "12 ELM ST"},
                     {"Apartment", "4B"}, {"City", "SPRINGFIELD"}, {"State", "IL"}, {"Zip", "62701"},
                     {"Box2a", "987"}, {"Box2b", "2019"}, {"Box2c", "KESTRELXYZ1"}, {"Box2d", "LONGMODELXY"},
                     {"Box3", "1XYZA12345B678901"}, {"Box5c", "NEW ENGINE"}, {"Box6cDesc", "MEALS"},
                     {"Account", "NEVER PRINTED"}, {"Name2", "NOR THIS"}},
                    {{"Box4c", 250000}, {"Box6b", 15000}}, std::move(flags));
    values.Date = [](std::string_view field) {
        if (field == "Box1") return platform::EncodeDate(2024, 1, 10);
        if (field == "Box4b") return platform::EncodeDate(2024, 3, 15);
        // Any other field gets the zero date, so a layout item that asks for a date under a wrong
        // name does not pick up one of the two real ones.
        return platform::TDateTime{0};
    };
    return values;
}

TEST_F(F1098cDotMatrixTest, OneFormIsSixtySixLinesAtItsColumns) {
    // One form of 66 lines fills the page exactly. Both values must be set before printing,
    // because the check that Line is back at 0 depends on them.
    printer_->LinesPerPage = 66;
    printer_->FormsPerPage = 1;
    // Typed out by hand and not derived from k1098CDotMatrix, so a line or column changed in the
    // layout table makes the test fail. The filer's block, telephone and number and the year 2024
    // are not set in Donation, so editing its fields does not change them here.
    const std::string expected =
        DotEmptyLines(3) +                                                                   // 1-3
        DotLine({{7, "ACME PAYER INC"}, {42, "01/10/2024"}}) +                               // 4
        DotLine() +                                                                          // 5: filer 2 empty
        DotLine({{7, "1 MAIN ST"}}) +                                                        // 6
        DotLine({{7, "CHICAGO IL 60601"}, {42, "987"}, {57, "2024"}}) +                      // 7
        DotLine() +                                                                          // 8
        DotLine({{7, "Telephone: 312-555-0100"}, {41, "2019"}, {48, "KESTRELX"}, {58, "LONGMODEL"}}) + // 9
        DotEmptyLines(2) +                                                                   // 10-11
        DotLine({{9, "36-1234567"}, {26, "412-34-5678"}, {42, "1XYZA12345B678901"}}) +       // 12
        DotLine() +                                                                          // 13
        DotLine({{42, "X"}}) +                                                               // 14: 4a
        DotLine({{7, "JANE DOE"}}) +                                                         // 15
        DotLine() +                                                                          // 16
        DotLine({{7, "12 ELM ST #4B"}}) +                                                    // 17
        DotLine({{48, "03/15/2024"}}) +                                                      // 18
        DotLine() +                                                                          // 19
        DotLine({{7, "SPRINGFIELD IL 62701"}, {45, "      2500.00"}}) +                      // 20
        DotLine({{8, "X"}}) +                                                                // 21: 5a
        DotEmptyLines(7) +                                                                   // 22-28: 5b clear
        DotLine({{7, "NEW ENGINE"}}) +                                                       // 29
        DotEmptyLines(3) +                                                                   // 30-32
        DotLine({{65, "XX"}}) +                                                              // 33: 6a No
        DotEmptyLines(2) +                                                                   // 34-35
        DotLine({{7, "       150.00"}}) +                                                    // 36
        DotLine({{65, "XX"}}) +                                                              // 37: 6c
        DotLine({{65, "XX"}}) +                                                              // 38: 6c
        DotLine() +                                                                          // 39
        DotLine({{7, "MEALS"}}) +                                                            // 40
        DotEmptyLines(2) +                                                                   // 41-42
        DotLine({{65, "XX"}}) +                                                              // 43: 7
        DotEmptyLines(23);                                                                   // 44-66
    PrintDotMatrixForm(*printer_, k1098CDotMatrix, Donation({"Box4a", "Box5a", "Box6c", "Box7"}));
    // Comparing the whole output also catches stray text, such as the Account value, and a shift
    // of a single space or line end.
    EXPECT_EQ(Bytes(), expected);
    // The page is full: the next form starts a page of its own, and nothing
    // ejects this one.
    EXPECT_EQ(printer_->Line, 0);
    // Looks at the raw bytes, so it holds however the line helpers build the expected text.
    EXPECT_EQ(Bytes().find('\f'), std::string::npos);
}

TEST(F1098cDotMatrixItems, BoxSixAMarksYesOrNoNeverBoth) {
    const struct {
        const char* name;
        std::vector<std::string> flags;
        const char* yes;
        const char* no;
    } cases[] = {{"set", {"Box6a"}, "XX", ""}, {"clear", {}, "", "XX"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DotMatrixReturn values = Donation(c.flags);
        // The "?" shows that an item was found. Half of the expected texts are empty, so starting
        // from an empty string would let a missing item pass.
        std::string yes = "?", no = "?";
        for (const DotMatrixItem& item : k1098CDotMatrix.items) {
            if (item.line != 33) continue;
            (item.column == 61 ? yes : no) = DotMatrixItemText(item, values);
        }
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(no, c.no);
    }
    // The type box position belongs to the layout and not to a return, so it is checked once,
    // outside the loop. The 1098 uses the same line with column 16.
    EXPECT_EQ(k1098CDotMatrix.typeBoxLine, 17);
    EXPECT_EQ(k1098CDotMatrix.typeBoxColumn, 20);
}

} // namespace
} // namespace formkit::testing::f1098c_dot_matrix_test
