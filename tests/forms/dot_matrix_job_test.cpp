// The dot-matrix printing of 1099-MISC, 1099-NEC, 1099-A, 1099-C and
// 1099-S: one form and the 1096 page byte for byte against lines worked
// out by hand from the forms' line and column tables, the zero rules of
// corrected returns, the alignment sample; and the whole path in the 1099-NEC window (Ctrl+F
// with the dot-matrix print method, "Dot Matrix Print Options", Print into
// a printer whose port is a folder), reading the values back at their
// columns, with Mark as printed, the alignment that stores nothing and a
// cancelled job that leaves nothing behind.
#include "formkit/printing/dot_matrix_job.h"

#include "datamodel/program_values.h"
#include "formkit/printing/dot_matrix_print_dialog.h"
#include "formkit/printing/generic_printer.h"
#include "formkit/description/box_date_text.h"
#include "forms/acs/acs_dot_matrix.h"
#include "forms/common/form1099_roles.h"
#include "forms/misc_nec/misc_nec_dot_matrix.h"
#include "platform/datetime/date_time.h"
#include "platform/print/printer.h"
#include "platform/settings/settings_store.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/formkit/memory_raw_sink.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/forms/dot_matrix_test_lines.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/support/window_system_input.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

using forms::misc_nec::kMiscDotMatrix;
using forms::misc_nec::kNecDotMatrix;

// A printer over a memory sink, with a job open.
using DotMatrixPrinterTest = GenericPrinterJobTest;

// Shared recipient, keyed by field name. The TIN is stored as bare digits and TINType decides its
// dashes, so "412345678" with "SSN" is expected on paper as "412-34-5678". Tests that need other
// values copy the map and change the copy.
const DotValues kJane{
    {"Name1", "JANE Q RECIPIENT"}, {"TINType", "SSN"}, {"TIN", "412345678"}, {"Street", "12 ELM ST"},
    {"Apartment", "4B"},           {"City", "SPRINGFIELD"}, {"State", "IL"}, {"Zip", "62701"},
    {"Account", "AC-1"},           {"State1", "CA"},     {"PayerState1Number", "123-4567-8"},
};

// Pins a whole form as one byte string, so a value one column off, a missing blank line or a
// changed line ending fails it. The trailing line numbers in the expected text are the form's own,
// counted from 1.
TEST_F(DotMatrixPrinterTest, OneMiscFormIsThirtyThreeLinesAtTheirColumns) {
    printer_->LinesPerPage = 33;
    printer_->FormsPerPage = 2;
    PrintDotMatrixForm(*printer_, kMiscDotMatrix,
                       DotReturnOf(kJane, {{"Rents", 500000}, {"Federal", 10000}, {"State1Income", 500000}},
                                {"SecondTINNotice"}));
    const std::string expected =
        DotEmptyLines(3) +                                                        // 1-3
        DotLine({{7, "ACME PAYER INC"}, {41, "    5000.00"}}) +                   // 4: filer 1, box 1
        DotLine() +                                                               // 5: filer 2 empty
        DotLine({{7, "1 MAIN ST"}}) +                                             // 6
        DotLine({{7, "CHICAGO IL 60601"}, {57, "2024"}}) +                        // 7: box 2 zero
        DotLine() +                                                               // 8
        DotLine({{7, "Telephone: 312-555-0100"}, {55, "     100.00"}}) +          // 9: box 4
        DotEmptyLines(3) +                                                        // 10-12
        DotLine({{9, "36-1234567"}, {26, "412-34-5678"}}) +                       // 13
        DotLine() +                                                               // 14
        DotLine({{7, "JANE Q RECIPIENT"}}) +                                      // 15
        DotLine() +                                                               // 16
        DotLine() +                                                               // 17
        DotLine({{7, "12 ELM ST #4B"}}) +                                         // 18
        DotEmptyLines(3) +                                                        // 19-21
        DotLine({{7, "SPRINGFIELD IL 62701"}}) +                                  // 22
        DotEmptyLines(2) +                                                        // 23-24
        DotLine({{7, "AC-1"}, {36, "XX"}}) +                                      // 25
        DotLine() +                                                               // 26
        DotLine({{55, "CA/123-4567-8"}, {69, "   5000.00"}}) +                    // 27
        DotEmptyLines(6);                                                         // 28-33
    EXPECT_EQ(Bytes(), expected);
}

// Covers the opposite zero rule: no amounts are passed at all, yet the corrected flag makes the
// empty boxes print 0.00. The flags are passed in an order unlike that on the paper, since the
// form's table and not the list decides where a mark goes.
TEST_F(DotMatrixPrinterTest, ACorrectedReturnPrintsItsZerosAndTheFlagsTheirMarks) {
    printer_->LinesPerPage = 22;
    printer_->FormsPerPage = 3;
    DotValues texts = kJane;
    // The name field holds 32 characters, so the text is expected to end in the middle of a word,
    // at "THIRTY-TWO CH".
    texts["Name1"] = "A NAME LONGER THAN THIRTY-TWO CHARACTERS";
    texts["Apartment"] = "";
    texts["State1"] = "";
    PrintDotMatrixForm(*printer_, kNecDotMatrix,
                       DotReturnOf(texts, {}, {"CorrectedG", "Void", "DirectSalesIndicator", "SecondTINNotice"}));
    const std::string expected =
        DotLine({{25, "X"}, {33, "X"}}) + DotLine() +                                          // 1-2
        DotLine({{7, "ACME PAYER INC"}}) + DotLine() + DotLine({{7, "1 MAIN ST"}}) +              // 3-5
        DotLine({{7, "CHICAGO IL 60601"}}) +                                                // 6
        DotLine({{7, "Telephone: 312-555-0100"}, {57, "2024"}}) + DotLine() +                  // 7-8
        DotLine({{9, "36-1234567"}, {26, "412-34-5678"}, {45, "           0.00"}}) + DotLine() + // 9-10
        DotLine({{7, "A NAME LONGER THAN THIRTY-TWO CH"}, {66, "X"}}) + DotLine() + DotLine() +   // 11-13
        DotLine({{7, "12 ELM ST"}}) +                                                       // 14
        DotLine({{45, "           0.00"}}) +                                                // 15
        DotLine({{7, "SPRINGFIELD IL 62701"}}) +                                            // 16
        DotLine({{39, "       0.00"}, {69, "      0.00"}}) +                                // 17: no state id
        DotLine({{7, "AC-1"}, {36, "X"}, {39, "       0.00"}, {69, "      0.00"}}) +        // 18
        DotEmptyLines(4);                                                                   // 19-22
    EXPECT_EQ(Bytes(), expected);
    // The printer's own setting is back after the form.
    EXPECT_FALSE(printer_->PrintCorrected);
}

// Checks the text of single items without a printer, so the rules for cutting, joining and leaving
// out can be tried on values that the full-page tests don't carry.
TEST(DotMatrixItemText, StateIdsAndStreetsFollowTheirRules) {
    struct Case {
        const char* name;
        DotMatrixItem item;
        DotValues values;
        std::string expected;
    };
    // An item starts with its line and column, then the kind of value and the suffix that picks
    // the field: "1" reads State1 and PayerState1Number. In the first case the width is 13: "NY/"
    // takes 3 characters and "12-3456789" the other 10, so "-0123" is cut off.
    const Case cases[] = {
        {"state id cut to its width", {27, 55, DotValue::StateId, "1", {}, {}, 13},
         {{"State1", "NY"}, {"PayerState1Number", "12-3456789-0123"}}, "NY/12-3456789"},
        {"blank state prints nothing", {27, 55, DotValue::StateId, "2", {}, {}, 13},
         {{"State2", "  "}, {"PayerState2Number", "99"}}, ""},
        {"street without apartment as stored", {18, 7, DotValue::StreetLine, {}, {}, {}, 32},
         {{"Street", "9 OAK AVE"}}, "9 OAK AVE"},
        {"foreign city line is street 3", {22, 7, DotValue::CityLine},
         {{"Foreign", "x"}, {"Street3", "TORONTO ON M5V 2T6"}, {"City", "IGNORED"}}, "TORONTO ON M5V 2T6"},
        {"EIN recipient", {13, 26, DotValue::RecipientTin}, {{"TINType", "EIN"}, {"TIN", "123456789"}},
         "12-3456789"},
        {"mark of an unset flag", {25, 30, DotValue::Mark, "FATCA", {}, "XX"}, {}, ""},
        {"filer line out of range", {4, 7, DotValue::FilerLine, {}, {}, {}, 6}, {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> flags;
        // A case has no flag list of its own. A "Foreign" key among its values stands in for the
        // flag, and what the key holds doesn't matter. Without this step the foreign case would be
        // built as a domestic address and expect the wrong city line.
        if (c.values.contains("Foreign")) flags.emplace_back("Foreign");
        EXPECT_EQ(DotMatrixItemText(c.item, DotReturnOf(c.values, {}, flags)), c.expected) << c.name;
    }
}

// The sample is what a person prints to line up the paper, so each checked box must show something
// at its full width: 32 X's for a name or street line, a zero for an amount.
TEST_F(DotMatrixPrinterTest, TheAlignmentSampleFillsEveryBoxWithXAndZeros) {
    // The sample's amounts are zeros. With zeros suppressed their boxes would stay blank and there
    // would be nothing to line up.
    printer_->SuppressZeros = false;
    PrintDotMatrixForm(*printer_, kNecDotMatrix, DotMatrixAlignmentSample(kNecDotMatrix, DotReturnOf({}), platform::TDateTime{0}));
    const std::string x32(32, 'X');
    std::istringstream lines(Bytes());
    std::vector<std::string> read;
    for (std::string line; std::getline(lines, line);) read.push_back(line);
    ASSERT_EQ(read.size(), 22U);
    EXPECT_EQ(read[0], std::string(24, ' ') + "X" + "\r"); // void, not corrected
    EXPECT_EQ(read[10].substr(6, 32), x32);
    EXPECT_EQ(read[10].substr(65, 1), "X"); // direct sales
    EXPECT_EQ(read[11].substr(6, 32), x32);
    EXPECT_EQ(read[13].substr(6, 32), x32);
    // City, state and zip share one line, so the sample fills them as 15, 2 and 5+4 characters
    // with the separators a real address has.
    EXPECT_EQ(read[15].substr(6), "XXXXXXXXXXXXXXX XX XXXXX-XXXX\r");
    EXPECT_EQ(read[8].substr(44), "           0.00\r");
    EXPECT_EQ(read[17].substr(35, 1), "X"); // second TIN notice
}

// Values for the 1096 page, the filer's summary of the returns sent. The blanks around the
// telephone number and the overlong e-mail address are deliberate: the pages are expected to trim
// the one and cut the other. The TIN type is the parameter because it decides both the dashes and
// the column of the number.
DotMatrixTransmittal Client(std::string_view tinType) {
    DotMatrixTransmittal values;
    values.Name1 = "ACME PAYER INC";
    values.Street1 = "1 MAIN ST";
    values.City = "CHICAGO";
    values.State = "IL";
    values.Zip = "60601";
    values.Contact = "PAT DOE";
    values.Telephone = " 312-555-0100 ";
    values.EMail = "pat.doe@a-very-long-domain-name.example.com";
    values.TINType = std::string(tinType);
    values.TIN = "361234567";
    values.FormCount = 2;
    values.TaxWithheld = platform::Currency::FromCents(10000);
    values.TotalReported = platform::Currency::FromCents(623450);
    return values;
}

TEST_F(DotMatrixPrinterTest, The1096PageOfAnEinFiler) {
    printer_->LinesPerPage = 66;
    printer_->FormsPerPage = 1;
    PrintDotMatrixTransmittal(*printer_, kMiscDotMatrix, Client("EIN"));
    const std::string expected = DotLine({{8, "ACME PAYER INC"}}) + DotLine() + DotLine() + // 1-3
                                 DotLine({{8, "1 MAIN ST"}}) + DotLine() + DotLine() +      // 4-6
                                 DotLine({{8, "CHICAGO IL 60601"}}) + DotLine() +        // 7-8
                                 DotLine({{8, "PAT DOE"}, {35, "312-555-0100"}}) + DotLine() +
                                 DotLine({{6, "pat.doe@a-very-long-domain-"}}) + DotLine() + // 11-12
                                 DotLine({{7, "36-1234567"}, {38, "2"}, {46, "     100.00"}, {63, "      6234.50"}}) +
                                 DotEmptyLines(7) +                  // 14-20
                                 DotLine({{16, "X"}}) + DotEmptyLines(45); // 21, then to the next page
    EXPECT_EQ(Bytes(), expected);
    // The 45 lines after the type box complete the page: 21 + 45 = 66. The printer's line counter
    // must then be back at 0, so that whatever prints next starts at the top of a sheet.
    EXPECT_EQ(printer_->Line, 0);
}

TEST_F(DotMatrixPrinterTest, The1096PutsAnSsnAtColumnTwentyAndPrintsZerosOnlyWhenCorrected) {
    printer_->LinesPerPage = 66;
    DotMatrixTransmittal values = Client("SSN");
    // No tax withheld on a 1096 that isn't corrected: the box must stay blank here, and the second
    // half of the test prints the same values as corrected to see the zero appear.
    values.TaxWithheld = {};
    PrintDotMatrixTransmittal(*printer_, kNecDotMatrix, values);
    std::istringstream lines(Bytes());
    std::vector<std::string> read;
    for (std::string line; std::getline(lines, line);) read.push_back(line);
    ASSERT_GE(read.size(), 21U);
    // The blanks add up to the columns: 19 before the SSN put it at 20 to 30, 7 more put the form
    // count at 38, and 24 more put the total at 63. The last gap spans columns 46 to 56, where the
    // withheld tax would stand.
    EXPECT_EQ(read[12], std::string(19, ' ') + "361-23-4567" + std::string(7, ' ') + "2" + std::string(24, ' ') +
                            "      6234.50\r");
    EXPECT_EQ(read[20], std::string(19, ' ') + "X\r");

    values.Corrected = true;
    printer_->StartJob("again");
    PrintDotMatrixTransmittal(*printer_, kNecDotMatrix, values);
    std::istringstream again(Bytes());
    read.clear();
    for (std::string line; std::getline(again, line);) read.push_back(line);
    // Column 46, 11 characters wide: the box that was blank in the first page now holds its zero.
    EXPECT_EQ(read[12].substr(45, 11), "       0.00");
}

// The 1099-A, 1099-C and 1099-S forms: 22 lines, dates "mm/dd/yyyy" or
// nothing, the description lines the forms have room for.
DotMatrixReturn DatedReturnOf(DotValues texts, std::map<std::string, int64_t, std::less<>> cents,
                              std::vector<std::string> flags, std::string_view dateField, platform::TDateTime date) {
    DotMatrixReturn values = DotReturnOf(std::move(texts), std::move(cents), std::move(flags));
    // The lookup answers for one field and gives 0, which means no date, for any other name asked.
    // It keeps its own copy of the field name, because the string_view argument may no longer be
    // valid when the form is printed.
    values.Date = [field = std::string(dateField), date](std::string_view asked) {
        return asked == field ? date : platform::TDateTime{0};
    };
    return values;
}

// The three forms share the 22-line layout but differ in where the filer, the dates and the
// descriptions go. The cases also split the zero rule: the 1099-A leaves its missing fair market
// value blank, while the corrected 1099-C prints it as 0.00.
TEST_F(DotMatrixPrinterTest, OneAcsFormOfEachIsTwentyTwoLinesAtTheirColumns) {
    printer_->LinesPerPage = 22;
    printer_->FormsPerPage = 3;
    const platform::TDateTime march15 = platform::EncodeDate(2024, 3, 15);
    DotValues a = kJane;
    a["Description1"] = "LOT 7 MAPLE ACRES";
    a["Description2"] = "COOK COUNTY";
    DotValues c = kJane;
    c["Description1"] = "CREDIT CARD";
    c["Description3"] = "ACCT 9";
    c["ECode"] = "F";
    DotValues s = kJane;
    s["Description1"] = "12 OAK ST";
    s["Description2"] = "SPRINGFIELD IL 62701";
    s["Description3"] = "LOT 4";
    // The 1099-S has room for three description lines, 9 to 11. This fourth one is set to show
    // that it is dropped and doesn't spill onto another line; it appears nowhere in the expected
    // page.
    s["Description4"] = "PARCEL 77";
    struct FormCase {
        const char* Name;
        const DotMatrixForm& Form;
        DotMatrixReturn Values;
        std::string Expected;
    };
    // The date of 0 stands for a closing date that was never entered, so nothing is expected in
    // its box. 35000000 cents print as 350000.00, right-aligned in columns 41 to 52.
    DotMatrixReturn threeLineFiler = DatedReturnOf(s, {{"Gross", 35000000}, {"Tax", 123456}},
                                                   {"Void", "ForeignTransferor"}, "Closing", 0);
    threeLineFiler.Filer = {"ACME PAYER INC", "1 MAIN ST", "CHICAGO IL 60601", "", ""};
    const std::vector<FormCase> cases = {
        {"1099-A: the balance, no fair market value, liable",
         forms::acs::kADotMatrix,
         DatedReturnOf(a, {{"Balance", 123450}}, {"Responsible"}, "Acquired", march15),
         DotEmptyLines(2) +                                                                  // 1-2
             DotLine({{7, "ACME PAYER INC"}}) + DotLine() + DotLine({{7, "1 MAIN ST"}}) +          // 3-5
             DotLine({{7, "CHICAGO IL 60601"}, {57, "2024"}}) +                              // 6
             DotLine({{7, "Telephone: 312-555-0100"}}) + DotLine() +                            // 7-8
             DotLine({{9, "36-1234567"}, {26, "412-34-5678"}, {42, "03/15/2024"}, {55, "    1234.50"}}) +
             DotLine() + DotLine({{7, "JANE Q RECIPIENT"}}) + DotLine() + DotLine() +                 // 10-13
             DotLine({{7, "12 ELM ST #4B"}, {66, "X"}}) + DotLine() +                           // 14-15
             DotLine({{7, "SPRINGFIELD IL 62701"}, {41, "LOT 7 MAPLE ACRES"}}) +             // 16
             DotLine({{41, "COOK COUNTY"}}) + DotLine({{7, "AC-1"}}) + DotEmptyLines(4)},           // 17-22
        {"1099-C: a corrected return prints its zero fair market value",
         forms::acs::kCDotMatrix,
         DatedReturnOf(c, {{"Amount", 250000}, {"Interest", 10000}}, {"CorrectedG", "Liable"}, "Canceled",
                       march15),
         DotLine({{33, "X"}}) + DotLine() +                                                      // 1-2
             DotLine({{7, "ACME PAYER INC"}, {42, "03/15/2024"}}) + DotLine() +                 // 3-4
             DotLine({{7, "1 MAIN ST"}, {41, "    2500.00"}}) +                              // 5
             DotLine({{7, "CHICAGO IL 60601"}}) +                                            // 6
             DotLine({{7, "Telephone: 312-555-0100"}, {41, "     100.00"}, {57, "2024"}}) + // 7
             DotLine() + DotLine({{9, "36-1234567"}, {26, "412-34-5678"}}) +                    // 8-9
             DotLine({{41, "CREDIT CARD"}}) + DotLine({{7, "JANE Q RECIPIENT"}}) +              // 10-11
             DotLine({{41, "ACCT 9"}}) + DotLine() +                                            // 12-13
             DotLine({{7, "12 ELM ST #4B"}, {65, "XX"}}) + DotLine() +                          // 14-15
             DotLine({{7, "SPRINGFIELD IL 62701"}}) + DotLine() +                               // 16-17
             DotLine({{7, "AC-1"}, {46, "F"}, {55, "       0.00"}}) + DotEmptyLines(4)},         // 18-22
        {"1099-S: a void return of a foreign transferor without a closing date",
         forms::acs::kSDotMatrix, threeLineFiler,
         DotLine({{25, "X"}}) + DotEmptyLines(2) +                                               // 1-3
             DotLine({{7, "ACME PAYER INC"}}) + DotLine({{7, "1 MAIN ST"}}) +                   // 4-5
             DotLine({{7, "CHICAGO IL 60601"}}) +                                            // 6
             DotLine({{7, "Telephone: 312-555-0100"}, {41, "   350000.00"}, {57, "2024"}}) + // 7
             DotLine() + DotLine({{9, "36-1234567"}, {26, "412-34-5678"}, {41, "12 OAK ST"}}) + // 8-9
             DotLine({{41, "SPRINGFIELD IL 62701"}}) +                                       // 10
             DotLine({{7, "JANE Q RECIPIENT"}, {41, "LOT 4"}}) + DotLine() + DotLine() +           // 11-13
             DotLine({{7, "12 ELM ST #4B"}}) + DotLine({{66, "X"}}) +                           // 14-15
             DotLine({{7, "SPRINGFIELD IL 62701"}}) + DotLine() +                               // 16-17
             DotLine({{7, "AC-1"}, {41, "     1234.56"}}) + DotEmptyLines(4)},                  // 18-22
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs a job of its own: the comparison is against all bytes of the job, so
        // output left from the form before would fail the next one.
        printer_->StartJob(c.Name);
        PrintDotMatrixForm(*printer_, c.Form, c.Values);
        EXPECT_EQ(Bytes(), c.Expected);
    }
}

TEST_F(DotMatrixPrinterTest, TheAcsAlignmentSampleDatesItsDateBoxTodayAndSetsItsFlag) {
    struct SampleCase {
        const DotMatrixForm& Form;
        std::size_t DateLine, DateColumn, FlagLine, FlagColumn;
        std::string_view Flag;
    };
    const std::vector<SampleCase> cases = {
        {forms::acs::kADotMatrix, 9, 42, 14, 66, "X"},
        {forms::acs::kCDotMatrix, 3, 42, 14, 65, "XX"},
        {forms::acs::kSDotMatrix, 4, 42, 13, 66, "X"},
    };
    // A fixed day instead of the clock keeps the test repeatable, and the 31st can't be taken for
    // a month, so swapped day and month would show.
    const platform::TDateTime kSampleToday = platform::EncodeDate(2025, 1, 31);
    const std::string today = BoxDateText(kSampleToday);
    // Checks the text by itself first, since the loop compares the page with this same string. A
    // wrong date format would otherwise agree with itself. Its 10 characters are also the length
    // cut from each page below.
    ASSERT_EQ(today, "01/31/2025");
    for (const SampleCase& c : cases) {
        printer_->StartJob("sample");
        PrintDotMatrixForm(*printer_, c.Form, DotMatrixAlignmentSample(c.Form, DotReturnOf({}), kSampleToday));
        std::istringstream lines(Bytes());
        std::vector<std::string> read;
        for (std::string line; std::getline(lines, line);) read.push_back(line);
        ASSERT_EQ(read.size(), 22U);
        EXPECT_EQ(read[0], std::string(24, ' ') + "X" + "\r"); // void, not corrected
        EXPECT_EQ(read[c.DateLine - 1].substr(c.DateColumn - 1, 10), today);
        EXPECT_EQ(read[c.FlagLine - 1].substr(c.FlagColumn - 1, c.Flag.size()), c.Flag);
        EXPECT_EQ(read[10].substr(6, 32), std::string(32, 'X'));
    }
}

// The 1096 pages of the three forms: no tax withheld, the "X" in the
// form's type box.
TEST_F(DotMatrixPrinterTest, TheAcs1096PagesMarkTheirTypeBoxWithoutTaxWithheld) {
    printer_->LinesPerPage = 66;
    printer_->FormsPerPage = 1;
    const std::string top = DotLine({{8, "ACME PAYER INC"}}) + DotLine() + DotLine() +                // 1-3
                            DotLine({{8, "1 MAIN ST"}}) + DotLine() + DotLine() +                     // 4-6
                            DotLine({{8, "CHICAGO IL 60601"}}) + DotLine() +                       // 7-8
                            DotLine({{8, "PAT DOE"}, {35, "312-555-0100"}}) + DotLine() +         // 9-10
                            DotLine({{6, "pat.doe@a-very-long-domain-"}}) + DotLine() +            // 11-12
                            DotLine({{7, "36-1234567"}, {38, "2"}, {63, "      6234.50"}});     // 13
    const std::vector<std::pair<const DotMatrixForm*, std::string>> cases = {
        {&forms::acs::kADotMatrix, top + DotEmptyLines(3) + DotLine({{41, "X"}}) + DotEmptyLines(49)},
        {&forms::acs::kCDotMatrix, top + DotEmptyLines(3) + DotLine({{50, "X"}}) + DotEmptyLines(49)},
        {&forms::acs::kSDotMatrix, top + DotEmptyLines(7) + DotLine({{46, "X"}}) + DotEmptyLines(45)},
    };
    for (const auto& [form, expected] : cases) {
        printer_->StartJob("1096");
        PrintDotMatrixTransmittal(*printer_, *form, Client("EIN"));
        // The type box column differs for each of the three (41, 50 and 46), so it is enough to
        // tell which form failed.
        EXPECT_EQ(Bytes(), expected) << form->typeBoxColumn;
        EXPECT_EQ(printer_->Line, 0);
    }
}

// ---- The 1099-NEC window with the dot-matrix print method.

class DotMatrixWindowTest : public TaxChildTest {
protected:
    // A printer "Dot Matrix" whose raw jobs go into jobs_, chosen for
    // dot-matrix forms; the 1099-NEC window with `names` as its returns.
    TTaxChild& OpenNec(std::initializer_list<std::string_view> names) {
        return OpenDotMatrixForm(kFormNEC, names, "Nonemployee");
    }

    // The window of `formType` with `names` as its returns, each with
    // 1000.50 in `amountColumn`.
    TTaxChild& OpenDotMatrixForm(int formType, std::initializer_list<std::string_view> names,
                                 std::string_view amountColumn) {
        Start();
        // A port of "FILE:" and a folder makes each raw job a file in that folder, where the tests
        // can read it back. The printer list is refreshed after the settings are written, so that
        // it knows the printer by the time a form is printed.
        platform::settings::SettingsKey& key = store_->CreateKey("Printers\\Dot Matrix");
        key.SetValue("Port", platform::settings::SettingsValue::OfString("FILE:" + jobs_.Path().string()));
        key.SetValue("Driver", platform::settings::SettingsValue::OfString("Generic / Text Only"));
        printer_->Refresh();
        // "D" is what makes the print command open the dot-matrix dialog. The printer preference
        // must match the name of the settings key above.
        program_.PrintMethod = "D";
        program_.PrefDotFormPrinter = "Dot Matrix";
        program_.PrefSuppressZero = true;
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TaxYear").SetAsString("2024");
        client.FieldByName("Name1").SetAsString("ACME WIDGETS");
        client.Post();
        TTaxChild* form = Open(formType);
        // Throws because a fatal gtest assertion can only be used in a function returning void,
        // and this one has to return a reference to the form.
        if (form == nullptr) throw std::logic_error("no form window");
        platform::TDataSet& returns = form->GetDataSet();
        for (std::string_view name : names) {
            AddReturn(*form, name);
            // The return just added is expected at the end of the data set, so the cursor is moved
            // there before the amount is entered. The names therefore also give the order in which
            // the forms are expected on paper.
            returns.Last();
            returns.Edit();
            returns.FieldByName(amountColumn).SetAsString("1000.50");
            returns.Post();
        }
        returns.First();
        return *form;
    }

    // Opens the dialog as a user would, with Ctrl+F from an edit box of the form. The dialog is
    // modal, so the key press returns only once it is closed; anything that has to answer it must
    // be set up before this is called.
    static void PressPrintForms(TTaxChild& form) {
        // Back in the main window after an earlier dialog, as a person
        // clicks into it.
        form.window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.window()));
        QWidget* name = form.EditorOf("Name1");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    // The files the printer's folder holds, with their contents.
    std::map<std::string, std::string> Jobs() const {
        std::map<std::string, std::string> jobs;
        for (const auto& entry : std::filesystem::directory_iterator(jobs_.Path())) {
            // Binary mode keeps the carriage returns and any other control bytes just as the
            // printer wrote them.
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            jobs[entry.path().filename().string()] = bytes.str();
        }
        return jobs;
    }

    // Splits a job into lines without their endings. A final line feed doesn't add an empty line,
    // so the size of the result is the number of lines fed, which the tests use to check that
    // pages are filled.
    static std::vector<std::string> Lines(const std::string& bytes) {
        std::vector<std::string> lines;
        std::istringstream in(bytes);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    // Runs Print Forms with `script` answering the dot-matrix dialog.
    void RunDialog(TTaxChild& form, const std::function<void(TDotMatrixDlg&)>& script) {
        bool shown = false;
        // The answer is registered before the command is given, because the dialog then holds
        // control until it closes. It may refer to local variables for the same reason: they are
        // still alive when it runs.
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TDotMatrixDlg*>(modal);
            // A dialog of another kind is closed before the assertion leaves the lambda. Otherwise
            // it would stay open and the test would hang instead of failing.
            if (dialog == nullptr) modal->close();
            ASSERT_NE(dialog, nullptr);
            shown = true;
            script(*dialog);
            // Outside a print run Cancel just closes the dialog, so scripts can end after printing
            // without closing it themselves.
            dialog->CancelButton().click();
        });
        PressPrintForms(form);
        // Catches the case where the command opened no dialog at all; the checks inside the script
        // would then never have run.
        EXPECT_TRUE(shown);
    }

    platform::testing::TempDir jobs_;
};

TEST_F(DotMatrixWindowTest, PrintFormsPrintsTheReturnsAtTheirColumnsAndMarksThem) {
    TTaxChild& form = OpenNec({"FIRST", "SECOND", "THIRD", "FOURTH"});
    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dot Matrix Print Options"));
        EXPECT_EQ(dialog.FormsBox().text(), QStringLiteral("&Form 1099-NEC"));
        EXPECT_EQ(dialog.SummaryBox().text(), QStringLiteral("&Summary 1096"));
        EXPECT_EQ(dialog.InfoGroups().Printer->text(), QStringLiteral("Dot Matrix"));
        dialog.FormsBox().click();
        dialog.MarkPrinted().click();
        ASSERT_TRUE(dialog.PrintButton().isEnabled());
        shell::testing::ExpectWindowLooksRight(dialog, "dot_matrix_print_options_1099_nec");
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(), QStringLiteral("Total forms printed: 4"));
        EXPECT_FALSE(form.Busy().Printing);
    });
    const std::map<std::string, std::string> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1U);
    const std::vector<std::string> lines = Lines(jobs.begin()->second);
    // Four forms of 22 lines, then the rest of the second page: 44 lines.
    ASSERT_EQ(lines.size(), 4U * 22U + 44U);
    for (int i = 0; i < 4; ++i) {
        const std::size_t top = static_cast<std::size_t>(i) * 22U;
        EXPECT_EQ(platform::TrimStr(lines[top + 10].substr(6, 32)),
                  (std::vector<std::string>{"FIRST", "SECOND", "THIRD", "FOURTH"}[static_cast<std::size_t>(i)]));
        EXPECT_EQ(lines[top + 8].substr(44), "        1000.50"); // box 1 at column 45
        EXPECT_EQ(lines[top + 6].substr(56, 4), "2024");           // the tax year
    }
    // Every return is marked; a second run prints none.
    platform::TDataSet& returns = form.GetDataSet();
    for (returns.First(); !returns.Eof(); returns.Next()) EXPECT_TRUE(returns.FieldByName("Printed").AsBoolean());
    // Nothing has changed but the marks, so a count of 0 shows that the run passes over returns
    // already printed.
    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        dialog.FormsBox().click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(), QStringLiteral("Total forms printed: 0"));
    });
}

// The 1099-R prints on its own stationery: the dot-matrix dialog, 33 lines
// a form and two forms a page, the rest of the last page fed out.
TEST_F(DotMatrixWindowTest, The1099RPrintsOnItsOwnStationeryTwoFormsAPage) {
    // Opened without returns because the helper fills in one amount only, and the returns here get
    // a distribution code too before they are posted.
    TTaxChild& form = OpenDotMatrixForm(13, {}, "Gross");
    form.Busy().Importing = true;
    platform::TDataSet& returns = form.GetDataSet();
    for (std::string_view name : {"FIRST", "SECOND", "THIRD"}) {
        AddReturn(form, name);
        returns.Last();
        returns.Edit();
        returns.FieldByName("Gross").SetAsString("1000.50");
        returns.FieldByName("DistCode").SetAsString("7");
        returns.Post();
    }
    // Set back before the dialog is opened, so the print run sees the form in its usual state.
    form.Busy().Importing = false;
    returns.First();
    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        EXPECT_EQ(dialog.FormsBox().text(), QStringLiteral("&Form 1099-R"));
        dialog.FormsBox().click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(), QStringLiteral("Total forms printed: 3"));
    });
    const std::map<std::string, std::string> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1U);
    const std::vector<std::string> lines = Lines(jobs.begin()->second);
    // Three forms and a blank fourth place: 99 printed lines and 33 fed out make two pages of 66.
    ASSERT_EQ(lines.size(), 4U * 33U);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t top = i * 33U;
        EXPECT_EQ(platform::TrimStr(lines[top + 15].substr(6, 32)),
                  (std::vector<std::string>{"FIRST", "SECOND", "THIRD"}[i])); // line 16, column 7
        EXPECT_EQ(lines[top + 3].substr(40), "     1000.50");                   // box 1: line 4, column 41
        EXPECT_EQ(lines[top + 19].substr(44), "7");                            // box 7: line 20, column 45
    }
}

TEST_F(DotMatrixWindowTest, TheAlignmentSampleStoresNothing) {
    TTaxChild& form = OpenNec({"ONLY"});
    const int before = form.RecordCount();
    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        dialog.FormsBox().click();
        dialog.AlignBox().click();
        EXPECT_TRUE(dialog.AlignNotice().isVisible());
        dialog.PrintButton().click();
        // The text is a view with a length, so its size is passed along and doesn't depend on a
        // terminating zero.
        EXPECT_EQ(dialog.MessageLabel().text(), QString::fromLatin1(TDotMatrixDlg::kAlignmentPrinting.data(),
                                                                  TDotMatrixDlg::kAlignmentPrinting.size()));
    });
    EXPECT_EQ(form.RecordCount(), before);
    const std::map<std::string, std::string> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1U);
    const std::vector<std::string> lines = Lines(jobs.begin()->second);
    // The sample is one form of 22 lines and is not fed to the end of the page, unlike a real run.
    // The count of returns checked above shows that its X's never became a record.
    ASSERT_EQ(lines.size(), 22U);
    EXPECT_EQ(lines[10].substr(6, 32), std::string(32, 'X'));
}

// A cancelled job of the 1099-NEC and of the 1099-OID window (one window
// per test).
struct CancelledForm {
    int formType;
    const char* amountColumn;
};
class DotMatrixCancelTest : public DotMatrixWindowTest, public ::testing::WithParamInterface<CancelledForm> {};

TEST_P(DotMatrixCancelTest, ACancelledJobLeavesNothingAndMarksNothing) {
    TTaxChild& form = OpenDotMatrixForm(GetParam().formType, {"FIRST", "SECOND"}, GetParam().amountColumn);
    // The question comes up in the middle of the run, so its answer must be waiting before Print
    // is pressed. Yes confirms the abort.
    dialogs_.ExpectMessageBox("Operator interrupt acknowledged!\r\n\r\nOkay to abort?", "Confirm",
                              platform::ui::DialogButtons::YesNo, platform::ui::DialogIcon::Question,
                              platform::ui::DialogResult::Yes);
    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        dialog.FormsBox().click();
        dialog.MarkPrinted().click();
        // Cancel is pressed while the first form prints.
        bool cancelled = false;
        // A timer with no interval fires whenever the run lets events through, which is the moment
        // a user could press Cancel. It waits for Printing() because Cancel before the run would
        // just close the dialog, and the flag keeps it from pressing twice.
        auto* watcher = new QTimer(&dialog);
        QObject::connect(watcher, &QTimer::timeout, &dialog, [&dialog, &cancelled] {
            if (!cancelled && dialog.Printing()) {
                cancelled = true;
                dialog.CancelButton().click();
            }
        });
        watcher->start(0);
        dialog.PrintButton().click();
        // The timer belongs to the dialog but refers to a local variable of this script, so it has
        // to stop before the script returns.
        watcher->stop();
        EXPECT_TRUE(cancelled);
        EXPECT_FALSE(dialog.Printing());
    });
    // No file may remain, not even one with the first form in it. The loop after it checks that no
    // return is marked either, although marking was asked for.
    EXPECT_TRUE(Jobs().empty());
    platform::TDataSet& returns = form.GetDataSet();
    for (returns.First(); !returns.Eof(); returns.Next()) EXPECT_FALSE(returns.FieldByName("Printed").AsBoolean());
}

// Runs the same steps for two windows, each with the amount column that its returns are filled in.
INSTANTIATE_TEST_SUITE_P(NecAndDiscount, DotMatrixCancelTest,
                         ::testing::Values(CancelledForm{kFormNEC, "Nonemployee"}, CancelledForm{5, "Original"}));

// A click on "Mark as printed" while the forms print reaches nothing: only
// the dialog's Cancel takes the user's input during the run, so every
// return is marked as asked when Print was pressed.
TEST_F(DotMatrixWindowTest, AClickOnTheDialogDuringTheRunChangesNothing) {
    TTaxChild& form = OpenNec({"FIRST", "SECOND", "THIRD"});
    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        dialog.FormsBox().click();
        dialog.MarkPrinted().click();
        ASSERT_TRUE(dialog.MarkPrintedChecked());
        bool clicked = false;
        auto* person = new QTimer(&dialog);
        QObject::connect(person, &QTimer::timeout, &dialog, [&dialog, &clicked] {
            // Waits for a moment when the forms print and the box is still enabled. A disabled box
            // would ignore the click by itself, and the test would prove nothing about the dialog
            // holding input back.
            if (clicked || !dialog.Printing() || !dialog.MarkPrinted().isEnabled()) return;
            // Set before the click is sent, so that a timer tick during the click can't send a
            // second one, which might undo the first and hide a failure.
            clicked = true;
            // A click sent as the user's input has to pass whatever the dialog does to hold input
            // back. Calling click() on the box would go around that and toggle it directly.
            qytest::PersonClick(dialog.MarkPrinted());
        });
        person->start(0);
        dialog.PrintButton().click();
        person->stop();
        EXPECT_TRUE(clicked);
        EXPECT_TRUE(dialog.MarkPrintedChecked());
        EXPECT_EQ(dialog.MessageLabel().text(), QStringLiteral("Total forms printed: 3"));
    });
    platform::TDataSet& returns = form.GetDataSet();
    for (returns.First(); !returns.Eof(); returns.Next()) EXPECT_TRUE(returns.FieldByName("Printed").AsBoolean());
}

TEST_F(DotMatrixWindowTest, APrinterThatCannotBeOpenedEndsTheCommandWithItsError) {
    TTaxChild& form = OpenNec({"ONLY"});
    platform::settings::SettingsKey& key = store_->CreateKey("Printers\\Dot Matrix");
    const std::string gone = jobs_.Path().string() + "/gone";
    // The port now names a folder that doesn't exist. This is changed after the window is open,
    // and the list is refreshed again so that the print command meets the new port.
    key.SetValue("Port", platform::settings::SettingsValue::OfString("FILE:" + gone));
    printer_->Refresh();
    dialogs_.ExpectMessageBox("(Error 2) Cannot open print folder \"" + gone +
                                  "\". No such file or directory(Opening Printer).",
                              "Error", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                              platform::ui::DialogResult::Ok);
    // Called directly and not through RunDialog, which would fail when no options dialog appears.
    // Here the error box is all the user should see, and no modal window may be left afterwards.
    PressPrintForms(form);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The 1099-INT window: three returns are three 33-line forms and the
// rest of the second page; the payer's RTN and the year where the form
// has them; then the 1096 page with the EIN at column 8 and the type box
// at column 72 of line 17.
TEST_F(DotMatrixWindowTest, TheInterestFormsAndTheir1096PrintAtTheirColumns) {
    constexpr int kDotFormInt = 3;
    TTaxChild& form = OpenDotMatrixForm(kDotFormInt, {"FIRST", "SECOND", "THIRD"}, "InterestIncome");
    // The client is changed after the window has opened, so the printed routing number and EIN
    // also show that the run uses the current record.
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("RTN").SetAsString("021000021");
    client.FieldByName("TINType").SetAsString("EIN");
    client.FieldByName("TIN").SetAsString("361234567");
    client.Post();
    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        EXPECT_EQ(dialog.FormsBox().text(), QStringLiteral("&Form 1099-INT"));
        dialog.FormsBox().click();
        shell::testing::ExpectWindowLooksRight(dialog, "dot_matrix_print_options_1099_int");
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(), QStringLiteral("Total forms printed: 3"));
    });
    std::map<std::string, std::string> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1U);
    std::vector<std::string> lines = Lines(jobs.begin()->second);
    // An odd count: the last page is fed out by 33 lines.
    ASSERT_EQ(lines.size(), 4U * 33U);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t top = i * 33U;
        EXPECT_EQ(platform::TrimStr(lines[top + 14].substr(6, 32)),
                  (std::vector<std::string>{"FIRST", "SECOND", "THIRD"}[i]));
        EXPECT_EQ(lines[top + 3].substr(42, 9), "021000021");
        // The amount takes columns 41 to 51 and the 7 blanks after it put the year at column 59.
        // The comparison runs to the end of the line, so nothing may follow the year.
        EXPECT_EQ(lines[top + 6].substr(40), "    1000.50       2024");
    }
    // Index 99 is the first line after the third form (3 x 33); from there on the page must be
    // blank.
    for (std::size_t line = 99; line < lines.size(); ++line) EXPECT_EQ(lines[line], "") << line;
    // Removes the forms' job so that the next look into the folder finds the 1096 alone.
    std::filesystem::remove(std::filesystem::path(jobs_.Path()) / jobs.begin()->first);

    RunDialog(form, [&](TDotMatrixDlg& dialog) {
        dialog.SummaryBox().click();
        dialog.PrintButton().click();
        EXPECT_EQ(dialog.MessageLabel().text(), QStringLiteral("Transmittal 1096 is complete and is now printing"));
    });
    jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1U);
    lines = Lines(jobs.begin()->second);
    ASSERT_EQ(lines.size(), 66U);
    // Seven blanks put the EIN at columns 8 to 17 and 20 more put the count of forms at column 38.
    // The text is cut at column 40 to leave the amounts out of this check.
    EXPECT_EQ(lines[12].substr(0, 40), std::string(7, ' ') + "36-1234567" + std::string(20, ' ') + "3  ");
    EXPECT_EQ(lines[16], std::string(71, ' ') + "X");
}

} // namespace
} // namespace formkit::testing
